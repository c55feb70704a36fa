/*
 * Reads the values of a library's shared records, converts them from the storage system into the
 * chosen one, and hands them to the export formats together with the tree. Both constructors end
 * in ReadValues, which fills m_values; ValuesOf answers from that map and reads a record that is
 * missing there on demand. Walk feeds a visitor directly, or through CLimitedWalk once LimitTo has
 * been called. TypesInTreeOrder goes through Walk too, so a limit set before it also narrows the
 * types and their member paths.
 */
#include "formats/ExportSource.h"

#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/MatTime.h"
#include "database/Material.h"
#include "formats/CommandSupport.h"
#include "formats/ParallelFor.h"
#include "formats/TreeWalk.h"

namespace
{
// Collects each shared record the first time the walk meets one of its
// members, and the paths of all its members in walk order.
class CTypeCollector : public CTreeVisitor
{
public:
    void OpenCategory(const std::vector<const CMatCategory*>&) override {}
    void CloseCategory(const CMatCategory&) override {}
    void VisitMaterial(const CMaterial& entry, const std::string& strPath) override
    {
        if (entry.GetShared() == nullptr)
            return;
        // The size is taken before the push below, so a new record is mapped to the index its type
        // is about to get: 0 for the first, 1 for the second. For a record met before, emplace
        // changes nothing and found gives the earlier index.
        const auto [found, bNew] = m_positions.emplace(entry.GetShared(), m_types.size());
        if (bNew)
            m_types.push_back({entry.GetShared(), &entry, {}});
        m_types[found->second].memberPaths.push_back(strPath);
    }

    std::vector<CExportType> m_types;

private:
    std::unordered_map<const CMatData*, std::size_t> m_positions;
};

// Passes on the entries of a limited walk only, and opens a category below
// the root only when the first of them below it comes, with the categories
// above it that are not open yet.
class CLimitedWalk : public CTreeVisitor
{
public:
    CLimitedWalk(const std::unordered_set<const CMaterial*>& entries, CTreeVisitor& visitor)
        : m_entries(entries), m_visitor(visitor)
    {
    }

    // The root is always written, so that a document has its tree.
    void OpenCategory(const std::vector<const CMatCategory*>& path) override
    {
        m_path = path;
        if (m_path.size() == 1)
        {
            m_visitor.OpenCategory(m_path);
            m_nOpened = 1;
        }
    }

    void VisitMaterial(const CMaterial& entry, const std::string& strPath) override
    {
        if (!m_entries.contains(&entry))
            return;
        // Opens the missing levels from the top down, each with the path that ends at it. With
        // only the root open and a path of root, A, B, the visitor gets root, A and then root, A,
        // B, and m_nOpened goes from 1 to 3.
        while (m_nOpened < m_path.size())
            m_visitor.OpenCategory({m_path.begin(), m_path.begin() + static_cast<std::ptrdiff_t>(++m_nOpened)});
        m_visitor.VisitMaterial(entry, strPath);
    }

    void CloseCategory(const CMatCategory& category) override
    {
        // m_nOpened never exceeds the length of the path, so equality means that the closing
        // category was opened for the visitor. With a path of 3 and 2 open, the visitor was not
        // told of this category and must not see it close.
        if (m_nOpened == m_path.size())
        {
            m_visitor.CloseCategory(category);
            --m_nOpened;
        }
        m_path.pop_back();
    }

private:
    const std::unordered_set<const CMaterial*>& m_entries;
    CTreeVisitor& m_visitor;
    std::vector<const CMatCategory*> m_path;  // down to the category being walked
    std::size_t m_nOpened = 0;                // how many of m_path are open for the visitor
};
}  // namespace

CExportSource::CExportSource(const std::string& strLibrary, int nSystem)
    : m_pOwnedDatabase(OpenLibraryForReading(strLibrary)),
      m_pDatabase(m_pOwnedDatabase.get()),
      m_nSystem(nSystem),
      m_converter(STORAGE_SYSTEM, nSystem)
{
    ReadValues();
}

CExportSource::CExportSource(const CMatDatabase& database, int nSystem)
    : m_pDatabase(&database), m_nSystem(nSystem), m_converter(STORAGE_SYSTEM, nSystem)
{
    ReadValues();
}

void CExportSource::ReadValues()
{
    m_dataFile.Open(m_pDatabase->GetDataFile(), CBinaryFile::Mode::Read);
    // One positioned read per record, straight into the caller's buffer.
    m_dataFile.SetBuffer(0);
    m_values.reserve(m_pDatabase->GetDataList()->GetCount());
    LoadAllRecordValues(m_dataFile, *m_pDatabase->GetDataList(), m_values);
    for (auto& [pRecord, values] : m_values)
        values = m_converter.Convert(values);
}

// Defined here because the unique_ptr needs the complete CMatDatabase, which the header only
// declares.
CExportSource::~CExportSource() = default;

const CValues& CExportSource::ValuesOf(const CMatData& record)
{
    const auto found = m_values.find(&record);
    if (found != m_values.end())
        return found->second;
    const CValues stored = LoadRecordValues(m_dataFile, m_pDatabase->GetDataFile(), record);
    // Growing an unordered_map leaves its elements in place, so references returned earlier stay
    // valid.
    return m_values.emplace(&record, m_converter.Convert(stored)).first->second;
}

std::unordered_map<const CMatData*, std::string> CExportSource::RecordTexts(
    const RecordTextMaker& make) const
{
    std::vector<std::pair<const CMatData*, const CValues*>> records;
    records.reserve(m_values.size());
    for (const auto& [pRecord, values] : m_values)
        records.emplace_back(pRecord, &values);
    std::vector<std::string> texts(records.size());
    ParallelFor(records.size(), [&](std::size_t nBegin, std::size_t nEnd) {
        // Each index has its own slot in texts, sized beforehand, so the threads share no string
        // and need no lock.
        for (std::size_t n = nBegin; n < nEnd; ++n)
            texts[n] = make(*records[n].first, *records[n].second);
    });
    std::unordered_map<const CMatData*, std::string> byRecord(records.size());
    for (std::size_t n = 0; n < records.size(); ++n)
        byRecord.emplace(records[n].first, std::move(texts[n]));
    return byRecord;
}

void CExportSource::LimitTo(std::unordered_set<const CMaterial*> entries)
{
    // An empty set is a limit as well: Walk then passes on the root alone.
    m_limit = std::move(entries);
}

void CExportSource::Walk(CTreeVisitor& visitor) const
{
    if (!m_limit)
    {
        WalkTree(m_pDatabase->GetRoot(), visitor);
        return;
    }
    CLimitedWalk limited(*m_limit, visitor);
    WalkTree(m_pDatabase->GetRoot(), limited);
}

std::vector<CExportType> CExportSource::TypesInTreeOrder() const
{
    CTypeCollector collector;
    Walk(collector);
    // A member of a local object is not moved on return by itself; without the move the whole list
    // would be copied.
    return std::move(collector.m_types);
}

std::string UpdatedText(const CMaterial& entry)
{
    const CMatTime* pTime = entry.GetTime();
    return (pTime ? *pTime : CMatTime{}).FormatListTime();
}

std::string CheckInText(const CMaterial& entry)
{
    const char* pszCheckIn = entry.GetCheckIn();
    return pszCheckIn ? pszCheckIn : "";
}
