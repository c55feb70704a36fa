#pragma once

#include <cstddef>
#include <vector>

// Memory for many small objects of one size, taken from large chunks: a
// library of 100,000 entries then costs a few dozen chunk allocations (each
// asked to be backed by huge pages) instead of 100,000 heap blocks and their
// page faults. Freed objects are reused; once every object is freed the
// chunks go back to the system. For objects made and destroyed on one
// thread. Sanitizer builds use the plain heap so that misuse stays visible.
class CBlockPool
{
public:
    explicit CBlockPool(std::size_t nObjectSize);
    ~CBlockPool();
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    void* Allocate();
    void Free(void* pObject) noexcept;

private:
    struct CFreeBlock
    {
        CFreeBlock* pNext;
    };
    void AddChunk();
    void ReleaseChunks() noexcept;

    std::size_t m_nObjectSize;
    std::vector<void*> m_chunks;
    CFreeBlock* m_pFree = nullptr;
    char* m_pNextFresh = nullptr;
    char* m_pChunkEnd = nullptr;
    std::size_t m_nLive = 0;
};
