#pragma once

// Threads: any; each object is used by one thread at a time.

// A JSON text (RFC 8259) read from a stream into a tree of values for an
// import: each value knows the line it begins on, so that an error can name
// it, and a number keeps its text as written, so that it can be converted
// exactly. Reading works with an explicit stack: no depth of nesting in a
// file can exhaust the program's stack, and a reader may set the depth it
// takes. The document keeps its own copies of the texts, so the input is
// held only a block at a time; a string or number over MAX_TEXT_BYTES is
// refused.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CImportFileStream;

class CJsonDocument
{
public:
    enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };

    struct CValue
    {
        Kind kind = Kind::Null;
        std::uint32_t nLine = 0;      // 1-based
        // A string's text, a number's text as written, "true" or "false".
        std::string_view text;
        // An array's elements or an object's members: their place in the
        // document's list of children, and how many.
        std::uint32_t nFirstChild = 0;
        std::uint32_t nChildren = 0;
    };

    static constexpr std::size_t MAX_TEXT_BYTES = std::size_t{1} << 20;
    static constexpr std::size_t ANY_DEPTH = static_cast<std::size_t>(-1);

    // Reads the whole input. Throws CCommandError "file:line: not valid
    // JSON: reason" for text that is not one JSON value, and "file:line:
    // ..." for a string over MAX_TEXT_BYTES or arrays and objects nested
    // deeper than nMaxDepth, with strDepthReason after the depth.
    CJsonDocument(CImportFileStream& input, std::size_t nMaxDepth = ANY_DEPTH,
                  const std::string& strDepthReason = "");
    // The same for text in memory, named strFile in messages.
    CJsonDocument(const std::string& strText, const std::string& strFile);

    const CValue& Root() const { return m_values.front(); }

    // The nth element of an array or value of an object's members.
    const CValue& Child(const CValue& container, std::size_t n) const;
    // The key of an object's nth member.
    std::string_view Key(const CValue& object, std::size_t n) const;
    // The value of an object's member with that key (the last one when
    // the key appears more than once), or null.
    const CValue* Member(const CValue& object, std::string_view key) const;

private:
    class CReader;

    // A copy of text that lives as long as the document.
    std::string_view Keep(std::string_view text);

    std::vector<CValue> m_values;
    // Children of every container, each container's run in order.
    std::vector<std::uint32_t> m_children;
    std::vector<std::string_view> m_keys;  // parallel to m_children; empty in arrays
    // The texts of the values and keys, one chunk after another.
    std::vector<std::unique_ptr<char[]>> m_chunks;
    char* m_pFree = nullptr;
    std::size_t m_nFree = 0;
};
