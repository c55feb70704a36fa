#pragma once

// The fastest way we know to load the benchmark's SQLite database: the file
// opened immutable (no locks, no journal checks), memory-mapped, with a large
// page cache, the materials table read on four connections side by side,
// each a range of row ids, while the shared records load on a fifth.

#include "bench/SqlitePeer.h"

#include <string>

namespace SqliteBestLoader
{
inline constexpr int kMaterialConnections = 4;

// The same rows and checks as SqlitePeer::Load; throws std::runtime_error.
SqlitePeer::Library Load(const std::string& path, int nConnections = kMaterialConnections);
}  // namespace SqliteBestLoader
