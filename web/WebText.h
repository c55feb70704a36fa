#pragma once

// Text for the places a page puts it. A library's names are bytes that need
// not be UTF-8: every text is made well-formed first (a byte that begins
// no well-formed sequence becomes U+FFFD), then escaped for where it goes.

#include <string>
#include <string_view>

// Well-formed UTF-8 without control characters other than tab and line
// breaks (each of those becomes U+FFFD too).
std::string ValidText(std::string_view text);

// For HTML text and for a quoted attribute value alike: & < > " ' escaped.
std::string HtmlText(std::string_view text);

// One component of a URL (a path segment or a query value): every byte but
// the unreserved ones percent-encoded.
std::string UrlComponent(std::string_view text);

// A percent-encoded component decoded; in a query, '+' stands for a space.
// False when a '%' is not followed by two hexadecimal digits.
bool DecodeUrlComponent(std::string_view text, bool bPlusIsSpace, std::string& strDecoded);

// A file name for a download made of a library's name: letters, digits and
// "-_." kept, every other byte '_'.
std::string DownloadName(std::string_view text);
