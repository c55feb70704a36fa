#include "formats/MaterialValues.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/DataFormat.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"
#include "formats/CommandError.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// The rows in use all lie in the first part of the block: reading up to the
// last of them is enough.
constexpr std::size_t VALUE_BYTES = ROW_MASS_DENSITY * DATA_ROW_SIZE + sizeof(double);

[[noreturn]] void RecordUnreadable(const char* pszDataFile, const CMatData& record)
{
    const CMaterial* pEntry = record.GetFirst();
    throw CCommandError(std::string(pszDataFile) + ": the record of \"" + record.GetType() +
                        "\" at offset " + std::to_string(pEntry ? pEntry->m_nOffset : -1) +
                        " cannot be read");
}

CValues LoadThroughBlock(CBinaryFile& dataFile, const char* pszDataFile, const CMatData& record)
{
    CMaterial* pEntry = record.GetFirst();
    if (pEntry == nullptr || !pEntry->LoadData(dataFile))
        RecordUnreadable(pszDataFile, record);
    CValues values{};
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        values[i] = pEntry->GetValue(PROPERTIES[i].nRow);
    pEntry->FreeData();
    return values;
}
}  // namespace

CValues LoadRecordValues(CBinaryFile& dataFile, const char* pszDataFile, const CMatData& record)
{
    // One read of the rows in use straight into a buffer: a whole block per
    // record would double the bytes copied on a large export. The stored
    // size is honoured as loading a block honours it; anything unusual (no
    // record, or nothing after the header) takes the engine's own path.
    const CMaterial* pEntry = record.GetFirst();
    if (pEntry == nullptr || pEntry->m_nStoredSize < 0 || pEntry->m_nOffset < 0)
        return LoadThroughBlock(dataFile, pszDataFile, record);
    unsigned char block[VALUE_BYTES] = {};
    const std::size_t nWanted =
        std::min<std::size_t>(static_cast<std::size_t>(pEntry->m_nStoredSize), VALUE_BYTES);
    const std::size_t nRead = dataFile.ReadAt(
        std::int64_t{pEntry->m_nOffset} + DataFormat::OFFSET_BLOCK, block, nWanted);
    if (dataFile.HasFailed())
        RecordUnreadable(pszDataFile, record);
    if (nRead == 0 && nWanted > 0)
        return LoadThroughBlock(dataFile, pszDataFile, record);
    CValues values{};
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        values[i] = ByteCodec::GetDouble(block + PROPERTIES[i].nRow * DATA_ROW_SIZE);
    return values;
}

namespace
{
// Runs of records are read in one call when they lie close together.
constexpr std::int64_t RUN_BYTES = 4 << 20;
constexpr std::int64_t MAX_GAP = 64 << 10;

struct CPlacedRecord
{
    std::int64_t nStart;  // first block byte in the file
    std::size_t nWanted;  // block bytes to read
    const CMatData* pRecord;
};

CValues DecodeValues(const unsigned char* pBlock, std::size_t nAvailable)
{
    unsigned char block[VALUE_BYTES] = {};
    std::memcpy(block, pBlock, std::min(nAvailable, VALUE_BYTES));
    CValues values{};
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        values[i] = ByteCodec::GetDouble(block + PROPERTIES[i].nRow * DATA_ROW_SIZE);
    return values;
}
}  // namespace

namespace
{
struct CRun
{
    std::size_t nFirst;  // records [nFirst, nLast) of the sorted list
    std::size_t nLast;
    std::int64_t nStart;
    std::int64_t nEnd;
};

// Groups records that lie close together into runs read with one call.
std::vector<CRun> RunsOf(const std::vector<CPlacedRecord>& placed)
{
    std::vector<CRun> runs;
    for (std::size_t nFirst = 0; nFirst < placed.size();)
    {
        CRun run{nFirst, nFirst + 1, placed[nFirst].nStart,
                 placed[nFirst].nStart + static_cast<std::int64_t>(placed[nFirst].nWanted)};
        for (; run.nLast < placed.size(); ++run.nLast)
        {
            const CPlacedRecord& next = placed[run.nLast];
            const std::int64_t nEnd = next.nStart + static_cast<std::int64_t>(next.nWanted);
            if (next.nStart - run.nEnd > MAX_GAP || nEnd - run.nStart > RUN_BYTES)
                break;
            run.nEnd = std::max(run.nEnd, nEnd);
        }
        runs.push_back(run);
        nFirst = run.nLast;
    }
    return runs;
}

// Reads runs [nBegin, nEnd) and decodes their records into decoded[], each
// marked in found[]; a record not in the file stays unmarked.
void ReadRuns(const CBinaryFile& dataFile, const std::vector<CPlacedRecord>& placed,
              const std::vector<CRun>& runs, std::size_t nBegin, std::size_t nEnd,
              std::vector<CValues>& decoded, std::vector<char>& found)
{
    std::vector<unsigned char> buffer;
    for (std::size_t r = nBegin; r < nEnd; ++r)
    {
        const CRun& run = runs[r];
        buffer.resize(static_cast<std::size_t>(run.nEnd - run.nStart));
        const std::int64_t nRead = dataFile.ReadShared(run.nStart, buffer.data(), buffer.size());
        if (nRead < 0)
            continue;  // each record is then read, or refused, on its own
        const auto nHave = static_cast<std::size_t>(nRead);
        for (std::size_t n = run.nFirst; n < run.nLast; ++n)
        {
            const auto nAt = static_cast<std::size_t>(placed[n].nStart - run.nStart);
            // Nothing of the block in the file: the record's own read decides.
            if (nAt >= nHave)
                continue;
            decoded[n] = DecodeValues(buffer.data() + nAt, std::min(placed[n].nWanted, nHave - nAt));
            found[n] = 1;
        }
    }
}

// Reading is copying from the system's cache: a few threads copy faster.
constexpr unsigned MAX_THREADS = 4;
constexpr std::size_t RUNS_PER_THREAD = 8;
}  // namespace

void LoadAllRecordValues(CBinaryFile& dataFile, const CMatDataList& records,
                         std::unordered_map<const CMatData*, CValues>& values)
{
    if (!dataFile.IsOpen())
        return;
    std::vector<CPlacedRecord> placed;
    for (const CMatData* pRecord = records.GetHead(); pRecord; pRecord = pRecord->m_pNext)
    {
        const CMaterial* pEntry = pRecord->GetFirst();
        if (pEntry == nullptr || pEntry->m_nStoredSize < 0 || pEntry->m_nOffset < 0)
            continue;
        placed.push_back({std::int64_t{pEntry->m_nOffset} + DataFormat::OFFSET_BLOCK,
                          std::min<std::size_t>(static_cast<std::size_t>(pEntry->m_nStoredSize),
                                                VALUE_BYTES),
                          pRecord});
    }
    std::sort(placed.begin(), placed.end(),
              [](const CPlacedRecord& a, const CPlacedRecord& b) { return a.nStart < b.nStart; });
    const std::vector<CRun> runs = RunsOf(placed);
    std::vector<CValues> decoded(placed.size());
    std::vector<char> found(placed.size(), 0);

    unsigned nThreads = 1;
    if (dataFile.AllowsConcurrentReads())
        nThreads = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS);
    nThreads = static_cast<unsigned>(
        std::min<std::size_t>(nThreads, std::max<std::size_t>(1, runs.size() / RUNS_PER_THREAD)));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < nThreads; ++t)
        threads.emplace_back([&, t] {
            ReadRuns(dataFile, placed, runs, runs.size() * t / nThreads,
                     runs.size() * (t + 1) / nThreads, decoded, found);
        });
    ReadRuns(dataFile, placed, runs, 0, runs.size() / nThreads, decoded, found);
    for (std::thread& thread : threads)
        thread.join();

    for (std::size_t n = 0; n < placed.size(); ++n)
        if (found[n])
            values.emplace(placed[n].pRecord, decoded[n]);
}

std::string ValueColumnHeader(std::size_t nProperty, const std::string& strLabel)
{
    std::string strHeader = PROPERTIES[nProperty].pszKey;
    if (!strLabel.empty())
        strHeader += " [" + strLabel + "]";
    return strHeader;
}

CValueConverter::CValueConverter(int nFromSystem, int nToSystem)
    : m_pSystems(std::make_unique<CUnitSystemSet>())
{
    m_pFrom = m_pSystems->Get(nFromSystem);
    CUnitSystem* pTo = m_pSystems->Get(nToSystem);
    m_pTo = pTo;
    m_strTargetName = pTo ? pTo->m_szName : "";
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        if (PROPERTIES[i].nSlot == NO_QUANTITY)
            continue;
        const char* pszLabel = GetQuantityLabel(pTo, PROPERTIES[i].nSlot);
        m_labels[i] = pszLabel ? pszLabel : "";
    }
}

CValueConverter::~CValueConverter() = default;

CValues CValueConverter::Convert(const CValues& values) const
{
    CValues converted = values;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        if (PROPERTIES[i].nSlot != NO_QUANTITY)
            converted[i] =
                ConvertQuantityValue(m_pFrom, m_pTo, PROPERTIES[i].nSlot, values[i], nullptr);
    }
    return converted;
}
