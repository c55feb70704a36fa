#include "database/HeaderBatch.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatData.h"

#include <algorithm>
#include <system_error>

namespace
{
// Below this many headers a thread costs more than it saves; it is also the
// size of the chunks handed to the threads.
constexpr std::size_t CHUNK_SIZE = 4096;
// Each header is one small read, most of it the kernel's: read alone, the
// 50,000 headers of 100,000 materials take a third less time on 8 threads
// than on 4. Opening waits for the index, though, not for them: in the
// whole process 8 (and 12) measured no faster than 4, at 100,000 and at
// 1,000,000 materials, and took a few per cent more processor time.
constexpr unsigned MAX_THREADS = 4;
// Of a record's prefix only the time and the check-in name are taken
// (CMatData::TakeHeader); the rest is not read.
constexpr int TAKEN_FROM = DataFormat::OFFSET_TIME;
constexpr int TAKEN_END = DataFormat::OFFSET_CHECK_IN + DataFormat::NAME_SIZE;
}  // namespace

unsigned CHeaderBatch::ThreadsFor(std::size_t nExpected, unsigned nCores)
{
    if (nExpected < CHUNK_SIZE)
        return 0;
    // One processor is left to the thread that reads the index.
    const unsigned nSpare = nCores > 1 ? nCores - 1 : 1;
    const std::size_t nChunks = (nExpected + CHUNK_SIZE - 1) / CHUNK_SIZE;
    return static_cast<unsigned>(std::min<std::size_t>({nSpare, MAX_THREADS, nChunks}));
}

CHeaderBatch::CHeaderBatch(CBinaryFile& file, const char* pszPath, std::size_t nExpected)
    : m_file(file), m_strPath(pszPath), m_bConcurrent(file.AllowsConcurrentReads())
{
    if (!m_file.IsOpen())
        return;
    m_nFileSize = m_file.GetSize();
    // Started at once, the threads are ready by the time the first chunk
    // of records is found.
    if (m_bConcurrent)
        Start(ThreadsFor(nExpected, std::thread::hardware_concurrency()));
}

CHeaderBatch::~CHeaderBatch()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_chunks.clear();
    }
    Stop();
}

void CHeaderBatch::Start(unsigned nThreads)
{
    for (unsigned t = 0; t < nThreads; ++t)
    {
        try
        {
            m_threads.emplace_back([this] { Work(); });
        }
        catch (const std::system_error&)
        {
            break;  // the threads there are (or the opening thread) read it all
        }
    }
}

void CHeaderBatch::Add(CMatData* pRecord, std::int32_t nOffset)
{
    if (nOffset < 0 || !m_file.IsOpen())
        return;  // -1: no record yet; other negatives cannot be read
    m_pending.push_back({pRecord, nOffset});
    if (m_bConcurrent && m_pending.size() >= CHUNK_SIZE)
        Publish();
}

bool CHeaderBatch::ReadChunk(const CBinaryFile& file, Chunk& chunk) const
{
    // In the order of the file, whatever order the records were found in.
    std::sort(chunk.begin(), chunk.end(),
              [](const CPending& a, const CPending& b) { return a.nOffset < b.nOffset; });
    unsigned char prefix[DataFormat::RECORD_PREFIX_SIZE] = {};
    for (const CPending& pending : chunk)
    {
        if (m_nFileSize < 0)
        {
            // Size not known: the whole prefix tells whether it is there.
            const std::int64_t nRead = file.ReadShared(pending.nOffset, prefix, sizeof prefix);
            if (nRead < 0)
                return false;
            if (nRead == static_cast<std::int64_t>(sizeof prefix))
                pending.pRecord->TakeHeader(prefix);
            continue;
        }
        if (pending.nOffset + std::int64_t{DataFormat::RECORD_PREFIX_SIZE} > m_nFileSize)
            continue;  // cut short by the end of the file
        const std::int64_t nRead =
            file.ReadShared(pending.nOffset + TAKEN_FROM, prefix + TAKEN_FROM, TAKEN_END - TAKEN_FROM);
        if (nRead < 0)
            return false;
        if (nRead == TAKEN_END - TAKEN_FROM)
            pending.pRecord->TakeHeader(prefix);
    }
    return true;
}

void CHeaderBatch::Publish()
{
    // A batch larger than it was expected to be gets its threads now.
    if (m_threads.empty())
        Start(ThreadsFor(CHUNK_SIZE * MAX_THREADS, std::thread::hardware_concurrency()));
    if (m_threads.empty())
    {
        m_bConcurrent = false;  // no thread can be had: all is read in Finish
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_chunks.push_back(std::move(m_pending));
    }
    m_pending = Chunk();
    m_pending.reserve(CHUNK_SIZE);
    m_wake.notify_one();
}

bool CHeaderBatch::Drain(const CBinaryFile& file, bool bUntilEmpty)
{
    bool bRead = true;
    for (;;)
    {
        Chunk chunk;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!bUntilEmpty)
                m_wake.wait(lock, [this] { return m_bClosed || !m_chunks.empty(); });
            if (m_chunks.empty())
                return bRead;
            chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
        }
        if (!ReadChunk(file, chunk))
            bRead = false;
    }
}

void CHeaderBatch::Work()
{
    // A handle of its own spares the threads contending for one.
    CBinaryFile own(m_file.GetFileSystem(), m_strPath.c_str(), CBinaryFile::Mode::Read);
    if (!Drain(own.IsOpen() ? own : m_file, false))
        m_bFailed = true;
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
    bool bRead = true;
    if (!m_threads.empty())
    {
        if (!m_pending.empty())
            Publish();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bClosed = true;
        }
        m_wake.notify_all();
        // The index is read: this thread reads beside the others.
        bRead = Drain(m_file, true);
    }
    // Few records, or a file system that reads one at a time: all here.
    bRead = ReadChunk(m_file, m_pending) && bRead;
    m_pending.clear();
    Stop();
    return bRead && !m_bFailed ? 1 : 0;
}
