#include "database/HeaderBatch.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatData.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
// Below this many headers a thread costs more than it saves.
constexpr std::size_t PARALLEL_THRESHOLD = 4096;
constexpr unsigned MAX_THREADS = 4;
}  // namespace

void CHeaderBatch::Add(CMatData* pRecord, std::int32_t nOffset)
{
    if (nOffset >= 0)  // -1: no record yet; other negatives cannot be read
        m_pending.push_back({pRecord, nOffset});
}

bool CHeaderBatch::ReadRange(CBinaryFile& file, std::size_t nBegin, std::size_t nEnd) const
{
    unsigned char prefix[DataFormat::RECORD_PREFIX_SIZE];
    for (std::size_t i = nBegin; i < nEnd; ++i)
    {
        const std::int64_t nRead = file.ReadShared(m_pending[i].nOffset, prefix, sizeof prefix);
        if (nRead < 0)
            return false;
        if (nRead == static_cast<std::int64_t>(sizeof prefix))
            m_pending[i].pRecord->TakeHeader(prefix);
    }
    return true;
}

int CHeaderBatch::Read(CBinaryFile& file, const char* pszPath)
{
    if (!file.IsOpen() || m_pending.empty())
        return 1;  // no data file: every record keeps a zero time
    const unsigned nThreads =
        file.AllowsConcurrentReads() && m_pending.size() >= PARALLEL_THRESHOLD
            ? std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS)
            : 1u;
    if (nThreads == 1)
        return ReadRange(file, 0, m_pending.size()) ? 1 : 0;

    // In the order of the file, whatever order the records were made in:
    // each thread then reads one stretch of the file front to back.
    std::sort(m_pending.begin(), m_pending.end(),
              [](const CPending& a, const CPending& b) { return a.nOffset < b.nOffset; });
    std::atomic<bool> bFailed{false};
    std::vector<std::thread> threads;
    const std::size_t nSlice = (m_pending.size() + nThreads - 1) / nThreads;
    for (unsigned t = 0; t < nThreads; ++t)
    {
        const std::size_t nBegin = std::min(m_pending.size(), t * nSlice);
        const std::size_t nEnd = std::min(m_pending.size(), nBegin + nSlice);
        threads.emplace_back([&, nBegin, nEnd] {
            // A handle of its own spares the threads contending for one.
            CBinaryFile own(pszPath, CBinaryFile::Mode::Read);
            if (!ReadRange(own.IsOpen() ? own : file, nBegin, nEnd))
                bFailed = true;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return bFailed ? 0 : 1;
}
