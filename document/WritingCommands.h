#pragma once

// The commands that change a library or write its files: a library opened
// read-only refuses them. Copying out of it, searching, printing and
// showing its values stay.

#include "res/ResourceIds.h"

#include <algorithm>
#include <array>

inline constexpr std::array WRITING_COMMANDS = {
    ID_FILE_SAVE,          ID_FILE_SAVE_AS,         ID_FILE_DATABASE_UPDATE,   ID_EDIT_CUT,
    ID_EDIT_PASTE,         ID_EDIT_UNDO,            ID_EDIT_DELETE_MATERIALS,  ID_EDIT_UNIT_SYSTEM,
    ID_UNIT_SYSTEM,        ID_TREE_INSERT_CATEGORY, ID_TREE_RENAME_CATEGORY,   ID_TREE_DELETE_CATEGORIES,
    ID_TREE_ADD_MATERIAL,  ID_TREE_SAVE,            ID_TREE_SAVE_AS,           ID_TREE_DATABASE_UPDATE,
    ID_TREE_PASTE,         ID_LIST_CUT,             ID_LIST_PASTE,             ID_LIST_RENAME,
    ID_LIST_DELETE,        ID_LIST_ADD_MATERIAL,    ID_LIST_SAVE,              ID_LIST_SAVE_AS,
    ID_LIST_DATABASE_UPDATE, ID_EDIT_REDO,
};

inline bool IsWritingCommand(int id)
{
    return std::ranges::find(WRITING_COMMANDS, id) != WRITING_COMMANDS.end();
}
