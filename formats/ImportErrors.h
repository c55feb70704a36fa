#pragma once

// The errors found in a file to import, gathered so that one run reports
// all of them (up to a limit) before the import is refused.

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
    bool Empty() const { return m_errors.empty(); }

    // Throws CCommandError with the errors, one a line, when there is any.
    void ThrowIfAny(const std::string& strFile) const;

private:
    struct CError
    {
        std::size_t nLine;
        std::string strMessage;
    };
    std::vector<CError> m_errors;
};
