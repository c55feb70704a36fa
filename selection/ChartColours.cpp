#include "selection/ChartColours.h"

#include "database/MatCategory.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
// Distinct on screen and in print: ten of the usual categorical palette
// and two dark ones that stand apart from them.
const char* const GROUP_COLOURS[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b",
                                     "#e377c2", "#7f7f7f", "#bcbd22", "#17becf", "#393b79", "#637939"};
static_assert(std::size(GROUP_COLOURS) == CChartColours::COUNT);

constexpr std::uint32_t FNV_OFFSET = 2166136261u;
constexpr std::uint32_t FNV_PRIME = 16777619u;

void Hash(std::uint32_t& nHash, const char* pszText)
{
    for (const char* p = pszText; *p != '\0'; ++p)
        nHash = (nHash ^ static_cast<unsigned char>(*p)) * FNV_PRIME;
}
}  // namespace

const char* CChartColours::Hex(std::size_t nColour)
{
    return GROUP_COLOURS[nColour % std::size(GROUP_COLOURS)];
}

std::uint32_t CChartColours::PathHash(const CMatCategory& category)
{
    std::vector<const CMatCategory*> chain;
    for (const CMatCategory* p = &category; p != nullptr; p = p->GetParent())
        chain.push_back(p);
    std::uint32_t nHash = FNV_OFFSET;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        Hash(nHash, (*it)->GetName());
        Hash(nHash, "\\");
    }
    return nHash;
}

std::size_t CChartColours::OfCategory(const CMatCategory& category)
{
    if (const auto known = m_known.find(&category); known != m_known.end())
        return known->second;
    // From the highest ancestor not yet coloured down: each level's
    // colours depend on its parent's.
    std::vector<const CMatCategory*> chain;
    for (const CMatCategory* p = &category; p != nullptr && !m_known.contains(p); p = p->GetParent())
        chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        const CMatCategory* pParent = (*it)->GetParent();
        ColourChildren(pParent, pParent != nullptr ? *pParent->GetFirstChild() : **it);
    }
    return m_known.at(&category);
}

void CChartColours::ColourChildren(const CMatCategory* pParent, const CMatCategory& first)
{
    if (m_known.contains(&first))
        return;
    // Apart from the parent and the parent's siblings (coloured with it), while there are colours enough.
    std::bitset<COUNT> besideParent;
    const auto parentColour = pParent != nullptr ? m_known.find(pParent) : m_known.end();
    if (parentColour != m_known.end())
    {
        besideParent.set(parentColour->second);
        const CMatCategory* pGrandparent = pParent->GetParent();
        for (const CMatCategory* p = pGrandparent != nullptr ? pGrandparent->GetFirstChild() : nullptr; p != nullptr;
             p = p->GetNext())
        {
            if (const auto known = m_known.find(p); known != m_known.end())
                besideParent.set(known->second);
        }
        std::size_t nChildren = 0;
        for (const CMatCategory* p = &first; p != nullptr && nChildren <= COUNT; p = p->GetNext())
            ++nChildren;
        if (besideParent.count() + nChildren > COUNT)
        {
            besideParent.reset();
            besideParent.set(parentColour->second);
        }
    }
    std::bitset<COUNT> taken = besideParent;
    // In the order of their names, so that the order they are kept in the
    // library (which pasting and compacting may change) does not matter.
    std::vector<const CMatCategory*> siblings;
    for (const CMatCategory* p = &first; p != nullptr; p = p->GetNext())
        siblings.push_back(p);
    std::stable_sort(siblings.begin(), siblings.end(), [](const CMatCategory* a, const CMatCategory* b) {
        return std::strcmp(a->GetName(), b->GetName()) < 0;
    });
    for (const CMatCategory* p : siblings)
    {
        if (taken.all())
        {
            // More siblings than colours: a new round, still apart from the parent.
            taken.reset();
            if (parentColour != m_known.end())
                taken.set(parentColour->second);
        }
        std::size_t nColour = PathHash(*p) % COUNT;
        while (taken.test(nColour))
            nColour = (nColour + 1) % COUNT;
        taken.set(nColour);
        m_known[p] = nColour;
    }
}
