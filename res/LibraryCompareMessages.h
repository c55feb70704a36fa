#pragma once

// Texts of File > "Compare with..." and its window, each written once. The
// lines say what vorlin-tool diff says, in the same words.
namespace msg
{

// The window's caption: %1 the other library, %2 the open one.
inline constexpr const char* LIBRARY_COMPARE_TITLE = "Compare - %1 -> %2";
// The name of a version on a server in the caption: "steel (version 3)".
inline constexpr const char* LIBRARY_COMPARE_VERSION = "%1 (version %2)";
// Followed by the reason.
inline constexpr const char* LIBRARY_COMPARE_FAILED = "The libraries could not be compared:\n";
// Compare with Server: a version typed that is no number of one.
inline constexpr const char* LIBRARY_COMPARE_NO_VERSION = "The version is a number: 1 for the first publish, 2, ... "
                                                          "Leave it empty for the latest.";
inline constexpr const char* LIBRARY_COMPARE_SAME = "Both libraries hold the same content.";
// %1 a category path.
inline constexpr const char* LIBRARY_COMPARE_ADDED_CATEGORY = "added category %1";
inline constexpr const char* LIBRARY_COMPARE_REMOVED_CATEGORY = "removed category %1";
// %1 a type name, %2 its category path.
inline constexpr const char* LIBRARY_COMPARE_ADDED = "added %1 in %2";
inline constexpr const char* LIBRARY_COMPARE_REMOVED = "removed %1 in %2";
// %1 a type name, %2 the category it left, %3 the one it joined.
inline constexpr const char* LIBRARY_COMPARE_MOVED = "moved %1 from %2 to %3";
// %1 a type name, %2 its members' category paths.
inline constexpr const char* LIBRARY_COMPARE_CHANGED = "changed %1 in %2";
inline constexpr const char* LIBRARY_COMPARE_MEMBER_SEPARATOR = ", ";
// %1 a category path, %2 the old description, %3 the new one.
inline constexpr const char* LIBRARY_COMPARE_DESCRIPTION = "description in %1: \"%2\" -> \"%3\"";
// %1 a property, %2 the old value, %3 the new one; the unit follows.
inline constexpr const char* LIBRARY_COMPARE_VALUE = "%1: %2 -> %3";

} // namespace msg
