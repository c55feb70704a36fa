#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// While a large library is read, the pool chunks it will fill are put in
// place (every page mapped and zeroed) on a thread of their own, a few
// chunks ahead, instead of by the reading thread when a pool runs out: the
// kernel's work for each page then overlaps the reading. Made and destroyed
// on the thread that uses the pools, which while it lives take their chunks
// from it (TakeChunk). It makes no more chunks than it is told the pools
// will fill, so that none is left over to swell the memory of the process.
// Does nothing where no thread can be started.
class CChunkPrefill
{
public:
    explicit CChunkPrefill(int nMaxChunks);
    // Stops the thread; the chunks no pool took go back to the system.
    ~CChunkPrefill();
    CChunkPrefill(const CChunkPrefill&) = delete;
    CChunkPrefill& operator=(const CChunkPrefill&) = delete;

    // A chunk already in place (or being put in place, which is waited
    // for), or none (then the pool makes its own), from the prefill of this
    // thread if there is one; the next is begun.
    static void* TakeChunk();

private:
    void* Take();
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;       // the thread: more chunks are wanted
    std::condition_variable m_readyWake;  // a taker: a chunk is ready
    std::vector<void*> m_ready;  // guarded by m_mutex
    int m_nWanted = 0;           // guarded by m_mutex: chunks still to put in place
    int m_nUnplanned = 0;        // guarded by m_mutex: chunks it may still be asked for
    bool m_bStopping = false;    // guarded by m_mutex
    std::thread m_thread;
    CChunkPrefill* m_pPrevious = nullptr;
};
