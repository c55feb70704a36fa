#pragma once

// The benchmark's generated libraries: nMaterials entries in 1,000
// categories over 50,000 shared types, one 10,000-byte record per type.
// Generated once per run in a temporary folder, or kept in the folder named
// by VORLIN_BENCH_DIR.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace BenchLibrary
{
inline constexpr int kCategories = 1000;
inline constexpr int kSharedTypes = 50000;
inline constexpr int kRecordSize = 10000;

enum class RecordOrder
{
    Traversal,  // record i of the traversal lies at offset i * kRecordSize
    Shuffled    // records lie in a fixed pseudo-random order in the data file
};

struct Library
{
    std::string base;
    std::string index;
    std::string data;
    std::vector<std::int32_t> recordOffsets;  // by type number
    std::int64_t nIndexBytes = 0;
};

std::filesystem::path Folder();

// The library of nMaterials in the given record order, generated on first use.
const Library& Of(int nMaterials, RecordOrder order = RecordOrder::Traversal);

// The same library with the elastic modulus of every 100th type (1% of
// the records and of the materials) changed, generated on first use.
const Library& ChangedOf(int nMaterials);
inline constexpr int kChangedEvery = 100;

// The elastic modulus the generator stores for a type number.
double ModulusOf(int nType);

// The mass density it stores (row 26), spread over 1000 to 21000 kg/m^3.
double DensityOf(int nType);

// Removes the temporary folder unless VORLIN_BENCH_DIR keeps it.
void RemoveUnlessKept();
}  // namespace BenchLibrary
