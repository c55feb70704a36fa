#pragma once

// Threads: any; pure functions and constants.

// Texts from the user or from a file as an error message shows them: a
// name of any length is never echoed whole.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t MESSAGE_TEXT_CHARACTERS = 80;

// The text whole up to MESSAGE_TEXT_CHARACTERS characters; a longer one cut
// after as many (between characters, a byte that is not UTF-8 counting as
// one), followed by "...".
std::string CutForMessage(std::string_view text);

// The same in double quotes; a text that was cut is followed by its length
// in bytes: "abc..." (52428800 bytes).
std::string QuotedForMessage(std::string_view text);
