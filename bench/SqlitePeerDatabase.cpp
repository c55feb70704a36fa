/*
 * Builds an SQLite copy of a generated library and hands out its path. Of looks the path up in a
 * per-process map, then on disk, and has Write create the file only when both miss. Write fills
 * categories, shared records and materials in that order, so that a row named by a foreign key is
 * there before the row that refers to it. Ids are dense from 0 in all three tables, which lets a
 * reader use them as array indexes.
 */
#include "bench/SqlitePeerDatabase.h"

#include "bench/SqlitePeer.h"
#include "bench/SqlitePeerConnection.h"
#include "bench/SqlitePeerStatement.h"

#include <filesystem>
#include <map>
#include <utility>

namespace SqlitePeerDatabase
{
namespace
{
using BenchLibrary::kCategories;
using BenchLibrary::kRecordSize;
using BenchLibrary::kSharedTypes;

constexpr char kSchema[] =
    "CREATE TABLE categories(id INTEGER PRIMARY KEY, parent INTEGER REFERENCES categories(id),"
    " name TEXT NOT NULL, position INTEGER NOT NULL);"
    "CREATE TABLE shared_records(id INTEGER PRIMARY KEY, type TEXT NOT NULL,"
    " time0 INTEGER NOT NULL, time1 INTEGER NOT NULL, time2 INTEGER NOT NULL,"
    " time3 INTEGER NOT NULL, time4 INTEGER NOT NULL, time5 INTEGER NOT NULL,"
    " time6 INTEGER NOT NULL, time7 INTEGER NOT NULL, time8 INTEGER NOT NULL,"
    " check_in TEXT NOT NULL, elastic_modulus REAL NOT NULL, thermal_expansion REAL NOT NULL,"
    " poisson_ratio REAL NOT NULL, tensile_yield REAL NOT NULL, compressive_yield REAL NOT NULL,"
    " tensile_ultimate REAL NOT NULL, compressive_ultimate REAL NOT NULL, mass_density REAL NOT NULL);"
    "CREATE TABLE materials(id INTEGER PRIMARY KEY, category INTEGER NOT NULL REFERENCES categories(id),"
    " position INTEGER NOT NULL, type TEXT NOT NULL, description TEXT NOT NULL,"
    " record INTEGER NOT NULL REFERENCES shared_records(id));";

// The generator's rules (bench/BenchLibrary.cpp): a root and 999 children,
// the root holding what the even split leaves over; material i is of type
// i % 50000; type t's record stores year 126 and modulus ModulusOf(t).
constexpr int kYearField = 5;
constexpr int kYear = 126;
constexpr char kDescription[] = "generated material for the benchmark";

std::string TypeName(int nType)
{
    return "type-" + std::to_string(nType);
}

void WriteCategories(CSqlitePeerConnection& db)
{
    CSqlitePeerStatement insert(db, "INSERT INTO categories VALUES (?, ?, ?, ?)");
    // The root is id 0 and the one row without a parent. Bindings outlast Run, so parameter 2
    // stays NULL until the loop binds 0 over it.
    insert.Bind(1, 0);
    insert.BindNull(2);
    insert.Bind(3, std::string("Material Category"));
    insert.Bind(4, 0);
    insert.Run();
    for (int c = 1; c < kCategories; ++c)
    {
        insert.Bind(1, c);
        insert.Bind(2, 0);
        insert.Bind(3, "category-" + std::to_string(c));
        // Positions count from 0 among the root's children: category 1 is at 0, category 2 at 1.
        insert.Bind(4, c - 1);
        insert.Run();
    }
}

// One row per slot of the data file, so that a record's id is where it lies.
void WriteRecords(CSqlitePeerConnection& db, const BenchLibrary::Library& lib)
{
    // Inverts recordOffsets, which gives a type's byte offset: a type at offset 3 * kRecordSize
    // lands in slot 3. This relies on the offsets filling slots 0 to kSharedTypes - 1 once each.
    std::vector<int> typeAtSlot(kSharedTypes);
    for (int nType = 0; nType < kSharedTypes; ++nType)
        typeAtSlot[lib.recordOffsets[nType] / kRecordSize] = nType;
    CSqlitePeerStatement insert(db, "INSERT INTO shared_records VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int nSlot = 0; nSlot < kSharedTypes; ++nSlot)
    {
        const int nType = typeAtSlot[nSlot];
        // Parameters follow the column order: id, type, nine times, check_in, then eight reals,
        // twenty in all. A change to the table must be matched here and in the placeholder list.
        int nParameter = 1;
        insert.Bind(nParameter++, nSlot);
        insert.Bind(nParameter++, TypeName(nType));
        for (int i = 0; i < SqlitePeer::kTimeFields; ++i)
            insert.Bind(nParameter++, i == kYearField ? kYear : 0);
        insert.Bind(nParameter++, std::string());
        insert.Bind(nParameter++, BenchLibrary::ModulusOf(nType));
        for (int i = 1; i < SqlitePeer::kValues; ++i)
            insert.Bind(nParameter++, 0.0);
        insert.Run();
    }
}

void WriteMaterials(CSqlitePeerConnection& db, const BenchLibrary::Library& lib, int nMaterials)
{
    CSqlitePeerStatement insert(db, "INSERT INTO materials VALUES (?, ?, ?, ?, ?, ?)");
    const std::string description = kDescription;
    const int nPerCategory = nMaterials / kCategories;
    int nNext = 0;
    for (int c = 0; c < kCategories; ++c)
    {
        // With 1,000 categories, 100,500 materials give 100 to each child and 100,500 - 100 * 999
        // = 600 to the root.
        const int nCount = c == 0 ? nMaterials - nPerCategory * (kCategories - 1) : nPerCategory;
        for (int i = 0; i < nCount; ++i, ++nNext)
        {
            // nNext runs on across categories, so it is both the row id and the generator's
            // material index. With 50,000 types, materials 3 and 50,003 share the record of type
            // 3.
            const int nType = nNext % kSharedTypes;
            insert.Bind(1, nNext);
            insert.Bind(2, c);
            insert.Bind(3, i);
            insert.Bind(4, TypeName(nType));
            insert.Bind(5, description);
            insert.Bind(6, lib.recordOffsets[nType] / kRecordSize);
            insert.Run();
        }
    }
}

// Written under a scratch name in one transaction, renamed once complete.
void Write(const BenchLibrary::Library& lib, int nMaterials, const std::string& path)
{
    const std::string scratch = path + ".building";
    // Clears what an interrupted run may have left, since CREATE TABLE fails on a table that
    // exists. A missing file is no error.
    std::filesystem::remove(scratch);
    {
        // The enclosing block closes the connection before the file is renamed.
        CSqlitePeerConnection db(scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        db.Execute("BEGIN");
        db.Execute(kSchema);
        WriteCategories(db);
        WriteRecords(db, lib);
        WriteMaterials(db, lib, nMaterials);
        db.Execute("COMMIT");
    }
    std::filesystem::rename(scratch, path);
}
}  // namespace

std::string Of(int nMaterials, BenchLibrary::RecordOrder order)
{
    static std::map<std::pair<int, BenchLibrary::RecordOrder>, std::string> paths;
    const auto key = std::make_pair(nMaterials, order);
    auto it = paths.find(key);
    if (it != paths.end())
        return it->second;
    const BenchLibrary::Library& lib = BenchLibrary::Of(nMaterials, order);
    const std::string path = lib.base + ".sqlite";
    // The final name appears only after COMMIT, so a file found here counts as complete. Its
    // contents are not compared with the generator, so a change to the schema or rows calls for
    // deleting old files.
    if (!std::filesystem::exists(path))
        Write(lib, nMaterials, path);
    return paths.emplace(key, path).first->second;
}
}  // namespace SqlitePeerDatabase
