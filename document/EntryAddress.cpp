/*
 * Turns a material into an address that outlives the object, and walks the library again to find
 * the entry that stands there.
 */
#include "document/EntryAddress.h"

#include "database/MatCategory.h"
#include "database/Material.h"

CEntryAddress CEntryAddress::Of(const CMaterial& entry)
{
    CEntryAddress address;
    address.m_category = CCategoryAddress::Of(entry.GetCategory());
    // The place is the number of entries before this one: the third has two, so Find takes two
    // steps from the first.
    for (const CMaterial* pBefore = entry.m_pPrev; pBefore != nullptr; pBefore = pBefore->m_pPrev)
        ++address.m_nPlace;
    address.m_strType = entry.GetType();
    return address;
}

CMaterial* CEntryAddress::Find(const CMatDatabase& database) const
{
    const CMatCategory* pCategory = m_category.Find(database);
    CMaterial* pEntry = pCategory != nullptr ? pCategory->GetFirstMaterial() : nullptr;
    for (std::uint32_t n = 0; n < m_nPlace && pEntry != nullptr; ++n)
        pEntry = pEntry->GetNext();
    // The type must match too, as another entry may stand at this place by now.
    return pEntry != nullptr && m_strType == pEntry->GetType() ? pEntry : nullptr;
}

CEntryAddress CEntryAddress::Renamed(const std::string& type) const
{
    CEntryAddress renamed = *this;
    renamed.m_strType = type;
    return renamed;
}
