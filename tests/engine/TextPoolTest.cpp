#include "database/Material.h"
#include "database/TextPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(TextPool, FreedTextsAreReusedAndTheLastFreeGivesTheChunksBack)
{
    CTextPool pool;
    std::vector<std::pair<char*, std::size_t>> texts;
    for (std::size_t n = 1; n <= CTextPool::MAX_TEXT_SIZE; ++n)
    {
        char* pText = pool.Allocate(n);
        std::memset(pText, 'a' + static_cast<int>(n % 26), n);
        texts.emplace_back(pText, n);
    }
    const std::size_t nChunks = pool.GetChunkCount();
    // A long run of edits frees one text and takes one of another size.
    for (int i = 0; i < 200000; ++i)
    {
        auto& [pText, nBytes] = texts[static_cast<std::size_t>(i) % texts.size()];
        pool.Free(pText, nBytes);
        nBytes = nBytes % CTextPool::MAX_TEXT_SIZE + 1;
        pText = pool.Allocate(nBytes);
        std::memset(pText, 'z', nBytes);
    }
    EXPECT_EQ(pool.GetChunkCount(), nChunks);
    // Texts do not overlap: each still holds what was written into it last.
    for (const auto& [pText, nBytes] : texts)
        EXPECT_EQ(std::string(pText, nBytes), std::string(nBytes, 'z')) << nBytes;
    for (const auto& [pText, nBytes] : texts)
        pool.Free(pText, nBytes);
    EXPECT_EQ(pool.GetChunkCount(), 0u);
}

TEST(TextPool, EditingAnEntryOverAndOverTakesNoNewMemory)
{
    CMaterial entry("Steel", "carbon");
    const std::size_t nChunks = CTextPool::Shared().GetChunkCount();
    // Texts of every length up to past their limits, both growing and shrinking.
    for (std::size_t i = 0; i < 100000; ++i)
    {
        entry.SetType(std::string(i % 25, 't').c_str());
        entry.SetDescription(std::string(i % 90, 'd').c_str());
    }
    EXPECT_EQ(CTextPool::Shared().GetChunkCount(), nChunks);
    EXPECT_EQ(std::string(entry.GetType()), std::string(19, 't'));
    EXPECT_EQ(std::string(entry.GetDescription()), std::string(99999 % 90, 'd'));
}
