/*
 * Saves the offset and stored size of the entries in walk order and writes them back by position.
 * Between the constructor and Restore the tree must keep the same categories and entries in the
 * same order, since only the index i matches them.
 */
#include "database/LocationSnapshot.h"

#include "database/CategoryWalk.h"
#include "database/Material.h"

CLocationSnapshot::CLocationSnapshot(CMatCategory* pRoot) : m_pRoot(pRoot)
{
    WalkCategories(pRoot, [this](CMatCategory* pCategory) {
        for (CMaterial* p = pCategory->m_pFirstMaterial; p; p = p->m_pNext)
            m_locations.push_back({p->m_nOffset, p->m_nStoredSize});
        return true;
    });
}

void CLocationSnapshot::Restore() const
{
    std::size_t i = 0;
    WalkCategories(m_pRoot, [this, &i](CMatCategory* pCategory) {
        for (CMaterial* p = pCategory->m_pFirstMaterial; p; p = p->m_pNext, ++i)
        {
            p->m_nOffset = m_locations[i].first;
            p->m_nStoredSize = m_locations[i].second;
        }
        return true;
    });
}
