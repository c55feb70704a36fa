#include "tool/TreeCommand.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/MatTime.h"
#include "database/Material.h"
#include "formats/CommandSupport.h"

#include <CLI/CLI.hpp>

#include <cstddef>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
struct CTreeArgs
{
    std::string strLibrary;
    bool bJson = false;
};

std::string UpdatedText(const CMaterial& entry)
{
    const CMatTime* pTime = entry.GetTime();
    return (pTime ? *pTime : CMatTime{}).FormatListTime();
}

Json MaterialJson(const CMaterial& entry)
{
    Json material;
    material["type"] = entry.GetType();
    material["description"] = entry.GetDescription();
    material["offset"] = entry.m_nOffset;
    material["stored_size"] = entry.m_nStoredSize;
    material["updated"] = UpdatedText(entry);
    return material;
}

// Everything of a category's object up to the opening of its children.
void WriteCategoryOpening(std::ostream& out, const CMatCategory& category)
{
    out << "{\"name\":" << JsonText(category.GetName()) << ",\"materials\":[";
    for (const CMaterial* p = category.GetFirstMaterial(); p; p = p->GetNext())
        out << (p == category.GetFirstMaterial() ? "" : ",") << JsonText(MaterialJson(*p));
    out << "],\"children\":[";
}

// The tree is written as it is walked, with an explicit stack, so that
// neither a deep tree nor a long sibling chain builds a deep JSON value.
void WriteTreeJson(std::ostream& out, const CMatCategory* pRoot)
{
    if (pRoot == nullptr)
    {
        out << "null\n";
        return;
    }
    // One level per open category: the next child still to be written.
    struct CLevel
    {
        const CMatCategory* pNextChild;
        bool bFirst;
    };
    std::vector<CLevel> open;
    WriteCategoryOpening(out, *pRoot);
    open.push_back({pRoot->GetFirstChild(), true});
    while (!open.empty())
    {
        CLevel& level = open.back();
        const CMatCategory* pChild = level.pNextChild;
        if (pChild == nullptr)
        {
            out << "]}";
            open.pop_back();
            continue;
        }
        out << (level.bFirst ? "" : ",");
        level.bFirst = false;
        level.pNextChild = pChild->GetNext();
        WriteCategoryOpening(out, *pChild);
        open.push_back({pChild->GetFirstChild(), true});
    }
    out << '\n';
}

void WriteMaterialLine(std::ostream& out, const std::string& strIndent, const CMaterial& entry)
{
    out << strIndent << "- " << entry.GetType() << "  \"" << entry.GetDescription()
        << "\"  offset " << entry.m_nOffset << "  stored " << entry.m_nStoredSize
        << "  updated " << UpdatedText(entry) << '\n';
}

// Each category on a line of its own, indented by depth, its materials below.
void WriteTreeText(std::ostream& out, const CMatCategory* pRoot)
{
    if (pRoot == nullptr)
    {
        out << "(no root category)\n";
        return;
    }
    std::vector<std::pair<const CMatCategory*, std::size_t>> pending{{pRoot, 0}};
    while (!pending.empty())
    {
        const auto [pCategory, nDepth] = pending.back();
        pending.pop_back();
        const std::string strIndent(2 * nDepth, ' ');
        out << strIndent << pCategory->GetName() << '\n';
        for (const CMaterial* p = pCategory->GetFirstMaterial(); p; p = p->GetNext())
            WriteMaterialLine(out, strIndent + "  ", *p);
        // The next sibling waits below the first child, so the subtree comes first.
        if (pCategory != pRoot && pCategory->GetNext() != nullptr)
            pending.emplace_back(pCategory->GetNext(), nDepth);
        if (pCategory->GetFirstChild() != nullptr)
            pending.emplace_back(pCategory->GetFirstChild(), nDepth + 1);
    }
}

void RunTree(const CTreeArgs& args)
{
    CMatDatabase* pDatabase = KeepUntilExit(OpenLibraryForReading(args.strLibrary));
    if (args.bJson)
        WriteTreeJson(std::cout, pDatabase->GetRoot());
    else
        WriteTreeText(std::cout, pDatabase->GetRoot());
}
}  // namespace

void AddTreeCommand(CLI::App& app)
{
    auto args = std::make_shared<CTreeArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "tree", "The category tree in stored order, each category with its materials");
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->add_flag("--json", args->bJson, "print one line of JSON");
    pCommand->callback([args] { RunTree(*args); });
}
