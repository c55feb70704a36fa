/*
 * Pulls one JSON document out of an input stream value by value, without building a tree. Read
 * consumes a scalar whole but only opens a container; the caller then alternates NextElement or
 * NextMember with Read until false closes it, or calls Skip, and ends with Finish. The scanning
 * works on a window of the input that is refilled as the position reaches its end, while a stack
 * of open containers tells the two Next methods whether a comma is due. Errors leave as exceptions
 * carrying the current line.
 */
#include "formats/JsonReader.h"

#include "formats/CommandError.h"
#include "formats/ImportFileStream.h"
#include "units/Utf8Text.h"

#include <cstdio>
#include <utility>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// Keeps a reference, so the input must outlive the reader. strDepthReason is appended directly
// after "levels" and must bring its own leading space or punctuation.
CJsonReader::CJsonReader(CImportFileStream& input, std::size_t nMaxDepth, std::string strDepthReason)
    : m_input(input), m_text(input.Window()), m_nMaxDepth(nMaxDepth), m_strDepthReason(std::move(strDepthReason))
{
}

const std::string& CJsonReader::File() const
{
    return m_input.File();
}

void CJsonReader::Refuse(const std::string& strReason) const
{
    throw CCommandError(m_input.File() + ":" + std::to_string(m_nLine) + ": " + strReason);
}

void CJsonReader::Fail(const std::string& strReason) const
{
    Refuse("not valid JSON: " + strReason);
}

// The window is taken up to the current byte and filled again.
void CJsonReader::Refill()
{
    // Positions and views into the old window mean nothing after this: m_text is fetched anew and
    // m_nPos restarts at 0. Code that may refill therefore copies the byte it needs first.
    m_input.Take(m_nPos);
    m_input.Fill();
    m_text = m_input.Window();
    m_nPos = 0;
}

bool CJsonReader::AtEnd()
{
    // An exhausted window is not yet the end of the text; only the input's Ended decides that.
    while (m_nPos >= m_text.size() && !m_input.Ended())
        Refill();
    return m_nPos >= m_text.size();
}

// The next nBytes, fewer at the end of the text.
std::string_view CJsonReader::Ahead(std::size_t nBytes)
{
    while (m_text.size() - m_nPos < nBytes && !m_input.Ended())
        Refill();
    return m_text.substr(m_nPos, nBytes);
}

void CJsonReader::SkipSpace()
{
    while (!AtEnd())
    {
        const char c = m_text[m_nPos];
        // A CR LF pair counts once, at its LF; a lone CR or LF counts as a line too. Counting here
        // is enough, since strings refuse raw control characters.
        if (c == '\n' || (c == '\r' && Ahead(2) != "\r\n"))
            ++m_nLine;
        else if (c != ' ' && c != '\t' && c != '\r')
            return;
        ++m_nPos;
    }
}

CJsonReader::CValue CJsonReader::Read()
{
    SkipSpace();
    if (AtEnd())
        Fail("a value is missing at the end of the text");
    const char c = m_text[m_nPos];
    if (c == '{' || c == '[')
    {
        Open(c == '{');
        return {c == '{' ? Kind::Object : Kind::Array, m_nLine, {}};
    }
    if (c == '"')
    {
        ReadString(m_scratch);
        return {Kind::String, m_nLine, m_scratch};
    }
    if (c == '-' || IsDigit(c))
    {
        ReadNumber();
        return {Kind::Number, m_nLine, m_scratch};
    }
    // Only the literal's own bytes are compared. In "[truex]" true is returned, and the next
    // NextElement fails at the x.
    for (const std::string_view literal : {"true", "false", "null"})
        if (Ahead(literal.size()) == literal)
        {
            m_nPos += literal.size();
            return {literal == "null" ? Kind::Null : Kind::Boolean, m_nLine, literal};
        }
    const auto nByte = static_cast<unsigned char>(c);
    if (nByte < 0x20 || nByte >= 0x7F)
    {
        char szByte[8];
        std::snprintf(szByte, sizeof szByte, "0x%02X", nByte);
        Fail(std::string("a value cannot begin with the byte ") + szByte);
    }
    Fail(std::string("a value cannot begin with '") + c + "'");
}

void CJsonReader::Open(bool bObject)
{
    // Checked before the push: with a limit of 2, "[[" opens and a third bracket is refused.
    // Refuse is used instead of Fail because such text may still be valid JSON.
    if (m_open.size() >= m_nMaxDepth)
        Refuse("arrays and objects nested deeper than " + std::to_string(m_nMaxDepth) + " levels" +
               m_strDepthReason);
    ++m_nPos;
    m_open.push_back({bObject, true});
}

// Closes the innermost container when cClose comes next.
bool CJsonReader::Close(char cClose)
{
    if (AtEnd() || m_text[m_nPos] != cClose)
        return false;
    ++m_nPos;
    m_open.pop_back();
    return true;
}

bool CJsonReader::NextElement()
{
    COpen& open = m_open.back();
    SkipSpace();
    if (open.bFirst)
    {
        // Cleared before Close, which pops the entry that open refers to; the reference must not
        // be used once Close returns true.
        open.bFirst = false;
        // A value that is missing is Read's to name.
        return !Close(']');
    }
    if (AtEnd())
        Fail("the text ends inside an array");
    if (Close(']'))
        return false;
    if (m_text[m_nPos] != ',')
        Fail("',' or ']' expected after an array's element");
    // A comma promises an element, so "[1,]" returns true here and Read then fails on the bracket.
    ++m_nPos;
    return true;
}

bool CJsonReader::NextMember()
{
    COpen& open = m_open.back();
    SkipSpace();
    if (open.bFirst)
    {
        open.bFirst = false;
        if (Close('}'))
            return false;
    }
    else
    {
        if (AtEnd())
            Fail("the text ends inside an object");
        if (Close('}'))
            return false;
        if (m_text[m_nPos] != ',')
            Fail("',' or '}' expected after an object's member");
        ++m_nPos;
        SkipSpace();
    }
    ReadKey();
    return true;
}

// The value must be the container just read or one whose inner containers have all closed, so that
// it is on top of the stack. The loop uses m_open instead of recursion, so deep nesting takes no
// call stack.
void CJsonReader::Skip(const CValue& value)
{
    if (value.kind != Kind::Array && value.kind != Kind::Object)
        return;
    // The containers inside it open and close on the same stack.
    const std::size_t nOutside = m_open.size() - 1;
    while (m_open.size() > nOutside)
        if (m_open.back().bObject ? NextMember() : NextElement())
            Read();
}

// To be called once the outermost container has closed; anything left of it would be taken for
// text after the value.
void CJsonReader::Finish()
{
    SkipSpace();
    if (!AtEnd())
        Fail("text after the JSON value");
}

// An object's key and its colon, before the member's value.
void CJsonReader::ReadKey()
{
    if (AtEnd() || m_text[m_nPos] != '"')
        Fail("an object's member must begin with its key in double quotes");
    // A buffer apart from m_scratch lets the key survive the reading of a scalar value. A member
    // read inside a nested object overwrites it.
    ReadString(m_key);
    SkipSpace();
    if (AtEnd() || m_text[m_nPos] != ':')
        Fail("':' expected after an object's key");
    ++m_nPos;
}

void CJsonReader::CheckTextLength(const std::string& text, const char* pszWhat) const
{
    if (text.size() > MAX_TEXT_BYTES)
        Refuse(std::string(pszWhat) + " longer than " + std::to_string(MAX_TEXT_BYTES) +
               " bytes (1 MiB), the most a text of an import may take");
}

void CJsonReader::ReadString(std::string& out)
{
    ++m_nPos;
    out.clear();
    for (;;)
    {
        if (AtEnd())
            Fail("a string is not closed");
        // The plain bytes up to a quote, an escape or the window's end at once.
        const std::size_t nStart = m_nPos;
        while (m_nPos < m_text.size() && m_text[m_nPos] != '"' && m_text[m_nPos] != '\\' &&
               static_cast<unsigned char>(m_text[m_nPos]) >= 0x20)
            ++m_nPos;
        out.append(m_text.substr(nStart, m_nPos - nStart));
        // Checked after each run, so the text passes the limit by no more than a window's worth
        // before it is refused. The bytes an escape adds are covered on the next round.
        CheckTextLength(out, "a string");
        if (m_nPos >= m_text.size())
            continue;
        const char c = m_text[m_nPos];
        if (c == '"')
            break;
        if (c != '\\')
            Fail("a control character inside a string (write it as an escape)");
        ReadEscape(out);
    }
    ++m_nPos;
}

void CJsonReader::ReadEscape(std::string& out)
{
    ++m_nPos;
    if (AtEnd())
        Fail("a string is not closed");
    const char c = m_text[m_nPos++];
    switch (c)
    {
    case '"': out += '"'; return;
    case '\\': out += '\\'; return;
    case '/': out += '/'; return;
    case 'b': out += '\b'; return;
    case 'f': out += '\f'; return;
    case 'n': out += '\n'; return;
    case 'r': out += '\r'; return;
    case 't': out += '\t'; return;
    case 'u': break;
    default: Fail(std::string("unknown escape \\") + c + " in a string");
    }
    std::uint32_t nCodePoint = ReadHex4();
    if (nCodePoint >= 0xDC00 && nCodePoint <= 0xDFFF)
        Fail("a \\u escape of a second surrogate half without the first");
    if (nCodePoint >= 0xD800 && nCodePoint <= 0xDBFF)
    {
        if (Ahead(2) != "\\u")
            Fail("a \\u escape of a first surrogate half without the second");
        m_nPos += 2;
        const std::uint32_t nLow = ReadHex4();
        if (nLow < 0xDC00 || nLow > 0xDFFF)
            Fail("a \\u escape of a first surrogate half without the second");
        nCodePoint = 0x10000 + ((nCodePoint - 0xD800) << 10) + (nLow - 0xDC00);
    }
    AppendUtf8(out, nCodePoint);
}

std::uint32_t CJsonReader::ReadHex4()
{
    std::uint32_t nValue = 0;
    for (int n = 0; n < 4; ++n, ++m_nPos)
    {
        // At the end of the text the NUL stands in as a character that is no hex digit, so a
        // cut-off escape fails like a malformed one.
        const char c = AtEnd() ? '\0' : m_text[m_nPos];
        const int nDigit = IsDigit(c)               ? c - '0'
                           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (nDigit < 0)
            Fail("a \\u escape needs four hexadecimal digits");
        nValue = nValue * 16 + static_cast<std::uint32_t>(nDigit);
    }
    return nValue;
}

bool CJsonReader::NextIs(char c)
{
    return !AtEnd() && m_text[m_nPos] == c;
}

bool CJsonReader::NextIsDigit()
{
    return !AtEnd() && IsDigit(m_text[m_nPos]);
}

// The caller must have seen the byte with NextIs or NextIsDigit. Copying it into m_scratch keeps
// the number whole when a refill falls in its middle.
void CJsonReader::TakeByte()
{
    m_scratch += m_text[m_nPos++];
}

void CJsonReader::TakeDigits()
{
    while (NextIsDigit())
    {
        TakeByte();
        CheckTextLength(m_scratch, "a number");
    }
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
void CJsonReader::ReadNumber()
{
    m_scratch.clear();
    if (NextIs('-'))
        TakeByte();
    if (!NextIsDigit())
        Fail("a '-' must be followed by digits");
    // Nothing more is taken after a leading zero: "012" yields "0", and the caller's next step
    // fails on the 1.
    if (NextIs('0'))
        TakeByte();
    else
        TakeDigits();
    if (NextIs('.'))
    {
        TakeByte();
        if (!NextIsDigit())
            Fail("a number's point must be followed by digits");
        TakeDigits();
    }
    if (NextIs('e') || NextIs('E'))
    {
        TakeByte();
        if (NextIs('+') || NextIs('-'))
            TakeByte();
        if (!NextIsDigit())
            Fail("a number's exponent needs digits");
        TakeDigits();
    }
}
