#pragma once

// Threads: any; pure functions and constants.

// UTF-8 checks and conversions for text that comes from other programs or
// goes to them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The byte offset of the first byte that does not begin a well-formed
// UTF-8 sequence (overlong forms, surrogates and values past U+10FFFF are
// not well-formed); none when the whole text is.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

// The length of the well-formed sequence at nPos, or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t nPos);

// Appends a code point (up to U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, std::uint32_t nCodePoint);

// Single-byte text in UTF-8: Latin-1 maps each byte to the code point of
// its value; Windows-1252 differs in 0x80 to 0x9F, where its five unused
// bytes are taken as Latin-1 does.
std::string Latin1ToUtf8(std::string_view text);
std::string Windows1252ToUtf8(std::string_view text);

// The text with each byte that begins no well-formed UTF-8 sequence
// replaced by U+FFFD, for formats that must hold UTF-8.
std::string WithValidUtf8(std::string_view text);

// The longest start of well-formed UTF-8 text that fits nMaxBytes, cut
// between characters.
std::string CutUtf8(std::string_view text, std::size_t nMaxBytes);
