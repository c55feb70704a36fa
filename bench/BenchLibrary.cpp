/*
 * Builds the benchmark libraries as an index file and a data file, and keeps a description of each
 * one in memory. Of() generates a library on the first request for a count and record order;
 * ChangedOf() starts from the library Of() returns, copies its files and patches some moduli.
 * Files whose index is already in the folder are reused, so names and offsets must come out the
 * same in each run that shares a kept folder. RemoveUnlessKept() belongs after the last use, since
 * the cached descriptions go on naming the deleted files.
 */
#include "bench/BenchLibrary.h"

#include "database/ByteCodec.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <utility>

#include <unistd.h>

namespace BenchLibrary
{
namespace
{
// Gives each type its own slot, as a byte offset: slot 3 starts at 30000. The largest, 49999 *
// 10000 = 499,990,000, still fits an int32.
std::vector<std::int32_t> OffsetsFor(RecordOrder order)
{
    std::vector<std::int32_t> slots(kSharedTypes);
    std::iota(slots.begin(), slots.end(), 0);
    // The fixed seed repeats the same order, which a kept data file relies on: its offsets are
    // worked out again, not read back.
    if (order == RecordOrder::Shuffled)
        std::shuffle(slots.begin(), slots.end(), std::mt19937(20261220));
    std::vector<std::int32_t> offsets(kSharedTypes);
    for (int i = 0; i < kSharedTypes; ++i)
        offsets[i] = slots[i] * kRecordSize;
    return offsets;
}

// Inverts recordOffsets first, so that the records can be written front to back without seeking.
void WriteDataFile(const Library& lib)
{
    std::vector<int> typeAtSlot(kSharedTypes);
    for (int i = 0; i < kSharedTypes; ++i)
        typeAtSlot[lib.recordOffsets[i] / kRecordSize] = i;
    std::ofstream data(lib.data, std::ios::binary);
    std::vector<unsigned char> record(kRecordSize, 0);
    for (int nSlot = 0; nSlot < kSharedTypes; ++nSlot)
    {
        const int nType = typeAtSlot[nSlot];
        std::fill(record.begin(), record.end(), 0);
        ByteCodec::PutText(record.data(), 20, ("type-" + std::to_string(nType)).c_str());
        ByteCodec::PutInt32(record.data() + 20 + 4 * 5, 126);
        ByteCodec::PutDouble(record.data() + 256, ModulusOf(nType));
        // Row 26 of rows 336 bytes apart, after the 256 bytes that precede the values: byte 8992.
        ByteCodec::PutDouble(record.data() + 256 + 26 * 336, DensityOf(nType));
        data.write(reinterpret_cast<const char*>(record.data()), kRecordSize);
    }
}

// A root with 999 children, nMaterials entries spread over them, every type
// used nMaterials / 50000 times.
std::vector<unsigned char> IndexBytes(const Library& lib, int nMaterials)
{
    std::vector<unsigned char> index(32000, 0);
    ByteCodec::PutInt32(index.data() + 104, 1);
    ByteCodec::PutInt32(index.data() + 112, 300);
    auto category = [&index](const std::string& name, int nNext, int nChild, int nHasMaterials) {
        unsigned char record[32];
        ByteCodec::PutText(record, 20, name.c_str());
        ByteCodec::PutInt32(record + 20, nNext);
        ByteCodec::PutInt32(record + 24, nChild);
        ByteCodec::PutInt32(record + 28, nHasMaterials);
        index.insert(index.end(), record, record + 32);
    };
    // Runs on across categories, so types are numbered in traversal order and start again at 0
    // after 49999.
    int nNextMaterial = 0;
    auto materials = [&](int nCount) {
        for (int i = 0; i < nCount; ++i, ++nNextMaterial)
        {
            unsigned char record[116] = {};
            const int nType = nNextMaterial % kSharedTypes;
            ByteCodec::PutText(record, 20, ("type-" + std::to_string(nType)).c_str());
            ByteCodec::PutText(record + 20, 84, "generated material for the benchmark");
            ByteCodec::PutInt32(record + 104, 9744);
            ByteCodec::PutInt32(record + 108, lib.recordOffsets[nType]);
            // 1 while another material of the same category follows, 0 on its last one.
            record[112] = i + 1 < nCount ? 1 : 0;
            index.insert(index.end(), record, record + 116);
        }
    };
    const int nPerCategory = nMaterials / kCategories;
    category("Material Category", 0, 1, 1);
    // The root also takes the remainder of the division: 100,500 materials give 100 to each child
    // and 600 to the root.
    materials(nMaterials - nPerCategory * (kCategories - 1));
    for (int c = 1; c < kCategories; ++c)
    {
        category("category-" + std::to_string(c), c + 1 < kCategories ? 1 : 0, 0, 1);
        materials(nPerCategory);
    }
    return index;
}

Library Generate(int nMaterials, RecordOrder order)
{
    Library lib;
    const std::string name = (order == RecordOrder::Shuffled ? "shuffled" : "lib") + std::to_string(nMaterials);
    lib.base = (Folder() / name).string();
    lib.index = lib.base + ".idx";
    lib.data = lib.base + ".mat";
    lib.recordOffsets = OffsetsFor(order);
    // The index stands for the whole pair, which is why the data file is written before it.
    if (!std::filesystem::exists(lib.index))
    {
        WriteDataFile(lib);
        const auto index = IndexBytes(lib, nMaterials);
        std::ofstream(lib.index, std::ios::binary)
            .write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
    }
    lib.nIndexBytes = static_cast<std::int64_t>(std::filesystem::file_size(lib.index));
    return lib;
}

Library Changed(const Library& original, int nMaterials)
{
    Library lib = original;
    lib.base = (Folder() / ("changed" + std::to_string(nMaterials))).string();
    lib.index = lib.base + ".idx";
    lib.data = lib.base + ".mat";
    if (!std::filesystem::exists(lib.index))
    {
        // The index goes last: a copy cut short is made again.
        std::filesystem::copy_file(original.data, lib.data, std::filesystem::copy_options::overwrite_existing);
        // Opening for both input and output keeps the copied bytes; output alone would truncate
        // the file.
        std::fstream data(lib.data, std::ios::binary | std::ios::in | std::ios::out);
        unsigned char value[8];
        for (int nType = 0; nType < kSharedTypes; nType += kChangedEvery)
        {
            ByteCodec::PutDouble(value, ModulusOf(nType) * 1.05);
            data.seekp(lib.recordOffsets[nType] + 256);
            data.write(reinterpret_cast<const char*>(value), sizeof value);
        }
        // Flushes the new values before the index appears and marks the copy as complete.
        data.close();
        std::filesystem::copy_file(original.index, lib.index);
    }
    return lib;
}
}  // namespace

std::filesystem::path Folder()
{
    // Runs once, so later calls return the same path even if the environment changes.
    static const std::filesystem::path folder = [] {
        const char* pszKept = std::getenv("VORLIN_BENCH_DIR");
        auto path = pszKept ? std::filesystem::path(pszKept)
                            : std::filesystem::temp_directory_path() /
                                  ("vorlin-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

const Library& Of(int nMaterials, RecordOrder order)
{
    // Map entries stay in place as others are added, so references handed out earlier remain
    // valid.
    static std::map<std::pair<int, RecordOrder>, Library> libraries;
    const auto key = std::make_pair(nMaterials, order);
    auto it = libraries.find(key);
    if (it == libraries.end())
        it = libraries.emplace(key, Generate(nMaterials, order)).first;
    return it->second;
}

double ModulusOf(int nType)
{
    return 2.0e11 + nType;
}

double DensityOf(int nType)
{
    // Repeats every 20,000 types: types 0 and 20000 both get 1000.
    return 1000.0 + nType % 20000;
}

const Library& ChangedOf(int nMaterials)
{
    static std::map<int, Library> libraries;
    auto it = libraries.find(nMaterials);
    if (it == libraries.end())
        it = libraries.emplace(nMaterials, Changed(Of(nMaterials), nMaterials)).first;
    return it->second;
}

void RemoveUnlessKept()
{
    if (std::getenv("VORLIN_BENCH_DIR") == nullptr)
        std::filesystem::remove_all(Folder());
}
}  // namespace BenchLibrary
