#pragma once

#include <atomic>
#include <condition_variable>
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
// that allows it the reads run on a few threads, and start while the index
// is still being read: records are handed to the threads in chunks as they
// are found, each chunk read in the order of the file.
class CHeaderBatch
{
public:
    // The data file is open at pszPath (or not open: every record keeps a
    // zero time); threads open it again for themselves.
    CHeaderBatch(CBinaryFile& file, const char* pszPath);
    // Stops the threads; chunks not yet begun are left unread.
    ~CHeaderBatch();
    CHeaderBatch(const CHeaderBatch&) = delete;
    CHeaderBatch& operator=(const CHeaderBatch&) = delete;

    void Add(CMatData* pRecord, std::int32_t nOffset);
    // Reads what is left and waits for the threads. 0 when the file gave an
    // I/O error; a header cut short by the end of the file leaves its
    // record's time at zero.
    int Finish();

private:
    struct CPending
    {
        CMatData* pRecord;
        std::int32_t nOffset;
    };
    using Chunk = std::vector<CPending>;

    // Reads and applies a chunk; false on an I/O error.
    static bool ReadChunk(CBinaryFile& file, const Chunk& chunk);
    void Publish();
    void Work();
    void Stop();

    CBinaryFile& m_file;
    std::string m_strPath;
    bool m_bConcurrent = false;
    Chunk m_pending;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Chunk> m_chunks;  // guarded by m_mutex
    bool m_bClosed = false;      // guarded by m_mutex: no more chunks come
    std::atomic<bool> m_bFailed{false};
    std::vector<std::thread> m_threads;
};
