#include "database/ChunkPrefill.h"

#include "database/BlockPool.h"

#include <algorithm>
#include <system_error>

namespace
{
// Chunks in place or being put in place at any time: enough to stay ahead
// of the three pools a library fills.
constexpr int MAX_CHUNKS_AHEAD = 3;
// The pools whose plans are kept: the entries', the records' and the texts'.
constexpr std::size_t MAX_POOLS = 4;

// The prefill of the thread that reads a library now, if any.
thread_local CChunkPrefill* t_pCurrent = nullptr;
}  // namespace

CChunkPrefill::CChunkPrefill(int nExpectedChunks)
{
    // The first chunks are begun at once: the reading asks for them within
    // the first millisecond.
    m_nExpected = std::max(nExpectedChunks, 0);
    m_nWanted = std::min(m_nExpected, MAX_CHUNKS_AHEAD);
    // Room for every chunk it can hold and for the pools' plans, so that
    // neither thread allocates (and cannot fail) under the lock.
    m_ready.reserve(MAX_CHUNKS_AHEAD);
    m_plans.reserve(MAX_POOLS);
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

void* CChunkPrefill::TakeChunk(const void* pPool, int nMore)
{
    return t_pCurrent != nullptr ? t_pCurrent->Take(pPool, nMore) : nullptr;
}

int CChunkPrefill::PlannedChunks() const
{
    if (m_plans.empty())
        return m_nExpected;
    int nPlanned = 0;
    for (const auto& plan : m_plans)
        nPlanned += plan.second;
    return nPlanned;
}

void* CChunkPrefill::Take(const void* pPool, int nMore)
{
    void* pChunk = nullptr;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto plan = std::find_if(m_plans.begin(), m_plans.end(),
                                 [pPool](const auto& entry) { return entry.first == pPool; });
        if (plan != m_plans.end())
            plan->second = std::max(nMore, 0);
        else if (m_plans.size() < MAX_POOLS)
            m_plans.emplace_back(pPool, std::max(nMore, 0));
        // A chunk being put in place is waited for: one the pool made for
        // itself meanwhile would leave it over, in place and unused.
        m_readyWake.wait(lock, [this] { return !m_ready.empty() || (!m_bMaking && m_nWanted == 0); });
        if (!m_ready.empty())
        {
            pChunk = m_ready.back();
            m_ready.pop_back();
        }
        // Chunks are begun ahead as far as the pools will still fill them.
        const int nAhead = std::min(PlannedChunks(), MAX_CHUNKS_AHEAD);
        m_nWanted = std::max(nAhead - static_cast<int>(m_ready.size()) - (m_bMaking ? 1 : 0), 0);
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
        --m_nWanted;
        m_bMaking = true;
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
        m_bMaking = false;
        if (pChunk != nullptr)
            m_ready.push_back(pChunk);
        m_readyWake.notify_all();
    }
}
