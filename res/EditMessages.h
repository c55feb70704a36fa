#pragma once

// Texts of the edit commands (copy, cut, paste, delete, undo), each written once.
namespace msg
{

// Followed by the data file's name, a colon and a line break, then the type name.
inline constexpr const char* CLIP_READ_FAILED =
    "Nothing was copied, cut or deleted: the values of this material could not be read from the data file ";
// Followed by the type name.
inline constexpr const char* CLIP_NO_COPY = "Nothing was copied, cut or deleted: no copy could be made of ";
inline constexpr const char* CLIP_NO_MATERIAL = "Nothing was copied, cut or deleted: a selected row shows no material.";
// Followed by the data file's name, then the type names, one a line.
inline constexpr const char* ADD_COPIES_FAILED =
    "These materials were not added: their values could not be written to the data file\n";

} // namespace msg
