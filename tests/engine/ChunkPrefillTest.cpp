#include "database/BlockPool.h"
#include "database/ChunkPrefill.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace
{
// The first chunk the prefill has ready; it begins one at the first ask.
void* WaitForChunk()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (void* pChunk = CChunkPrefill::TakeChunk())
            return pChunk;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}
}  // namespace

TEST(ChunkPrefill, HandsOutWholeAlignedChunksOnlyWhileItLivesOnItsThread)
{
    EXPECT_EQ(CChunkPrefill::TakeChunk(), nullptr);
    {
        CChunkPrefill prefill(4);
        void* pChunk = WaitForChunk();
        ASSERT_NE(pChunk, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pChunk) % POOL_CHUNK_SIZE, 0u);
        std::memset(pChunk, 0x5a, POOL_CHUNK_SIZE);
        ReleasePoolChunk(pChunk);

        // Another thread reads no library: it makes its own chunks.
        void* pOther = &prefill;
        std::thread([&pOther] { pOther = CChunkPrefill::TakeChunk(); }).join();
        EXPECT_EQ(pOther, nullptr);
    }
    // Gone with its chunks: the pools put theirs in place themselves again.
    EXPECT_EQ(CChunkPrefill::TakeChunk(), nullptr);
}
