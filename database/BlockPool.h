#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Sanitizer builds use the plain heap for pooled objects, so that misuse
// stays visible.
#if defined(__SANITIZE_ADDRESS__)
#define VORLIN_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLIN_PLAIN_HEAP 1
#endif
#endif

// The pools' memory comes in chunks of this size. A chunk the pool expects
// to fill has all its pages put in place by one call instead of 512 page
// faults; any other takes memory only for the pages it touches, so that the
// last chunk of a library does not hold 2 MiB for a few objects. Huge pages
// are not asked for: a fresh process often waits far longer for the kernel
// to assemble them than the faults they save. While a library is read, a
// chunk to fill comes from its prefill (CChunkPrefill) when it has one
// ready; NewPoolChunk always makes one here. ReleasePoolChunk gives a chunk
// back.
inline constexpr std::size_t POOL_CHUNK_SIZE = std::size_t{2} << 20;
// pPool: the pool asking, which expects nExpectedBytes more, this chunk's
// included (0: nothing is known).
void* AllocPoolChunk(const void* pPool, std::size_t nExpectedBytes);
void* NewPoolChunk(bool bWillFill);
void ReleasePoolChunk(void* pChunk) noexcept;
// Whether a chunk is worth putting in place whole when about nExpectedBytes
// more are expected (none: nothing is known, and a pool that grows keeps
// growing).
inline bool WorthFillingAtOnce(std::size_t nExpectedBytes)
{
    return nExpectedBytes == 0 || nExpectedBytes >= POOL_CHUNK_SIZE;
}

// Memory for many small objects of one size, taken from large chunks: a
// library of 100,000 entries then costs a few dozen chunk allocations (each
// put in place at once) instead of 100,000 heap blocks and their page
// faults. Freed objects are reused; once every object is freed the
// chunks go back to the system. For objects made and destroyed on one
// thread.
class CBlockPool
{
public:
    // Objects of nObjectSize bytes, each at a multiple of nAlignment.
    CBlockPool(std::size_t nObjectSize, std::size_t nAlignment);
    ~CBlockPool();
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    void* Allocate();
    void Free(void* pObject) noexcept;
    // About this many objects are about to be made (a library being read).
    void Expect(std::size_t nObjects) { m_nExpected = nObjects; }

private:
    struct CFreeBlock
    {
        CFreeBlock* pNext;
    };
    void AddChunk(std::size_t nExpectedBytes);
    void ReleaseChunks() noexcept;

    std::size_t m_nObjectSize;
    std::vector<void*> m_chunks;
    CFreeBlock* m_pFree = nullptr;
    char* m_pNextFresh = nullptr;
    char* m_pChunkEnd = nullptr;
    std::size_t m_nLive = 0;
    std::size_t m_nExpected = 0;
};

// The pool of one object size and alignment, never destroyed: objects that
// outlive the statics may still be freed into it. Objects lie at their own
// alignment, not the heap's larger one, so that none carries padding.
template <std::size_t N, std::size_t A>
CBlockPool& PoolOfSize()
{
    static auto* pPool = new CBlockPool(N, A);
    return *pPool;
}

template <typename T>
CBlockPool& PoolOf()
{
    return PoolOfSize<sizeof(T), alignof(T)>();
}

// A class's own operator new and delete: objects of exactly its size come
// from its pool, anything larger (a derived class) from the heap.
template <typename T>
void* PooledNew(std::size_t nBytes)
{
    return nBytes == sizeof(T) ? PoolOf<T>().Allocate() : ::operator new(nBytes);
}

template <typename T>
void PooledDelete(void* pObject, std::size_t nBytes) noexcept
{
    if (nBytes == sizeof(T))
        PoolOf<T>().Free(pObject);
    else
        ::operator delete(pObject);
}
