#pragma once

#include "database/MatCategory.h"

#include <vector>

// Threads: those of its library (see MatDatabase.h).

// Visits a category and everything it owns in traversal order: the category,
// then the subtree of its next sibling, then the subtree of its first child.
// An explicit stack keeps long sibling chains and deep trees off the call
// stack. The visitor returns false to stop the walk.
template <typename Visitor>
bool WalkCategories(CMatCategory* pStart, Visitor&& visit)
{
    std::vector<CMatCategory*> pending;
    if (pStart != nullptr)
        pending.push_back(pStart);
    while (!pending.empty())
    {
        CMatCategory* pCategory = pending.back();
        pending.pop_back();
        CMatCategory* pChild = pCategory->m_pFirstChild;
        CMatCategory* pNext = pCategory->m_pNext;
        if (!visit(pCategory))
            return false;
        if (pChild != nullptr)
            pending.push_back(pChild);
        if (pNext != nullptr)
            pending.push_back(pNext);
    }
    return true;
}
