/*
 * Puts each material of a Rank call in the ranked list or in one of two counts, by the outcome the
 * index reports, then sorts the list.
 */
#include "selection/IndexRanking.h"

#include <algorithm>

void CIndexRanking::Rank(const std::vector<CFoundMaterial>& found)
{
    m_ranked.clear();
    // Each call starts afresh, so the counts never add up over calls.
    m_nUnset = m_nNotPositive = 0;
    for (const CFoundMaterial& material : found)
    {
        double dValue = 0.0;
        switch (m_index.ValueOf(material.values, m_nSystem, dValue))
        {
        case CMaterialIndex::Outcome::Value:
            m_ranked.push_back({material.pEntry, dValue, material.values});
            break;
        case CMaterialIndex::Outcome::NoValue:
            ++m_nUnset;
            break;
        case CMaterialIndex::Outcome::NotPositive:
            ++m_nNotPositive;
            break;
        }
    }
    std::stable_sort(m_ranked.begin(), m_ranked.end(),
                     [](const CRankedMaterial& a, const CRankedMaterial& b) { return a.dValue > b.dValue; });
}
