#include "database/HeaderBatch.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatData.h"

#include <algorithm>

namespace
{
// Below this many headers a thread costs more than it saves; it is also the
// size of the chunks handed to the threads.
constexpr std::size_t CHUNK_SIZE = 4096;
// More threads (6, 8 or 12, in chunks of 512 to 4096) measured no faster at
// 100,000 materials, and slower on a busy machine.
constexpr unsigned MAX_THREADS = 4;
}  // namespace

CHeaderBatch::CHeaderBatch(CBinaryFile& file, const char* pszPath)
    : m_file(file), m_strPath(pszPath), m_bConcurrent(file.AllowsConcurrentReads())
{
}

CHeaderBatch::~CHeaderBatch()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_chunks.clear();
    }
    Stop();
}

void CHeaderBatch::Add(CMatData* pRecord, std::int32_t nOffset)
{
    if (nOffset < 0 || !m_file.IsOpen())
        return;  // -1: no record yet; other negatives cannot be read
    m_pending.push_back({pRecord, nOffset});
    if (m_bConcurrent && m_pending.size() >= CHUNK_SIZE)
        Publish();
}

bool CHeaderBatch::ReadChunk(CBinaryFile& file, const Chunk& chunk)
{
    unsigned char prefix[DataFormat::RECORD_PREFIX_SIZE];
    for (const CPending& pending : chunk)
    {
        const std::int64_t nRead = file.ReadShared(pending.nOffset, prefix, sizeof prefix);
        if (nRead < 0)
            return false;
        if (nRead == static_cast<std::int64_t>(sizeof prefix))
            pending.pRecord->TakeHeader(prefix);
    }
    return true;
}

void CHeaderBatch::Publish()
{
    if (m_threads.empty())
    {
        const unsigned nThreads = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS);
        for (unsigned t = 0; t < nThreads; ++t)
            m_threads.emplace_back([this] { Work(); });
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_chunks.push_back(std::move(m_pending));
    }
    m_pending = Chunk();
    m_pending.reserve(CHUNK_SIZE);
    m_wake.notify_one();
}

void CHeaderBatch::Work()
{
    // A handle of its own spares the threads contending for one.
    CBinaryFile own(m_strPath.c_str(), CBinaryFile::Mode::Read);
    CBinaryFile& file = own.IsOpen() ? own : m_file;
    for (;;)
    {
        Chunk chunk;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_bClosed || !m_chunks.empty(); });
            if (m_chunks.empty())
                return;
            chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
        }
        // In the order of the file, whatever order the records were found in.
        std::sort(chunk.begin(), chunk.end(),
                  [](const CPending& a, const CPending& b) { return a.nOffset < b.nOffset; });
        if (!ReadChunk(file, chunk))
            m_bFailed = true;
    }
}

void CHeaderBatch::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bClosed = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

int CHeaderBatch::Finish()
{
    if (m_threads.empty())
    {
        // Few records, or a file system that reads one at a time: here, in
        // the order they were found.
        const bool bRead = ReadChunk(m_file, m_pending);
        m_pending.clear();
        return bRead ? 1 : 0;
    }
    if (!m_pending.empty())
        Publish();
    Stop();
    return m_bFailed ? 0 : 1;
}
