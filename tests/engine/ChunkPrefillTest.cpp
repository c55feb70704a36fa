#include "database/BlockPool.h"
#include "database/ChunkPrefill.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// A pool that will fill one more chunk after each it asks for.
const int kPool = 0;

// The first chunk the prefill has ready; it begins one at the first ask.
void* WaitForChunk()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (void* pChunk = CChunkPrefill::TakeChunk(&kPool, 1))
            return pChunk;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}
}  // namespace

TEST(ChunkPrefill, HandsOutWholeAlignedChunksOnlyWhileItLivesOnItsThread)
{
    EXPECT_EQ(CChunkPrefill::TakeChunk(&kPool, 1), nullptr);
    {
        CChunkPrefill prefill(4);
        void* pChunk = WaitForChunk();
        ASSERT_NE(pChunk, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pChunk) % POOL_CHUNK_SIZE, 0u);
        std::memset(pChunk, 0x5a, POOL_CHUNK_SIZE);
        ReleasePoolChunk(pChunk);

        // Another thread reads no library: it makes its own chunks.
        void* pOther = &prefill;
        std::thread([&pOther] { pOther = CChunkPrefill::TakeChunk(&kPool, 1); }).join();
        EXPECT_EQ(pOther, nullptr);
    }
    // Gone with its chunks: the pools put theirs in place themselves again.
    EXPECT_EQ(CChunkPrefill::TakeChunk(&kPool, 1), nullptr);
}

// It keeps chunks ahead only as far as the pools say they will still fill
// them: a pool that fills two more after its first gets them, each waited
// for when it is not ready yet, and then none is left over in place.
TEST(ChunkPrefill, MakesNoChunkBeyondThePoolsPlans)
{
    CChunkPrefill prefill(8);
    std::vector<void*> taken;
    for (int nMore : {2, 1, 0})
    {
        taken.push_back(CChunkPrefill::TakeChunk(&kPool, nMore));
        EXPECT_NE(taken.back(), nullptr) << nMore;
    }
    EXPECT_EQ(CChunkPrefill::TakeChunk(&kPool, 0), nullptr);
    for (void* pChunk : taken)
        ReleasePoolChunk(pChunk);
}
