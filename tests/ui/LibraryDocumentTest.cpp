// The library document: opening, new, save, save as, update and the
// question asked when a changed library closes, end to end through the
// program's windows and a scripted modal host.
#include "LibraryFixture.h"

#include "app/ChildFrame.h"
#include "database/IndexFormat.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/testing/FaultyFileSystem.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "res/KeepingMessages.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTreeWidget>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace
{

// Two spaces stand for each level below the root. Siblings are ordered without regard to case:
// "aluminium" comes before "Steels", although a comparison of bytes would put the capital S first.
const std::vector<std::string> kSampleTree = {
    "Material Category", "  Ceramics", "  Metals", "    aluminium", "    Steels", "  Polymers", "  Shared",
};

// Opens the files with a database of its own, so a test sees what is on disk and not what the
// document holds in memory. A failed open is recorded as a test failure but still returns a
// database, never null.
std::unique_ptr<CMatDatabase> ReadWithEngine(const std::string& index)
{
    auto database = std::make_unique<CMatDatabase>(index.c_str());
    EXPECT_TRUE(database->Open(index.c_str())) << index;
    return database;
}

// Counts the documents of the first template, which shows whether a failed open or a close left
// one behind.
std::size_t DocumentCount(const CVorlinApp& app)
{
    return app.DocTemplates().front()->Documents().size();
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LibraryDocumentTest : public LibraryTest
{
};

TEST_F(LibraryDocumentTest, OpenShowsTheSortedTreeInASplitWindowAndAClickListsTheCategory)
{
    const std::string index = SampleLibrary();
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    // The title is the bare file name, while the document keeps the full path it was opened with.
    EXPECT_EQ(document->GetTitle(), "steel.idx");
    EXPECT_STREQ(document->GetIndexFileName(), index.c_str());
    EXPECT_FALSE(document->IsChanged());
    EXPECT_FALSE(document->IsUntitled());

    CMatTreeView& tree = Tree(*document);
    EXPECT_EQ(TreeLines(tree), kSampleTree);
    EXPECT_EQ(tree.CurrentItem(), tree.RootItem());
    auto* frame = dynamic_cast<CChildFrame*>(tree.GetParentFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveView(), &tree);
    EXPECT_EQ(frame->Splitter()->widget(0), &tree);
    EXPECT_EQ(frame->Splitter()->widget(1), &List(*document));
    EXPECT_EQ(frame->Splitter()->sizes().front(), CChildFrame::TREE_PANE_WIDTH);

    // The list is filled by a click that goes through the tree, not by a call to the document, so
    // the link between the two panes is tested as well.
    Click(tree, Item(tree, "Metals/Steels"));
    EXPECT_EQ(tree.CurrentItem(), Item(tree, "Metals/Steels"));
    ASSERT_EQ(List(*document).GetItemCount(), 3);
    // The capitals come before "a36" here, so the list does not follow the case-blind order of the
    // tree.
    EXPECT_EQ(List(*document).GetItemText(0, 0), "S235");
    EXPECT_EQ(List(*document).GetItemText(1, 0), "S355");
    EXPECT_EQ(List(*document).GetItemText(2, 0), "a36");
    EXPECT_EQ(List(*document).GetItemText(0, 1), "Structural steel");
}

// No dialog is queued for the close: an untouched new library must go without asking, even though
// it has never been saved.
TEST_F(LibraryDocumentTest, ANewLibraryIsUntitledWithItsRootOnlyAndClosesWithoutAQuestion)
{
    CVorlinDoc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsUntitled());
    EXPECT_STREQ(document->GetIndexFileName(), "Untitled.idx");
    EXPECT_STREQ(document->GetDataFileName(), "Untitled.mat");
    EXPECT_FALSE(document->IsChanged());
    EXPECT_EQ(TreeLines(Tree(*document)), std::vector<std::string>{"Material Category"});
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_EQ(DocumentCount(*m_pApp), 0u);
}

TEST_F(LibraryDocumentTest, AnIndexFileThatCannotBeReadIsNamedAndLeavesNoDocument)
{
    const std::string index = SampleLibrary();
    const std::string missing = Folder() + "/missing.idx";
    const std::string garbage = Folder() + "/garbage.idx";
    // The temporary stream is closed at the end of this statement, so the 17 bytes are on disk
    // before the file is opened.
    std::ofstream(garbage) << "not an index file";
    const std::string newer = SampleLibrary("newer");
    {
        // Opening for both reading and writing keeps the rest of the file. Output alone would
        // truncate it, and the library would then be refused for its length instead of its
        // version.
        std::fstream file(newer, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(IndexFormat::OFFSET_VERSION);
        // Low byte first: 0xF4 is 244, and 0x01 in the second place adds 256. The cast is needed
        // because 0xF4 does not fit a signed char and braces forbid narrowing.
        const char version[4] = {static_cast<char>(0xF4), 0x01, 0, 0}; // 500
        file.write(version, 4);
    }
    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {{missing, "cannot be opened: No such file or directory"}, {garbage, "too short; not a library index file"}, {newer, "the library was written by a newer version"}};
    for (const auto& [path, reason] : cases)
    {
        SCOPED_TRACE(path);
        m_host.ExpectMessage("The library could not be read from its index file:\n" + path + "\n(" + reason + ")");
        EXPECT_EQ(Open(path), nullptr);
        // A refused file must leave neither a document nor a window, so each case starts from an
        // empty program and the readable library can still open at the end.
        EXPECT_EQ(DocumentCount(*m_pApp), 0u);
        EXPECT_TRUE(Frame().ChildFrames().empty());
    }
    EXPECT_NE(Open(index), nullptr) << "a readable library still opens";
}

TEST_F(LibraryDocumentTest, ClosingAChangedLibraryAsksWhetherToSaveIt)
{
    const struct
    {
        // Cancel in this dialog does not keep the library open: in every case the document is gone
        // afterwards, and the answer decides only whether the file gets the change.
        bool untitled;
        int answer;
        bool saved;
    } cases[] = {{false, ID_OK, true}, {false, ID_CANCEL, false}, {true, ID_CANCEL, false}};
    int count = 0;
    for (const auto& [untitled, answer, saved] : cases)
    {
        SCOPED_TRACE(std::to_string(untitled) + " " + std::to_string(answer));
        // Each case has a library of its own, so the category saved in the first cannot be found
        // by a later one. The untitled case never opens its file, which must therefore stay
        // without the category.
        const std::string index = SampleLibrary("case" + std::to_string(++count));
        CVorlinDoc* document = untitled ? NewDocument() : Open(index);
        ASSERT_NE(document, nullptr);
        document->GetDatabase()->AddCategory(document->GetDatabase()->GetRoot(), "Composites");
        // The category is added straight to the database, past the document, so the document has
        // to be told of the change or the close would ask nothing.
        document->SetChanged();
        m_host.ExpectDialog("Update Confirm").ExpectText(IDC_UPDATE_INDEX_FILE, untitled ? "Untitled.idx" : index).Press(answer);
        ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
        EXPECT_EQ(DocumentCount(*m_pApp), 0u);
        EXPECT_EQ(FindCategory(*ReadWithEngine(index), "Composites") != nullptr, saved);
    }
    // Neither the new document nor the refused save may have left a file under the placeholder
    // name in the working directory.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Untitled.idx")));
}

TEST_F(LibraryDocumentTest, SaveAsWritesANewPairAndReadsItBack)
{
    CVorlinDoc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    CMatTreeView& tree = Tree(*document);
    // Save on a library never saved asks for a name; cancelling changes nothing.
    m_host.ExpectFileDialog(fw::FileDialog::Save).ExpectDefaultExt("idx").ExpectFileName("*.idx")
        .ExpectFilter("Index File (*.idx)|*.idx||").Cancel();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_TRUE(document->IsUntitled());

    document->GetDatabase()->AddCategory(document->GetDatabase()->GetRoot(), "Composites");
    document->SetChanged();
    const std::string first = Folder() + "/first.idx";
    // The name is chosen without an extension. The index file gets the default "idx", and the data
    // file takes the same stem with "mat", so "first" becomes first.idx and first.mat.
    m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(Folder() + "/first");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_STREQ(document->GetIndexFileName(), first.c_str());
    EXPECT_STREQ(document->GetDataFileName(), (Folder() + "/first.mat").c_str());
    EXPECT_EQ(document->GetTitle(), "first.idx");
    EXPECT_FALSE(document->IsChanged());
    EXPECT_EQ(TreeLines(tree), (std::vector<std::string>{"Material Category", "  Composites"})) << "read back";

    // To another file: a copy with the values, and the document goes on with it.
    const std::string sample = SampleLibrary();
    // From here the variable means a second document. The tree reference above still belongs to
    // the first one, so the views are fetched again.
    document = Open(sample);
    // Fills the list first, so that finding it empty after Save As proves something.
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(Folder() + "/copy.idx");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_STREQ(document->GetIndexFileName(), (Folder() + "/copy.idx").c_str());
    EXPECT_EQ(List(*document).GetItemCount(), 0) << "the list is emptied";
    EXPECT_EQ(TreeLines(Tree(*document)), kSampleTree);
    std::unique_ptr<CMatDatabase> copy = ReadWithEngine(Folder() + "/copy.idx");
    // Follows the chain to the third material in Steels and reads its value through the copy's own
    // data file, which shows that the records were copied and not just the index.
    EXPECT_EQ(StoredValue(*copy, *FindCategory(*copy, "Metals/Steels")->m_pFirstMaterial->m_pNext->m_pNext,
                          ROW_ELASTIC_MODULUS),
              2.0e11);
}

// Taking another spelling for another file would copy the library onto itself. Each pass checks
// that the new category reached the file and that the old values in the data file survived.
TEST_F(LibraryDocumentTest, SaveAsToTheSameFileUnderAnotherSpellingSavesInPlace)
{
    const std::string index = SampleLibrary();
    std::filesystem::create_symlink(index, Folder() + "/link.idx");
    // A path with a dot step, a symbolic link and a name without its extension all lead to
    // steel.idx. The link is made once, before the loop, since a second attempt would fail.
    for (const std::string& spelling : {Folder() + "/./steel.idx", Folder() + "/link.idx", Folder() + "/steel"})
    {
        SCOPED_TRACE(spelling);
        CVorlinDoc* document = Open(index);
        ASSERT_NE(document, nullptr);
        CMatDatabase& database = *document->GetDatabase();
        database.AddCategory(database.GetRoot(), "Composites");
        document->SetChanged();
        m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(spelling);
        ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));
        EXPECT_FALSE(document->IsChanged());

        // Read from disk under the original name, whatever spelling was chosen in the dialog.
        std::unique_ptr<CMatDatabase> stored = ReadWithEngine(index);
        EXPECT_NE(FindCategory(*stored, "Composites"), nullptr);
        CMaterial* s235 = FindCategory(*stored, "Shared")->m_pFirstMaterial;
        EXPECT_EQ(StoredValue(*stored, *s235, ROW_ELASTIC_MODULUS), 2.0e11) << "the data file is intact";
        EXPECT_EQ(StoredValue(*stored, *s235, ROW_POISSON_RATIO), 0.29);
        // Takes the category out again and saves, so that the next pass cannot find the one left
        // by this pass. Clearing the changed mark lets the next Open start from an unchanged
        // document.
        document->GetDatabase()->DeleteCategory(FindCategory(*document->GetDatabase(), "Composites"));
        document->SetChanged(false);
        ASSERT_TRUE(document->GetDatabase()->Save());
    }
}

TEST_F(LibraryDocumentTest, AFailedWriteKeepsTheLibraryChangedSoThatClosingStillAsks)
{
    // The library gets a folder of its own, so that the whole folder can be removed later without
    // touching the fixture's.
    std::filesystem::create_directory(Folder() + "/lib");
    const std::string index = WriteSampleLibrary(Folder() + "/lib/steel");
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    document->GetDatabase()->AddCategory(document->GetDatabase()->GetRoot(), "Composites");
    document->SetChanged();

    m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(Folder() + "/no/such/folder/copy.idx");
    // The message names copy.mat$, so the failure comes while the new data file is being created
    // under its temporary name. The command still counts as handled, and the document keeps its
    // old names and its changed mark.
    m_host.ExpectMessage("Failed in saving a new database file.\n" + Folder() +
                         "/no/such/folder/copy.mat$: cannot be created: No such file or directory");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_TRUE(document->IsChanged());
    EXPECT_STREQ(document->GetIndexFileName(), index.c_str()) << "the names stay";

    std::filesystem::remove_all(Folder() + "/lib"); // the folder is gone from under the library
    m_host.ExpectMessage(msg::SAVE_DATA_FILE_MISSING + Folder() + "/lib/steel.mat");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_TRUE(document->IsChanged());
    // Save As to the same file under another spelling is this Save.
    m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(Folder() + "/lib/./steel");
    // The message gives the library's own path, not the spelling with the dot step just chosen,
    // which shows that the plain save ran.
    m_host.ExpectMessage(msg::SAVE_DATA_FILE_MISSING + Folder() + "/lib/steel.mat");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_TRUE(document->IsChanged());

    // The question comes because three failed saves left the changed mark set. Cancel then closes
    // the library without another attempt to write.
    m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_EQ(DocumentCount(*m_pApp), 0u);
}

// A save the system refuses says so on its first line as ever, and why on
// the next: the file, what failed and the system's reason.
TEST_F(LibraryDocumentTest, AFailedSaveNamesTheSystemsReason)
{
    const std::string index = WriteSampleLibrary(Folder() + "/steel");
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    // Each case fails one kind of operation with one system error. Write and sync failures both
    // read as "cannot be written", while a failed open reads as "cannot be created".
    const struct
    {
        int nError;
        CFileSystem::Op op;
        std::string failure;
    } cases[] = {{ENOSPC, CFileSystem::Op::Write, "cannot be written: No space left on device"},
                 {EIO, CFileSystem::Op::Sync, "cannot be written: Input/output error"},
                 {EACCES, CFileSystem::Op::Open, "cannot be created: Permission denied"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.failure);
        document->GetDatabase()->AddCategory(document->GetDatabase()->GetRoot(), "Composites");
        document->SetChanged();
        m_host.ExpectMessage(msg::SAVE_FAILED + ("\n" + index + ".saving: " + c.failure));
        {
            // The error and the operation are set before the faulty file system is put in place.
            // The inner block ends its use before the checks, and the scoped object, declared
            // last, goes first, while the file system it refers to still exists.
            CFaultyFileSystem faulty;
            faulty.FailWith(c.nError);
            faulty.FailAll(c.op);
            CScopedFileSystem scoped(faulty);
            ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
        }
        EXPECT_TRUE(document->IsChanged());
        // Checked inside the loop, so that a message that never came is charged to its own case.
        EXPECT_TRUE(m_host.Done());
    }
}

TEST_F(LibraryDocumentTest, DatabaseUpdateCompactsTheFilesAndReadsThemBack)
{
    const std::string index = SampleLibrary();
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    CMatTreeView& tree = Tree(*document);
    // Deleting Metals takes aluminium and Steels with it. The S235 in Steels shares its record
    // with the one in Shared, so that record is still in use and must survive the compaction.
    ItemCommand(tree, "Metals", ID_TREE_DELETE_CATEGORIES);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    // Measured after an ordinary save, so that the drop in size below is owed to the update alone.
    const auto before = std::filesystem::file_size(document->GetDataFileName());

    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_DATABASE_UPDATE));
    EXPECT_LT(std::filesystem::file_size(document->GetDataFileName()), before);
    EXPECT_FALSE(document->IsChanged());
    EXPECT_EQ(TreeLines(tree), (std::vector<std::string>{"Material Category", "  Ceramics", "  Polymers", "  Shared"}));
    std::unique_ptr<CMatDatabase> stored = ReadWithEngine(index);
    // Reading the value through the stored index shows that the index still points at the right
    // record after the data file has shrunk.
    EXPECT_EQ(StoredValue(*stored, *FindCategory(*stored, "Shared")->m_pFirstMaterial, ROW_ELASTIC_MODULUS), 2.0e11);

    // A library never saved has no files to compact.
    CVorlinDoc* untitled = NewDocument();
    // Marked as changed so that the check after the failure has something to lose: an update that
    // fails must not clear the mark.
    untitled->SetChanged();
    DatabaseCommand(Tree(*untitled), ID_TREE_DATABASE_UPDATE,
                    [this] {
                        m_host.ExpectMessage("Failed in updating the existing database file.\n"
                                             "Untitled.mat: cannot be opened as a file: No such file or directory");
                    });
    EXPECT_TRUE(untitled->IsChanged());
}

TEST_F(LibraryDocumentTest, OpeningAnOpenLibraryAgainKeepsUnsavedChangesAndReloadsOtherwise)
{
    const std::string index = SampleLibrary();
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    {
        // Someone else adds a category on disk.
        std::unique_ptr<CMatDatabase> other = ReadWithEngine(index);
        other->AddCategory(other->GetRoot(), "Alloys");
        ASSERT_TRUE(other->Save());
    }
    document->GetDatabase()->AddCategory(document->GetDatabase()->GetRoot(), "Composites");
    document->SetChanged();
    // Another spelling of the path must find the document already open, not make a second one.
    // Because it is changed, its contents are left alone.
    EXPECT_EQ(Open(Folder() + "/./steel.idx"), document);
    EXPECT_TRUE(document->IsChanged());
    EXPECT_NE(FindCategory(*document->GetDatabase(), "Composites"), nullptr) << "the changes are kept";

    // Clears the mark without saving, so the next Open is free to read the file: Composites, which
    // was only in memory, goes, and Alloys comes in.
    document->SetChanged(false);
    EXPECT_EQ(Open(index), document);
    EXPECT_EQ(FindCategory(*document->GetDatabase(), "Composites"), nullptr);
    EXPECT_NE(FindCategory(*document->GetDatabase(), "Alloys"), nullptr) << "read again from disk";
    EXPECT_NE(Item(Tree(*document), "Alloys"), nullptr);
    EXPECT_EQ(DocumentCount(*m_pApp), 1u);
}

TEST_F(LibraryDocumentTest, ASecondWindowShowsTheWholeTreeAndWorksOnItsOwnHighlightAndList)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    CMatTreeView& firstTree = Tree(*document);
    CMatListView& firstList = List(*document);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_WINDOW_NEW));
    // Each window brings a tree and then a list, so the second window's pair stands at places 2
    // and 3. The reference casts below throw if that order does not hold.
    ASSERT_EQ(document->Views().size(), 4u);
    auto& secondTree = dynamic_cast<CMatTreeView&>(*document->Views()[2]);
    auto& secondList = dynamic_cast<CMatListView&>(*document->Views()[3]);
    EXPECT_EQ(TreeLines(secondTree), TreeLines(firstTree)) << "the whole tree, not the root alone";
    EXPECT_EQ(secondTree.GetParentFrame()->GetActiveView(), &secondTree);

    // Metals holds one material of its own and Steels holds three, so the row counts tell which
    // category each list shows.
    Click(firstTree, Item(firstTree, "Metals"));
    ASSERT_EQ(ListRows(firstList).size(), 1u);
    Click(secondTree, Item(secondTree, "Metals/Steels"));
    EXPECT_EQ(ListRows(secondList).size(), 3u);
    EXPECT_EQ(firstList.GetItemText(0, 0), "Titanium") << "the first window's list stays as it was";
    EXPECT_EQ(CMatTreeView::CategoryOf(firstTree.CurrentItem()), FindCategory(*document->GetDatabase(), "Metals"));

    // A category inserted in one window shows in both; each keeps its own current one.
    m_host.ExpectDialog("Category").Type(IDC_CATEGORY_NAME, "Alloys").Press(ID_OK);
    // The command goes to the active window, the second one, so the new category lands under
    // Steels, its current item, and not under Metals, which is current in the first.
    ASSERT_TRUE(Frame().ExecuteCommand(ID_TREE_INSERT_CATEGORY));
    EXPECT_NE(Item(firstTree, "Metals/Steels/Alloys"), nullptr);
    EXPECT_EQ(TreeLines(firstTree), TreeLines(secondTree));
    EXPECT_EQ(secondTree.CurrentItem(), Item(secondTree, "Metals/Steels/Alloys"));
    EXPECT_EQ(CMatTreeView::CategoryOf(firstTree.CurrentItem()), FindCategory(*document->GetDatabase(), "Metals"));

    // Reading the library again (here after Save As) leaves no window on the old one.
    m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(Folder() + "/copy.idx");
    ASSERT_TRUE(document->OnCommand(ID_FILE_SAVE_AS));
    // Tree items lead to categories of the database they were filled from. After the library is
    // read again, both trees must be built on the new root, or a click would reach the old one.
    EXPECT_EQ(CMatTreeView::CategoryOf(secondTree.RootItem()), document->GetDatabase()->GetRoot());
    EXPECT_EQ(TreeLines(secondTree), TreeLines(firstTree));
    EXPECT_EQ(secondList.GetItemCount(), 0);

    // Closing one of two windows must leave the document open with the other. The events are run
    // so that the close is finished before the first tree is looked up.
    firstTree.GetParentFrame()->SubWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(FirstTree(*document), &secondTree) << "the second pair serves once the first is gone";
}

TEST_F(LibraryDocumentTest, EveryCommandHasOneOwnerOnTheRoute)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    CMatTreeView& tree = Tree(*document);
    CMatListView& list = List(*document);
    fw::ChildFrame* window = tree.GetParentFrame();
    ASSERT_NE(window, nullptr);
    // The objects a command may pass through, each with a name for the failure text. The document
    // has one window here, so each kind of target appears once.
    const std::vector<std::pair<const fw::CommandTarget*, std::string>> route = {
        {&tree, "tree"}, {&list, "list"}, {document, "document"}, {window, "window"}, {&Frame(), "main frame"},
        {m_pApp.get(), "application"}};
    const auto ownersOf = [&route](int id) {
        std::vector<std::string> owners;
        for (const auto& [target, name] : route)
        {
            if (target->HandlesCommand(id))
                owners.push_back(name);
        }
        return owners;
    };
    // Asks for at most one owner, since most numbers belong to no command. Two owners would make
    // the result depend on which of them is reached first.
    for (int id = 1; id < 0x10000; ++id)
        EXPECT_LE(ownersOf(id).size(), 1u) << "command " << id << " has owners " << ::testing::PrintToString(ownersOf(id));
    using Owners = std::vector<std::string>;
    // The loop above would also pass for a command nobody handles, so these lines pin the exact
    // owner of some commands.
    EXPECT_EQ(ownersOf(ID_FILE_PRINT), Owners{"document"});
    EXPECT_EQ(ownersOf(ID_TREE_PASTE), Owners{"document"});
    EXPECT_EQ(ownersOf(ID_UNIT_SYSTEM), Owners{"document"});
    EXPECT_EQ(ownersOf(ID_EDIT_UNIT_SYSTEM), Owners{"document"});
    EXPECT_EQ(ownersOf(ID_HELP_SHOW), Owners{"application"});
    EXPECT_EQ(ownersOf(ID_VIEW_PROPERTY_CHART), Owners{"window"});
    EXPECT_EQ(ownersOf(ID_EDIT_COMPARE), Owners{"window"});
    EXPECT_EQ(ownersOf(ID_FILE_COMPARE_WITH), Owners{"window"});
}
