#pragma once

// Texts that tell the user why a library was not saved, was not closed, or
// opened with damage, each written once.
namespace msg
{

// Followed by the data file's name.
inline constexpr const char* SAVE_DATA_FILE_MISSING =
    "The library was not saved: its data file, which holds the property values, is missing:\n";
// Followed by the other library's index file.
inline constexpr const char* SAVE_AS_OPEN_LIBRARY =
    "The library was not saved: that name belongs to a library that is open in this program. Close it "
    "first, or choose another name. The open library:\n";

// Each followed by the index file's name; the counts follow CUT_SHORT_READ.
inline constexpr const char* CUT_SHORT_OPENED = "The index file ";
inline constexpr const char* CUT_SHORT_READ = " ends before its category tree does: ";
inline constexpr const char* CUT_SHORT_CATEGORIES = " categories and ";
inline constexpr const char* CUT_SHORT_MATERIALS =
    " materials could be read. Saving would replace the library with this part; use Save As to keep the file.";
// Followed by the index file's name.
inline constexpr const char* CUT_SHORT_SAVE_QUESTION =
    "Only part of this library could be read when it was opened. Saving writes that part over the whole "
    "library, and the rest of it is lost. Save it anyway over\n";
// Followed by the data file's name.
inline constexpr const char* DATA_FILE_MISSING_OPENED =
    "The data file of this library is missing, so its property values cannot be shown or copied:\n";

// Followed by the data file's name.
inline constexpr const char* RESTORE_FAILED =
    "The property values changed since the last save could not be put back as they were saved:\n";

} // namespace msg
