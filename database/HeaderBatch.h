#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CBinaryFile;
class CMatData;

// The record headers of a library being opened: the time and check-in name
// of each shared record from its founding member's record. Each header
// touches its own record's time and check-in name only, so on a file system
// that allows it the reads run on several threads, started before the index
// is read: records are handed to the threads in chunks as they are found,
// each chunk read in the order of the file, and once the index is read the
// opening thread reads chunks beside them.
class CHeaderBatch
{
public:
    // The data file is open at pszPath (or not open: every record keeps a
    // zero time); threads open it again for themselves. nExpected: about
    // how many headers will be added (0 when not known); threads are started
    // only for a batch large enough to pay for them.
    CHeaderBatch(CBinaryFile& file, const char* pszPath, std::size_t nExpected = 0);
    // Stops the threads; chunks not yet begun are left unread.
    ~CHeaderBatch();
    CHeaderBatch(const CHeaderBatch&) = delete;
    CHeaderBatch& operator=(const CHeaderBatch&) = delete;

    void Add(CMatData* pRecord, std::int32_t nOffset);
    // Reads what is left and waits for the threads. 0 when the file gave an
    // I/O error; a header cut short by the end of the file leaves its
    // record's time at zero.
    int Finish();

    // The reading threads for a batch of nExpected headers on a machine of
    // nCores processors (0: not known); 0 for a batch read by the opening
    // thread alone.
    static unsigned ThreadsFor(std::size_t nExpected, unsigned nCores);

private:
    struct CPending
    {
        CMatData* pRecord;
        std::int32_t nOffset;
    };
    using Chunk = std::vector<CPending>;

    // Reads and applies a chunk in the order of the file; false on an I/O
    // error.
    bool ReadChunk(const CBinaryFile& file, Chunk& chunk) const;
    void Start(unsigned nThreads);
    void Publish();
    // Reads chunks until none is left and no more come (or, with bUntilEmpty,
    // until none is queued); false when one gave an I/O error.
    bool Drain(const CBinaryFile& file, bool bUntilEmpty);
    void Work();
    void Stop();

    CBinaryFile& m_file;
    std::string m_strPath;
    // The data file's size when opened: a header that it cuts short is
    // known without reading it.
    std::int64_t m_nFileSize = -1;
    bool m_bConcurrent = false;
    Chunk m_pending;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Chunk> m_chunks;  // guarded by m_mutex
    bool m_bClosed = false;      // guarded by m_mutex: no more chunks come
    std::atomic<bool> m_bFailed{false};
    std::vector<std::thread> m_threads;
};
