#pragma once

// Texts of the material list view and its property sheet, each written once.
namespace msg
{

inline constexpr const char* SHEET_CAPTION = "Material Properties";

inline constexpr const char* RENAME_SAME_IN_CATEGORY =
    "System detected that you have the same material type in this category.";
inline constexpr const char* RENAME_SAME_IN_DATABASE = "Same material type has been found in database.\n\nCommand ignore!!";
inline constexpr const char* RENAME_FAILED =
    "Failed in opening database, database and index files may be write-protected.";

// Each followed by the data file's name.
inline constexpr const char* EDIT_READ_FAILED =
    "The values of this material could not be read, so they are not shown. The data file:\n";
inline constexpr const char* EDIT_WRITE_FAILED =
    "The values could not be written, so the library was not updated. The values you entered are kept: "
    "open the material again to see them or to try once more. The data file:\n";

} // namespace msg
