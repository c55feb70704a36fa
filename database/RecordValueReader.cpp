#include "database/RecordValueReader.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/FileSystem.h"
#include "database/MatData.h"
#include "database/Material.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace
{
// The rows in use all lie in the first part of the block.
constexpr std::size_t VALUE_BYTES = ROW_MASS_DENSITY * DATA_ROW_SIZE + sizeof(double);
// Records are read together while they lie this close and the read stays this small.
constexpr std::int64_t MAX_GAP = 64 << 10;
constexpr std::int64_t RUN_BYTES = 4 << 20;
// Threads read in smaller runs: their buffers together stay small, and
// fresh memory for them costs more than the calls saved.
constexpr std::int64_t THREAD_RUN_BYTES = 512 << 10;
// Below this many records per thread, a thread costs more than it saves.
constexpr std::size_t MIN_RECORDS_PER_THREAD = 2048;

CPropertyValues DecodeValues(const unsigned char* pBlock, std::size_t nAvailable)
{
    // Zero filled, so that rows beyond a short block decode as 0.0, the unset value.
    unsigned char block[VALUE_BYTES] = {};
    std::memcpy(block, pBlock, std::min(nAvailable, VALUE_BYTES));
    CPropertyValues values{};
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        values[i] = ByteCodec::GetDouble(block + MATERIAL_PROPERTIES[i].nRow * DATA_ROW_SIZE);
    return values;
}
}  // namespace

void CRecordValueReader::Add(const CMatData* pRecord)
{
    const std::size_t nAdded = m_records.size();
    const CMaterial* pEntry = pRecord ? pRecord->GetFirst() : nullptr;
    // The stored size and offset come from a file: a negative one has no bytes.
    if (pEntry == nullptr || pEntry->m_nOffset < 0 || pEntry->m_nStoredSize <= 0)
    {
        m_records.push_back({-1, 0, pRecord, nAdded});
        return;
    }
    m_records.push_back({std::int64_t{pEntry->m_nOffset} + DataFormat::OFFSET_BLOCK,
                         std::min<std::size_t>(static_cast<std::size_t>(pEntry->m_nStoredSize), VALUE_BYTES),
                         pRecord, nAdded});
}

void CRecordValueReader::SortByPlace()
{
    // A record given twice comes out next to itself.
    std::sort(m_records.begin(), m_records.end(), [](const CPlaced& a, const CPlaced& b) {
        if (a.nStart != b.nStart)
            return a.nStart < b.nStart;
        if (a.pRecord != b.pRecord)
            return std::less<const CMatData*>()(a.pRecord, b.pRecord);
        return a.nAdded < b.nAdded;
    });
}

CFileSystem& CRecordValueReader::GetFileSystem() const
{
    return m_pFileSystem != nullptr ? *m_pFileSystem : CFileSystem::Current();
}

int CRecordValueReader::FailToOpen(const char* pszDataFile)
{
    m_strFailure = std::string(pszDataFile) + ": the data file cannot be opened";
    return 0;
}

int CRecordValueReader::FailToRead(const char* pszDataFile)
{
    m_strFailure = std::string(pszDataFile) + ": the data file cannot be read";
    return 0;
}

int CRecordValueReader::ReadRuns(CBinaryFile& file, Placed first, Placed last, std::int64_t nRunBytes,
                                 const PlacedVisitor& visit) const
{
    // Each run is read whole into the buffer before it is looked at.
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t nBufferSize = 0;
    while (first != last)
    {
        // One run: the records that follow closely, read in one call.
        const std::int64_t nStart = first->nStart;
        std::int64_t nEnd = nStart + static_cast<std::int64_t>(first->nWanted);
        Placed runEnd = first + 1;
        for (; runEnd != last; ++runEnd)
        {
            const std::int64_t nNextEnd = runEnd->nStart + static_cast<std::int64_t>(runEnd->nWanted);
            if (runEnd->nStart - nEnd > MAX_GAP || nNextEnd - nStart > nRunBytes)
                break;
            nEnd = std::max(nEnd, nNextEnd);
        }
        const auto nRunSize = static_cast<std::size_t>(nEnd - nStart);
        if (nRunSize > nBufferSize)
        {
            buffer = std::make_unique_for_overwrite<unsigned char[]>(nRunSize);
            nBufferSize = nRunSize;
        }
        const std::int64_t nHave = file.ReadShared(nStart, buffer.get(), nRunSize);
        if (nHave < 0)
            return 0;
        for (; first != runEnd; ++first)
        {
            const auto nAt = static_cast<std::size_t>(first->nStart - nStart);
            const auto nBytes = static_cast<std::size_t>(nHave);
            // The end of the file may cut a record short, or leave it out.
            const std::size_t nAvailable = nAt < nBytes ? std::min(first->nWanted, nBytes - nAt) : 0;
            visit(*first, nAvailable > 0 ? DecodeValues(buffer.get() + nAt, nAvailable) : CPropertyValues{});
        }
    }
    return 1;
}

int CRecordValueReader::Read(const char* pszDataFile, const Visitor& visit)
{
    SortByPlace();
    std::erase_if(m_records, [](const CPlaced& placed) { return placed.pRecord == nullptr; });
    m_records.erase(std::unique(m_records.begin(), m_records.end(),
                                [](const CPlaced& a, const CPlaced& b) { return a.pRecord == b.pRecord; }),
                    m_records.end());
    const auto firstWithBytes = std::find_if(m_records.cbegin(), m_records.cend(),
                                             [](const CPlaced& placed) { return placed.nStart >= 0; });
    for (auto placed = m_records.cbegin(); placed != firstWithBytes; ++placed)
        visit(*placed->pRecord, CPropertyValues{});
    if (firstWithBytes == m_records.cend())
        return 1;
    CBinaryFile file(GetFileSystem(), pszDataFile, CBinaryFile::Mode::Read);
    if (!file.IsOpen())
        return FailToOpen(pszDataFile);
    const PlacedVisitor visitPlaced = [&visit](const CPlaced& placed, const CPropertyValues& values) {
        visit(*placed.pRecord, values);
    };
    return ReadRuns(file, firstWithBytes, m_records.cend(), RUN_BYTES, visitPlaced) ? 1 : FailToRead(pszDataFile);
}

int CRecordValueReader::ReadConcurrently(const char* pszDataFile, unsigned nThreads, const IndexedVisitor& visit)
{
    SortByPlace();
    const auto firstWithBytes = std::find_if(m_records.cbegin(), m_records.cend(),
                                             [](const CPlaced& placed) { return placed.nStart >= 0; });
    for (auto placed = m_records.cbegin(); placed != firstWithBytes; ++placed)
        if (placed->pRecord != nullptr)
            visit(placed->nAdded, CPropertyValues{});
    if (firstWithBytes == m_records.cend())
        return 1;
    CBinaryFile file(GetFileSystem(), pszDataFile, CBinaryFile::Mode::Read);
    if (!file.IsOpen())
        return FailToOpen(pszDataFile);
    const PlacedVisitor visitPlaced = [&visit](const CPlaced& placed, const CPropertyValues& values) {
        visit(placed.nAdded, values);
    };
    const auto nWithBytes = static_cast<std::size_t>(m_records.cend() - firstWithBytes);
    const std::size_t nStretches =
        file.AllowsConcurrentReads() ? std::clamp<std::size_t>(nWithBytes / MIN_RECORDS_PER_THREAD, 1, nThreads) : 1;
    if (nStretches == 1)
        return ReadRuns(file, firstWithBytes, m_records.cend(), RUN_BYTES, visitPlaced) ? 1 : FailToRead(pszDataFile);
    // Stretches of about as many records, each read by a thread of its own
    // through a handle of its own.
    std::atomic<bool> bFailed = false;
    std::vector<std::thread> threads;
    const std::string strPath = pszDataFile;
    for (std::size_t n = 0; n < nStretches; ++n)
    {
        const Placed first = firstWithBytes + static_cast<std::ptrdiff_t>(nWithBytes * n / nStretches);
        const Placed last = firstWithBytes + static_cast<std::ptrdiff_t>(nWithBytes * (n + 1) / nStretches);
        threads.emplace_back([this, &strPath, &file, &bFailed, &visitPlaced, first, last] {
            CBinaryFile own(GetFileSystem(), strPath.c_str(), CBinaryFile::Mode::Read);
            if (!ReadRuns(own.IsOpen() ? own : file, first, last, THREAD_RUN_BYTES, visitPlaced))
                bFailed = true;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return bFailed ? FailToRead(pszDataFile) : 1;
}
