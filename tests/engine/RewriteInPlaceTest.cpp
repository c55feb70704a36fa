// A record rewritten where it stands (the property sheet's OK, a type's
// rename) goes through a journal of its old bytes: power loss at any point,
// writes torn at sector boundaries included, and a failure of any one file
// operation leave the record wholly old or wholly new, for readers and for
// the writer that opens the library next.

#include "CrashStates.h"
#include "EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/Material.h"
#include "database/RecordJournal.h"
#include "database/testing/CrashSimulator.h"
#include "database/testing/FaultyFileSystem.h"

#include <algorithm>
#include <functional>
#include <iostream>

namespace
{
using Bytes = std::vector<unsigned char>;

// The record at an offset as a reader of the library reads it.
Bytes RecordAsRead(const std::string& dataFile, std::int32_t nOffset)
{
    CBinaryFile file(dataFile.c_str(), CBinaryFile::Mode::Read);
    Bytes bytes(DataFormat::DATA_RECORD_SIZE);
    bytes.resize(file.ReadAt(nOffset, bytes.data(), bytes.size()));
    return bytes;
}
}  // namespace

class RewriteInPlaceTest : public EngineTest
{
protected:
    std::filesystem::path Work() const { return m_folder / "work"; }
    std::string Base() const { return (Work() / "lib").string(); }
    std::string DataFile() const { return Base() + ".mat"; }

    // Six types over two categories, two of them shared by both, each with
    // values of its own; saved. With bCutLast the data file ends 3000
    // bytes into the last record.
    void BuildLibrary(bool bCutLast = false)
    {
        std::filesystem::remove_all(Work());
        std::filesystem::create_directories(Work());
        CMatDatabase db(Base().c_str(), "Material Category");
        ASSERT_TRUE(db.CreateFiles(Base().c_str()));
        CMatCategory* pFirst = db.AddCategory(db.GetRoot(), "first");
        CMatCategory* pSecond = db.AddCategory(db.GetRoot(), "second");
        for (int i = 0; i < 6; ++i)
        {
            const std::string type = "type-" + std::to_string(i);
            CMaterial* pEntry = db.NewMaterial(pFirst, type.c_str(), "shared");
            if (i < 2)
                db.NewMaterial(pSecond, type.c_str(), "shortcut");
            SetValues(db, *pEntry, 100.0 * i);
            ASSERT_TRUE(db.WriteMaterialData(pEntry));
        }
        ASSERT_TRUE(db.Save());
        if (bCutLast)
            std::filesystem::resize_file(DataFile(), 6 * DataFormat::DATA_RECORD_SIZE - 3000);
    }

    static void Load(CMatDatabase& db, CMaterial& entry)
    {
        CBinaryFile file(db.GetFileSystem(), db.GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(entry.LoadData(file));
    }

    static void SetValues(CMatDatabase& db, CMaterial& entry, double dBase)
    {
        Load(db, entry);
        for (std::size_t i = 0; i < PROPERTY_ROWS.size(); ++i)
            entry.SetValue(PROPERTY_ROWS[i], dBase + static_cast<double>(i) + 0.5);
    }

    // The library opened by its writer.
    std::unique_ptr<CMatDatabase> OpenForWriting() const
    {
        return OpenedForWriting(std::make_unique<CMatDatabase>(Base().c_str()));
    }

    // The same working through a file system, which outlives it.
    std::unique_ptr<CMatDatabase> OpenForWriting(CFileSystem& fileSystem) const
    {
        return OpenedForWriting(std::make_unique<CMatDatabase>(Base().c_str(), fileSystem));
    }

    std::unique_ptr<CMatDatabase> OpenedForWriting(std::unique_ptr<CMatDatabase> db) const
    {
        db->SetRecoveryAllowed(true);
        EXPECT_TRUE(db->Open(Base().c_str()));
        return db;
    }

    static CMaterial& Entry(CMatDatabase& db, const char* pszType) { return *db.FindData(pszType)->GetFirst(); }
};

// Every state a power cut can leave during the rewrite, with the unsynced
// writes of any one file torn at any 512-byte boundary: readers see the
// record wholly old or wholly new and change nothing; the writer's next
// open leaves the data file byte for byte old or new and no journal; and
// once the rewrite has reported success, every state is the new record.
struct CRewriteCase
{
    const char* pszName;
    bool bCutLast;
    const char* pszType;
    std::function<CResult(CMatDatabase&, CMaterial&)> rewrite;
};

struct CRewriteRun
{
    int nPoints = 0;
    std::size_t nTried = 0;
    std::size_t nDistinct = 0;
    std::vector<std::string> failures;
};

class RewriteCrashTest : public RewriteInPlaceTest
{
protected:
    static std::vector<CRewriteCase> Cases()
    {
        return {
            {"the sheet's OK on a shared type", false, "type-1",
             [](CMatDatabase& db, CMaterial& entry) {
                 SetValues(db, entry, 7000.0);
                 return db.WriteMaterialData(&entry);
             }},
            {"a rename of a shared type", false, "type-0",
             [](CMatDatabase& db, CMaterial& entry) { return db.RenameMaterial(&entry, "renamed", "shared") ? CResult() : db.GetLastResult(); }},
            {"the sheet's OK on a record the data file cuts short", true, "type-5",
             [](CMatDatabase& db, CMaterial& entry) {
                 SetValues(db, entry, 9000.0);
                 return db.WriteMaterialData(&entry);
             }},
        };
    }

    // Runs the rewrite under the simulator (skipping one folder flush when
    // asked) and judges every state it could leave.
    CRewriteRun Enumerate(const CRewriteCase& c, int nSkipFolderSync = 0)
    {
        CRewriteRun run;
        BuildLibrary(c.bCutLast);
        const CLibraryContent oldContent = ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly);
        const CFolderState oldPair = LibraryFilesOf(CCrashSimulator::ReadFolder(Work()), "lib");
        auto db = OpenForWriting();
        CMaterial& entry = Entry(*db, c.pszType);
        const std::int32_t nOffset = entry.m_nOffset;
        const Bytes oldRecord = RecordAsRead(DataFile(), nOffset);

        CCrashSimulator simulator(Work());
        simulator.TearWrites(512);
        simulator.SkipFolderSync(nSkipFolderSync);
        {
            CScopedFileSystem scoped(simulator);
            EXPECT_TRUE(c.rewrite(*db, entry));
        }
        const CFolderState newPair = LibraryFilesOf(CCrashSimulator::ReadFolder(Work()), "lib", true);
        EXPECT_EQ(newPair.size(), 2u) << "no journal stays";
        const Bytes newRecord = RecordAsRead(DataFile(), nOffset);
        EXPECT_NE(newRecord, oldRecord);
        const CLibraryContent newContent = ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly);

        run.nPoints = simulator.GetPointCount();
        const std::vector<CFolderState> states = simulator.AllStates(run.nTried);
        run.nDistinct = states.size();
        const std::filesystem::path folder = m_folder / "state";
        for (const CFolderState& state : states)
        {
            CCrashSimulator::Materialize(state, folder);
            const Bytes read = RecordAsRead((folder / "lib.mat").string(), nOffset);
            if (read != oldRecord && read != newRecord)
                run.failures.push_back("a reader sees a torn record");
            std::string failure =
                JudgeCrashState(state, {"lib", {oldContent, newContent}, false, {oldPair, newPair}}, folder);
            if (!failure.empty())
                run.failures.push_back(std::move(failure));
        }
        for (const CFolderState& state : simulator.StatesAt(simulator.GetPointCount()))
            if (LibraryFilesOf(state, "lib", true) != newPair)
                run.failures.push_back("a state after the rewrite reported done is not the new record");
        return run;
    }
};

TEST_F(RewriteCrashTest, EveryCrashStateLeavesTheRecordWhollyOldOrWhollyNew)
{
    std::size_t nAll = 0;
    for (const CRewriteCase& c : Cases())
    {
        const CRewriteRun run = Enumerate(c);
        std::cout << c.pszName << ": " << run.nPoints << " crash points, " << run.nTried << " crash states ("
                  << run.nDistinct << " distinct)\n";
        EXPECT_GT(run.nDistinct, 8u) << c.pszName;
        for (const std::string& failure : run.failures)
            ADD_FAILURE() << c.pszName << ": " << failure;
        nAll += run.nTried;
    }
    std::cout << "rewrites in place, crash states in all: " << nAll << '\n';
}

// Both folder flushes of a rewrite are needed: without the first the
// journal may be lost while the record is torn; without the second a
// rewrite reported done may come back old.
TEST_F(RewriteCrashTest, EachFolderFlushIsOneThatAStateFailsWithout)
{
    for (const int nFlush : {1, 2})
        EXPECT_FALSE(Enumerate(Cases().front(), nFlush).failures.empty()) << "folder flush " << nFlush;
}

// A failure of any one file operation of the rewrite: either it is reported
// and the data file is byte for byte as it was, with the entry still holding
// the values it was given and the record's old time stamp; or it succeeded.
TEST_F(RewriteInPlaceTest, AFailedOperationIsReportedAndLeavesTheRecordAndTheEntryAsTheyWere)
{
    BuildLibrary();
    const CFolderState built = CCrashSimulator::ReadFolder(Work());
    // The rewrite's operations are counted from its start (nOperations),
    // and the n-th of them fails (none: 0).
    const auto rewriteThrough = [&](CFaultyFileSystem& fileSystem, int nFailing, int& nResult, int& nOperations) {
        CCrashSimulator::Materialize(built, Work());
        auto db = OpenForWriting(fileSystem);
        CMaterial& entry = Entry(*db, "type-1");
        const CMatTime before = entry.GetShared()->GetTime();
        SetValues(*db, entry, 5000.0);
        const int nBefore = fileSystem.GetTotal();
        if (nFailing > 0)
            fileSystem.FailOnlyAt(nFailing);
        nResult = db->WriteMaterialData(&entry) ? 1 : 0;
        nOperations = fileSystem.GetTotal() - nBefore;
        if (nResult == 0)
        {
            EXPECT_NE(db->GetLastFailure(), "");
            EXPECT_TRUE(entry.HasData() != nullptr && entry.GetValue(ROW_MASS_DENSITY) == 5007.5)
                << "the values given are kept";
            EXPECT_TRUE(entry.GetShared()->GetTime() == before);
        }
        return db;
    };
    CFaultyFileSystem counting;
    int nResult = 0;
    int nOperations = 0;
    rewriteThrough(counting, 0, nResult, nOperations);
    ASSERT_EQ(nResult, 1);
    const CLibraryContent written = ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly);
    ASSERT_GT(nOperations, 8);
    int nFailures = 0;
    for (int nFailing = 1; nFailing <= nOperations; ++nFailing)
    {
        SCOPED_TRACE("operation " + std::to_string(nFailing));
        CFaultyFileSystem faulty;
        int nCounted = 0;
        const auto db = rewriteThrough(faulty, nFailing, nResult, nCounted);
        if (nResult == 1)
        {
            EXPECT_EQ(ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly), written);
            continue;
        }
        ++nFailures;
        EXPECT_EQ(CCrashSimulator::ReadFolder(Work()), built) << db->GetLastFailure();
    }
    EXPECT_GT(nFailures, 5);
}

// A journal left by a rewrite that a crash interrupted: readers read the
// old record through it and change nothing; a rewrite without the right to
// recover is refused; the writer's open puts the record back and says so.
// A journal that is not whole never had its record touched.
TEST_F(RewriteInPlaceTest, AJournalLeftBehindIsReadThroughAndPutBackByTheWriter)
{
    BuildLibrary();
    const CFolderState saved = CCrashSimulator::ReadFolder(Work());
    const CLibraryContent savedContent = ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly);
    std::int32_t nOffset = 0;
    {
        auto db = OpenForWriting();
        nOffset = Entry(*db, "type-3").m_nOffset;
    }
    const std::string journalPath = CRecordJournal::PathFor(DataFile().c_str());
    const Bytes record(saved.at("lib.mat").begin() + nOffset,
                       saved.at("lib.mat").begin() + nOffset + DataFormat::DATA_RECORD_SIZE);
    const auto leaveTornRecord = [&](bool bWholeJournal) {
        CCrashSimulator::Materialize(saved, Work());
        ASSERT_TRUE(CRecordJournal(nOffset, static_cast<std::int64_t>(saved.at("lib.mat").size()), record)
                        .Write(CFileSystem::Current(), journalPath));
        if (!bWholeJournal)
            std::filesystem::resize_file(journalPath, std::filesystem::file_size(journalPath) - 1);
        Bytes data = saved.at("lib.mat");
        std::fill_n(data.begin() + nOffset + 4096, 600, 0xEE);  // a torn block
        WriteBytes(DataFile(), data);
    };

    leaveTornRecord(true);
    const CFolderState torn = CCrashSimulator::ReadFolder(Work());
    EXPECT_EQ(ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly), savedContent);
    EXPECT_EQ(RecordAsRead(DataFile(), nOffset), record);
    {
        CMatDatabase reader(Base().c_str());
        ASSERT_TRUE(reader.Open(Base().c_str(), CMatDatabase::OpenMode::ReadOnly));
        CMaterial& entry = Entry(reader, "type-2");
        SetValues(reader, entry, 1.0);
        EXPECT_FALSE(reader.WriteMaterialData(&entry));
        EXPECT_NE(reader.GetLastFailure().find("did not finish"), std::string::npos) << reader.GetLastFailure();
        EXPECT_EQ(reader.RenameMaterial(&Entry(reader, "type-4"), "other", ""), nullptr);
    }
    EXPECT_EQ(CCrashSimulator::ReadFolder(Work()), torn) << "no reader changes a file";

    auto writer = OpenForWriting();
    EXPECT_EQ(CCrashSimulator::ReadFolder(Work()), saved);
    ASSERT_EQ(writer->GetRecoveryNotes().size(), 1u);
    EXPECT_NE(writer->GetRecoveryNotes()[0].find("offset " + std::to_string(nOffset) + " was put back"),
              std::string::npos)
        << writer->GetRecoveryNotes()[0];
    writer.reset();

    leaveTornRecord(false);
    const Bytes tornRecord = RecordAsRead(DataFile(), nOffset);
    EXPECT_NE(tornRecord, record) << "a journal that is not whole is no journal";
    writer = OpenForWriting();
    EXPECT_FALSE(std::filesystem::exists(journalPath));
    EXPECT_EQ(RecordAsRead(DataFile(), nOffset), tornRecord);
}

// A link at the journal's name is someone else's: the rewrite is refused
// and the link and its target stay as they are.
TEST_F(RewriteInPlaceTest, ALinkAtTheJournalsNameRefusesTheRewrite)
{
    BuildLibrary();
    WriteBytes(PathOf("victim"), {'v'});
    const std::string journalPath = CRecordJournal::PathFor(DataFile().c_str());
    std::filesystem::create_symlink(PathOf("victim"), journalPath);
    const Bytes data = ReadBytes(DataFile());
    auto db = OpenForWriting();
    CMaterial& entry = Entry(*db, "type-2");
    SetValues(*db, entry, 1.0);
    EXPECT_FALSE(db->WriteMaterialData(&entry));
    EXPECT_NE(db->GetLastFailure().find("is taken"), std::string::npos) << db->GetLastFailure();
    EXPECT_EQ(ReadBytes(DataFile()), data);
    EXPECT_TRUE(std::filesystem::is_symlink(journalPath));
    EXPECT_EQ(ReadBytes(PathOf("victim")), Bytes{'v'});
}

// A journal left beside a library that a Save As replaces belongs to the
// data file replaced: it must not be laid over the new one.
TEST_F(RewriteInPlaceTest, ASaveAsOverALibraryWithAJournalLeavesNoJournalOverTheNewFile)
{
    BuildLibrary();
    const std::string target = (Work() / "target").string();
    std::filesystem::copy_file(DataFile(), target + ".mat");
    std::filesystem::copy_file(Base() + ".idx", target + ".idx");
    const Bytes stale(DataFormat::DATA_RECORD_SIZE, 0x5A);
    ASSERT_TRUE(CRecordJournal(0, DataFormat::DATA_RECORD_SIZE * 6, stale)
                    .Write(CFileSystem::Current(), CRecordJournal::PathFor((target + ".mat").c_str())));
    auto db = OpenForWriting();
    const CLibraryContent content = ContentOf(*db);
    ASSERT_TRUE(db->SaveAs(target.c_str()));
    EXPECT_FALSE(std::filesystem::exists(CRecordJournal::PathFor((target + ".mat").c_str())));
    EXPECT_EQ(ContentOnDisk(target, CMatDatabase::OpenMode::ReadOnly), content);
}
