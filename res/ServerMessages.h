#pragma once

// Texts of the messages and titles of libraries on a server, each written once.
namespace msg
{

// Followed by the reason.
inline constexpr const char* SERVER_OPEN_FAILED = "The library could not be opened from the server:\n";
inline constexpr const char* SERVER_PUBLISH_FAILED = "The library could not be published:\n";
// "Published as version 3 of "steel"."
inline constexpr const char* SERVER_PUBLISHED = "Published as version ";
inline constexpr const char* SERVER_PUBLISHED_OF = " of \"";
inline constexpr const char* SERVER_PUBLISHED_END = "\".";
// The title of a library opened from a server: "steel (version 3, read-only)".
inline constexpr const char* SERVER_TITLE_VERSION = " (version ";
inline constexpr const char* SERVER_TITLE_READ_ONLY = ", read-only)";

} // namespace msg
