/*
 * Walks a category tree depth first without recursion. Each category is opened, its materials are
 * visited, its subcategories follow, and then it is closed.
 */
#include "formats/TreeWalk.h"

#include "database/MatCategory.h"
#include "database/Material.h"

void WalkTree(const CMatCategory* pRoot, CTreeVisitor& visitor)
{
    if (pRoot == nullptr)
        return;
    // Each open category waits for the child to visit next.
    std::vector<const CMatCategory*> open;
    // Runs parallel to open: both are pushed and popped together.
    std::vector<const CMatCategory*> nextChild;
    const auto enter = [&](const CMatCategory* pCategory) {
        open.push_back(pCategory);
        nextChild.push_back(pCategory->GetFirstChild());
        visitor.OpenCategory(open);
        const std::string strPath = PathText(open);
        for (const CMaterial* p = pCategory->GetFirstMaterial(); p; p = p->GetNext())
            visitor.VisitMaterial(*p, strPath);
    };
    enter(pRoot);
    while (!open.empty())
    {
        const CMatCategory* pChild = nextChild.back();
        if (pChild == nullptr)
        {
            visitor.CloseCategory(*open.back());
            open.pop_back();
            nextChild.pop_back();
            continue;
        }
        // Must come before enter, which pushes the child's own entry and so changes what back()
        // refers to.
        nextChild.back() = pChild->GetNext();
        enter(pChild);
    }
}

// The path starts at the root category, and each name ends in a backslash: "~\Metals\Steel\".
std::string PathText(const std::vector<const CMatCategory*>& path)
{
    std::string strPath = "~\\";
    for (const CMatCategory* pCategory : path)
        strPath.append(pCategory->GetName()).append("\\");
    return strPath;
}
