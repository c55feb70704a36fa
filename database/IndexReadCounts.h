#pragma once

#include <cstdint>

// Threads: any; each object is used by one thread at a time.

// What reading an index made of the tree, counted as it is read so that
// nothing walks the tree again to learn it: every category and entry made,
// those whose records were read with a name, and whether any entry points
// at a data record.
struct CIndexReadCounts
{
    std::int64_t nCategories = 0;
    std::int64_t nEntries = 0;
    int nNamedCategories = 0;
    int nNamedEntries = 0;
    bool bEntriesWithRecords = false;
};
