/*
 * Checks, repairs, cuts and produces UTF-8. Utf8SequenceLength decides what is well-formed, and
 * the check, the cut and the repair all step through the text by the lengths it returns, with 0
 * meaning a bad byte. The two single-byte conversions instead turn each byte into a code point and
 * leave the encoding to AppendUtf8.
 */
#include "units/Utf8Text.h"

#include <cstdint>

namespace
{
// Code points of the bytes 0x80 to 0x9F in Windows-1252; 0 where unused.
constexpr std::uint16_t WINDOWS_1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Continuation bytes have 10 as their top two bits, which is the range 0x80 to 0xBF.
bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}
}  // namespace

// nPos must lie inside the text. The first byte fixes the length and, for some values, narrows the
// range of the second; the remaining bytes need only be continuations.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t nPos)
{
    const auto c = static_cast<unsigned char>(text[nPos]);
    if (c < 0x80)
        return 1;
    std::size_t nLength = 0;
    unsigned char nLow = 0x80;
    unsigned char nHigh = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        nLength = 2;
    else if (c >= 0xE0 && c <= 0xEF)
    {
        nLength = 3;
        if (c == 0xE0)
            nLow = 0xA0;  // no overlong forms
        if (c == 0xED)
            nHigh = 0x9F;  // no surrogates
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        nLength = 4;
        if (c == 0xF0)
            nLow = 0x90;
        if (c == 0xF4)
            nHigh = 0x8F;  // nothing past U+10FFFF
    }
    else
        return 0;
    // A sequence cut off by the end of the text is malformed; this test also keeps the reads below
    // in range.
    if (nPos + nLength > text.size())
        return 0;
    const auto second = static_cast<unsigned char>(text[nPos + 1]);
    if (second < nLow || second > nHigh)
        return 0;
    for (std::size_t n = 2; n < nLength; ++n)
        if (!IsContinuation(static_cast<unsigned char>(text[nPos + n])))
            return 0;
    return nLength;
}

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text)
{
    for (std::size_t nPos = 0; nPos < text.size();)
    {
        // Runs of ASCII are the common case.
        if (static_cast<unsigned char>(text[nPos]) < 0x80)
        {
            ++nPos;
            continue;
        }
        const std::size_t nLength = Utf8SequenceLength(text, nPos);
        if (nLength == 0)
            return nPos;
        nPos += nLength;
    }
    return std::nullopt;
}

std::string Latin1ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Byte 0xE9 becomes code point U+00E9 and is written as C3 A9.
    for (const char c : text)
        AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string Windows1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text)
    {
        const auto u = static_cast<unsigned char>(c);
        // A 0 in the table falls back to the byte's own value. Byte 0x80 maps to U+20AC, written
        // as E2 82 AC.
        const std::uint16_t nMapped = u >= 0x80 && u <= 0x9F ? WINDOWS_1252_HIGH[u - 0x80] : 0;
        AppendUtf8(out, nMapped ? nMapped : u);
    }
    return out;
}

std::string CutUtf8(std::string_view text, std::size_t nMaxBytes)
{
    std::size_t nEnd = 0;
    while (nEnd < text.size())
    {
        const std::size_t nLength = Utf8SequenceLength(text, nEnd);
        // Stops before a character that would not fit whole, so "a" followed by a two-byte
        // character and cut to 2 bytes leaves "a". A malformed byte ends the text as well.
        if (nLength == 0 || nEnd + nLength > nMaxBytes)
            break;
        nEnd += nLength;
    }
    return std::string(text.substr(0, nEnd));
}

std::string WithValidUtf8(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t n = 0; n < text.size();)
    {
        const std::size_t nLength = Utf8SequenceLength(text, n);
        if (nLength == 0)
        {
            valid += "\xEF\xBF\xBD";
            // Only one byte is skipped, so reading resumes at the very next one: a text ending in
            // the cut-off pair E2 82 gets two replacement characters. Each takes three bytes, so
            // the result can outgrow the reserved size.
            ++n;
            continue;
        }
        valid.append(text.substr(n, nLength));
        n += nLength;
    }
    return valid;
}

// Each branch puts the high bits in the lead byte and six bits in each byte after it. The shortest
// form is chosen, as Utf8SequenceLength demands.
void AppendUtf8(std::string& out, std::uint32_t nCodePoint)
{
    if (nCodePoint < 0x80)
        out += static_cast<char>(nCodePoint);
    else if (nCodePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (nCodePoint >> 6));
        out += static_cast<char>(0x80 | (nCodePoint & 0x3F));
    }
    else if (nCodePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (nCodePoint >> 12));
        out += static_cast<char>(0x80 | ((nCodePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (nCodePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (nCodePoint >> 18));
        out += static_cast<char>(0x80 | ((nCodePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((nCodePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (nCodePoint & 0x3F));
    }
}
