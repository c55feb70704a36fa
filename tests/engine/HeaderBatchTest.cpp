#include "database/HeaderBatch.h"

#include <gtest/gtest.h>

// The record headers of a library are read on as many threads as its size
// and the machine allow: none for a small library, one processor left to
// the thread reading the index, no more than four, and never more threads
// than chunks of headers to hand them.
TEST(HeaderBatch, ThreadsFollowTheLibraryAndTheMachine)
{
    struct CCase
    {
        std::size_t nExpected;
        unsigned nCores;
        unsigned nThreads;
    };
    for (const CCase& c : {CCase{0, 15, 0}, CCase{4095, 15, 0}, CCase{4096, 15, 1}, CCase{9000, 15, 3},
                           CCase{50000, 15, 4}, CCase{50000, 4, 3}, CCase{50000, 2, 1}, CCase{50000, 1, 1},
                           CCase{50000, 0, 1}})
        EXPECT_EQ(CHeaderBatch::ThreadsFor(c.nExpected, c.nCores), c.nThreads)
            << c.nExpected << " headers, " << c.nCores << " cores";
}
