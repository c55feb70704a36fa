#pragma once

#include "selection/MaterialFilter.h"
#include "selection/MaterialIndex.h"

#include <vector>

// Threads: those of its library (see MatDatabase.h).

// One material ranked by an index, with its value in the index's unit.
struct CRankedMaterial
{
    CMaterial* pEntry;
    double dValue;
    CPropertyValues values;  // stored (SI)
};

// Materials in the order of a material index's value, highest first (those
// of the same value in the order given). A material without a value of a
// property the index uses, or with one below 0, is left out and counted.
class CIndexRanking
{
public:
    CIndexRanking(CMaterialIndex index, int nSystem) : m_index(std::move(index)), m_nSystem(nSystem) {}

    void Rank(const std::vector<CFoundMaterial>& found);

    const CMaterialIndex& Index() const { return m_index; }
    int System() const { return m_nSystem; }
    const std::vector<CRankedMaterial>& Ranked() const { return m_ranked; }
    std::size_t LeftOutUnset() const { return m_nUnset; }
    std::size_t LeftOutNotPositive() const { return m_nNotPositive; }

private:
    CMaterialIndex m_index;
    int m_nSystem;
    std::vector<CRankedMaterial> m_ranked;
    std::size_t m_nUnset = 0;
    std::size_t m_nNotPositive = 0;
};
