#pragma once

// Threads: those of its library (see MatDatabase.h).

// What an import does to one library: which categories it creates and, for
// each material of the file, whether it is added, joins a shared record or
// is skipped. Planned on the open library without writing; then applied
// all or nothing.

#include "formats/ImportFile.h"

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class CBinaryFile;
class CMatCategory;
class CMatData;
class CMatDatabase;

enum class ShareRule { Join, Skip };

enum class ImportAction
{
    Add,             // founds a new shared record with the file's values
    JoinLibrary,     // joins the record the library already holds
    JoinImported,    // joins the record another row of this import founds
    SkipInCategory,  // the type is already in the target category
    SkipShared,      // shared elsewhere in the library and --share skip
    UpdateInCategory,  // already in the target category; --update rewrites its values
};

struct CImportCounts
{
    std::size_t nAdded = 0;
    std::size_t nJoined = 0;
    std::size_t nUpdated = 0;  // shared records given the file's values
    std::size_t nSkipped = 0;
    std::size_t nCategories = 0;
};

class CImportPlan
{
public:
    // With bUpdate a type the library holds gets the file's values where
    // they differ: its record is written anew and all its entries use it.
    CImportPlan(CMatDatabase& database, const CImportFile& file, ShareRule share,
                bool bUpdate = false);

    // One line per new category and per material, telling what happens.
    void Report(std::ostream& out) const;
    const CImportCounts& Counts() const { return m_counts; }
    bool WritesNothing() const
    {
        return m_counts.nAdded + m_counts.nJoined + m_counts.nUpdated + m_counts.nCategories == 0;
    }

    // Creates the categories and places the materials, in an order that
    // keeps the file's order of siblings and of materials. Returns false at
    // the first failure; the library in memory is then not to be saved.
    bool Apply();

private:
    struct CNode
    {
        CMatCategory* pCategory;     // null until created
        std::size_t nParent;
        std::string strName;
        std::string strPath;
        bool bNew;
        std::vector<std::size_t> newChildren;  // in order of first appearance
        std::vector<std::size_t> entries;      // materials to place, in file order
    };

    std::size_t Resolve(const std::vector<std::string>& path);
    std::size_t Child(std::size_t nParent, const std::string& strName);
    ImportAction Decide(std::size_t nNode, const CImportMaterial& material, ShareRule share);
    bool PlaceEntry(CNode& node, std::size_t nItem, CBinaryFile& dataFile);
    // Whether the library's record of the item's type is to get its values.
    bool NeedsUpdate(const CImportMaterial& material, CBinaryFile& dataFile);
    bool WriteUpdate(CMatData& record, const CValues& values, CBinaryFile& dataFile);

    CMatDatabase& m_database;
    const CImportFile& m_file;
    bool m_bUpdate;
    std::vector<CNode> m_nodes;
    // Each (parent node, name) is looked up in the tree once.
    std::map<std::pair<std::size_t, std::string>, std::size_t> m_children;
    std::vector<std::size_t> m_nodeOfItem;
    std::vector<ImportAction> m_actions;
    std::vector<std::string> m_notes;  // per item, shown after its action
    std::vector<std::pair<CMatData*, std::size_t>> m_updates;  // record, item with its values
    std::vector<bool> m_updatesRecord;  // per item: the one that updates its record
    std::string m_strRootNote;
    CImportCounts m_counts;
};
