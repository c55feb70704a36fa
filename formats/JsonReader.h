#pragma once

// Threads: any; each object is used by one thread at a time.

// A JSON text (RFC 8259) read from a stream one value at a time, for an
// import that takes what it needs as it goes: a scalar is read whole, an
// array or object is opened and its elements or members are then read one
// by one (or skipped). Only the path of open containers and the current
// text are held, so no input costs more than a block of the file and one
// string or number, however long or deep; a string or number over
// MAX_TEXT_BYTES is refused. Each value knows the line it begins on, so
// that an error can name it, and a number keeps its text as written, so
// that it can be converted exactly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CImportFileStream;

class CJsonReader
{
public:
    enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };

    struct CValue
    {
        Kind kind = Kind::Null;
        std::uint32_t nLine = 0;  // 1-based
        // A string's text, a number's text as written, "true", "false" or
        // "null"; empty for a container. Valid until the next read.
        std::string_view text;
    };

    static constexpr std::size_t MAX_TEXT_BYTES = std::size_t{1} << 20;
    static constexpr std::size_t ANY_DEPTH = static_cast<std::size_t>(-1);

    // Errors throw CCommandError "file:line: not valid JSON: reason" for
    // text that is not one JSON value, and "file:line: ..." for a string or
    // number over MAX_TEXT_BYTES or arrays and objects nested deeper than
    // nMaxDepth, with strDepthReason after the depth.
    explicit CJsonReader(CImportFileStream& input, std::size_t nMaxDepth = ANY_DEPTH,
                         std::string strDepthReason = "");

    // The next value: the document's own first, then an element or a
    // member's value after NextElement or NextMember said one follows.
    CValue Read();
    // In the innermost open array: true when another element follows, to
    // be read next; false when the array closed.
    bool NextElement();
    // In the innermost open object: true when another member follows, its
    // key in Key() and its value to be read next; false when it closed.
    bool NextMember();
    // The key of the member NextMember found; valid until the next call.
    std::string_view Key() const { return m_key; }
    // Reads past what is left of the value just read: a container's
    // elements or members, nothing for a scalar.
    void Skip(const CValue& value);
    // Only space may follow the document's value.
    void Finish();

    const std::string& File() const;

private:
    struct COpen
    {
        bool bObject;
        bool bFirst;  // no element or member read yet
    };

    [[noreturn]] void Refuse(const std::string& strReason) const;
    [[noreturn]] void Fail(const std::string& strReason) const;

    void Refill();
    bool AtEnd();
    std::string_view Ahead(std::size_t nBytes);
    void SkipSpace();
    void Open(bool bObject);
    bool Close(char cClose);
    void ReadKey();
    void CheckTextLength(const std::string& text, const char* pszWhat) const;
    void ReadString(std::string& out);
    void ReadEscape(std::string& out);
    std::uint32_t ReadHex4();
    bool NextIs(char c);
    bool NextIsDigit();
    void TakeByte();
    void TakeDigits();
    void ReadNumber();

    CImportFileStream& m_input;
    std::string_view m_text;  // the input's window
    std::size_t m_nPos = 0;
    std::uint32_t m_nLine = 1;
    const std::size_t m_nMaxDepth;
    const std::string m_strDepthReason;
    std::vector<COpen> m_open;
    std::string m_scratch;  // the string or number just read
    std::string m_key;
};
