#include "formats/JsonDocument.h"

#include "formats/CommandError.h"

#include <limits>
#include <optional>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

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
}  // namespace

// Reads one value, containers by an explicit stack of the ones open.
class CJsonDocument::CReader
{
public:
    CReader(CJsonDocument& document, const std::string& strText, const std::string& strFile)
        : m_document(document), m_text(strText), m_strFile(strFile)
    {
    }

    void Read()
    {
        SkipSpace();
        std::optional<std::uint32_t> done = BeginValue();
        for (;;)
        {
            // Down into the containers that open here, until a value is whole.
            while (!done)
            {
                SkipSpace();
                done = BeginValue();
            }
            if (m_open.empty())
                break;
            COpen& open = m_open.back();
            m_pendingChildren.push_back(*done);
            m_pendingKeys.push_back(open.key);
            SkipSpace();
            if (AtEnd())
                Fail(open.bObject ? "the text ends inside an object" : "the text ends inside an array");
            const char c = m_text[m_nPos++];
            if (c == ',')
            {
                SkipSpace();
                if (open.bObject)
                    ReadKey();
                done.reset();
            }
            else if (c == (open.bObject ? '}' : ']'))
                done = Close();
            else
                Fail(open.bObject ? "',' or '}' expected after an object's member"
                                  : "',' or ']' expected after an array's element");
        }
        SkipSpace();
        if (!AtEnd())
            Fail("text after the JSON value");
    }

private:
    // A container not yet closed: its value and where its children begin
    // in the pending lists.
    struct COpen
    {
        std::uint32_t nValue;
        bool bObject;
        std::size_t nFirstPending;
        std::string_view key;  // of the member being read
    };

    [[noreturn]] void Fail(const std::string& strReason) const
    {
        throw CCommandError(m_strFile + ":" + std::to_string(m_nLine) + ": not valid JSON: " + strReason);
    }

    bool AtEnd() const { return m_nPos >= m_text.size(); }

    void SkipSpace()
    {
        while (!AtEnd())
        {
            const char c = m_text[m_nPos];
            if (c == '\n' || (c == '\r' && (m_nPos + 1 >= m_text.size() || m_text[m_nPos + 1] != '\n')))
                ++m_nLine;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_nPos;
        }
    }

    std::uint32_t NewValue(Kind kind, std::string_view text)
    {
        if (m_document.m_values.size() >= std::numeric_limits<std::uint32_t>::max())
            Fail("too many values");
        m_document.m_values.push_back({kind, m_nLine, text, 0, 0});
        return static_cast<std::uint32_t>(m_document.m_values.size() - 1);
    }

    // A scalar is read whole and returned; a container is opened, and
    // returned only when it is empty and so already closed.
    std::optional<std::uint32_t> BeginValue()
    {
        if (AtEnd())
            Fail("a value is missing at the end of the text");
        const char c = m_text[m_nPos];
        if (c == '{' || c == '[')
        {
            const bool bObject = c == '{';
            const std::uint32_t nValue = NewValue(bObject ? Kind::Object : Kind::Array, {});
            ++m_nPos;
            m_open.push_back({nValue, bObject, m_pendingChildren.size(), {}});
            SkipSpace();
            if (!AtEnd() && m_text[m_nPos] == (bObject ? '}' : ']'))
            {
                ++m_nPos;
                return Close();
            }
            if (bObject)
                ReadKey();
            return std::nullopt;
        }
        if (c == '"')
            return NewValue(Kind::String, ReadString());
        if (c == '-' || IsDigit(c))
            return NewValue(Kind::Number, ReadNumber());
        for (const std::string_view literal : {"true", "false", "null"})
            if (std::string_view(m_text).substr(m_nPos, literal.size()) == literal)
            {
                m_nPos += literal.size();
                return NewValue(literal == "null" ? Kind::Null : Kind::Boolean, literal);
            }
        Fail(std::string("a value cannot begin with '") + c + "'");
    }

    // An object's key and its colon, before the member's value.
    void ReadKey()
    {
        if (AtEnd() || m_text[m_nPos] != '"')
            Fail("an object's member must begin with its key in double quotes");
        m_open.back().key = ReadString();
        SkipSpace();
        if (AtEnd() || m_text[m_nPos] != ':')
            Fail("':' expected after an object's key");
        ++m_nPos;
    }

    std::uint32_t Close()
    {
        const COpen open = m_open.back();
        m_open.pop_back();
        CValue& value = m_document.m_values[open.nValue];
        value.nFirstChild = static_cast<std::uint32_t>(m_document.m_children.size());
        value.nChildren = static_cast<std::uint32_t>(m_pendingChildren.size() - open.nFirstPending);
        for (std::size_t n = open.nFirstPending; n < m_pendingChildren.size(); ++n)
        {
            m_document.m_children.push_back(m_pendingChildren[n]);
            m_document.m_keys.push_back(m_pendingKeys[n]);
        }
        m_pendingChildren.resize(open.nFirstPending);
        m_pendingKeys.resize(open.nFirstPending);
        return open.nValue;
    }

    std::string_view ReadString()
    {
        const std::size_t nStart = ++m_nPos;
        std::string* pUnescaped = nullptr;
        for (;;)
        {
            if (AtEnd())
                Fail("a string is not closed");
            const char c = m_text[m_nPos];
            if (c == '"')
                break;
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("a control character inside a string (write it as an escape)");
            if (c != '\\')
            {
                if (pUnescaped)
                    *pUnescaped += c;
                ++m_nPos;
                continue;
            }
            if (!pUnescaped)
                pUnescaped = &m_document.m_unescaped.emplace_back(m_text, nStart, m_nPos - nStart);
            ReadEscape(*pUnescaped);
        }
        const std::string_view text = pUnescaped ? std::string_view(*pUnescaped)
                                                 : std::string_view(m_text).substr(nStart, m_nPos - nStart);
        ++m_nPos;
        return text;
    }

    void ReadEscape(std::string& out)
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
            if (std::string_view(m_text).substr(m_nPos, 2) != "\\u")
                Fail("a \\u escape of a first surrogate half without the second");
            m_nPos += 2;
            const std::uint32_t nLow = ReadHex4();
            if (nLow < 0xDC00 || nLow > 0xDFFF)
                Fail("a \\u escape of a first surrogate half without the second");
            nCodePoint = 0x10000 + ((nCodePoint - 0xD800) << 10) + (nLow - 0xDC00);
        }
        AppendUtf8(out, nCodePoint);
    }

    std::uint32_t ReadHex4()
    {
        std::uint32_t nValue = 0;
        for (int n = 0; n < 4; ++n, ++m_nPos)
        {
            const char c = AtEnd() ? '\0' : m_text[m_nPos];
            const int nDigit = IsDigit(c) ? c - '0'
                               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
            if (nDigit < 0)
                Fail("a \\u escape needs four hexadecimal digits");
            nValue = nValue * 16 + static_cast<std::uint32_t>(nDigit);
        }
        return nValue;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    std::string_view ReadNumber()
    {
        const std::size_t nStart = m_nPos;
        if (m_text[m_nPos] == '-')
            ++m_nPos;
        if (AtEnd() || !IsDigit(m_text[m_nPos]))
            Fail("a '-' must be followed by digits");
        if (m_text[m_nPos] == '0')
            ++m_nPos;
        else
            SkipDigits();
        if (!AtEnd() && m_text[m_nPos] == '.')
        {
            ++m_nPos;
            if (AtEnd() || !IsDigit(m_text[m_nPos]))
                Fail("a number's point must be followed by digits");
            SkipDigits();
        }
        if (!AtEnd() && (m_text[m_nPos] == 'e' || m_text[m_nPos] == 'E'))
        {
            ++m_nPos;
            if (!AtEnd() && (m_text[m_nPos] == '+' || m_text[m_nPos] == '-'))
                ++m_nPos;
            if (AtEnd() || !IsDigit(m_text[m_nPos]))
                Fail("a number's exponent needs digits");
            SkipDigits();
        }
        return std::string_view(m_text).substr(nStart, m_nPos - nStart);
    }

    void SkipDigits()
    {
        while (!AtEnd() && IsDigit(m_text[m_nPos]))
            ++m_nPos;
    }

    CJsonDocument& m_document;
    const std::string& m_text;
    const std::string& m_strFile;
    std::size_t m_nPos = 0;
    std::uint32_t m_nLine = 1;
    std::vector<COpen> m_open;
    // The children of the open containers, innermost last, and their keys
    // (empty in an array).
    std::vector<std::uint32_t> m_pendingChildren;
    std::vector<std::string_view> m_pendingKeys;
};

CJsonDocument::CJsonDocument(const std::string& strText, const std::string& strFile)
{
    CReader(*this, strText, strFile).Read();
}

const CJsonDocument::CValue& CJsonDocument::Child(const CValue& container, std::size_t n) const
{
    return m_values[m_children[container.nFirstChild + n]];
}

std::string_view CJsonDocument::Key(const CValue& object, std::size_t n) const
{
    return m_keys[object.nFirstChild + n];
}

const CJsonDocument::CValue* CJsonDocument::Member(const CValue& object, std::string_view key) const
{
    if (object.kind != Kind::Object)
        return nullptr;
    for (std::size_t n = object.nChildren; n-- > 0;)
        if (Key(object, n) == key)
            return &Child(object, n);
    return nullptr;
}
