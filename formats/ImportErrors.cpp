#include "formats/ImportErrors.h"

#include "formats/CommandError.h"

#include <algorithm>

void CImportErrors::Add(std::size_t nLine, std::string strMessage)
{
    m_errors.push_back({nLine, std::move(strMessage)});
}

void CImportErrors::ThrowIfAny(const std::string& strFile) const
{
    if (m_errors.empty())
        return;
    std::vector<CError> sorted = m_errors;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CError& a, const CError& b) { return a.nLine < b.nLine; });
    std::string strText;
    for (std::size_t n = 0; n < sorted.size() && n < MAX_SHOWN; ++n)
        strText += (n ? "\n" : "") + sorted[n].strMessage;
    if (sorted.size() > 1)
    {
        strText += "\n" + strFile + ": " + std::to_string(sorted.size()) + " errors";
        if (sorted.size() > MAX_SHOWN)
            strText += ", the first " + std::to_string(MAX_SHOWN) + " shown";
        strText += "; nothing was imported";
    }
    throw CCommandError(strText);
}
