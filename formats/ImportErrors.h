#pragma once

// Threads: any; each object is used by one thread at a time.

// The errors found in a file to import, gathered so that one run reports
// all of them (the first MAX_SHOWN by line, the rest counted) before the
// import is refused. Memory stays the same however many there are.

#include <cstddef>
#include <string>
#include <vector>

class CImportErrors
{
public:
    static constexpr std::size_t MAX_SHOWN = 50;

    // An error message that names its place; nLine orders them (0 first,
    // then by line, each line in the order found).
    void Add(std::size_t nLine, std::string strMessage);
    // Whether an error of that line would be shown: one that would not
    // needs only to be counted.
    bool Keeps(std::size_t nLine) const;
    void Count() { ++m_nCount; }
    bool Empty() const { return m_nCount == 0; }

    // Throws CCommandError with the errors shown, one a line, and how many
    // more there were.
    void ThrowIfAny(const std::string& strFile) const;

private:
    struct CError
    {
        std::size_t nLine;
        std::string strMessage;
    };
    std::vector<CError> m_shown;  // by line, each line in the order found
    std::size_t m_nCount = 0;
};
