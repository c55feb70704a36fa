#pragma once

// Texts of the program's message boxes, each written once.
namespace msg
{

// Library document.
inline constexpr const char* CREATE_FILES_FAILED = "Failed in creating a new database file.";
inline constexpr const char* SAVE_AS_FAILED = "Failed in saving a new database file.";
// A Save As that failed after its new data file took its place: SAVE_AS_FAILED,
// the engine's reason, SAVE_AS_KEPT_OLD and the window's own index file.
inline constexpr const char* SAVE_AS_KEPT_OLD =
    "\nThe copy there is whole; this window goes on with the library\n";
inline constexpr const char* SAVE_FAILED = "Failed in saving the current database file.";
inline constexpr const char* UPDATE_FAILED = "Failed in updating the existing database file.";
// A library that another holds: the index file's name, IN_USE_BY, the
// holder, then OPENED_READ_ONLY.
inline constexpr const char* IN_USE_BY = "\nis in use by ";
inline constexpr const char* OPENED_READ_ONLY =
    ".\n\nIt is opened read-only: nothing can be changed or saved in this window.";
// A library whose lock cannot be taken: the index file's name, the reason
// in parentheses, then OPENED_READ_ONLY.
inline constexpr const char* NOT_LOCKABLE = "\ncannot be locked for editing";
// Save As onto a library that another holds: then IN_USE_BY and the holder.
inline constexpr const char* SAVE_AS_IN_USE = "Nothing was saved: the library\n";
// After the document's title.
inline constexpr const char* READ_ONLY_TITLE = " (read-only)";
// Followed by the index file's name.
inline constexpr const char* OPEN_FAILED = "The library could not be read from its index file:\n";

// The File menu's recent files. Followed by the file's name.
inline constexpr const char* RECENT_FILE_MISSING =
    "This file no longer exists, so it has been removed from the list of recent files:\n";

// Category tree view.
inline constexpr const char* CATEGORY_EMPTY = "Category could not be an empty string.";
inline constexpr const char* CATEGORY_SIBLING = "You have a same sibling category; cammand ignore.";
inline constexpr const char* CATEGORY_RENAME_EMPTY = "Category name can not be a empty string.";
inline constexpr const char* ADD_MATERIAL_UNTITLED =
    "Create a new database with File\\Save As... before you add any material.";
// Followed by the data file's name.
inline constexpr const char* ADD_MATERIAL_FAILED = "The values of the new material could not be written to the data file:\n";
inline constexpr const char* SAME_MATERIAL_TYPE = "System detected that you have the same material type in the category.";
inline constexpr const char* SEARCH_NOT_FOUND = "Couldn't find any material matched.";
// The status bar after a search that found no exact name: %1 the text, %2 how many.
inline constexpr const char* SEARCH_CONTAINS =
    "No material type is named exactly \"%1\": listed are the %2 whose type names contain it.";

} // namespace msg
