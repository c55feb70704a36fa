/*
 * Collects import errors in line order up to a fixed number and counts the rest, then throws them
 * as one message. Add relies on Keeps to drop what would not be shown.
 */
#include "formats/ImportErrors.h"

#include "formats/CommandError.h"

#include <algorithm>

bool CImportErrors::Keeps(std::size_t nLine) const
{
    return m_shown.size() < MAX_SHOWN || nLine < m_shown.back().nLine;
}

void CImportErrors::Add(std::size_t nLine, std::string strMessage)
{
    ++m_nCount;
    if (!Keeps(nLine))
        return;
    // After those of its line, so that each line keeps the order found.
    const auto place = std::upper_bound(m_shown.begin(), m_shown.end(), nLine,
                                        [](std::size_t n, const CError& error) { return n < error.nLine; });
    m_shown.insert(place, {nLine, std::move(strMessage)});
    if (m_shown.size() > MAX_SHOWN)
        m_shown.pop_back();
}

void CImportErrors::ThrowIfAny(const std::string& strFile) const
{
    if (m_nCount == 0)
        return;
    std::string strText;
    for (std::size_t n = 0; n < m_shown.size(); ++n)
        strText += (n ? "\n" : "") + m_shown[n].strMessage;
    if (m_nCount > 1)
    {
        // A single error stands alone; 53 end with "53 errors, the first 50 shown (3 more)".
        strText += "\n" + strFile + ": " + std::to_string(m_nCount) + " errors";
        if (m_nCount > m_shown.size())
            strText += ", the first " + std::to_string(m_shown.size()) + " shown (" +
                       std::to_string(m_nCount - m_shown.size()) + " more)";
        strText += "; nothing was imported";
    }
    throw CCommandError(strText);
}
