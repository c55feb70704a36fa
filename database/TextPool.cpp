/*
 * Outside VORLIN_PLAIN_HEAP builds, hands out text blocks from the free list of their exact size,
 * or else by moving m_pNextFresh through the newest chunk. Free stores the list's link in the
 * block itself, so no record of a text's size is kept and the caller's count must match. When
 * m_nLive falls to zero, the chunks and the lists that point into them are dropped together.
 */
#include "database/TextPool.h"

#include "database/BlockPool.h"

#include <cstring>
#include <new>

CTextPool& CTextPool::Shared()
{
    static auto* pPool = new CTextPool;
    return *pPool;
}

CTextPool::~CTextPool()
{
    ReleaseChunks();
}

void CTextPool::Expect(std::size_t nTexts)
{
    m_nExpected = nTexts;
    m_nPlanTexts = m_nPlanBytes = 0;
}

std::size_t CTextPool::BytesFor(std::size_t nTexts) const
{
    // After 10 planned texts of 200 bytes together the mean is 20, so 90 texts give 1,800.
    const std::size_t nMean = m_nPlanTexts > 0 ? m_nPlanBytes / m_nPlanTexts : MIN_BLOCK;
    return nTexts * nMean;
}

void CTextPool::AddChunk(std::size_t nExpectedBytes)
{
    // Reserved first, so that push_back cannot throw and lose a chunk just obtained.
    m_chunks.reserve(m_chunks.size() + 1);
    void* pChunk = AllocPoolChunk(this, nExpectedBytes);
    m_chunks.push_back(pChunk);
    m_pNextFresh = static_cast<char*>(pChunk);
    m_pChunkEnd = m_pNextFresh + POOL_CHUNK_SIZE;
}

char* CTextPool::Allocate(std::size_t nBytes)
{
#ifdef VORLIN_PLAIN_HEAP
    return new char[nBytes];
#else
    const std::size_t nBlock = BlockSize(nBytes);
    // Texts of a plan still to come, this one included (none: no plan).
    const std::size_t nPlanned = m_nExpected;
    if (m_nExpected > 0)
    {
        --m_nExpected;
        ++m_nPlanTexts;
        m_nPlanBytes += nBlock;
    }
    if (char* pText = m_free[nBlock])
    {
        // Texts lie at any byte: the link is copied, not loaded in place.
        std::memcpy(&m_free[nBlock], pText, sizeof(char*));
        ++m_nLive;
        return pText;
    }
    if (m_pNextFresh == nullptr || m_pNextFresh + nBlock > m_pChunkEnd)
        AddChunk(BytesFor(nPlanned));
    char* pText = m_pNextFresh;
    m_pNextFresh += nBlock;
    ++m_nLive;
    return pText;
#endif
}

void CTextPool::Free(char* pText, std::size_t nBytes) noexcept
{
    if (pText == nullptr)
        return;
#ifdef VORLIN_PLAIN_HEAP
    (void)nBytes;
    delete[] pText;
#else
    const std::size_t nBlock = BlockSize(nBytes);
    std::memcpy(pText, &m_free[nBlock], sizeof(char*));
    m_free[nBlock] = pText;
    if (--m_nLive == 0)
        ReleaseChunks();
#endif
}

void CTextPool::ReleaseChunks() noexcept
{
    for (void* pChunk : m_chunks)
        ReleasePoolChunk(pChunk);
    m_chunks.clear();
    m_free.fill(nullptr);
    m_pNextFresh = m_pChunkEnd = nullptr;
}
