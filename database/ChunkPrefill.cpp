#include "database/ChunkPrefill.h"

#include "database/BlockPool.h"

#include <algorithm>
#include <system_error>

namespace
{
// Chunks in place or being put in place at any time: enough to stay ahead
// of the three pools a library fills, few enough that those left over when
// the reading ends cost little.
constexpr int MAX_CHUNKS_AHEAD = 3;

// The prefill of the thread that reads a library now, if any.
thread_local CChunkPrefill* t_pCurrent = nullptr;
}  // namespace

CChunkPrefill::CChunkPrefill(int nMaxChunks)
{
    // The first chunks are begun at once: the reading asks for them within
    // the first millisecond.
    m_nWanted = std::clamp(nMaxChunks, 0, MAX_CHUNKS_AHEAD);
    m_nUnplanned = std::max(nMaxChunks, 0) - m_nWanted;
    // Room for every chunk it can hold, so that its thread never allocates
    // (and cannot fail) to keep one.
    m_ready.reserve(MAX_CHUNKS_AHEAD);
    try
    {
        m_thread = std::thread([this] { Run(); });
    }
    catch (const std::system_error&)
    {
        return;  // no thread: the pools put their chunks in place themselves
    }
    m_pPrevious = t_pCurrent;
    t_pCurrent = this;
}

CChunkPrefill::~CChunkPrefill()
{
    if (!m_thread.joinable())
        return;
    t_pCurrent = m_pPrevious;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    for (void* pChunk : m_ready)
        ReleasePoolChunk(pChunk);
}

void* CChunkPrefill::TakeChunk()
{
    return t_pCurrent != nullptr ? t_pCurrent->Take() : nullptr;
}

void* CChunkPrefill::Take()
{
    void* pChunk = nullptr;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A chunk being put in place is waited for: one the pool made for
        // itself meanwhile would leave it over, in place and unused.
        m_readyWake.wait(lock, [this] { return !m_ready.empty() || m_nWanted == 0; });
        if (!m_ready.empty())
        {
            pChunk = m_ready.back();
            m_ready.pop_back();
        }
        // A pool that fills one chunk at once goes on filling more, as far
        // as the pools' plans go.
        if (static_cast<int>(m_ready.size()) + m_nWanted < MAX_CHUNKS_AHEAD && m_nUnplanned > 0)
        {
            ++m_nWanted;
            --m_nUnplanned;
        }
    }
    m_wake.notify_one();
    return pChunk;
}

void CChunkPrefill::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_bStopping || m_nWanted > 0; });
        if (m_bStopping)
            return;
        lock.unlock();
        void* pChunk = nullptr;
        try
        {
            pChunk = NewPoolChunk(true);
        }
        catch (const std::bad_alloc&)
        {
            // No memory to spare: the pool finds out for itself when it asks.
        }
        lock.lock();
        --m_nWanted;
        if (pChunk != nullptr)
            m_ready.push_back(pChunk);
        m_readyWake.notify_all();
    }
}
