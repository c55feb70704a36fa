#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class CMatCategory;

// Threads: those of its library (see MatDatabase.h).

// Where each entry of a tree has its record, so that a failed rewrite of the
// files can put every entry back on the old data file.
class CLocationSnapshot
{
public:
    explicit CLocationSnapshot(CMatCategory* pRoot);
    void Restore() const;

private:
    CMatCategory* m_pRoot;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_locations;
};
