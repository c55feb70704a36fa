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
        const auto [found, bNew] = m_positions.emplace(entry.GetShared(), m_types.size());
        if (bNew)
            m_types.push_back({entry.GetShared(), &entry, {}});
        m_types[found->second].memberPaths.push_back(strPath);
    }

    std::vector<CExportType> m_types;

private:
    std::unordered_map<const CMatData*, std::size_t> m_positions;
};
}  // namespace

CExportSource::CExportSource(const std::string& strLibrary, int nSystem)
    : m_pDatabase(OpenLibraryForReading(strLibrary)),
      m_nSystem(nSystem),
      m_converter(STORAGE_SYSTEM, nSystem)
{
    m_dataFile.Open(m_pDatabase->GetDataFile(), CBinaryFile::Mode::Read);
    // One positioned read per record, straight into the caller's buffer.
    m_dataFile.SetBuffer(0);
    m_values.reserve(m_pDatabase->GetDataList()->GetCount());
    LoadAllRecordValues(m_dataFile, *m_pDatabase->GetDataList(), m_values);
    for (auto& [pRecord, values] : m_values)
        values = m_converter.Convert(values);
}

CExportSource::~CExportSource() = default;

const CValues& CExportSource::ValuesOf(const CMatData& record)
{
    const auto found = m_values.find(&record);
    if (found != m_values.end())
        return found->second;
    const CValues stored = LoadRecordValues(m_dataFile, m_pDatabase->GetDataFile(), record);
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
        for (std::size_t n = nBegin; n < nEnd; ++n)
            texts[n] = make(*records[n].first, *records[n].second);
    });
    std::unordered_map<const CMatData*, std::string> byRecord(records.size());
    for (std::size_t n = 0; n < records.size(); ++n)
        byRecord.emplace(records[n].first, std::move(texts[n]));
    return byRecord;
}

std::vector<CExportType> CExportSource::TypesInTreeOrder() const
{
    CTypeCollector collector;
    WalkTree(m_pDatabase->GetRoot(), collector);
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
