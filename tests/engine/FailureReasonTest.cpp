// A library kept in a file system in memory, and the reasons its failures
// give: each operation refused by the system (no space, an input or output
// error, no permission) fails with the file, what failed and the system's
// words, and leaves the files as they were.

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/testing/FaultyFileSystem.h"
#include "database/testing/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <cstdint>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// A folder that no disk of the tests has.
const std::string BASE = "/vorlin-memory-only/steel";

using Files = std::map<std::string, CMemoryFileSystem::Bytes>;

Files FilesOf(const CMemoryFileSystem& memory)
{
    Files files;
    for (const std::string& path : memory.GetPaths())
        files[path] = *memory.GetFile(path);
    return files;
}

void SetModulus(CMatDatabase& db, CMaterial& entry, double dValue)
{
    CBinaryFile file(db.GetFileSystem(), db.GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(entry.LoadData(file));
    entry.SetValue(ROW_ELASTIC_MODULUS, dValue);
}

double ModulusOf(CMatDatabase& db, CMaterial& entry)
{
    CBinaryFile file(db.GetFileSystem(), db.GetDataFile(), CBinaryFile::Mode::Read);
    EXPECT_TRUE(entry.LoadData(file));
    return entry.GetValue(ROW_ELASTIC_MODULUS);
}

// Steel, its values written, in a saved library.
void BuildLibrary(CFileSystem& fileSystem)
{
    CMatDatabase db(BASE.c_str(), "Material Category", fileSystem);
    ASSERT_TRUE(db.CreateFiles(BASE.c_str())) << db.GetLastResult().Describe();
    CMaterial* pSteel = db.NewMaterial(db.AddCategory(db.GetRoot(), "Metals"), "Steel", "S235");
    ASSERT_NE(pSteel, nullptr);
    SetModulus(db, *pSteel, 210.0e9);
    ASSERT_TRUE(db.WriteMaterialData(pSteel));
    ASSERT_TRUE(db.Save());
}

CMaterial& Steel(CMatDatabase& db)
{
    return *db.FindMaterial(db.GetRoot()->GetFirstChild(), "Steel");
}
}  // namespace

TEST(MemoryLibraryTest, ALibraryIsMadeSavedAndReadBackWithoutTheDisk)
{
    CMemoryFileSystem memory;
    BuildLibrary(memory);
    EXPECT_EQ(memory.GetPaths(), (std::vector<std::string>{BASE + ".idx", BASE + ".mat"}));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(BASE).parent_path()));

    CMatDatabase reread(BASE.c_str(), memory);
    reread.SetRecoveryAllowed(true);
    ASSERT_TRUE(reread.Open(BASE.c_str())) << reread.GetLastResult().Describe();
    EXPECT_EQ(ModulusOf(reread, Steel(reread)), 210.0e9);
    // Saved anew under another name and compacted, it stays the library.
    ASSERT_TRUE(reread.SaveAs("/vorlin-memory-only/copy"));
    ASSERT_TRUE(reread.Compact());
    CMatDatabase copy("/vorlin-memory-only/copy", memory);
    ASSERT_TRUE(copy.Open("/vorlin-memory-only/copy"));
    EXPECT_EQ(ModulusOf(copy, Steel(copy)), 210.0e9);
    EXPECT_EQ(memory.GetPaths().size(), 4u) << "no work file is left";
}

// The questions about paths go to the file system given: a leftover index
// of a save that never finished is removed by the writer's open, and a work
// file's name held by a folder stops a compaction.
TEST(MemoryLibraryTest, WorkFilesAreFoundInTheFileSystemGiven)
{
    CMemoryFileSystem memory;
    BuildLibrary(memory);
    memory.PutFile(BASE + ".idx.saving", {1, 2, 3});
    CMatDatabase db(BASE.c_str(), memory);
    db.SetRecoveryAllowed(true);
    ASSERT_TRUE(db.Open(BASE.c_str()));
    EXPECT_FALSE(memory.GetFile(BASE + ".idx.saving").has_value());
    EXPECT_EQ(db.GetRecoveryNotes(),
              (std::vector<std::string>{BASE + ".idx.saving: removed, left by a write that did not finish"}));

    memory.PutFile(BASE + ".mat$/inside", {});
    EXPECT_EQ(db.Compact().Describe(), BASE + ".mat$: the name of the temporary file is taken");
}

TEST(FailureReasonTest, EachRefusalOfTheSystemIsReportedWithItsReasonAndChangesNothing)
{
    const struct
    {
        int nError;
        CFileSystem::Op op;
    } refusals[] = {{ENOSPC, CFileSystem::Op::Write}, {EIO, CFileSystem::Op::Sync}, {EACCES, CFileSystem::Op::Open}};
    const struct
    {
        const char* pszName;
        std::function<void(CMatDatabase&)> prepare;  // before the refusals begin
        std::function<CResult(CMatDatabase&)> act;
    } operations[] = {
        {"save", [](CMatDatabase& db) { db.AddCategory(db.GetRoot(), "Polymers"); },
         [](CMatDatabase& db) { return db.Save(); }},
        {"save as", [](CMatDatabase&) {}, [](CMatDatabase& db) { return db.SaveAs("/vorlin-memory-only/copy"); }},
        {"compact", [](CMatDatabase&) {}, [](CMatDatabase& db) { return db.Compact(); }},
        {"values rewritten in place", [](CMatDatabase& db) { SetModulus(db, Steel(db), 200.0e9); },
         [](CMatDatabase& db) { return db.WriteMaterialData(&Steel(db)); }},
    };
    for (const auto& refusal : refusals)
        for (const auto& operation : operations)
        {
            const std::string reason = std::generic_category().message(refusal.nError);
            SCOPED_TRACE(std::string(operation.pszName) + ", " + reason);
            CMemoryFileSystem memory;
            BuildLibrary(memory);
            const Files before = FilesOf(memory);
            CFaultyFileSystem faulty(memory);
            CMatDatabase db(BASE.c_str(), faulty);
            db.SetRecoveryAllowed(true);
            ASSERT_TRUE(db.Open(BASE.c_str()));
            operation.prepare(db);
            faulty.FailWith(refusal.nError);
            faulty.FailAll(refusal.op);

            const CResult result = operation.act(db);
            ASSERT_FALSE(result);
            EXPECT_EQ(result.GetSystemError(), refusal.nError) << result.Describe();
            EXPECT_FALSE(result.GetFile().empty()) << result.Describe();
            EXPECT_TRUE(result.Describe().ends_with(": " + reason)) << result.Describe();
            EXPECT_EQ(db.GetLastResult().Describe(), result.Describe());
            EXPECT_EQ(FilesOf(memory), before) << result.Describe();
        }
}

// A record that cannot be read whole fails a compaction with the record's
// offset: an error of the system with its reason, a file cut short without.
TEST(FailureReasonTest, ARecordThatCannotBeReadIsNamedByItsOffset)
{
    for (const bool bCutShort : {false, true})
    {
        SCOPED_TRACE(bCutShort ? "cut short" : "read error");
        CMemoryFileSystem memory;
        BuildLibrary(memory);
        CFaultyFileSystem faulty(memory);
        CMatDatabase db(BASE.c_str(), faulty);
        ASSERT_TRUE(db.Open(BASE.c_str()));
        const std::int32_t nOffset = Steel(db).m_nOffset;
        if (bCutShort)
        {
            CMemoryFileSystem::Bytes data = *memory.GetFile(BASE + ".mat");
            data.resize(data.size() - 10);
            memory.PutFile(BASE + ".mat", data);
        }
        else
            faulty.FailAll(CFileSystem::Op::Read);

        const CResult result = db.Compact();
        EXPECT_EQ(result.GetFile(), BASE + ".mat");
        EXPECT_EQ(result.Describe(), BASE + ".mat: the record at offset " + std::to_string(nOffset) +
                                         (bCutShort ? " is cut short by the file's end"
                                                    : " cannot be read: Input/output error"));
    }
}
