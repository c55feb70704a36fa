#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// While a large library is read, the pool chunks it will fill are put in
// place (every page mapped and zeroed) on a thread of their own, a few
// chunks ahead, instead of by the reading thread when a pool runs out: the
// kernel's work for each page then overlaps the reading. Made and destroyed
// on the thread that uses the pools, which while it lives take their chunks
// from it (TakeChunk). It keeps no more chunks ahead than the pools say they
// will still fill, so that none is left over to swell the memory of the
// process. Does nothing where no thread can be started.
class CChunkPrefill
{
public:
    // nExpectedChunks: the chunks the reading is first expected to fill,
    // until the pools tell their plans.
    explicit CChunkPrefill(int nExpectedChunks);
    // Stops the thread; the chunks no pool took go back to the system.
    ~CChunkPrefill();
    CChunkPrefill(const CChunkPrefill&) = delete;
    CChunkPrefill& operator=(const CChunkPrefill&) = delete;

    // For a pool that will fill nMore chunks after this one: a chunk already
    // in place (or being put in place, which is waited for), or none (then
    // the pool makes its own), from the prefill of this thread if there is
    // one; the next are begun as far as the pools' plans go.
    static void* TakeChunk(const void* pPool, int nMore);

private:
    void* Take(const void* pPool, int nMore);
    // The chunks that the pools, as far as they have told, will still fill.
    int PlannedChunks() const;
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;       // the thread: more chunks are wanted
    std::condition_variable m_readyWake;  // a taker: a chunk is ready
    std::vector<void*> m_ready;  // guarded by m_mutex
    int m_nWanted = 0;           // guarded by m_mutex: chunks to put in place next
    bool m_bMaking = false;      // guarded by m_mutex: one is being put in place
    int m_nExpected = 0;         // guarded by m_mutex: the plan until a pool tells its own
    // guarded by m_mutex: each pool's chunks still to fill, as it last told
    std::vector<std::pair<const void*, int>> m_plans;
    bool m_bStopping = false;    // guarded by m_mutex
    std::thread m_thread;
    CChunkPrefill* m_pPrevious = nullptr;
};
