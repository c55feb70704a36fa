#pragma once

// Texts of a library's history: the Edit menu's Undo and Redo items and the
// names of the changes they take back or make again, each written once.
namespace msg
{

// The items as the menu table holds them; while there is a change to undo
// or redo, its name goes before the tab (see MenuItemNaming).
inline constexpr const char* UNDO_ITEM = "U&ndo\tCtrl+Z";
inline constexpr const char* REDO_ITEM = "&Redo\tCtrl+Y";

// The changes, as "Undo" and "Redo" name them.
inline constexpr const char* STEP_EDIT_VALUES = "Edit";
inline constexpr const char* STEP_RENAME = "Rename";
inline constexpr const char* STEP_RENAME_CATEGORY = "Rename a Category";
inline constexpr const char* STEP_INSERT_CATEGORY = "Insert a Category";
inline constexpr const char* STEP_DELETE_CATEGORIES = "Delete Categories";
inline constexpr const char* STEP_ADD_MATERIAL = "Add a Material";
inline constexpr const char* STEP_DELETE_MATERIALS = "Delete Materials";
inline constexpr const char* STEP_CUT = "Cut";
inline constexpr const char* STEP_PASTE = "Paste";
inline constexpr const char* STEP_UNIT_SYSTEM = "Unit System";

// Followed by the menu item's words ("Undo Paste").
inline constexpr const char* HISTORY_REFUSED =
    "Nothing was changed: the library is not as this change left it, so it cannot be taken back or made again:\n";
// Followed by the data file's name.
inline constexpr const char* HISTORY_NOT_WRITTEN = "Nothing was changed: the data file could not be written:\n";
// Followed by the data file's name; the history is then given up.
inline constexpr const char* HISTORY_WRITE_FAILED =
    "The change could not be written whole to the data file; the changes before it can no longer be undone:\n";
// After a Save As or Database Update that could not keep what the history needs.
inline constexpr const char* HISTORY_SHORTENED =
    "Some earlier changes can no longer be undone: the records they need could not be kept from the data file\n";

} // namespace msg
