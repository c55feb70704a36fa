#include "formats/ImportPlan.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "formats/MaterialValues.h"

#include <exception>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace
{
constexpr std::size_t ROOT_NODE = 0;
constexpr std::size_t NO_NODE = static_cast<std::size_t>(-1);
constexpr std::size_t WRITE_BUFFER_BYTES = 1 << 20;
}  // namespace

CImportPlan::CImportPlan(CMatDatabase& database, const CImportFile& file, ShareRule share,
                         bool bUpdate)
    : m_database(database), m_file(file), m_bUpdate(bUpdate)
{
    // Values are compared with the library's before a record is rewritten.
    CBinaryFile dataFile;
    if (bUpdate)
        dataFile.Open(database.GetDataFile(), CBinaryFile::Mode::Read);
    CMatCategory* pRoot = database.GetRoot();
    const std::string strRootName =
        pRoot ? pRoot->GetName() : (file.paths.empty() ? std::string() : file.paths.front().front());
    const bool bNewRoot = pRoot == nullptr && !file.paths.empty();
    m_nodes.push_back({pRoot, NO_NODE, strRootName, "~\\" + strRootName + "\\", bNewRoot, {}, {}});
    if (bNewRoot)
        ++m_counts.nCategories;

    // Every category the file names, those without materials too, in the
    // file's order.
    std::vector<std::size_t> nodeOfPath(file.paths.size(), NO_NODE);
    for (std::size_t nPath = 0; nPath < file.paths.size(); ++nPath)
    {
        const std::vector<std::string>& path = file.paths[nPath];
        if (m_strRootNote.empty() && path.front() != strRootName)
            m_strRootNote = "the file's root category \"" + path.front() +
                            "\" is the library's root \"" + strRootName + "\"";
        nodeOfPath[nPath] = Resolve(path);
    }

    // type -> item adding it; the keys view the file's names
    std::unordered_map<std::string_view, std::size_t> founders(file.materials.size());
    for (std::size_t nItem = 0; nItem < file.materials.size(); ++nItem)
    {
        const CImportMaterial& material = file.materials[nItem];
        const std::size_t nNode = nodeOfPath[material.nPath];
        ImportAction action = Decide(nNode, material, share);
        const bool bUpdates = bUpdate && NeedsUpdate(material, dataFile);
        if (bUpdates)
        {
            CMatData* pRecord = database.FindData(material.strType.c_str());
            m_updates.emplace_back(pRecord, nItem);
            ++m_counts.nUpdated;
        }
        m_updatesRecord.push_back(bUpdates);
        if (action == ImportAction::SkipInCategory && bUpdates)
            action = ImportAction::UpdateInCategory;
        std::string strNote;
        if (action == ImportAction::Add)
        {
            const auto [found, bFirst] = founders.emplace(material.strType, nItem);
            if (!bFirst)
            {
                action = ImportAction::JoinImported;
                strNote = "shares the new record of " +
                          m_nodes[m_nodeOfItem[found->second]].strPath;
            }
        }
        if (action == ImportAction::JoinLibrary)
        {
            const CMatData* pRecord = database.FindData(material.strType.c_str());
            strNote = "shares the library's record of " + std::string(pRecord->GetFirst()->GetPath());
        }
        m_nodeOfItem.push_back(nNode);
        m_actions.push_back(action);
        m_notes.push_back(std::move(strNote));
        switch (action)
        {
        case ImportAction::Add:
            ++m_counts.nAdded;
            break;
        case ImportAction::JoinLibrary:
        case ImportAction::JoinImported:
            ++m_counts.nJoined;
            break;
        case ImportAction::UpdateInCategory:
            continue;
        default:
            ++m_counts.nSkipped;
            continue;
        }
        m_nodes[nNode].entries.push_back(nItem);
    }
}

std::size_t CImportPlan::Child(std::size_t nParent, const std::string& strName)
{
    const auto key = std::make_pair(nParent, strName);
    const auto found = m_children.find(key);
    if (found != m_children.end())
        return found->second;
    // The first existing child of that name, as the tree view would find it.
    CMatCategory* pExisting = nullptr;
    if (const CMatCategory* pParent = m_nodes[nParent].pCategory)
    {
        for (CMatCategory* p = pParent->GetFirstChild(); p && !pExisting; p = p->GetNext())
            if (strName == p->GetName())
                pExisting = p;
    }
    const std::size_t nNode = m_nodes.size();
    m_nodes.push_back({pExisting, nParent, strName, m_nodes[nParent].strPath + strName + "\\",
                       pExisting == nullptr, {}, {}});
    if (pExisting == nullptr)
    {
        m_nodes[nParent].newChildren.push_back(nNode);
        ++m_counts.nCategories;
    }
    m_children.emplace(key, nNode);
    return nNode;
}

std::size_t CImportPlan::Resolve(const std::vector<std::string>& path)
{
    std::size_t nNode = ROOT_NODE;
    for (std::size_t n = 1; n < path.size(); ++n)
        nNode = Child(nNode, path[n]);
    return nNode;
}

ImportAction CImportPlan::Decide(std::size_t nNode, const CImportMaterial& material,
                                 ShareRule share)
{
    CMatCategory* pCategory = m_nodes[nNode].pCategory;
    if (pCategory != nullptr && m_database.FindMaterial(pCategory, material.strType.c_str()))
        return ImportAction::SkipInCategory;
    if (m_database.FindData(material.strType.c_str()) != nullptr)
        return share == ShareRule::Join ? ImportAction::JoinLibrary : ImportAction::SkipShared;
    return ImportAction::Add;
}

void CImportPlan::Report(std::ostream& out) const
{
    if (!m_strRootNote.empty())
        out << "note: " << m_strRootNote << '\n';
    for (std::size_t nNode = 0; nNode < m_nodes.size(); ++nNode)
        if (m_nodes[nNode].bNew)
            out << "create category " << m_nodes[nNode].strPath << '\n';
    for (std::size_t nItem = 0; nItem < m_actions.size(); ++nItem)
    {
        const CImportMaterial& material = m_file.materials[nItem];
        const std::string& strPath = m_nodes[m_nodeOfItem[nItem]].strPath;
        switch (m_actions[nItem])
        {
        case ImportAction::Add:
            out << "add " << material.strType << " to " << strPath << '\n';
            break;
        case ImportAction::JoinLibrary:
        case ImportAction::JoinImported:
            out << "join " << material.strType << " in " << strPath << ": " << m_notes[nItem]
                << '\n';
            break;
        case ImportAction::SkipInCategory:
            out << "skip " << material.strType << " in " << strPath
                << (m_bUpdate ? ": already in this category with the same values\n"
                              : ": already in this category\n");
            break;
        case ImportAction::SkipShared:
            out << "skip " << material.strType << " in " << strPath
                << ": shared elsewhere in the library (--share skip)\n";
            break;
        case ImportAction::UpdateInCategory:
            break;
        }
        if (m_updatesRecord[nItem])
        {
            const CMatData* pRecord = m_database.FindData(material.strType.c_str());
            out << "update " << material.strType << " in " << strPath << ": the file's values for "
                << (pRecord ? pRecord->GetMemberCount() : 0) << " entries of the library\n";
        }
    }
}

bool CImportPlan::PlaceEntry(CNode& node, std::size_t nItem, CBinaryFile& dataFile)
{
    const CImportMaterial& material = m_file.materials[nItem];
    auto pEntry = std::make_unique<CMaterial>(material.strType.c_str(),
                                              material.strDescription.c_str());
    // The entry of a type new to the library that is placed first founds
    // the record with the values; the others join it and need no block.
    if (m_actions[nItem] != ImportAction::JoinLibrary &&
        m_database.FindData(material.strType.c_str()) == nullptr)
    {
        pEntry->m_pData = AllocDataBlock();
        if (!pEntry->m_pData)
            return false;
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            pEntry->SetValue(PROPERTIES[i].nRow, material.values[i]);
    }
    // The category owns the entry from here on. The entry that founds a
    // record appends it through the one open data file; a joining entry has
    // nothing to write.
    return m_database.AddMaterial(node.pCategory, pEntry.release(), dataFile) != nullptr;
}

bool CImportPlan::Apply()
{
    // New categories and materials go in front of existing ones, so each
    // list is created last first to keep the file's order.
    CNode& root = m_nodes[ROOT_NODE];
    if (root.pCategory == nullptr)
    {
        root.pCategory = m_database.AddCategory(nullptr, root.strName.c_str());
        if (root.pCategory == nullptr)
            return false;
    }
    // Every record is appended through one open data file.
    CBinaryFile dataFile(m_database.GetDataFile(), CBinaryFile::Mode::Update);
    if (!dataFile.IsOpen())
        return false;
    // The import holds the writer lock: records go out in large writes,
    // with the end of the file asked for once, not a query and three
    // writes a record. A failed write shows at the latest in Close.
    dataFile.AssumeSoleWriter();
    dataFile.SetBuffer(WRITE_BUFFER_BYTES);
    // One new record for each type added or updated.
    dataFile.ExpectWrites(static_cast<std::int64_t>(m_counts.nAdded + m_counts.nUpdated) *
                          DataFormat::DATA_RECORD_SIZE);
    for (CNode& node : m_nodes)
    {
        for (auto it = node.newChildren.rbegin(); it != node.newChildren.rend(); ++it)
        {
            CNode& child = m_nodes[*it];
            child.pCategory = m_database.AddCategory(node.pCategory, child.strName.c_str());
            if (child.pCategory == nullptr)
                return false;
        }
        for (auto it = node.entries.rbegin(); it != node.entries.rend(); ++it)
            if (!PlaceEntry(node, *it, dataFile))
                return false;
    }
    for (const auto& [pRecord, nItem] : m_updates)
        if (!WriteUpdate(*pRecord, m_file.materials[nItem].values, dataFile))
            return false;
    return dataFile.Close();
}

bool CImportPlan::NeedsUpdate(const CImportMaterial& material, CBinaryFile& dataFile)
{
    const CMatData* pRecord = m_database.FindData(material.strType.c_str());
    if (pRecord == nullptr)
        return false;
    for (const auto& [pUpdated, nItem] : m_updates)
        if (pUpdated == pRecord)
            return false;  // the first row of the type updates it
    // A record that cannot be read is given the file's values.
    try
    {
        return LoadRecordValues(dataFile, m_database.GetDataFile(), *pRecord) != material.values;
    }
    catch (const std::exception&)
    {
        return true;
    }
}

// The record is appended anew rather than rewritten in place, so that a
// failed import is undone by cutting the data file back; the old record
// stays unused until the next compaction.
bool CImportPlan::WriteUpdate(CMatData& record, const CValues& values, CBinaryFile& dataFile)
{
    CMaterial* pEntry = record.GetFirst();
    if (pEntry == nullptr)
        return false;
    if (pEntry->m_nOffset >= 0 && !pEntry->LoadData(dataFile))
        return false;
    if (!pEntry->HasData())
        pEntry->m_pData = AllocDataBlock();
    if (!pEntry->HasData())
        return false;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        pEntry->SetValue(PROPERTIES[i].nRow, values[i]);
    pEntry->m_nOffset = -1;
    m_database.NoteDataWritten();
    return static_cast<bool>(pEntry->WriteData(dataFile));
}
