// The writer lock of a library in the program: a window that edits a library
// holds its lock from opening to closing; a library that another process
// holds opens read-only. The other process is a real one (lock_holder).
#include "LibraryFixture.h"

#include "../helpers/HolderProcess.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/WriterLock.h"
#include "database/testing/FaultyFileSystem.h"
#include "document/VorlinDoc.h"
#include "framework/CommandRoute.h"
#include "framework/testing/UserInput.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

namespace
{

// Completes the sentence "is in use by ..." in the message shown when a library opens read-only,
// hence the full stop at its start.
constexpr const char* kReadOnlyNotice = ".\n\nIt is opened read-only: nothing can be changed or saved in this window.";

// Reads the bytes unchanged, so that two readings can be compared exactly. A file that does not
// exist gives an empty text.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lock file lies beside the index file, with .lock added to the full name: steel.idx has
// steel.idx.lock.
CLockHolder LockHolderOf(const std::string& index)
{
    return CLockHolder::Decode(ReadText(index + ".lock"));
}

// A library as a reader sees it, changing nothing.
std::unique_ptr<CMatDatabase> ReadWithEngine(const std::string& index)
{
    auto database = std::make_unique<CMatDatabase>(index.c_str());
    EXPECT_TRUE(database->Open(index.c_str(), CMatDatabase::OpenMode::ReadOnly)) << index;
    return database;
}

} // namespace

class LibraryLockTest : public LibraryTest
{
protected:
    // Asks the view first and then the document whether a command is enabled, without opening a
    // popup menu. The const_cast is needed because the route takes targets it could also send
    // commands to, while here it is just queried.
    static bool Enabled(const CVorlinDoc& document, fw::CommandTarget& view, int id)
    {
        return fw::CommandRoute({&view, const_cast<CVorlinDoc*>(&document)}).Query(id).IsEnabled();
    }
};

TEST_F(LibraryLockTest, ALibraryAnotherProcessHoldsOpensReadOnlyAndTheOthersSaveStaysWhole)
{
    const std::string index = SampleLibrary();
    CHolderProcess holder(index);
    ASSERT_EQ(holder.ReadLine(), "locked");
    const CLockHolder held = LockHolderOf(index);
    ASSERT_EQ(held.m_nProcess, holder.Id());

    m_host.ExpectMessage(index + "\nis in use by " + held.Describe() + kReadOnlyNotice);
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsReadOnly());
    EXPECT_EQ(document->GetTitle(), "steel.idx (read-only)");

    // Whatever would write is disabled, by menu, key and popup alike; reading is not.
    CMatTreeView& tree = Tree(*document);
    for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_DATABASE_UPDATE, ID_EDIT_UNIT_SYSTEM, ID_EDIT_UNDO})
    {
        EXPECT_FALSE(Frame().QueryCommand(id).IsEnabled()) << id;
        EXPECT_FALSE(Frame().ExecuteCommand(id)) << id;
    }
    for (int id : {ID_TREE_INSERT_CATEGORY, ID_TREE_RENAME_CATEGORY, ID_TREE_DELETE_CATEGORIES, ID_TREE_ADD_MATERIAL,
                   ID_TREE_PASTE, ID_TREE_SAVE, ID_TREE_DATABASE_UPDATE, ID_UNIT_SYSTEM})
        EXPECT_FALSE(Enabled(*document, tree, id)) << id;
    for (int id : {ID_LIST_CUT, ID_LIST_PASTE, ID_LIST_RENAME, ID_LIST_DELETE, ID_LIST_ADD_MATERIAL, ID_LIST_SAVE_AS})
        EXPECT_FALSE(Enabled(*document, List(*document), id)) << id;
    EXPECT_TRUE(Enabled(*document, tree, ID_TREE_SEARCH_MATERIAL));
    EXPECT_TRUE(Enabled(*document, List(*document), ID_LIST_COPY));
    EXPECT_TRUE(Frame().QueryCommand(ID_FILE_PRINT_PREVIEW).IsEnabled());
    EXPECT_EQ(LockHolderOf(index).m_nProcess, holder.Id()) << "a read-only window takes no lock";

    // The sheet shows the values and keeps them, so it asks nothing about
    // values that break a rule.
    Click(tree, Item(tree, "Metals/Steels"));
    const std::string dataBefore = ReadText(document->GetDatabase()->GetDataFile());
    m_host.ExpectPropertySheet("S235").Type(IDC_DENSITY, "-5").Press(ID_OK);
    QTreeView& rows = *List(*document).ListCtrl();
    fw::testing::DoubleClickAt(*rows.viewport(), rows.visualRect(rows.model()->index(0, 0)).center());
    EXPECT_TRUE(m_host.Done());
    EXPECT_EQ(ReadText(document->GetDatabase()->GetDataFile()), dataBefore);

    // The holder saves while the window is open; closing the window leaves
    // its lock and its library alone.
    holder.Send("FromHolder");
    EXPECT_EQ(holder.ReadLine(), "saved");
    document->OnCloseDocument();
    EXPECT_EQ(LockHolderOf(index).m_nProcess, holder.Id());
    holder.Finish();
    EXPECT_FALSE(std::filesystem::exists(index + ".lock"));
    CMatDatabase stored(index.c_str());
    ASSERT_TRUE(stored.Open(index.c_str(), CMatDatabase::OpenMode::ReadOnly));
    EXPECT_NE(FindCategory(stored, "FromHolder"), nullptr);
    EXPECT_NE(FindCategory(stored, "Metals/Steels"), nullptr);
}

// Checks the lock from both sides: the lock file must name this process, and a second process that
// tries to take the lock must be refused.
TEST_F(LibraryLockTest, AnEditingWindowHoldsTheLockFromOpenToCloseAndSaveAsMovesIt)
{
    const std::string index = SampleLibrary();
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->IsReadOnly());
    EXPECT_EQ(document->GetTitle(), "steel.idx");
    EXPECT_EQ(LockHolderOf(index).m_nProcess, ::getpid());
    {
        CHolderProcess other(index);
        EXPECT_EQ(other.ReadLine(), "refused");
    }

    // Save and compaction keep it across their renames.
    document->SetChanged();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    // Saving and compacting replace the library's files, so the lock is checked once more after
    // both.
    document->UpdateDatabase();
    EXPECT_FALSE(document->IsReadOnly());
    EXPECT_EQ(LockHolderOf(index).m_nProcess, ::getpid());

    const std::string copy = Folder() + "/copy.idx";
    m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(copy);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_STREQ(document->GetIndexFileName(), copy.c_str());
    EXPECT_FALSE(std::filesystem::exists(index + ".lock")) << "the old name is free";
    EXPECT_EQ(LockHolderOf(copy).m_nProcess, ::getpid());
    {
        // The two holders are alive together: one gets the old name, now free, while the other is
        // refused the copy that the document has moved to.
        CHolderProcess old(index);
        EXPECT_EQ(old.ReadLine(), "locked");
        CHolderProcess other(copy);
        EXPECT_EQ(other.ReadLine(), "refused");
    }

    document->OnCloseDocument();
    EXPECT_FALSE(std::filesystem::exists(copy + ".lock"));
}

// A killed process cannot remove its lock file. As its process no longer runs on this machine, the
// lock can be taken over, and no dialog or message is scripted for it.
TEST_F(LibraryLockTest, AKilledHoldersLockIsTakenOverWithoutAQuestion)
{
    const std::string index = SampleLibrary();
    CHolderProcess holder(index);
    ASSERT_EQ(holder.ReadLine(), "locked");
    holder.Kill();
    // Makes sure the file was left behind; without it the open below would be an ordinary one.
    ASSERT_TRUE(std::filesystem::exists(index + ".lock"));

    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->IsReadOnly());
    EXPECT_EQ(LockHolderOf(index).m_nProcess, ::getpid());
}

// Whether a process on another machine still runs cannot be checked from here, so the user
// decides. Cancel opens the library read-only and OK takes the lock over.
TEST_F(LibraryLockTest, AnotherHostsLockIsTakenOverOnlyWhenTheUserAgrees)
{
    const std::string index = SampleLibrary();
    const std::string left = "user=someone\nhost=elsewhere.example\nprocess=4242\nsince=1766290000\n";
    std::ofstream(index + ".lock", std::ios::binary) << left;
    // The expected text is built from the same lock content by the program's own description, so
    // it does not repeat the wording.
    const std::string holder = CLockHolder::Decode(left).Describe();

    m_host.ExpectDialog("Library Locked").ExpectText(IDC_LOCK_HOLDER, holder).Press(ID_CANCEL);
    m_host.ExpectMessage(index + "\nis in use by " + holder + kReadOnlyNotice);
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsReadOnly());
    EXPECT_EQ(ReadText(index + ".lock"), left);
    document->OnCloseDocument();
    // Compared byte for byte once more after closing, because a read-only window must leave the
    // foreign lock as it found it. The second round then meets the same lock.
    EXPECT_EQ(ReadText(index + ".lock"), left);

    m_host.ExpectDialog("Library Locked").Press(ID_OK);
    document = Open(index);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->IsReadOnly());
    EXPECT_EQ(LockHolderOf(index).m_nProcess, ::getpid());
}

// The target is held by another process, so Save As must stop before writing. The document keeps
// its old name and its own lock, and the holder keeps the other.
TEST_F(LibraryLockTest, SaveAsOntoALibraryAnotherHoldsWritesNothing)
{
    const std::string index = SampleLibrary();
    const std::string other = SampleLibrary("other");
    // Kept for comparison with the index file after the refused save.
    const std::string before = ReadText(other);
    CHolderProcess holder(other);
    ASSERT_EQ(holder.ReadLine(), "locked");

    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(other);
    m_host.ExpectMessage("Nothing was saved: the library\n" + other + "\nis in use by " +
                         LockHolderOf(other).Describe() + ".");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_STREQ(document->GetIndexFileName(), index.c_str());
    EXPECT_EQ(ReadText(other), before);
    EXPECT_EQ(LockHolderOf(index).m_nProcess, ::getpid());
    EXPECT_EQ(LockHolderOf(other).m_nProcess, holder.Id());
}

// A Save As whose new index cannot be renamed into place after its data
// file has: the copy is whole at the new name, and the window, its lock,
// its title and the engine all stay with the library it had; the user is
// told so, and a later Save writes that library, not the copy.
TEST_F(LibraryLockTest, SaveAsFailingAfterItsCommitPointKeepsTheWindowOnItsLibrary)
{
    const std::string index = SampleLibrary();
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    CMatDatabase& database = *document->GetDatabase();
    database.AddCategory(database.GetRoot(), "Composites");
    document->SetChanged();

    const std::string copy = Folder() + "/copy.idx";
    m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(copy);
    m_host.ExpectMessage(std::string(msg::SAVE_AS_FAILED) + "\n" + copy + ": the new index waits as " + copy +
                         "$; the next open completes it: Input/output error" + msg::SAVE_AS_KEPT_OLD + index);
    {
        CFaultyFileSystem faulty;
        faulty.FailNth(CFileSystem::Op::Rename, 2);  // the data file's rename is the first
        CScopedFileSystem scoped(faulty);
        ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    }
    EXPECT_STREQ(document->GetIndexFileName(), index.c_str());
    EXPECT_STREQ(database.GetIndexFile(), index.c_str());
    EXPECT_STREQ(database.GetDataFile(), (Folder() + "/steel.mat").c_str());
    EXPECT_EQ(document->GetTitle(), "steel.idx");
    EXPECT_TRUE(document->IsChanged());
    EXPECT_EQ(LockHolderOf(index).m_nProcess, ::getpid());
    EXPECT_FALSE(std::filesystem::exists(copy + ".lock"));
    // The copy opens whole, with what was saved into it.
    std::unique_ptr<CMatDatabase> written = ReadWithEngine(copy);
    EXPECT_NE(FindCategory(*written, "Composites"), nullptr);
    EXPECT_EQ(StoredValue(*written, *FindCategory(*written, "Shared")->m_pFirstMaterial, ROW_ELASTIC_MODULUS), 2.0e11);

    // The window's library is the one saved, its records where they were.
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(document->IsChanged());
    std::unique_ptr<CMatDatabase> saved = ReadWithEngine(index);
    EXPECT_NE(FindCategory(*saved, "Composites"), nullptr);
    CMaterial* s235 = FindCategory(*saved, "Shared")->m_pFirstMaterial;
    EXPECT_EQ(StoredValue(*saved, *s235, ROW_ELASTIC_MODULUS), 2.0e11);
    EXPECT_EQ(StoredValue(*saved, *s235, ROW_POISSON_RATIO), 0.29);
}
