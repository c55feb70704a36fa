#pragma once

#include <cstdint>

// Threads: any; each object is used by one thread at a time.

// What opening a library found that the open itself did not refuse: the
// program tells the user, so that damage is never opened silently.
struct COpenFacts
{
    // The index ends before its category tree does: what could be read is
    // all there is in memory, and saving would write only that.
    bool bIndexCutShort = false;
    int nCategoriesRead = 0;
    int nMaterialsRead = 0;
    // Every category and entry the tree holds as read, named or not.
    std::int64_t nCategories = 0;
    std::int64_t nEntries = 0;
    // Entries point into a data file that does not exist.
    bool bDataFileMissing = false;
};
