/*
 * Parses JSON in one pass over a sliding window of input and stores it as flat lists of values,
 * children and keys that refer to each other by index. The constructors run a CReader to the end,
 * so a document that exists is complete and has a root. The reader collects the children of open
 * containers in pending lists and moves each container's run into the document when it closes,
 * which keeps siblings adjacent for Child, Key and Member. Texts pass through a scratch string
 * into chunks owned by the document, because the window they came from is replaced as reading goes
 * on.
 */
#include "formats/JsonDocument.h"

#include "formats/CommandError.h"
#include "formats/ImportFileStream.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The lead byte carries the top bits and each later byte six more: 0xE9 becomes C3 A9, and 0x20AC
// becomes E2 82 AC. ReadEscape joins or refuses surrogate halves beforehand, so none is encoded
// here.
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
    CReader(CJsonDocument& document, CImportFileStream& input, std::size_t nMaxDepth,
            const std::string& strDepthReason)
        : m_document(document), m_input(input), m_text(input.Window()), m_nMaxDepth(nMaxDepth),
          m_strDepthReason(strDepthReason)
    {
    }

    // A loop in two states: while nDone is OPENED a value must come next, otherwise nDone is the
    // index of a finished value to hand to the innermost open container. For [1,[2]] the values
    // are numbered 0 to 3 as they begin, and the inner array closes first, so the children list
    // becomes 3, 1, 2 and the root's run starts at 1.
    void Read()
    {
        SkipSpace();
        std::uint32_t nDone = BeginValue();
        for (;;)
        {
            // Down into the containers that open here, until a value is whole.
            while (nDone == OPENED)
            {
                SkipSpace();
                nDone = BeginValue();
            }
            // A finished value with no container around it is the root.
            if (m_open.empty())
                break;
            COpen& open = m_open.back();
            m_pendingChildren.push_back(nDone);
            // Arrays push their empty key too, which keeps both pending lists the same length.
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
                // After a comma a value is required, so "[1,]" fails in BeginValue at the bracket;
                // in an object ReadKey has already refused a closing brace.
                nDone = OPENED;
            }
            else if (c == (open.bObject ? '}' : ']'))
                nDone = Close();
            else
                Fail(open.bObject ? "',' or '}' expected after an object's member"
                                  : "',' or ']' expected after an array's element");
        }
        SkipSpace();
        if (!AtEnd())
            Fail("text after the JSON value");
    }

private:
    // No value's index: NewValue stops short of it.
    static constexpr std::uint32_t OPENED = std::numeric_limits<std::uint32_t>::max();

    // A container not yet closed: its value and where its children begin
    // in the pending lists.
    struct COpen
    {
        std::uint32_t nValue;
        bool bObject;
        std::size_t nFirstPending;
        std::string_view key;  // of the member being read
    };

    // Used directly for limits that valid JSON may exceed; Fail adds the prefix for broken syntax.
    // The line named is the one reached, not necessarily where an enclosing container began.
    [[noreturn]] void Refuse(const std::string& strReason) const
    {
        throw CCommandError(m_input.File() + ":" + std::to_string(m_nLine) + ": " + strReason);
    }

    [[noreturn]] void Fail(const std::string& strReason) const { Refuse("not valid JSON: " + strReason); }

    // The window is taken up to the current byte and filled again.
    void Refill()
    {
        // Views into the old window must not be used after this; callers copy the bytes they need
        // first.
        m_input.Take(m_nPos);
        m_input.Fill();
        m_text = m_input.Window();
        m_nPos = 0;
    }

    // When this returns false, m_text[m_nPos] can be read. It may refill, which changes both
    // m_text and m_nPos, so positions saved earlier no longer hold.
    bool AtEnd()
    {
        while (m_nPos >= m_text.size() && !m_input.Ended())
            Refill();
        return m_nPos >= m_text.size();
    }

    // The next nBytes, fewer at the end of the text.
    std::string_view Ahead(std::size_t nBytes)
    {
        while (m_text.size() - m_nPos < nBytes && !m_input.Ended())
            Refill();
        return m_text.substr(m_nPos, nBytes);
    }

    void SkipSpace()
    {
        while (!AtEnd())
        {
            const char c = m_text[m_nPos];
            // A "\r\n" pair counts once, at its '\n', while a lone '\r' counts by itself. Ahead is
            // needed because the pair may be split between two windows. Lines are counted nowhere
            // else, since strings refuse raw line breaks.
            if (c == '\n' || (c == '\r' && Ahead(2) != "\r\n"))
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
    // returned only when it is empty and so already closed: else OPENED.
    std::uint32_t BeginValue()
    {
        if (AtEnd())
            Fail("a value is missing at the end of the text");
        const char c = m_text[m_nPos];
        if (c == '{' || c == '[')
        {
            // The containers already open are counted, so a limit of 2 takes "[[1]]" and refuses a
            // third bracket.
            if (m_open.size() >= m_nMaxDepth)
                Refuse("arrays and objects nested deeper than " + std::to_string(m_nMaxDepth) + " levels" +
                       m_strDepthReason);
            const bool bObject = c == '{';
            // The value is added before its children, so it has the line of its opening bracket
            // and the root gets index 0, where Root looks.
            const std::uint32_t nValue = NewValue(bObject ? Kind::Object : Kind::Array, {});
            ++m_nPos;
            m_open.push_back({nValue, bObject, m_pendingChildren.size(), {}});
            SkipSpace();
            // An empty container is closed here, because after this point a value or key is
            // required.
            if (!AtEnd() && m_text[m_nPos] == (bObject ? '}' : ']'))
            {
                ++m_nPos;
                return Close();
            }
            if (bObject)
                ReadKey();
            return OPENED;
        }
        if (c == '"')
            return NewValue(Kind::String, ReadString());
        if (c == '-' || IsDigit(c))
            return NewValue(Kind::Number, ReadNumber());
        // The texts kept are views of string literals, which last for the whole program, so they
        // need no Keep. Letters that follow, as in "truex", are left for the caller to refuse.
        for (const std::string_view literal : {"true", "false", "null"})
            if (Ahead(literal.size()) == literal)
            {
                m_nPos += literal.size();
                return NewValue(literal == "null" ? Kind::Null : Kind::Boolean, literal);
            }
        const auto nByte = static_cast<unsigned char>(c);
        // Control bytes and parts of multibyte characters are shown in hexadecimal to keep the
        // message readable.
        if (nByte < 0x20 || nByte >= 0x7F)
        {
            char szByte[8];
            std::snprintf(szByte, sizeof szByte, "0x%02X", nByte);
            Fail(std::string("a value cannot begin with the byte ") + szByte);
        }
        Fail(std::string("a value cannot begin with '") + c + "'");
    }

    // An object's key and its colon, before the member's value.
    void ReadKey()
    {
        if (AtEnd() || m_text[m_nPos] != '"')
            Fail("an object's member must begin with its key in double quotes");
        // The key waits in the open container until its value is finished, however deeply that
        // value nests.
        m_open.back().key = ReadString();
        SkipSpace();
        if (AtEnd() || m_text[m_nPos] != ':')
            Fail("':' expected after an object's key");
        ++m_nPos;
    }

    std::uint32_t Close()
    {
        // A copy, because the entry is removed before its fields are used.
        const COpen open = m_open.back();
        m_open.pop_back();
        CValue& value = m_document.m_values[open.nValue];
        // The index fits 32 bits: a value is a child of at most one container, and NewValue bounds
        // the number of values.
        value.nFirstChild = static_cast<std::uint32_t>(m_document.m_children.size());
        value.nChildren = static_cast<std::uint32_t>(m_pendingChildren.size() - open.nFirstPending);
        for (std::size_t n = open.nFirstPending; n < m_pendingChildren.size(); ++n)
        {
            m_document.m_children.push_back(m_pendingChildren[n]);
            m_document.m_keys.push_back(m_pendingKeys[n]);
        }
        // Drops this container's run; what remains belongs to the containers around it, and the
        // caller then adds this one as their child.
        m_pendingChildren.resize(open.nFirstPending);
        m_pendingKeys.resize(open.nFirstPending);
        return open.nValue;
    }

    void CheckTextLength(const char* pszWhat) const
    {
        if (m_scratch.size() > MAX_TEXT_BYTES)
            Refuse(std::string(pszWhat) + " longer than " + std::to_string(MAX_TEXT_BYTES) +
                   " bytes (1 MiB), the most a text of an import may take");
    }

    std::string_view ReadString()
    {
        ++m_nPos;
        m_scratch.clear();
        for (;;)
        {
            if (AtEnd())
                Fail("a string is not closed");
            // The plain bytes up to a quote, an escape or the window's end at once.
            const std::size_t nStart = m_nPos;
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // taken for control characters.
            while (m_nPos < m_text.size() && m_text[m_nPos] != '"' && m_text[m_nPos] != '\\' &&
                   static_cast<unsigned char>(m_text[m_nPos]) >= 0x20)
                ++m_nPos;
            m_scratch.append(m_text.substr(nStart, m_nPos - nStart));
            CheckTextLength("a string");
            // The run stopped at the window's end, not at a special byte; AtEnd refills at the top
            // of the loop.
            if (m_nPos >= m_text.size())
                continue;
            const char c = m_text[m_nPos];
            if (c == '"')
                break;
            // Neither a quote nor a backslash stopped the run, so the byte is below 0x20.
            if (c != '\\')
                Fail("a control character inside a string (write it as an escape)");
            ReadEscape(m_scratch);
        }
        ++m_nPos;
        return m_document.Keep(m_scratch);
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
        // Characters above 0xFFFF are written as two escapes, a first half from D800 to DBFF and a
        // second from DC00 to DFFF, each holding ten bits. D83D and DE00 give 0x10000 + 0xF400 +
        // 0x200 = 0x1F600.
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

    std::uint32_t ReadHex4()
    {
        std::uint32_t nValue = 0;
        for (int n = 0; n < 4; ++n, ++m_nPos)
        {
            // At the end of the text the zero byte stands in; it is no digit, so both cases fail
            // with the same message.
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

    bool NextIs(char c) { return !AtEnd() && m_text[m_nPos] == c; }
    bool NextIsDigit() { return !AtEnd() && IsDigit(m_text[m_nPos]); }
    // Must follow a NextIs or NextIsDigit that returned true, which ensures that a byte is there.
    void TakeByte() { m_scratch += m_text[m_nPos++]; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    std::string_view ReadNumber()
    {
        m_scratch.clear();
        if (NextIs('-'))
            TakeByte();
        // Can fail only after a '-', as BeginValue has already seen a digit otherwise.
        if (!NextIsDigit())
            Fail("a '-' must be followed by digits");
        // A leading zero stands alone: "012" yields 0, and the caller then refuses the '1' as text
        // out of place.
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
        return m_document.Keep(m_scratch);
    }

    void TakeDigits()
    {
        while (NextIsDigit())
        {
            TakeByte();
            // Checked at each digit, so an overlong number is refused without first being
            // collected whole.
            CheckTextLength("a number");
        }
    }

    CJsonDocument& m_document;
    CImportFileStream& m_input;
    std::string_view m_text;  // the input's window
    std::size_t m_nPos = 0;
    std::uint32_t m_nLine = 1;
    const std::size_t m_nMaxDepth;
    // A reference, so the string must outlive the reader; the constructors use the reader within a
    // single expression.
    const std::string& m_strDepthReason;
    std::string m_scratch;  // the string or number being read
    std::vector<COpen> m_open;
    // The children of the open containers, innermost last, and their keys
    // (empty in an array).
    std::vector<std::uint32_t> m_pendingChildren;
    std::vector<std::string_view> m_pendingKeys;
};

CJsonDocument::CJsonDocument(CImportFileStream& input, std::size_t nMaxDepth, const std::string& strDepthReason)
{
    CReader(*this, input, nMaxDepth, strDepthReason).Read();
}

CJsonDocument::CJsonDocument(const std::string& strText, const std::string& strFile)
{
    // The stream can end with this constructor because the document holds copies of its texts.
    CImportFileStream input(strText, strFile, "");
    CReader(*this, input, ANY_DEPTH, "").Read();
}

// Views returned earlier stay valid: a growing m_chunks moves the pointers, not the buffers they
// own.
std::string_view CJsonDocument::Keep(std::string_view text)
{
    constexpr std::size_t CHUNK_BYTES = std::size_t{1} << 16;
    if (text.empty())
        return {};
    if (text.size() > m_nFree)
    {
        // A text too large for the rest of the chunk starts a new one, and that rest is left
        // unused. A text of 100,000 bytes gets a chunk of exactly its size, while one of 20 leaves
        // 65,516 bytes free.
        m_nFree = std::max(CHUNK_BYTES, text.size());
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(m_nFree));
        m_pFree = m_chunks.back().get();
    }
    std::copy(text.begin(), text.end(), m_pFree);
    const std::string_view kept(m_pFree, text.size());
    m_pFree += text.size();
    m_nFree -= text.size();
    return kept;
}

// n must be less than container.nChildren; a larger one would reach into another container's run
// or past the list.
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
    // Array elements have empty keys, so without this test a search for an empty key would find
    // one.
    if (object.kind != Kind::Object)
        return nullptr;
    // Searches backwards to meet the last duplicate first. The test precedes the decrement, so an
    // object without members ends the loop at once.
    for (std::size_t n = object.nChildren; n-- > 0;)
        if (Key(object, n) == key)
            return &Child(object, n);
    return nullptr;
}
