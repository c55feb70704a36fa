#pragma once

// Threads: those of its library (see MatDatabase.h).

// Walks a category tree in display order: a category, its materials first
// to last, its children, then its next sibling. An explicit stack serves
// any depth and any length of sibling chain.

#include <string>
#include <vector>

class CMatCategory;
class CMaterial;

class CTreeVisitor
{
public:
    virtual ~CTreeVisitor() = default;
    // The categories from the root down to this one, this one last.
    virtual void OpenCategory(const std::vector<const CMatCategory*>& path) = 0;
    virtual void VisitMaterial(const CMaterial& entry, const std::string& strPath) = 0;
    virtual void CloseCategory(const CMatCategory& category) = 0;
};

void WalkTree(const CMatCategory* pRoot, CTreeVisitor& visitor);

// "~\Root\...\Name\": the path text the program shows, never shortened.
std::string PathText(const std::vector<const CMatCategory*>& path);
