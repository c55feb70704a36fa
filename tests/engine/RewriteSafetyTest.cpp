// Save, Save As, compaction and the upgrade on open, on libraries larger
// than any read-ahead and in orders that differ from file order, through a
// file system that fails or stops each step in turn.

#include "EngineTestSupport.h"
#include "IndexBytes.h"
#include "LibraryContent.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/FileFacts.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"
#include "database/testing/FaultyFileSystem.h"

#include <algorithm>
#include <functional>
#include <random>
#include <utility>

namespace
{
// Gives each pair of type and property its own number, so a value read from the wrong record or
// row is noticed: type 3, property 2 is 3002.25. The quarter is exact in a double, so the tests
// can compare with ==.
double ValueOf(int nType, std::size_t nProperty)
{
    return nType * 1000.0 + static_cast<double>(nProperty) + 0.25;
}

// Fills the record of a type through one of its entries; the other entries of the type share the
// record and need no call of their own.
void WriteValues(CMatDatabase& db, CMaterial* pEntry, int nType)
{
    // Opened through the default file system even if the library works through another, so this
    // suits only libraries whose files are really on disk.
    CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(pEntry->LoadData(file));
    // Closed first, so that no reading handle is open on the data file while the record is
    // written.
    file.Close();
    for (std::size_t i = 0; i < PROPERTY_ROWS.size(); ++i)
        pEntry->SetValue(PROPERTY_ROWS[i], ValueOf(nType, i));
    ASSERT_TRUE(db.WriteMaterialData(pEntry));
}

// Temporary files of the library "lib" (a Save As target is a library of
// its own, cleaned up when it is opened).
std::vector<std::string> LeftOvers(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
    {
        const std::string name = item.path().filename().string();
        // The name must begin with "lib." and hold a '$' or ".saving": lib.mat$ counts, while
        // lib.mat and copy.mat$ do not.
        if (name.rfind("lib.", 0) == 0 &&
            (name.find('$') != std::string::npos || name.find(".saving") != std::string::npos))
            names.push_back(name);
    }
    return names;
}
}  // namespace

// Builds libraries whose values follow from their type numbers, so that after any rewrite the
// content can be checked against the formula as well as against an earlier reading. BuildLibrary
// leaves a saved library, DeleteEvery thins it out, and CopyLibrary duplicates its files for tests
// that need the same start many times.
class RewriteSafetyTest : public EngineTest
{
protected:
    // nMaterials entries of nTypes shared types spread over nCategories,
    // created in a shuffled order, so that the data file's order differs
    // from the traversal order; every type has eight distinct values.
    std::unique_ptr<CMatDatabase> BuildLibrary(const std::string& name, int nMaterials, int nTypes,
                                               int nCategories, unsigned nSeed = 7)
    {
        return Filled(NewDatabaseWithFiles(name), nMaterials, nTypes, nCategories, nSeed);
    }

    // The same working through a file system, which outlives it.
    std::unique_ptr<CMatDatabase> BuildLibrary(CFileSystem& fileSystem, const std::string& name, int nMaterials,
                                               int nTypes, int nCategories, unsigned nSeed = 7)
    {
        return Filled(NewDatabaseWithFiles(fileSystem, name), nMaterials, nTypes, nCategories, nSeed);
    }

    // Takes the database over, fills and saves it, and hands it back, so both BuildLibrary forms
    // give the same content whatever file system is below.
    static std::unique_ptr<CMatDatabase> Filled(std::unique_ptr<CMatDatabase> db, int nMaterials, int nTypes,
                                                int nCategories, unsigned nSeed)
    {
        std::vector<CMatCategory*> categories{db->GetRoot()};
        // Category c hangs under category (c - 1) / 2, with the root as number 0: 1 and 2 lie
        // under the root, 3 and 4 under 1, 5 under 2. The tree thus gets both depth and siblings.
        for (int c = 1; c < nCategories; ++c)
            categories.push_back(db->AddCategory(categories[(c - 1) / 2], ("cat-" + std::to_string(c)).c_str()));
        std::vector<std::pair<int, int>> placements;  // type, category
        // Each full round of types goes to one category. With 600 entries and 300 types, entries 0
        // to 299 go to the root and 300 to 599 to cat-1, so each type has two entries sharing a
        // record.
        for (int i = 0; i < nMaterials; ++i)
            placements.emplace_back(i % nTypes, (i / nTypes) % nCategories);
        // The seed is fixed, so a failing order comes back on the next run.
        std::shuffle(placements.begin(), placements.end(), std::mt19937(nSeed));
        for (const auto& [nType, nCategory] : placements)
        {
            const std::string type = "type-" + std::to_string(nType);
            // Asked before the entry is made, because afterwards the type is found in any case.
            // Only the first entry of a type writes the values.
            const bool bNewType = db->FindData(type.c_str()) == nullptr;
            CMaterial* pEntry = db->NewMaterial(categories[nCategory], type.c_str(), "generated");
            EXPECT_NE(pEntry, nullptr);
            if (bNewType)
                WriteValues(*db, pEntry, nType);
        }
        // Saved here so that the files hold the whole library when a test copies them or reads
        // them from disk.
        EXPECT_TRUE(db->Save());
        return db;
    }

    // Deletes every n-th entry in traversal order, leaving unused records
    // between used ones.
    static void DeleteEvery(CMatDatabase& db, int nStep)
    {
        // Collected first and deleted after the walk, since deleting an entry while standing on it
        // would break the step to the next.
        std::vector<CMaterial*> doomed;
        int i = 0;
        WalkCategories(db.GetRoot(), [&](CMatCategory* pCategory) {
            // The count runs on across categories: with a step of 7 the 7th, 14th and 21st entries
            // of the whole tree go, wherever they stand.
            for (CMaterial* p = pCategory->GetFirstMaterial(); p; p = p->GetNext())
                if (++i % nStep == 0)
                    doomed.push_back(p);
            return true;
        });
        for (CMaterial* pEntry : doomed)
            db.DeleteMaterial(pEntry);
    }

    // Content must come from the generated types. A failed ASSERT leaves this function but not the
    // test that called it.
    static void ExpectValuesOfTheirTypes(const CLibraryContent& content)
    {
        for (const CEntryContent& entry : content)
        {
            // Skips the five characters of "type-", so "type-12" gives 12; a name without a number
            // there would make stoi throw.
            const int nType = std::stoi(entry.type.substr(5));
            for (std::size_t i = 0; i < entry.values.size(); ++i)
                ASSERT_EQ(entry.values[i], ValueOf(nType, i)) << entry;
        }
    }

    void CopyLibrary(const std::string& from, const std::string& to) const
    {
        // Index and data file are copied together, since the index names offsets in the data file.
        for (const char* pszExtension : {".idx", ".mat"})
            std::filesystem::copy_file(PathOf(from + pszExtension), PathOf(to + pszExtension),
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

// ---------------------------------------------------------------- copies

TEST_F(RewriteSafetyTest, RecordsAtTheEndOfTheReadAheadWindowAreCopiedWhole)
{
    // 120 records; the index names records 0, 1 and 105 in that order, so
    // the third read starts inside the window filled by the second and ends
    // past it.
    IndexBytes::Bytes data;
    // Record i starts at i * 10000 and carries 26000 + i as its density, so a copied record can be
    // told from its neighbours.
    for (int i = 0; i < 120; ++i)
    {
        IndexBytes::Bytes record(10000, 0);
        ByteCodec::PutText(record.data(), 20, ("type-" + std::to_string(i)).c_str());
        ByteCodec::PutDouble(record.data() + 256 + ROW_MASS_DENSITY * 336, 26000.0 + i);
        data.insert(data.end(), record.begin(), record.end());
    }
    IndexBytes::Bytes index = IndexBytes::IndexHeader();
    IndexBytes::AppendCategory(index, "Root", 0, 0, 1);
    IndexBytes::AppendMaterial(index, "type-0", 9744, 0, true);
    IndexBytes::AppendMaterial(index, "type-1", 9744, 10000, true);
    // Record 105 covers offsets 1050000 to 1060000. The window filled from offset 10000 has to end
    // between the two for this case to be met; a change of the read-ahead size needs another
    // record here.
    IndexBytes::AppendMaterial(index, "type-105", 9744, 1050000, false);
    WriteBytes(PathOf("lib.idx"), index);
    WriteBytes(PathOf("lib.mat"), data);

    CMatDatabase db(PathOf("lib").c_str());
    ASSERT_TRUE(db.Open(PathOf("lib").c_str()));
    ASSERT_TRUE(db.Compact());
    const CLibraryContent after = ContentOnDisk(PathOf("lib"));
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2].type, "type-105");
    // 26000 + 105: a record whose tail was not read, or one taken from a wrong offset, would not
    // give this density under this type.
    EXPECT_EQ(after[2].values[7], 26105.0);
    // Three records of 10000 bytes; the 117 that the index does not name are left behind.
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 30000);
}

TEST_F(RewriteSafetyTest, LargeShuffledLibraryKeepsEveryValueThroughSaveAsAndCompaction)
{
    // 3 MB of records, three times the read-ahead, in shuffled file order.
    auto db = BuildLibrary("lib", 600, 300, 9);
    const CLibraryContent built = ContentOf(*db);
    // The starting content is checked against the formula first, or later comparisons could agree
    // on wrong values.
    ExpectValuesOfTheirTypes(built);

    // From here on the database works on the copy, so the compactions below are judged by the
    // files of "copy".
    ASSERT_TRUE(db->SaveAs(PathOf("copy").c_str()));
    EXPECT_EQ(ContentOnDisk(PathOf("copy")), built);

    // Gaps in file order, as deletions leave them, then the ordinary way:
    // compact, delete one, compact again.
    DeleteEvery(*db, 7);
    ASSERT_TRUE(db->Compact());
    const CLibraryContent compacted = ContentOnDisk(PathOf("copy"));
    ExpectValuesOfTheirTypes(compacted);
    // Compaction moves records, so the open database must have taken over the new offsets to read
    // the same as the files.
    EXPECT_EQ(compacted, ContentOf(*db));
    db->DeleteMaterial(db->GetRoot()->GetFirstMaterial());
    ASSERT_TRUE(db->Compact());
    // A second compaction at once has nothing left to drop and must still leave every value in
    // place.
    ASSERT_TRUE(db->Compact());
    const CLibraryContent twice = ContentOnDisk(PathOf("copy"));
    EXPECT_EQ(twice.size(), compacted.size() - 1);
    ExpectValuesOfTheirTypes(twice);
    EXPECT_EQ(twice, ContentOf(*db));
}

TEST_F(RewriteSafetyTest, ShortReadsChangeNothing)
{
    CFaultyFileSystem faulty;
    auto db = BuildLibrary(faulty, "lib", 80, 40, 5);
    const CLibraryContent built = ContentOf(*db);
    // Switched on after the build, so the library is written under ordinary reads and just the
    // reading and copying below meet short ones.
    faulty.ShortenReads(7);
    EXPECT_EQ(ContentOnDisk(PathOf("lib"), faulty), built);
    ASSERT_TRUE(db->Compact());
    EXPECT_EQ(ContentOnDisk(PathOf("lib"), faulty), built);
}

TEST_F(RewriteSafetyTest, RecordCutShortByAnErrorFailsTheCopy)
{
    CFaultyFileSystem faulty;
    auto db = BuildLibrary(faulty, "lib", 20, 10, 3);
    const auto index = ReadBytes(PathOf("lib.idx"));
    const auto data = ReadBytes(PathOf("lib.mat"));
    const std::function<CResult()> rewrites[] = {[&] { return db->Compact(); },
                                             [&] { return db->SaveAs(PathOf("copy").c_str()); }};
    // Both rewrites run on the same database, so the second also shows that the first failure left
    // it usable.
    for (const auto& rewrite : rewrites)
    {
        // Set anew for each rewrite. The error must not be taken for the end of the data, or a
        // record cut short would be copied as if whole.
        faulty.FailNth(CFileSystem::Op::Read, 3);
        EXPECT_FALSE(rewrite());
    }
    EXPECT_EQ(ReadBytes(PathOf("lib.idx")), index);
    EXPECT_EQ(ReadBytes(PathOf("lib.mat")), data);
    EXPECT_TRUE(LeftOvers(m_folder).empty());
    // The database still reads its own values, so the failed rewrites did not move it to offsets
    // or files that were given up.
    ExpectValuesOfTheirTypes(ContentOf(*db));
}

// ---------------------------------------------------------------- every step

namespace
{
// The two faults are judged differently: after FailOne the open database is checked and the
// operation repeated, after Stop the files alone count.
enum class Fault
{
    FailOne,  // the step reports an error; the program goes on
    Stop      // the program dies at the step
};

// One operation to be broken at each of its steps. The change is kept apart from the run so that
// faults can be armed between the two.
struct CStepCase
{
    const char* pszName;
    // Makes the change that the operation then writes.
    std::function<void(CMatDatabase&)> prepare;
    // The folder is passed in because the cases are built outside the fixture and SaveAs needs a
    // full target path.
    std::function<CResult(CMatDatabase&, const std::string& folder)> run;
    // Where the result lives ("lib" or the Save As target).
    const char* pszResult;
};

std::vector<CStepCase> StepCases()
{
    auto addCategory = [](CMatDatabase& db) {
        db.AddCategory(db.GetRoot(), "Added");
        db.GetRoot()->GetFirstMaterial()->SetDescription("changed");
    };
    // The first entry is asked for anew each time, since the one before is gone. The template puts
    // 30 entries in the root, enough for eleven deletions.
    auto deleteEleven = [](CMatDatabase& db) {
        for (int i = 0; i < 11; ++i)
            db.DeleteMaterial(db.GetRoot()->GetFirstMaterial());
    };
    // Save and SaveCompacting run the same call; the deletions made beforehand are what sets them
    // apart.
    return {
        {"Save", addCategory, [](CMatDatabase& db, const std::string&) { return db.Save(); }, "lib"},
        {"SaveCompacting", deleteEleven, [](CMatDatabase& db, const std::string&) { return db.Save(); }, "lib"},
        {"Compact", addCategory, [](CMatDatabase& db, const std::string&) { return db.Compact(); }, "lib"},
        {"SaveAs", addCategory,
         [](CMatDatabase& db, const std::string& folder) { return db.SaveAs((folder + "/copy").c_str()); },
         "copy"},
    };
}
}  // namespace

// Keeps one saved template and copies it over "lib" for every run, so each fault meets the same
// starting files and the step numbers from the counting run stay valid.
class RewriteStepTest : public RewriteSafetyTest
{
protected:
    void SetUp() override
    {
        RewriteSafetyTest::SetUp();
        // The returned database is dropped at once; its saved files are what the tests use.
        BuildLibrary("template", 60, 30, 4);
    }

    // The library as the template left it, opened through a file system,
    // with the case's change.
    std::unique_ptr<CMatDatabase> Fresh(const CStepCase& c, CFileSystem& fileSystem)
    {
        // A copy left by an earlier step would otherwise be taken for the result of this one.
        // Removing a file that is not there does no harm.
        std::filesystem::remove(PathOf("copy.idx"));
        std::filesystem::remove(PathOf("copy.mat"));
        CopyLibrary("template", "lib");
        auto db = std::make_unique<CMatDatabase>(PathOf("lib").c_str(), fileSystem);
        EXPECT_TRUE(db->Open(PathOf("lib").c_str()));
        // The change is made in memory and not saved, so the files still hold the old content when
        // the run begins.
        c.prepare(*db);
        return db;
    }

    int CountSteps(const CStepCase& c)
    {
        CFaultyFileSystem counting;
        auto db = Fresh(c, counting);
        // The operations of opening and preparing are subtracted, leaving the steps of the run
        // alone.
        const int nBefore = counting.GetTotal();
        EXPECT_TRUE(c.run(*db, m_folder.string())) << c.pszName;
        return counting.GetTotal() - nBefore;
    }
};

TEST_F(RewriteStepTest, EveryStepFailedOrStoppedLeavesTheOldOrTheNewLibrary)
{
    const std::string folder = m_folder.string();
    for (const CStepCase& c : StepCases())
    {
        const int nSteps = CountSteps(c);
        // Guards the loop below: with no steps counted it would pass without testing anything.
        ASSERT_GT(nSteps, 5) << c.pszName;
        CLibraryContent before;
        CLibraryContent after;
        {
            CFaultyFileSystem passing;
            auto db = Fresh(c, passing);
            // Old content comes from the files and new content from memory, because the prepared
            // change has not been written yet.
            before = ContentOnDisk(PathOf("lib"));
            after = ContentOf(*db);
        }
        for (int nStep = 1; nStep <= nSteps; ++nStep)
        {
            for (Fault fault : {Fault::FailOne, Fault::Stop})
            {
                SCOPED_TRACE(std::string(c.pszName) + " step " + std::to_string(nStep) +
                             (fault == Fault::Stop ? " stopped" : " failed"));
                // Counted from the case's run on: its n-th operation fails.
                CFaultyFileSystem faulty;
                auto db = Fresh(c, faulty);
                // Armed after Fresh, so step 1 is the first operation of the run, just as
                // CountSteps counted it.
                fault == Fault::Stop ? faulty.StopAt(nStep) : faulty.FailOnlyAt(nStep);
                const int nResult = c.run(*db, folder) ? 1 : 0;
                if (fault == Fault::Stop)
                {
                    db.reset();  // the program is gone; only the files remain
                }
                else if (nResult == 1)
                {
                    // An operation may succeed although a step failed, but then its result has to
                    // be complete.
                    ASSERT_EQ(ContentOnDisk(PathOf(c.pszResult)), after);
                }
                else
                {
                    // The document goes on with the database: it must still
                    // read its own values, and a later save must succeed.
                    ASSERT_EQ(ContentOf(*db), after);
                    // The fault hits a single operation and is spent, so the repeated run has to
                    // succeed.
                    ASSERT_TRUE(c.run(*db, folder));
                    ASSERT_EQ(ContentOnDisk(PathOf(c.pszResult)), after);
                    // The repeated run has written the new content, so the checks below, meant for
                    // files left by a broken run, are skipped.
                    continue;
                }
                // Whatever the files hold is one whole library.
                const CLibraryContent onDisk = ContentOnDisk(PathOf("lib"));
                ASSERT_TRUE(onDisk == before || onDisk == after);
                // Looked at after the library was opened just above, because a stopped program can
                // leave temporary files that the next open clears away.
                EXPECT_TRUE(LeftOvers(m_folder).empty());
                // The index is put in place last, so a copy.idx that exists must belong to a whole
                // copy; without it there is no copy to judge.
                if (std::string(c.pszResult) != "lib" && FileFacts::Exists(PathOf("copy.idx")))
                {
                    ASSERT_EQ(ContentOnDisk(PathOf("copy")), after);
                }
            }
        }
    }
}

TEST_F(RewriteStepTest, EveryStepOfAnOpenFailedOrStoppedGivesTheWholeTreeOrAFailure)
{
    // The upgrade of an older library compacts it and reads it back; any
    // open must give the whole tree or fail, never a part of it.
    CopyLibrary("template", "lib");
    // Read before the version is changed; every later open, whatever its version and mode, is
    // measured against this.
    const CLibraryContent whole = ContentOnDisk(PathOf("lib"));
    struct OpenCase { std::int32_t nVersion; CMatDatabase::OpenMode mode; };
    for (const OpenCase& c : {OpenCase{300, CMatDatabase::OpenMode::Upgrade},
                              OpenCase{300, CMatDatabase::OpenMode::ReadOnly},
                              OpenCase{299, CMatDatabase::OpenMode::Upgrade}})
    {
        // Puts both files back and writes the version into the index at byte 112, so an upgrade
        // done in one round does not carry over to the next.
        auto prepare = [&] {
            CopyLibrary("template", "lib");
            auto bytes = ReadBytes(PathOf("lib.idx"));
            ByteCodec::PutInt32(bytes.data() + 112, c.nVersion);
            WriteBytes(PathOf("lib.idx"), bytes);
        };
        prepare();
        int nSteps = 0;
        {
            CFaultyFileSystem counting;
            CMatDatabase db(PathOf("lib").c_str(), counting);
            ASSERT_TRUE(db.Open(PathOf("lib").c_str(), c.mode));
            // The counter is new and sees nothing but this database, so its total is the number of
            // steps of the open.
            nSteps = counting.GetTotal();
        }
        for (int nStep = 1; nStep <= nSteps; ++nStep)
        {
            for (Fault fault : {Fault::FailOne, Fault::Stop})
            {
                SCOPED_TRACE("version " + std::to_string(c.nVersion) + " step " + std::to_string(nStep) +
                             (fault == Fault::Stop ? " stopped" : " failed"));
                prepare();
                const auto indexBefore = ReadBytes(PathOf("lib.idx"));
                CFaultyFileSystem faulty;
                // Armed before the database is made, unlike in the test above, because here the
                // open itself is what is broken.
                fault == Fault::Stop ? faulty.StopAt(nStep) : faulty.FailOnlyAt(nStep);
                CMatDatabase db(PathOf("lib").c_str(), faulty);
                const bool bOpened(db.Open(PathOf("lib").c_str(), c.mode));
                // A failed open is allowed. After a stop the file system no longer serves the
                // database, so its content is asked for only after a single failure.
                if (bOpened && fault == Fault::FailOne)
                {
                    ASSERT_EQ(ContentOf(db), whole);
                }
                // At version 300 the index must stay byte for byte the same in both modes. At 299
                // the upgrade may have rewritten it, so just the content is compared.
                if (c.nVersion == 300)
                {
                    ASSERT_EQ(ReadBytes(PathOf("lib.idx")), indexBefore);
                }
                // Opened afresh without the faulty file system: whatever the fault left must still
                // give the whole tree.
                ASSERT_EQ(ContentOnDisk(PathOf("lib")), whole);
            }
        }
    }
}

// An index on disk that names records not yet there would be a broken library after a power cut.
// The order is read from the log of file operations.
TEST_F(RewriteSafetyTest, RecordsReachTheDiskBeforeTheIndexThatNamesThem)
{
    CFaultyFileSystem logging;
    auto db = BuildLibrary(logging, "lib", 10, 5, 2);
    db->NewMaterial(db->GetRoot(), "edited", "");
    struct Case { const char* pszName; std::function<CResult()> run; std::string data; std::string index; };
    // Resolved because the logged names of the renamed files are compared as text, and the test
    // folder may be reached through a link.
    const std::string folder = std::filesystem::canonical(m_folder).string() + "/";
    // Save syncs the data file itself, the other two a new file marked with '$'. SaveAs stands
    // last because the database works on the copy after it.
    const Case cases[] = {
        {"Save", [&] { return db->Save(); }, PathOf("lib.mat"), folder + "lib.idx"},
        {"Compact", [&] { return db->Compact(); }, folder + "lib.mat$", folder + "lib.idx"},
        {"SaveAs", [&] { return db->SaveAs(PathOf("copy").c_str()); }, folder + "copy.mat$", folder + "copy.idx"},
    };
    for (const Case& c : cases)
    {
        const std::size_t nLogged = logging.GetLog().size();
        ASSERT_TRUE(c.run()) << c.pszName;
        // The log keeps growing over the cases, so just the lines added by this run are searched.
        const std::vector<std::string> log(logging.GetLog().begin() + static_cast<std::ptrdiff_t>(nLogged),
                                           logging.GetLog().end());
        const auto synced = std::find(log.begin(), log.end(), "sync " + c.data);
        // The line must start with "rename " and end with a blank and the index path, so a rename
        // away from that name does not count. The size check keeps the subtraction from wrapping
        // below zero.
        const auto committed = std::find_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.rfind("rename ", 0) == 0 && line.size() > c.index.size() &&
                   line.compare(line.size() - c.index.size() - 1, std::string::npos, " " + c.index) == 0;
        });
        ASSERT_NE(synced, log.end()) << c.pszName;
        // Needed before the comparison: a missing rename would stand at the end of the log, behind
        // any sync, and pass as the right order.
        ASSERT_NE(committed, log.end()) << c.pszName;
        EXPECT_LT(synced - log.begin(), committed - log.begin()) << c.pszName;
    }
}

TEST_F(RewriteSafetyTest, FailedSyncFailsTheSaveAndKeepsTheOldFiles)
{
    CFaultyFileSystem faulty;
    auto db = BuildLibrary(faulty, "lib", 10, 5, 2);
    db->AddCategory(db->GetRoot(), "Unsaved");
    const auto index = ReadBytes(PathOf("lib.idx"));
    // Set after the build, which needs its syncs to succeed.
    faulty.FailAll(CFileSystem::Op::Sync);
    EXPECT_FALSE(db->Save());
    EXPECT_FALSE(db->Compact());
    EXPECT_FALSE(db->SaveAs(PathOf("copy").c_str()));
    // The added category must not have reached the index: without a sync the new files may not
    // take the place of the old.
    EXPECT_EQ(ReadBytes(PathOf("lib.idx")), index);
    EXPECT_TRUE(LeftOvers(m_folder).empty());
}
