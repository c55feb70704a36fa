#pragma once

// A JSON text (RFC 8259) read into a tree of values for an import: each
// value knows the line it begins on, so that an error can name it, and a
// number keeps its text as written, so that it can be converted exactly.
// Reading works with an explicit stack: no depth of nesting in a file can
// exhaust the program's stack.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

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

    // Reads the whole text, which the document keeps viewing: it must
    // outlive the document. Throws CCommandError "file:line: not valid
    // JSON: reason" for text that is not one JSON value.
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

    std::vector<CValue> m_values;
    // Children of every container, each container's run in order.
    std::vector<std::uint32_t> m_children;
    std::vector<std::string_view> m_keys;  // parallel to m_children; empty in arrays
    // Strings whose text differs from the file's (escapes taken out).
    std::deque<std::string> m_unescaped;
};
