/*
 * Hands out equal-sized objects from large chunks. Allocate tries the free list first, then the
 * unused end of the newest chunk, and only then a new chunk. Free puts an object at the head of
 * that list, and the count of live objects decides when the chunks go back.
 */
#include "database/BlockPool.h"

#include "database/ChunkPrefill.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void* AllocPoolChunk(const void* pPool, std::size_t nExpectedBytes)
{
    const bool bWillFill = WorthFillingAtOnce(nExpectedBytes);
    // The test for zero also guards the subtraction below, which would wrap around. Past it at
    // least one whole chunk is expected: 5 MiB gives 5 / 2 - 1 = 1 more.
    if (bWillFill && nExpectedBytes > 0)
    {
        // The chunks the pool will fill whole after this one.
        const std::size_t nMore = nExpectedBytes / POOL_CHUNK_SIZE - 1;
        if (void* pChunk = CChunkPrefill::TakeChunk(pPool, static_cast<int>(nMore)))
            return pChunk;
    }
    return NewPoolChunk(bWillFill);
}

void* NewPoolChunk(bool bWillFill)
{
    void* pChunk = std::aligned_alloc(POOL_CHUNK_SIZE, POOL_CHUNK_SIZE);
    if (pChunk == nullptr)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (bWillFill)
        ::madvise(pChunk, POOL_CHUNK_SIZE, MADV_POPULATE_WRITE);  // where refused, pages fault in one by one
#else
    (void)bWillFill;
#endif
    return pChunk;
}

void ReleasePoolChunk(void* pChunk) noexcept
{
    std::free(pChunk);
}

CBlockPool::CBlockPool(std::size_t nObjectSize, std::size_t nAlignment)
{
    // A freed object holds the link of the free list.
    const std::size_t nAlign = std::max(nAlignment, alignof(CFreeBlock));
    // Rounded up so that each object after the first in a chunk stays aligned: 20 bytes at
    // alignment 8 take 24.
    m_nObjectSize = (std::max(nObjectSize, sizeof(CFreeBlock)) + nAlign - 1) / nAlign * nAlign;
}

CBlockPool::~CBlockPool()
{
    ReleaseChunks();
}

void CBlockPool::AddChunk(std::size_t nExpectedBytes)
{
    // Room is made first, so that push_back cannot throw and lose the new chunk.
    m_chunks.reserve(m_chunks.size() + 1);
    void* pChunk = AllocPoolChunk(this, nExpectedBytes);
    m_chunks.push_back(pChunk);
    m_pNextFresh = static_cast<char*>(pChunk);
    m_pChunkEnd = m_pNextFresh + POOL_CHUNK_SIZE;
}

void* CBlockPool::Allocate()
{
#ifdef VORLIN_PLAIN_HEAP
    return ::operator new(m_nObjectSize);
#else
    ++m_nLive;
    // Objects of a plan still to come, this one included (none: no plan).
    const std::size_t nPlanned = m_nExpected;
    if (m_nExpected > 0)
        --m_nExpected;
    if (m_pFree != nullptr)
    {
        CFreeBlock* pBlock = m_pFree;
        m_pFree = pBlock->pNext;
        return pBlock;
    }
    // A tail too short for an object stays unused: 24-byte objects leave 8 bytes of a chunk.
    if (m_pNextFresh == nullptr || m_pNextFresh + m_nObjectSize > m_pChunkEnd)
    {
        try
        {
            AddChunk(nPlanned * m_nObjectSize);
        }
        catch (...)
        {
            // The object was counted before the chunk was there; left so, the count would never
            // reach zero again.
            --m_nLive;
            throw;
        }
    }
    void* pObject = m_pNextFresh;
    m_pNextFresh += m_nObjectSize;
    return pObject;
#endif
}

void CBlockPool::Free(void* pObject) noexcept
{
    if (pObject == nullptr)
        return;
#ifdef VORLIN_PLAIN_HEAP
    ::operator delete(pObject);
#else
    auto* pBlock = static_cast<CFreeBlock*>(pObject);
    pBlock->pNext = m_pFree;
    m_pFree = pBlock;
    if (--m_nLive == 0)
        ReleaseChunks();
#endif
}

void CBlockPool::ReleaseChunks() noexcept
{
    for (void* pChunk : m_chunks)
        ReleasePoolChunk(pChunk);
    m_chunks.clear();
    // These pointed into the chunks just released; null makes the next Allocate fetch a new one.
    m_pFree = nullptr;
    m_pNextFresh = m_pChunkEnd = nullptr;
}
