/*
 * Takes a library through its whole life: naming its files, creating them, saving, saving under
 * another name, compacting and opening again. Most tests start from a small saved library, change
 * or damage it and then judge the result by file sizes, raw index bytes and a second database
 * opened on the same files. Sizes are telling because each data record takes 10000 bytes, so an
 * unused record that was kept or dropped shows at once. Opened leaves its result in m_nLastOpen,
 * which has to be checked before the next call overwrites it.
 */
#include "EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"
#include "database/testing/FaultyFileSystem.h"

// Its library has three entries over two records: Steel in the root and in Metals share the first
// one, and Aluminium has the second at offset 10000. The data file is therefore 20000 bytes long,
// the figure that many tests compare with.
class LifecycleTest : public EngineTest
{
protected:
    // A saved library: two shared types in two categories and one type of its own.
    std::unique_ptr<CMatDatabase> SavedLibrary(const std::string& name = "lib")
    {
        return Saved(NewDatabaseWithFiles(name));
    }

    // The same working through a file system, which outlives it.
    std::unique_ptr<CMatDatabase> SavedLibrary(CFileSystem& fileSystem, const std::string& name = "lib")
    {
        return Saved(NewDatabaseWithFiles(fileSystem, name));
    }

    // The modulus goes into the data file straight away, the tree only with the Save at the end. A
    // test that reads 69.0e9 back through Aluminium knows that the entry still finds its own
    // record.
    static std::unique_ptr<CMatDatabase> Saved(std::unique_ptr<CMatDatabase> db)
    {
        CMatCategory* pMetals = db->AddCategory(db->GetRoot(), "Metals");
        db->NewMaterial(db->GetRoot(), "Steel", "root steel");
        db->NewMaterial(pMetals, "Steel", "metal steel");
        CMaterial* pAl = db->NewMaterial(pMetals, "Aluminium", "6061");
        SetModulus(*db, pAl, 69.0e9);
        EXPECT_TRUE(db->Save());
        return db;
    }

    // Returns nothing because ASSERT_TRUE can only be used in a void function. A failure ends this
    // helper but not the test that called it.
    static void SetModulus(CMatDatabase& db, CMaterial* pEntry, double dValue)
    {
        CBinaryFile file(db.GetFileSystem(), db.GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pEntry->LoadData(file));
        pEntry->SetValue(ROW_ELASTIC_MODULUS, dValue);
        // Closed before WriteMaterialData writes to the same data file.
        file.Close();
        ASSERT_TRUE(db.WriteMaterialData(pEntry));
    }

    // Loads the record from the data file, so it shows what was stored there. It uses EXPECT_TRUE
    // because ASSERT_TRUE cannot leave a function that returns a value.
    static double ModulusOf(CMatDatabase& db, CMaterial* pEntry)
    {
        CBinaryFile file(db.GetFileSystem(), db.GetDataFile(), CBinaryFile::Mode::Read);
        EXPECT_TRUE(pEntry->LoadData(file));
        const double dValue = pEntry->GetValue(ROW_ELASTIC_MODULUS);
        // Releases the loaded values, so that a check leaves no data attached to the entry.
        pEntry->FreeData();
        return dValue;
    }

    // Hands the database back even when the open failed, so that a test can look at what was read
    // up to then. Success is reported through m_nLastOpen.
    std::unique_ptr<CMatDatabase> Opened(const std::string& name,
                                         CMatDatabase::OpenMode mode = CMatDatabase::OpenMode::Upgrade)
    {
        auto db = std::make_unique<CMatDatabase>(PathOf(name).c_str());
        // Has to be set before Open. A read-only open gets no permission to recover and so must
        // leave the files alone.
        db->SetRecoveryAllowed(mode == CMatDatabase::OpenMode::Upgrade);
        m_nLastOpen = db->Open(PathOf(name).c_str(), mode) ? 1 : 0;
        return db;
    }

    // The version is the 32-bit number in bytes 112 to 115 of the index. The rest of the file
    // stays as it was saved, so only the version rules decide how it is opened.
    static void SetVersion(const std::string& indexFile, std::int32_t nVersion)
    {
        auto bytes = ReadBytes(indexFile);
        ByteCodec::PutInt32(bytes.data() + 112, nVersion);
        WriteBytes(indexFile, bytes);
    }

    // Result of the latest call of Opened: 1 for success, 0 for failure, -1 before the first call.
    int m_nLastOpen = -1;
};

// Only what follows the last dot of the file name itself is an extension. "a.b.c" becomes
// "a.b.mat", while the dot in "my.dir/lib" belongs to the folder and stays, with either kind of
// slash.
TEST(FileNames, AnyExtensionIsReplaced)
{
    struct Case { const char* pszBase; const char* pszData; const char* pszIndex; };
    const Case cases[] = {
        {"lib", "lib.mat", "lib.idx"},
        {"lib.idx", "lib.mat", "lib.idx"},
        {"lib.mat", "lib.mat", "lib.idx"},
        {"lib.txt", "lib.mat", "lib.idx"},
        {"my.dir/lib", "my.dir/lib.mat", "my.dir/lib.idx"},
        {"c:\\my.dir\\lib", "c:\\my.dir\\lib.mat", "c:\\my.dir\\lib.idx"},
        {"a.b.c", "a.b.mat", "a.b.idx"},
    };
    for (const auto& c : cases)
    {
        char szData[256], szIndex[256];
        ASSERT_EQ(CMatDatabase::MakeFileNames(c.pszBase, szData, szIndex), 1) << c.pszBase;
        EXPECT_STREQ(szData, c.pszData);
        EXPECT_STREQ(szIndex, c.pszIndex);
    }
    // The buffers hold 256 characters. A base of 251, an extension of 4 and the closing zero just
    // fill them; a base of 252 needs 257 and is refused before anything is written to them.
    char szData[256] = "unchanged", szIndex[256] = "unchanged";
    EXPECT_EQ(CMatDatabase::MakeFileNames(std::string(252, 'x').c_str(), szData, szIndex), 0);
    EXPECT_STREQ(szData, "unchanged");
    EXPECT_EQ(CMatDatabase::MakeFileNames(std::string(251, 'x').c_str(), szData, szIndex), 1);
}

TEST_F(LifecycleTest, CompactionTemporariesAreEachFileFollowedByDollar)
{
    // No library's own file can have these names: "li$", "lib" and "lim"
    // each get temporaries of their own.
    const std::string folder = std::filesystem::canonical(m_folder).string() + "/";
    struct Case { std::string index; std::string tempData; std::string tempIndex; };
    const Case cases[] = {
        {PathOf("lib.idx"), folder + "lib.mat$", folder + "lib.idx$"},
        {PathOf("li$.idx"), folder + "li$.mat$", folder + "li$.idx$"},
        {PathOf("lim"), folder + "lim.mat$", folder + "lim.idx$"},
        {PathOf("steel.v2.idx"), folder + "steel.v2.mat$", folder + "steel.v2.idx$"},
    };
    for (const auto& c : cases)
    {
        char szData[256], szIndex[256];
        ASSERT_EQ(CMatDatabase::MakeTempFileNames(c.index.c_str(), szData, szIndex), 1) << c.index;
        EXPECT_EQ(szData, c.tempData);
        EXPECT_EQ(szIndex, c.tempIndex);
    }
    // A link's temporary lies beside the file it points to.
    std::filesystem::create_directory(PathOf("real"));
    WriteBytes(PathOf("real/x.idx"), {});
    std::filesystem::create_symlink(PathOf("real/x.idx"), PathOf("link.idx"));
    char szData[256], szIndex[256];
    ASSERT_EQ(CMatDatabase::MakeTempFileNames(PathOf("link.idx").c_str(), szData, szIndex), 1);
    // A rename works only within one file system. Beside the target the temporary is sure to be on
    // the right one, while the folder of the link may be on another.
    EXPECT_EQ(std::string(szIndex), folder + "real/x.idx$");
    EXPECT_EQ(CMatDatabase::MakeTempFileNames("", szData, szIndex), 0);
}

// An empty base name becomes "Untitled". A root category exists only if the constructor is given a
// name for it, but the data list is there in both cases.
TEST_F(LifecycleTest, NewDatabaseIsUntitledWithARootAndNoFiles)
{
    CMatDatabase db("", "Material Category");
    EXPECT_STREQ(db.GetDataFile(), "Untitled.mat");
    EXPECT_STREQ(db.GetIndexFile(), "Untitled.idx");
    EXPECT_EQ(db.m_nVersion, 300);
    EXPECT_STREQ(db.GetRoot()->GetName(), "Material Category");
    CMatDatabase empty(PathOf("x").c_str());
    EXPECT_EQ(empty.GetRoot(), nullptr);
    EXPECT_NE(empty.GetDataList(), nullptr);
}

TEST_F(LifecycleTest, CreateFilesWritesBothFilesAndSwitchesNames)
{
    CMatDatabase db("Untitled", "Material Category");
    db.AddCategory(db.GetRoot(), "Polymers");
    // An empty name is refused here, although the constructor accepts one.
    EXPECT_FALSE(db.CreateFiles(""));
    ASSERT_TRUE(db.CreateFiles(PathOf("first.idx").c_str()));
    EXPECT_EQ(std::string(db.GetIndexFile()), PathOf("first.idx"));
    // Categories live in the index alone, so the data file is empty until the first material is
    // added.
    EXPECT_EQ(SizeOf(PathOf("first.mat")), 0);
    EXPECT_EQ(SizeOf(PathOf("first.idx")), 32064);
    ASSERT_TRUE(db.NewMaterial(db.GetRoot(), "PTFE", ""));
    // A new material writes its record at once, without waiting for Save.
    EXPECT_EQ(SizeOf(PathOf("first.mat")), 10000);
}

// Fails once because the folder is missing and once because the path is too long for the name
// buffers. The database must keep its old names in both cases, or later saves would go to files
// that were never made.
TEST_F(LifecycleTest, FailedCreateFilesKeepsTheOldNames)
{
    CMatDatabase db("Untitled", "Material Category");
    EXPECT_FALSE(db.CreateFiles(PathOf("no/such/folder/lib").c_str()));
    EXPECT_STREQ(db.GetIndexFile(), "Untitled.idx");
    EXPECT_FALSE(db.CreateFiles((m_folder / std::string(250, 'n')).string().c_str()));
    EXPECT_STREQ(db.GetDataFile(), "Untitled.mat");
}

TEST_F(LifecycleTest, SaveAsCopiesOnlyUsedRecordsAndMovesOn)
{
    auto db = SavedLibrary();
    db->NewMaterial(db->GetRoot(), "Temp", "");
    db->DeleteMaterial(db->FindMaterial(db->GetRoot(), "Temp"));
    // The snapshot is taken after Temp has come and gone, so it has the unused third record but
    // not yet a saved index for it. Neither file may change when the copy is made.
    const auto oldIndex = ReadBytes(PathOf("lib.idx"));
    const auto oldData = ReadBytes(PathOf("lib.mat"));
    EXPECT_EQ(oldData.size(), 30000u);

    ASSERT_TRUE(db->SaveAs(PathOf("copy").c_str()));
    // From here on the database works on the copy.
    EXPECT_EQ(std::string(db->GetDataFile()), PathOf("copy.mat"));
    EXPECT_EQ(ReadBytes(PathOf("lib.idx")), oldIndex);
    EXPECT_EQ(ReadBytes(PathOf("lib.mat")), oldData);
    // Steel and Aluminium take 20000 bytes; the record that Temp left behind is not copied.
    EXPECT_EQ(SizeOf(PathOf("copy.mat")), 20000);

    auto copy = Opened("copy");
    ASSERT_EQ(m_nLastOpen, 1);
    CMaterial* pAl = copy->FindMaterial(copy->GetRoot()->GetFirstChild(), "Aluminium");
    EXPECT_EQ(ModulusOf(*copy, pAl), 69.0e9);
}

// Names the library's own files in three ways that differ as text: with "." in the path, with an
// extension, and through symbolic links. Each has to be recognised as the same files, since
// copying onto them would overwrite the source while it is being read.
TEST_F(LifecycleTest, SaveAsOntoItsOwnFilesSavesInPlace)
{
    auto db = SavedLibrary();
    std::filesystem::create_symlink(PathOf("lib.mat"), PathOf("link.mat"));
    std::filesystem::create_symlink(PathOf("lib.idx"), PathOf("link.idx"));
    for (const std::string& spelling :
         {(m_folder / "." / "lib").string(), PathOf("lib.idx"), PathOf("link")})
    {
        ASSERT_TRUE(db->SaveAs(spelling.c_str())) << spelling;
        EXPECT_EQ(SizeOf(PathOf("lib.mat")), 20000) << spelling;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.idx")));
    auto reopened = Opened("lib");
    CMaterial* pAl = reopened->FindMaterial(reopened->GetRoot()->GetFirstChild(), "Aluminium");
    EXPECT_EQ(ModulusOf(*reopened, pAl), 69.0e9);
}

TEST_F(LifecycleTest, FailedSaveAsKeepsWorkingOnTheOldFiles)
{
    CFaultyFileSystem faulty;
    auto db = SavedLibrary(faulty);
    CMaterial* pAl = db->FindMaterial(db->GetRoot()->GetFirstChild(), "Aluminium");
    const std::int32_t nOldOffset = pAl->m_nOffset;
    ASSERT_EQ(nOldOffset, 10000);
    // Enough for the first copied record, not the second.
    for (std::int64_t nBudget : {std::int64_t{0}, std::int64_t{15000}, std::int64_t{20000 + 100}})
    {
        faulty.LimitWrittenBytes(nBudget);
        EXPECT_FALSE(db->SaveAs(PathOf("elsewhere").c_str())) << nBudget;
        // A limit of -1 lifts the restriction again.
        faulty.LimitWrittenBytes(-1);
        // The old data file is still the one in use, so an offset meant for the copy would point
        // to the wrong place.
        EXPECT_EQ(pAl->m_nOffset, nOldOffset);
        EXPECT_EQ(std::string(db->GetDataFile()), PathOf("lib.mat"));
        EXPECT_FALSE(std::filesystem::exists(PathOf("elsewhere.idx")));
    }
    // Proves that the database still works on its old files: the record is overwritten where it
    // was, and the size stays at 20000.
    SetModulus(*db, pAl, 70.0e9);
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 20000);
    ASSERT_TRUE(db->Save());
    auto reopened = Opened("lib");
    EXPECT_EQ(ModulusOf(*reopened, reopened->FindMaterial(reopened->GetRoot()->GetFirstChild(),
                                                          "Aluminium")),
              70.0e9);
}

// Runs out of space at different points of the write, from the first byte to the last but one. The
// index on disk must keep its previous bytes each time, and the database must stay able to save
// later.
TEST_F(LifecycleTest, InterruptedSaveLeavesThePreviousIndexWhole)
{
    CFaultyFileSystem faulty;
    auto db = SavedLibrary(faulty);
    const auto saved = ReadBytes(PathOf("lib.idx"));
    db->AddCategory(db->GetRoot(), "Unsaved");
    db->m_nUnitSystem = 3;
    // The added category makes the index 32 bytes longer.
    const std::int64_t nNewSize = static_cast<std::int64_t>(saved.size()) + 32;
    for (std::int64_t nBudget : {std::int64_t{0}, std::int64_t{1}, std::int64_t{115},
                                 std::int64_t{116}, std::int64_t{31999}, std::int64_t{32000},
                                 std::int64_t{32031}, std::int64_t{32100}, nNewSize - 117,
                                 nNewSize - 1})
    {
        faulty.LimitWrittenBytes(nBudget);
        EXPECT_FALSE(db->Save()) << nBudget;
        faulty.LimitWrittenBytes(-1);
        EXPECT_EQ(ReadBytes(PathOf("lib.idx")), saved) << nBudget;
        // The partly written file must not be left behind under its temporary name.
        EXPECT_FALSE(std::filesystem::exists(PathOf("lib.idx.saving")));
    }
    auto old = Opened("lib");
    // The unsaved unit system 3 must not have reached the file.
    EXPECT_EQ(old->GetUnitSystem(), 0);
    ASSERT_TRUE(db->Save());
    EXPECT_EQ(SizeOf(PathOf("lib.idx")), nNewSize);
}

// Ten deletions are still tolerated and Save writes only the index; with the eleventh it compacts
// as well.
TEST_F(LifecycleTest, SaveCompactsFromTheEleventhDeletion)
{
    auto db = SavedLibrary();
    for (int i = 0; i < 11; ++i)
        db->NewMaterial(db->GetRoot(), ("T" + std::to_string(i)).c_str(), "");
    for (int i = 0; i < 10; ++i)
        db->DeleteMaterial(db->FindMaterial(db->GetRoot(), ("T" + std::to_string(i)).c_str()));
    ASSERT_TRUE(db->Save());
    EXPECT_EQ(db->m_nDeleted, 10);
    // Two records of the library and eleven new ones make 13 times 10000 bytes, ten of the records
    // unused.
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 130000);  // only the index was written

    db->DeleteMaterial(db->FindMaterial(db->GetRoot(), "T10"));
    ASSERT_TRUE(db->Save());
    EXPECT_EQ(db->m_nDeleted, 0);
    // Back to the two records in use. The count of deletions starts again at 0, in memory and at
    // offset 100 of the index.
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 20000);
    EXPECT_FALSE(std::filesystem::exists(PathOf("lib.mat$")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("lib.idx$")));
    EXPECT_EQ(Int32At(ReadBytes(PathOf("lib.idx")), 100), 0);
    auto reopened = Opened("lib");
    CMaterial* pRootSteel = reopened->FindMaterial(reopened->GetRoot(), "Steel");
    CMaterial* pMetalSteel = reopened->FindMaterial(reopened->GetRoot()->GetFirstChild(), "Steel");
    // The shared Steel record must be copied once and both entries set to its new place. One copy
    // for each entry would give 30000 bytes and end the sharing.
    EXPECT_EQ(pRootSteel->m_nOffset, pMetalSteel->m_nOffset);
    EXPECT_EQ(ModulusOf(*reopened, reopened->FindMaterial(reopened->GetRoot()->GetFirstChild(),
                                                          "Aluminium")),
              69.0e9);
}

TEST_F(LifecycleTest, CompactFailsCleanlyWhenTheTemporaryCannotBeWritten)
{
    auto db = SavedLibrary();
    // A folder with the name of the temporary makes opening it for writing fail, for root as well.
    std::filesystem::create_directory(PathOf("lib.mat$"));  // cannot be opened as a file
    const auto index = ReadBytes(PathOf("lib.idx"));
    CMaterial* pAl = db->FindMaterial(db->GetRoot()->GetFirstChild(), "Aluminium");
    EXPECT_FALSE(db->Compact());
    EXPECT_EQ(ReadBytes(PathOf("lib.idx")), index);
    // Offsets may change only once the new files are in place, so they must still fit the old data
    // file here.
    EXPECT_EQ(pAl->m_nOffset, 10000);
}

// A newer version than 300 is refused. An older one is opened, and in upgrade mode also rewritten
// as version 300 by a compaction. The unused record makes that visible: 30000 bytes mean untouched
// files, 20000 mean an upgrade.
TEST_F(LifecycleTest, VersionRulesOnOpen)
{
    auto db = SavedLibrary();
    db->NewMaterial(db->GetRoot(), "Unused", "");
    db->DeleteMaterial(db->FindMaterial(db->GetRoot(), "Unused"));
    ASSERT_TRUE(db->Save());
    db.reset();
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 30000);

    SetVersion(PathOf("lib.idx"), 301);
    auto future = Opened("lib");
    EXPECT_EQ(m_nLastOpen, 0);
    EXPECT_NE(future->GetRoot(), nullptr);  // what was read stays

    SetVersion(PathOf("lib.idx"), 299);
    // Comes before the upgrade on purpose: it shows that a read-only open accepts the old version
    // and leaves the files for the next open to upgrade.
    auto readOnly = Opened("lib", CMatDatabase::OpenMode::ReadOnly);
    EXPECT_EQ(m_nLastOpen, 1);
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 30000);
    auto upgraded = Opened("lib");
    EXPECT_EQ(m_nLastOpen, 1);
    EXPECT_EQ(upgraded->m_nVersion, 300);
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 20000);
    EXPECT_EQ(Int32At(ReadBytes(PathOf("lib.idx")), 112), 300);
    EXPECT_STREQ(upgraded->GetRoot()->GetName(), "Material Category");
    EXPECT_EQ(ModulusOf(*upgraded, upgraded->FindMaterial(upgraded->GetRoot()->GetFirstChild(),
                                                          "Aluminium")),
              69.0e9);

    // Without a tree the version is never looked at.
    auto empty = NewDatabaseWithFiles("empty");
    empty->DeleteContents();
    ASSERT_TRUE(empty->Save());
    // Far above 300, and yet accepted, because there is no tree to which the version could apply.
    SetVersion(PathOf("empty.idx"), 999);
    Opened("empty");
    EXPECT_EQ(m_nLastOpen, 1);
}

// The blocked temporary stops the compaction that an upgrade needs. The open still succeeds with
// the content and old version as read, and the index on disk is not marked as upgraded.
TEST_F(LifecycleTest, FailedUpgradeKeepsWhatWasRead)
{
    SavedLibrary();
    SetVersion(PathOf("lib.idx"), 250);
    std::filesystem::create_directory(PathOf("lib.mat$"));
    const auto index = ReadBytes(PathOf("lib.idx"));
    auto db = Opened("lib");
    EXPECT_EQ(m_nLastOpen, 1);
    EXPECT_EQ(db->m_nVersion, 250);
    EXPECT_NE(db->FindData("Aluminium"), nullptr);
    EXPECT_EQ(ReadBytes(PathOf("lib.idx")), index);
}

TEST_F(LifecycleTest, OpenRefusesShortHeadersAndToleratesAMissingDataFile)
{
    // One byte less than the 116 that reach to the end of the version number.
    WriteBytes(PathOf("short.idx"), std::vector<unsigned char>(115, 0));
    Opened("short");
    EXPECT_EQ(m_nLastOpen, 0);
    Opened("nothing-here");
    EXPECT_EQ(m_nLastOpen, 0);

    SavedLibrary();
    std::filesystem::remove(PathOf("lib.mat"));
    auto db = Opened("lib");
    EXPECT_EQ(m_nLastOpen, 1);
    // Names and tree come from the index and are there without the data file; what would come from
    // the record, such as the time, stays zero.
    EXPECT_TRUE(db->FindMaterial(db->GetRoot(), "Steel")->GetTime()->IsZero());
}
