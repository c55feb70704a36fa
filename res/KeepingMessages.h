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

} // namespace msg
