#pragma once

// Writes the benchmark's generated library as an SQLite database beside it
// (BASE.sqlite), from the same generator rules, once.

#include "bench/BenchLibrary.h"

#include <string>

namespace SqlitePeerDatabase
{
// The SQLite database of the library of nMaterials in the given record
// order, generated (with the library) on first use; returns its path.
std::string Of(int nMaterials, BenchLibrary::RecordOrder order = BenchLibrary::RecordOrder::Traversal);
}  // namespace SqlitePeerDatabase
