// A user's edits are never lost on the way out: a close or an exit whose
// save did not happen is abandoned, and only an explicit "No" drops changes.
#include "LibraryFixture.h"

#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "res/KeepingMessages.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"

#include "database/DataFormat.h"
#include "database/Material.h"
#include "database/testing/FaultyFileSystem.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QCoreApplication>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

// Counts the documents of the first document template only. front() needs a non-empty list, so the
// application must have a template before this is called.
std::size_t DocumentCount(const CVorlinApp& app)
{
    return app.DocTemplates().front()->Documents().size();
}

} // namespace

// The tests tell m_host how to answer before they run the command, because the dialogs and
// messages come up while that command is still running. The answers are listed in the order in
// which the program asks.
class KeepingEditsTest : public LibraryTest
{
protected:
    // The category goes straight into the database, past the program's commands, so the document
    // is marked as changed by hand. The library is new and has no file of its own yet, which is
    // why a "Yes" to saving it leads to the Save As dialog.
    CVorlinDoc* ChangedNewLibrary()
    {
        CVorlinDoc* document = NewDocument();
        document->GetDatabase()->AddCategory(document->GetDatabase()->GetRoot(), "Composites");
        document->SetChanged();
        return document;
    }

    // Types a modulus into the sheet of S235, a type other categories share.
    void EditModulus(CVorlinDoc& document, const std::string& typed);
};

TEST_F(KeepingEditsTest, YesWithTheSaveAsDialogCancelledKeepsTheWindowOpenAndChanged)
{
    CVorlinDoc* document = ChangedNewLibrary();
    m_host.ExpectDialog("Update Confirm").Press(ID_OK);
    m_host.ExpectFileDialog(fw::FileDialog::Save).Cancel();
    // The result says that the command was handled, not that the window closed: it is true here
    // although the close is abandoned. Whether the library survived is read from the document
    // count and IsChanged().
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    ASSERT_EQ(DocumentCount(*m_pApp), 1u);
    EXPECT_TRUE(document->IsChanged());
    EXPECT_NE(FindCategory(*document->GetDatabase(), "Composites"), nullptr);

    // The application's exit is abandoned with it.
    m_host.ExpectDialog("Update Confirm").Press(ID_OK);
    m_host.ExpectFileDialog(fw::FileDialog::Save).Cancel();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_APP_EXIT));
    // Pending events are run before counting, so that a close posted to the event loop, not only
    // one done at once, would show up as a missing document.
    QCoreApplication::processEvents();
    EXPECT_EQ(DocumentCount(*m_pApp), 1u);
    EXPECT_TRUE(Frame().isVisible());

    // The window's close box asks the same.
    m_host.ExpectDialog("Update Confirm").Press(ID_OK);
    m_host.ExpectFileDialog(fw::FileDialog::Save).Cancel();
    // QWidget::close() returns false when the close event was ignored, so the refusal can be read
    // directly from the call.
    EXPECT_FALSE(document->Frames().front()->close());
    EXPECT_EQ(DocumentCount(*m_pApp), 1u);
    EXPECT_TRUE(m_host.Done());
}

TEST_F(KeepingEditsTest, YesWithAFailingSaveShowsTheMessageAndKeepsTheWindowOpen)
{
    const std::string index = SampleLibrary();
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    document->GetDatabase()->AddCategory(document->GetDatabase()->GetRoot(), "Composites");
    document->SetChanged();
    std::filesystem::permissions(index, std::filesystem::perms::owner_read); // write-protected

    m_host.ExpectDialog("Update Confirm").Press(ID_OK);
    m_host.ExpectMessage(msg::SAVE_FAILED + ("\n" + index + ": the index file is write-protected"));
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_EQ(DocumentCount(*m_pApp), 1u);
    EXPECT_TRUE(document->IsChanged());
    EXPECT_TRUE(m_host.Done());
}

TEST_F(KeepingEditsTest, EscapeOrTheCloseBoxOnUpdateConfirmAbandonsTheCloseAndOnlyNoDiscards)
{
    CVorlinDoc* document = ChangedNewLibrary();
    // Escape has to be told apart from the "No" button, although that button carries ID_CANCEL:
    // the button discards the changes, Escape keeps the library open.
    m_host.ExpectDialog("Update Confirm").PressEscape();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_EQ(DocumentCount(*m_pApp), 1u);
    EXPECT_TRUE(document->IsChanged());

    m_host.ExpectDialog("Update Confirm").CloseByCaption();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_EQ(DocumentCount(*m_pApp), 1u);

    m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL); // "No"
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_EQ(DocumentCount(*m_pApp), 0u);
    EXPECT_TRUE(m_host.Done());
}

TEST_F(KeepingEditsTest, AnExitAbandonedByOneLibraryAsksTheOthersAgainNextTime)
{
    CVorlinDoc* first = ChangedNewLibrary();
    ChangedNewLibrary();
    // "No" for the first library, Escape for the second.
    m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL);
    m_host.ExpectDialog("Update Confirm").PressEscape();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_APP_EXIT));
    QCoreApplication::processEvents();
    // The "No" given for the first library must not take effect by itself: both documents are
    // still open and the first is still changed, since the Escape for the second called off the
    // whole exit.
    EXPECT_EQ(DocumentCount(*m_pApp), 2u);
    EXPECT_TRUE(first->IsChanged());

    // Two answers are needed again, because the earlier "No" is not remembered. With both
    // libraries given up, the exit goes through and the count falls from 2 to 0.
    m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL);
    m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_APP_EXIT));
    QCoreApplication::processEvents();
    EXPECT_EQ(DocumentCount(*m_pApp), 0u);
    EXPECT_TRUE(m_host.Done());
}

TEST_F(KeepingEditsTest, SaveWithTheDataFileGoneFailsNamingItAndKeepsTheLibraryChanged)
{
    const std::string index = SampleLibrary();
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    // The path is taken while the file is still in place, for the rename below and for the message
    // that has to name it.
    const std::string data = document->GetDataFileName();
    const auto indexBefore = std::filesystem::last_write_time(index);
    document->GetDatabase()->AddCategory(document->GetDatabase()->GetRoot(), "Composites");
    document->SetChanged();
    std::filesystem::rename(data, Folder() + "/moved.mat");

    m_host.ExpectMessage(msg::SAVE_DATA_FILE_MISSING + data);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_TRUE(document->IsChanged());
    // The unchanged write time shows that the failed save stopped before it touched the index, so
    // the old index still fits the data file once that is moved back.
    EXPECT_EQ(std::filesystem::last_write_time(index), indexBefore) << "no index that points into nothing";

    // Save As has nothing to copy the values from either.
    m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(Folder() + "/copy.idx");
    m_host.ExpectMessage(msg::SAVE_DATA_FILE_MISSING + data);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_TRUE(document->IsChanged());
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/copy.idx"));
    EXPECT_TRUE(m_host.Done());
}

TEST_F(KeepingEditsTest, SaveAsOntoALibraryOpenInTheProgramIsRefusedNamingIt)
{
    const std::string steel = SampleLibrary("steel");
    const std::string other = SampleLibrary("other");
    ASSERT_NE(Open(other), nullptr);
    CVorlinDoc* document = Open(steel);
    ASSERT_NE(document, nullptr);
    document->SetChanged();
    const auto before = std::filesystem::file_size(Folder() + "/other.mat");
    // Both spellings lead to the library that is already open: one is its plain index path, the
    // other goes through "/./" and has no extension. Comparing the typed text with the open path
    // would miss the second one. The message names the open library's own path in both rounds.
    for (const std::string& choice : {Folder() + "/other.idx", Folder() + "/./other"})
    {
        m_host.ExpectFileDialog(fw::FileDialog::Save).Choose(choice);
        m_host.ExpectMessage(msg::SAVE_AS_OPEN_LIBRARY + other);
        ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    }
    EXPECT_TRUE(document->IsChanged());
    // A refused Save As must not rename the document either: it still belongs to the steel
    // library, and a later Save goes there.
    EXPECT_STREQ(document->GetIndexFileName(), steel.c_str());
    EXPECT_EQ(std::filesystem::file_size(Folder() + "/other.mat"), before);
    EXPECT_TRUE(m_host.Done());
}

namespace
{

// Binary mode keeps the bytes as they are, so record offsets can be used as positions in the
// string. A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The bytes of the record each entry of the library on disk points at, in
// tree order: what closing without saving gives back as it was saved.
std::vector<std::string> RecordsOnDisk(const std::string& index)
{
    CMatDatabase database(index.c_str());
    EXPECT_TRUE(database.Open(index.c_str(), CMatDatabase::OpenMode::ReadOnly));
    const std::string data = FileBytes(database.GetDataFile());
    std::vector<std::string> records;
    WalkCategories(database.GetRoot(), [&](CMatCategory* category) {
        for (CMaterial* entry = category->m_pFirstMaterial; entry; entry = entry->m_pNext)
            records.push_back(std::string(entry->GetType()) + ":" +
                              (entry->m_nOffset < 0 ? std::string()
                                                    : data.substr(entry->m_nOffset, DataFormat::DATA_RECORD_SIZE)));
        return true;
    });
    return records;
}

} // namespace

void KeepingEditsTest::EditModulus(CVorlinDoc& document, const std::string& typed)
{
    Click(Tree(document), Item(Tree(document), "Metals/Steels"));
    CMatListView& list = List(document);
    int row = 0;
    while (row < list.GetItemCount() && list.GetItemText(row, 0) != "S235")
        ++row;
    // The row is selected with a real click at its centre, because ID_LIST_EDIT below is sent to
    // the list without naming an entry.
    QTest::mouseClick(list.ListCtrl()->viewport(), Qt::LeftButton, {},
                      list.ListCtrl()->visualRect(list.Model().index(row, 0)).center());
    m_host.ExpectPropertySheet("S235").Type(IDC_MODULUS, typed).Press(ID_OK);
    // ASSERT_ macros need a function returning void and leave only this helper, not the test that
    // called it.
    ASSERT_TRUE(list.OnCommand(ID_LIST_EDIT));
}

TEST_F(KeepingEditsTest, NoOnUpdateConfirmPutsBackTheValuesWrittenSinceTheLastSave)
{
    const std::string index = SampleLibrary();
    const auto saved = RecordsOnDisk(index);

    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    EditModulus(*document, "1e11");
    ASSERT_TRUE(RecordsOnDisk(index) != saved) << "the record was rewritten in place";
    m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL); // "No"
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_TRUE(RecordsOnDisk(index) == saved) << "the old value and the old time";

    // After a save, "No" goes back to what was saved.
    document = Open(index);
    EditModulus(*document, "1e11");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    const auto afterSave = RecordsOnDisk(index);
    EditModulus(*document, "3e11");
    m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_TRUE(RecordsOnDisk(index) == afterSave);
    std::unique_ptr<CMatDatabase> stored = std::make_unique<CMatDatabase>(index.c_str());
    ASSERT_TRUE(stored->Open(index.c_str()));
    EXPECT_EQ(StoredValue(*stored, *FindCategory(*stored, "Shared")->m_pFirstMaterial, ROW_ELASTIC_MODULUS), 1e11);
    EXPECT_TRUE(m_host.Done());
}

// A "No" whose records cannot be given back says so, and the library stays
// whole: each record as it was saved or as it was edited.
TEST_F(KeepingEditsTest, NoWhoseRecordsCannotBePutBackSaysSo)
{
    struct CFault
    {
        const char* name;
        CFileSystem::Op op;
    };
    // Each round makes one kind of operation fail throughout the put-back, first the writes and
    // then the renames, and takes its own saved and edited snapshots to compare with.
    for (const CFault& fault : {CFault{"writes", CFileSystem::Op::Write}, CFault{"renames", CFileSystem::Op::Rename}})
    {
        SCOPED_TRACE(fault.name);
        const std::string index = SampleLibrary();
        const auto saved = RecordsOnDisk(index);
        CVorlinDoc* document = Open(index);
        ASSERT_NE(document, nullptr);
        EditModulus(*document, "1e11");
        const auto edited = RecordsOnDisk(index);
        m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL); // "No"
        m_host.ExpectMessage(msg::RESTORE_FAILED + Folder() + "/steel.mat");
        {
            // The failing file system is in force for the close alone, so the edit before it and
            // the reading after it use the real one. The scope object is declared last and
            // therefore goes first, while the file system it refers to still exists.
            CFaultyFileSystem faulty;
            faulty.FailAll(fault.op);
            CScopedFileSystem scoped(faulty);
            ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
        }
        EXPECT_TRUE(m_host.Done());
        const auto after = RecordsOnDisk(index);
        // The whole lists are compared, so a record that is half old and half new matches neither
        // and fails the test.
        EXPECT_TRUE(after == saved || after == edited);
    }
}
