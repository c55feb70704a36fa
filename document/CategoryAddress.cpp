/*
 * Records a category's path as sibling positions and names, and follows it again in a given tree.
 * An address holds no pointers, so it stays usable after the categories it was taken from are
 * gone. The path is collected from the category upwards and then reversed; the search goes down
 * from the root. The root adds no level, so a null category gives the same empty address as the
 * root.
 */
#include "document/CategoryAddress.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"

#include <algorithm>

CCategoryAddress CCategoryAddress::Of(const CMatCategory* pCategory)
{
    CCategoryAddress address;
    for (; pCategory != nullptr && pCategory->GetParent() != nullptr; pCategory = pCategory->GetParent())
    {
        Level level;
        // The place counts the siblings in front: a third child gets 2.
        for (const CMatCategory* pBefore = pCategory->m_pPrev; pBefore != nullptr; pBefore = pBefore->m_pPrev)
            ++level.nPlace;
        level.strName = pCategory->GetName();
        address.m_levels.push_back(std::move(level));
    }
    std::reverse(address.m_levels.begin(), address.m_levels.end());
    return address;
}

CMatCategory* CCategoryAddress::Find(const CMatDatabase& database) const
{
    CMatCategory* pCategory = database.GetRoot();
    for (const Level& level : m_levels)
    {
        if (pCategory == nullptr)
            return nullptr;
        CMatCategory* pChild = pCategory->GetFirstChild();
        for (std::uint32_t n = 0; n < level.nPlace && pChild != nullptr; ++n)
            pChild = pChild->GetNext();
        // After siblings were added or removed, the position alone could lead to another category;
        // comparing the name catches this unless both are named alike.
        if (pChild == nullptr || level.strName != pChild->GetName())
            return nullptr;
        pCategory = pChild;
    }
    return pCategory;
}

CCategoryAddress CCategoryAddress::Parent() const
{
    CCategoryAddress parent = *this;
    if (!parent.m_levels.empty())
        parent.m_levels.pop_back();
    return parent;
}

std::uint32_t CCategoryAddress::Place() const
{
    return m_levels.empty() ? 0 : m_levels.back().nPlace;
}

const std::string& CCategoryAddress::Name() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string root;
    return m_levels.empty() ? root : m_levels.back().strName;
}

CCategoryAddress CCategoryAddress::Renamed(const std::string& name) const
{
    CCategoryAddress renamed = *this;
    if (!renamed.m_levels.empty())
        renamed.m_levels.back().strName = name;
    return renamed;
}

std::size_t CCategoryAddress::MemoryBytes() const
{
    std::size_t nBytes = sizeof *this + m_levels.capacity() * sizeof(Level);
    for (const Level& level : m_levels)
        nBytes += level.strName.capacity();
    return nBytes;
}
