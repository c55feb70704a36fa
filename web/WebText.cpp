/*
 * Turns raw bytes into text that fits a page, a URL or a file name, and turns URL components back
 * into bytes. HtmlText runs ValidText itself before it escapes, so a caller need not do both.
 * UrlComponent and DownloadName take the bytes as given, so DecodeUrlComponent gets back exactly
 * what UrlComponent was given, even where that is not UTF-8. No state is kept between calls.
 */
#include "web/WebText.h"

#include "units/Utf8Text.h"

namespace
{
constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string ValidText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t nPos = 0;
    while (nPos < text.size())
    {
        const auto c = static_cast<unsigned char>(text[nPos]);
        if (c < 0x80)
        {
            const bool bAllowed = c >= 0x20 ? c != 0x7F : (c == '\t' || c == '\n' || c == '\r');
            if (bAllowed)
                out += static_cast<char>(c);
            else
                out += REPLACEMENT;
            ++nPos;
            continue;
        }
        const std::size_t nLength = Utf8SequenceLength(text, nPos);
        if (nLength == 0)
        {
            // Only one byte is passed over, so a good character right after a bad byte survives:
            // 0xFF followed by 'A' gives U+FFFD, then 'A'.
            out += REPLACEMENT;
            ++nPos;
            continue;
        }
        out.append(text.substr(nPos, nLength));
        nPos += nLength;
    }
    return out;
}

std::string HtmlText(std::string_view text)
{
    const std::string strValid = ValidText(text);
    std::string out;
    out.reserve(strValid.size() + strValid.size() / 8);
    for (const char c : strValid)
    {
        // Each source character is looked at once, so the '&' of an escape just written is not
        // escaped again.
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UrlComponent(std::string_view text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte))
            out += c;
        else
        {
            out += '%';
            // The high half comes first: 0xE9 splits into 14 and 9 and becomes "%E9".
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0F];
        }
    }
    return out;
}

bool DecodeUrlComponent(std::string_view text, bool bPlusIsSpace, std::string& strDecoded)
{
    strDecoded.clear();
    strDecoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%')
        {
            // Both digits must lie inside the text: for "%4" i + 2 equals the size, 2, and
            // decoding fails. strDecoded then still holds what came before the '%'.
            if (i + 2 >= text.size())
                return false;
            const int nHigh = HexValue(text[i + 1]);
            const int nLow = HexValue(text[i + 2]);
            if (nHigh < 0 || nLow < 0)
                return false;
            strDecoded += static_cast<char>(nHigh * 16 + nLow);
            i += 2;
        }
        else if (bPlusIsSpace && text[i] == '+')
            strDecoded += ' ';
        else
            strDecoded += text[i];
    }
    return true;
}

std::string DownloadName(std::string_view text)
{
    std::string out;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        // "a/b~" becomes "a_b_", and a character of two bytes becomes two underscores.
        out += IsUnreserved(byte) && c != '~' ? c : '_';
    }
    return out.empty() ? "library" : out;
}
