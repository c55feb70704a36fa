// Libraries that an edit, a crash, the user's file system or a damaged file
// have left in an unusual state.

#include "EngineTestSupport.h"
#include "IndexBytes.h"
#include "LibraryContent.h"

#include "database/ByteCodec.h"
#include "database/FileFacts.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"
#include "database/testing/FaultyFileSystem.h"

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>

// Fixture for libraries in which several entries share one data record. Each type gets its own
// density, so a value read back shows which record an entry really points to, even after a
// compaction has moved the records.
class LibraryFaultsTest : public EngineTest
{
protected:
    // A library of nTypes types, each in nPerType categories, every type with
    // its own density; saved.
    std::unique_ptr<CMatDatabase> SharedLibrary(int nTypes, int nPerType, const std::string& name = "lib")
    {
        return Shared(NewDatabaseWithFiles(name), nTypes, nPerType);
    }

    // The same working through a file system, which outlives it.
    std::unique_ptr<CMatDatabase> SharedLibrary(CFileSystem& fileSystem, int nTypes, int nPerType,
                                                const std::string& name = "lib")
    {
        return Shared(NewDatabaseWithFiles(fileSystem, name), nTypes, nPerType);
    }

    // All entries of a type share one record, so the density is written through the first
    // category's entry alone and holds for the others too. With 3 types in 3 categories this gives
    // 9 entries over 3 records of 10000 bytes, with densities 1000, 1001 and 1002. nPerType must
    // be at least 1, because categories[0] is used without a check.
    static std::unique_ptr<CMatDatabase> Shared(std::unique_ptr<CMatDatabase> db, int nTypes, int nPerType)
    {
        std::vector<CMatCategory*> categories;
        // The categories must exist before the first type is added, since every type puts one
        // entry into each of them.
        for (int c = 0; c < nPerType; ++c)
            categories.push_back(db->AddCategory(db->GetRoot(), ("cat-" + std::to_string(c)).c_str()));
        for (int t = 0; t < nTypes; ++t)
        {
            const std::string type = "type-" + std::to_string(t);
            for (CMatCategory* pCategory : categories)
                db->NewMaterial(pCategory, type.c_str(), "shared");
            CMaterial* pEntry = db->FindMaterial(categories[0], type.c_str());
            CBinaryFile file(db->GetFileSystem(), db->GetDataFile(), CBinaryFile::Mode::Read);
            // The record is loaded first so that SetValue changes one value of it and the write
            // puts the others back as they were. The reading handle is closed before
            // WriteMaterialData goes to the same file.
            EXPECT_TRUE(pEntry->LoadData(file));
            file.Close();
            pEntry->SetValue(ROW_MASS_DENSITY, 1000.0 + t);
            EXPECT_TRUE(db->WriteMaterialData(pEntry));
        }
        EXPECT_TRUE(db->Save());
        return db;
    }
};

// The rename reaches the data file at once but the index only with a save, so the two files
// disagree after closing. The index has to win, and all three entries must come back under the old
// name on one record.
TEST_F(LibraryFaultsTest, UnsavedRenameKeepsOneRecordUnderOneName)
{
    {
        auto db = SharedLibrary(3, 3);
        CMaterial* pEntry = db->FindMaterial(db->GetRoot()->GetFirstChild(), "type-1");
        ASSERT_NE(db->RenameMaterial(pEntry, "renamed", "new text"), nullptr);
    }  // closed without saving: the data file has the new name, the index the old
    // The first pass opens the files that disagree, the later two open what the compaction before
    // them wrote. A compaction that carried the wrong name along or split the shared record would
    // show there.
    for (int nCompaction = 0; nCompaction < 3; ++nCompaction)
    {
        CMatDatabase db(PathOf("lib").c_str());
        ASSERT_TRUE(db.Open(PathOf("lib").c_str()));
        CMatData* pRecord = db.FindData("type-1");
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(db.FindData("renamed"), nullptr);
        EXPECT_EQ(pRecord->GetMemberCount(), 3);
        for (CMaterial* p = pRecord->GetFirst(); p; p = p->GetNextShared())
        {
            EXPECT_STREQ(p->GetType(), "type-1");
            // Equal offsets prove that the entries still share a record and do not just have equal
            // names.
            EXPECT_EQ(p->m_nOffset, pRecord->GetFirst()->m_nOffset);
        }
        EXPECT_EQ(db.GetDataList()->GetCount(), 3u);
        const CLibraryContent content = ContentOf(db);
        // substr(5) cuts off "type-", so "type-2" gives 2 and an expected density of 1002.
        for (const CEntryContent& entry : content)
            EXPECT_EQ(entry.values[7], 1000.0 + std::stoi(entry.type.substr(5))) << entry;
        ASSERT_TRUE(db.Compact());
        // Three types make three records of 10000 bytes, although nine entries refer to them.
        EXPECT_EQ(SizeOf(PathOf("lib.mat")), 30000);
    }
}

// Goes through three states of the index file in turn: writable with unusual permissions,
// write-protected, and reachable under a second name. The first must be saved with its permissions
// kept, the other two must be refused with the file unchanged.
TEST_F(LibraryFaultsTest, SaveKeepsTheIndexPermissionsAndRefusesProtectedOrLinkedOnes)
{
    auto db = SharedLibrary(2, 2);
    const std::string index = PathOf("lib.idx");
    using std::filesystem::perms;
    std::filesystem::permissions(index, perms::owner_read | perms::owner_write | perms::group_read);
    db->AddCategory(db->GetRoot(), "one");
    ASSERT_TRUE(db->Save());
    EXPECT_EQ(std::filesystem::status(index).permissions(),
              perms::owner_read | perms::owner_write | perms::group_read);

    // Read-only for everyone: the user's protection holds, even for root.
    std::filesystem::permissions(index, perms::owner_read | perms::group_read | perms::others_read);
    // These bytes serve twice: for the protected index, and further down for the hard link, since
    // no save in between may succeed.
    const auto bytes = ReadBytes(index);
    // An unsaved change makes sure that a save that wrongly went through would alter the bytes.
    db->AddCategory(db->GetRoot(), "two");
    EXPECT_FALSE(db->Save());
    EXPECT_FALSE(db->Compact());
    EXPECT_EQ(ReadBytes(index), bytes);
    EXPECT_NE(db->GetLastFailure().find("write-protected"), std::string::npos);

    // A second name for the index stays the same file as the first.
    std::filesystem::permissions(index, perms::owner_read | perms::owner_write);
    // The owner may write again by now, so the link count is the only reason left to refuse.
    // Replacing the index by a rename would leave backup.idx on the old content and part the two
    // names.
    std::filesystem::create_hard_link(index, PathOf("backup.idx"));
    EXPECT_FALSE(db->Save());
    EXPECT_NE(db->GetLastFailure().find("hard links"), std::string::npos);
    EXPECT_EQ(std::filesystem::hard_link_count(index), 2u);
    EXPECT_EQ(ReadBytes(PathOf("backup.idx")), bytes);
}

// Opens a library through symbolic links and compacts it. The links have to stay links while the
// files in the real folder are replaced; a rename onto the link itself would put a plain file
// there and leave the real library uncompacted.
TEST_F(LibraryFaultsTest, CompactionReplacesTheFilesThatLinksPointTo)
{
    std::filesystem::create_directory(PathOf("real"));
    auto db = SharedLibrary(4, 2, "real/lib");
    // Each type has an entry in a second category, so this deletion frees no record. Only "unused"
    // below leaves one behind.
    db->DeleteMaterial(db->GetRoot()->GetFirstChild()->GetFirstMaterial());
    db->NewMaterial(db->GetRoot(), "unused", "");
    db->DeleteMaterial(db->FindMaterial(db->GetRoot(), "unused"));
    ASSERT_TRUE(db->Save());
    db.reset();
    std::filesystem::create_symlink(PathOf("real/lib.idx"), PathOf("link.idx"));
    std::filesystem::create_symlink(PathOf("real/lib.mat"), PathOf("link.mat"));
    CMatDatabase linked(PathOf("link").c_str());
    ASSERT_TRUE(linked.Open(PathOf("link").c_str()));
    const CLibraryContent before = ContentOf(linked);
    ASSERT_TRUE(linked.Compact());
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.idx")));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.mat")));
    // Four types are still in use, so 40000 bytes remain of the 50000 that the file had with the
    // record of "unused".
    EXPECT_EQ(SizeOf(PathOf("real/lib.mat")), 40000);
    EXPECT_EQ(ContentOnDisk(PathOf("link")), before);
}

// An entry whose offset lies beyond the data file has no record to copy. The compaction must not
// fail on it: it keeps the entry, sets its offset to -1 and names it in the rewrite notes.
TEST_F(LibraryFaultsTest, ADanglingOffsetIsCarriedOnWithoutValues)
{
    auto db = SharedLibrary(3, 1);
    CMaterial* pLost = db->FindMaterial(db->GetRoot()->GetFirstChild(), "type-1");
    pLost->m_nOffset = 5000000;  // past the end of the 30000-byte file
    // Eleven deletions are what it takes for Save to compact by itself. The root has no materials
    // of its own here, so its first material is the one just added.
    for (int i = 0; i < 11; ++i)
    {
        db->NewMaterial(db->GetRoot(), ("gone-" + std::to_string(i)).c_str(), "");
        db->DeleteMaterial(db->GetRoot()->GetFirstMaterial());
    }
    ASSERT_TRUE(db->Save());  // the save compacts
    ASSERT_EQ(db->GetRewriteNotes().size(), 1u);
    EXPECT_NE(db->GetRewriteNotes()[0].find("type-1"), std::string::npos);
    EXPECT_EQ(pLost->m_nOffset, -1);
    // Records are left for type-0 and type-2 only, 2 times 10000 bytes.
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 20000);
    CMatDatabase reopened(PathOf("lib").c_str());
    ASSERT_TRUE(reopened.Open(PathOf("lib").c_str()));
    const CLibraryContent content = ContentOf(reopened);
    ASSERT_EQ(content.size(), 3u);
    // type-1 reads as 0, while type-0 and type-2 keep 1000 and 1002, so the lost record has not
    // shifted its neighbours.
    for (const CEntryContent& entry : content)
        EXPECT_EQ(entry.values[7], entry.type == "type-1" ? 0.0 : 1000.0 + std::stoi(entry.type.substr(5)));
}

// The deletion count is read from the index and may hold any number. It has to be brought into a
// range where counting on cannot overflow and where it is not negative.
TEST_F(LibraryFaultsTest, DeletionCountFromTheFileIsClamped)
{
    auto db = SharedLibrary(2, 1);
    db.reset();
    auto bytes = ReadBytes(PathOf("lib.idx"));
    // Offset 100 of the index holds the deletion count. This is the largest 32-bit value, so the
    // next deletion would overflow if the count were taken over as it is.
    ByteCodec::PutInt32(bytes.data() + 100, 2147483647);
    WriteBytes(PathOf("lib.idx"), bytes);
    CMatDatabase opened(PathOf("lib").c_str());
    ASSERT_TRUE(opened.Open(PathOf("lib").c_str()));
    ASSERT_EQ(opened.DeleteMaterial(opened.GetRoot()->GetFirstChild()->GetFirstMaterial()), 1);
    // The count must still be large enough to start a compaction; a wrapped one would be negative
    // and never would.
    EXPECT_GT(opened.m_nDeleted, COMPACT_THRESHOLD);
    ASSERT_TRUE(opened.Save());  // compacts
    EXPECT_EQ(opened.m_nDeleted, 0);
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 10000);

    // The buffer still holds the index from before the compaction, so this puts the old index back
    // with a negative count, which must be read as 0.
    ByteCodec::PutInt32(bytes.data() + 100, -5);
    WriteBytes(PathOf("lib.idx"), bytes);
    ASSERT_TRUE(opened.Open(PathOf("lib").c_str()));
    EXPECT_EQ(opened.m_nDeleted, 0);
}

TEST_F(LibraryFaultsTest, NeighbourLibrariesKeepTheirFilesAndTheirLeftovers)
{
    // "li$", "lib" and "lim" in one folder: compacting one touches nothing of
    // the others, not even the leftovers of an interrupted compaction.
    SharedLibrary(2, 1, "li$");
    SharedLibrary(2, 1, "lim");
    auto db = SharedLibrary(3, 2, "lib");
    // Filler bytes that form no usable library: the leftovers must survive as they are, whatever
    // they contain.
    WriteBytes(PathOf("lim.mat$"), std::vector<unsigned char>(10000, 7));
    WriteBytes(PathOf("lim.idx$"), std::vector<unsigned char>(32000, 7));
    // Taken after all three libraries are written and before the compaction, so that any
    // difference comes from the compaction.
    std::map<std::string, std::vector<unsigned char>> others;
    for (const char* pszName : {"li$.idx", "li$.mat", "lim.idx", "lim.mat", "lim.idx$", "lim.mat$"})
        others[pszName] = ReadBytes(PathOf(pszName));
    db->DeleteMaterial(db->GetRoot()->GetFirstChild()->GetFirstMaterial());
    ASSERT_TRUE(db->Compact());
    for (const auto& [name, bytes] : others)
        EXPECT_EQ(ReadBytes(PathOf(name)), bytes) << name;
}

// Opening a named pipe normally waits for a process at the other end, and there is none here. If
// the file type were not checked, this test would hang instead of failing.
TEST_F(LibraryFaultsTest, SpecialFilesAreRefusedWithoutBlocking)
{
    SharedLibrary(2, 1);
    std::filesystem::remove(PathOf("lib.mat"));
    ASSERT_EQ(::mkfifo(PathOf("lib.mat").c_str(), 0600), 0);
    CMatDatabase db(PathOf("lib").c_str());
    EXPECT_FALSE(db.Open(PathOf("lib").c_str()));
    EXPECT_NE(db.GetLastFailure().find("not a regular file"), std::string::npos);

    ASSERT_EQ(::mkfifo(PathOf("pipe.idx").c_str(), 0600), 0);
    EXPECT_FALSE(db.Open(PathOf("pipe").c_str()));
    // The pipe is refused for writing as well, on the level of the file class and without a
    // database in between.
    CBinaryFile file(PathOf("pipe.idx").c_str(), CBinaryFile::Mode::Write);
    EXPECT_FALSE(file.IsOpen());
}

// A compaction renames the new data file into place first and the new index second. A stop between
// the two is completed on the next open, a stop before the first is discarded; both must give the
// saved content. A data temporary that is still there tells the second state from the first.
TEST_F(LibraryFaultsTest, InterruptedCompactionIsCompletedOrDiscardedOnOpen)
{
    // Declared before db, because locals are destroyed in reverse order and the database must not
    // outlive its file system.
    CFaultyFileSystem faulty;
    auto db = SharedLibrary(faulty, 3, 2);
    db->DeleteMaterial(db->GetRoot()->GetFirstChild()->GetFirstMaterial());
    db->NewMaterial(db->GetRoot(), "unused", "");
    db->DeleteMaterial(db->FindMaterial(db->GetRoot(), "unused"));
    ASSERT_TRUE(db->Save());
    const CLibraryContent saved = ContentOf(*db);
    const auto oldIndex = ReadBytes(PathOf("lib.idx"));
    const auto oldData = ReadBytes(PathOf("lib.mat"));

    // Committed: the new data file is in place, the new index still waits.
    faulty.FailNth(CFileSystem::Op::Rename, 2);
    ASSERT_FALSE(db->Compact());
    // With the first rename done, the new data is already found under lib.mat, while the new index
    // is still in its temporary.
    const auto newIndex = ReadBytes(PathOf("lib.idx$"));
    const auto newData = ReadBytes(PathOf("lib.mat"));
    ASSERT_EQ(ReadBytes(PathOf("lib.idx")), oldIndex);
    EXPECT_EQ(ContentOnDisk(PathOf("lib"), CMatDatabase::OpenMode::ReadOnly), saved);
    EXPECT_TRUE(FileFacts::Exists(PathOf("lib.idx$")));  // a read-only open changes nothing
    // Opened in the default mode this time, which moves the waiting index into place.
    EXPECT_EQ(ContentOnDisk(PathOf("lib")), saved);
    EXPECT_EQ(ReadBytes(PathOf("lib.idx")), newIndex);
    EXPECT_FALSE(FileFacts::Exists(PathOf("lib.idx$")));

    // Not committed: both temporaries, the old pair in place.
    WriteBytes(PathOf("lib.idx"), oldIndex);
    WriteBytes(PathOf("lib.mat"), oldData);
    WriteBytes(PathOf("lib.idx$"), newIndex);
    WriteBytes(PathOf("lib.mat$"), newData);
    EXPECT_EQ(ContentOnDisk(PathOf("lib")), saved);
    EXPECT_EQ(ReadBytes(PathOf("lib.mat")), oldData);
    EXPECT_FALSE(FileFacts::Exists(PathOf("lib.idx$")));
    EXPECT_FALSE(FileFacts::Exists(PathOf("lib.mat$")));
}

TEST_F(LibraryFaultsTest, KilledCompactionsLeaveAWholeLibrary)
{
    // A real process killed at random points of compactions of a library
    // of 3000 materials over 1500 records (15 MB).
    auto db = SharedLibrary(1500, 2);
    const CLibraryContent whole = ContentOf(*db);
    db.reset();
    // The fixed seed repeats the same delays in each run; where in a compaction they strike still
    // depends on the machine.
    std::mt19937 random(2026);
    for (int nRound = 0; nRound < 12; ++nRound)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Compacts for ever, each pass on a data file with unused records.
            for (;;)
            {
                CMatDatabase victim(PathOf("lib").c_str());
                static_cast<void>(victim.Open(PathOf("lib").c_str()));  // any outcome: it is killed
                // The added material is deleted again before the compaction writes an index, so
                // each finished pass leaves the same content as before and the parent can compare
                // with one fixed picture.
                victim.NewMaterial(victim.GetRoot(), "unused", "");
                victim.DeleteMaterial(victim.FindMaterial(victim.GetRoot(), "unused"));
                static_cast<void>(victim.Compact());
            }
        }
        // Waits between 20 and just under 220 milliseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + random() % 200000));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it is gone, and no longer writing, before the
        // parent opens the library.
        int nStatus = 0;
        ::waitpid(child, &nStatus, 0);
        ASSERT_EQ(ContentOnDisk(PathOf("lib")), whole) << "round " << nRound;
    }
}

// The last record starts at 20000 and has only 5000 of its 10000 bytes. Unlike an offset past the
// end of the file, which is carried on without values, this one stops the compaction, and neither
// file may change.
TEST_F(LibraryFaultsTest, RecordCutShortByTheEndOfTheFileFailsTheCompaction)
{
    // Completing the record with zeros would silently turn its missing
    // values into zeros; the library stays on its files instead.
    auto db = SharedLibrary(3, 1);
    std::filesystem::resize_file(PathOf("lib.mat"), 25000);
    const auto index = ReadBytes(PathOf("lib.idx"));
    EXPECT_FALSE(db->Compact());
    EXPECT_EQ(ReadBytes(PathOf("lib.idx")), index);
    EXPECT_EQ(SizeOf(PathOf("lib.mat")), 25000);
    EXPECT_FALSE(FileFacts::Exists(PathOf("lib.mat$")));
}

// A compaction replaces both files with new ones, which keep the owner,
// group and permissions of the files they replace (the owner only where
// this process may give it: as root).
TEST_F(LibraryFaultsTest, ACompactionKeepsTheFilesOwnerGroupAndMode)
{
    auto db = SharedLibrary(3, 1);
    // Each type has a single entry here, so this frees a record. The compaction then shrinks the
    // file from 30000 to 20000 bytes, and the smaller size proves below that the file was really
    // replaced.
    ASSERT_EQ(db->DeleteMaterial(db->GetRoot()->GetFirstChild()->GetFirstMaterial()), 1);
    ASSERT_TRUE(db->Save());
    const bool bRoot = ::geteuid() == 0;
    for (const char* pszFile : {db->GetIndexFile(), db->GetDataFile()})
    {
        ASSERT_EQ(::chmod(pszFile, 0640), 0);
        // Giving a file to another owner normally needs root, so other users check the mode only.
        if (bRoot)
        {
            ASSERT_EQ(::chown(pszFile, 65534, 65534), 0);
        }
    }
    const auto nDataBefore = SizeOf(db->GetDataFile());
    ASSERT_TRUE(db->Compact());
    ASSERT_LT(SizeOf(db->GetDataFile()), nDataBefore) << "both files were replaced";
    for (const char* pszFile : {db->GetIndexFile(), db->GetDataFile()})
    {
        struct stat status;
        ASSERT_EQ(::stat(pszFile, &status), 0);
        // The mask removes the file type, which st_mode carries along with the permission bits.
        EXPECT_EQ(status.st_mode & 07777, 0640u) << pszFile;
        if (bRoot)
        {
            EXPECT_EQ(status.st_uid, 65534u) << pszFile;
            EXPECT_EQ(status.st_gid, 65534u) << pszFile;
        }
    }
}
