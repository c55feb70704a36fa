// Copy, cut, paste, delete materials and undo in the desktop program, with
// two real libraries open, the dialogs answered by the scripted modal host.
// Undo is each library's history's; LibraryHistoryTest has the rest of it.
#include "LibraryFixture.h"

#include "app/InstallPath.h"
#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/HistoryStep.h"
#include "document/MatClipboard.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "res/EditMessages.h"
#include "res/HistoryMessages.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <filesystem>

namespace
{

// Captions the tests script with ExpectDialog. The first belongs to the question a paste asks
// about a type its target library already holds, the second to the confirmation of Delete
// Materials. In both, ID_OK is yes and ID_CANCEL is no.
constexpr const char* kShare = "Confirmation of Data Sharing";
constexpr const char* kDelete = "Deletion Confirmation";

// Stock (S355 at 2.1e11 Pa), Imports and Spares, empty.
std::string WriteStockLibrary(const std::string& basePath)
{
    CMatDatabase database(basePath.c_str(), "Material Category");
    EXPECT_TRUE(database.CreateFiles(basePath.c_str()));
    CMatCategory* stock = database.AddCategory(database.GetRoot(), "Stock");
    database.AddCategory(database.GetRoot(), "Imports");
    database.AddCategory(database.GetRoot(), "Spares");
    CMaterial* s355 = database.NewMaterial(stock, "S355", "Stock grade");
    {
        // The record is read before one value is changed, so that writing it back stores a
        // complete set. The inner scope ends the reader's life before WriteMaterialData writes to
        // the same data file.
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        EXPECT_TRUE(s355->LoadData(file));
    }
    s355->SetValue(ROW_ELASTIC_MODULUS, 2.1e11);
    EXPECT_TRUE(database.WriteMaterialData(s355));
    EXPECT_TRUE(database.Save());
    // The index file's path is what Open takes; the tests ask the opened document for the data
    // file beside it.
    return database.GetIndexFile();
}

// The type names of a category's materials, sorted.
std::vector<std::string> TypesIn(const CMatDatabase& database, const std::string& path)
{
    std::vector<std::string> types;
    // A category that is not found gives an empty list, just as an empty one does. A comparison
    // with Types{} therefore does not prove that the category exists.
    const CMatCategory* category = FindCategory(database, path);
    for (CMaterial* entry = category != nullptr ? category->GetFirstMaterial() : nullptr; entry != nullptr;
         entry = entry->GetNext())
        types.emplace_back(entry->GetType());
    // Strings compare by character code, so digits come before capitals and capitals before small
    // letters. Expected lists must be written that way: "6061-T6", then "S355", then "a36".
    std::ranges::sort(types);
    return types;
}

using Types = std::vector<std::string>;

} // namespace

// Keeps a sample steel library open for each test and drives the program through its main frame.
// Commands act on the active library, so a test first calls Show or Activate, then Select, then
// Run. Dialogs and messages are scripted on m_host before the command that raises them. Results
// are read from the list (Listed), the database (In, Entry) and the application's buffer.
class EditCommandsTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the failure has to be
        // asked for here before its fixture is used.
        if (HasFatalFailure())
            return;
        m_pSteel = Open(SampleLibrary("steel"));
        ASSERT_NE(m_pSteel, nullptr);
    }

    CVorlinDoc* OpenStock()
    {
        CVorlinDoc* stock = Open(WriteStockLibrary(Folder() + "/stock"));
        // ASSERT_NE cannot be used in a function that returns a value, so this only records the
        // failure. Callers assert the pointer themselves before using it.
        EXPECT_NE(stock, nullptr);
        return stock;
    }
    // The buffer belongs to the application, not to a document, which is what lets copies travel
    // from one library to another and outlive the library they came from.
    CMatClipboard& Buffer() const { return m_pApp->m_clipboard; }

    void Activate(const CVorlinDoc& document) const
    {
        // Activates the document's first window, then lets pending events run, so that the next
        // command finds this library as the active one.
        Frame().ActivateChildFrame(*document.Frames().front());
        QCoreApplication::processEvents();
    }
    // Clicks the category in the document's window: it becomes current and its materials are listed.
    void Show(const CVorlinDoc& document, const std::string& path) const
    {
        // The activation has to come along with the click: Run and Enabled ask the main frame,
        // which answers for the active library.
        Activate(document);
        Click(Tree(document), Item(Tree(document), path));
    }
    static void Select(const CVorlinDoc& document, const Types& types)
    {
        const CMatListView& list = List(document);
        QItemSelectionModel& selection = *list.ListCtrl()->selectionModel();
        // The given types replace the earlier selection, so an empty list deselects everything.
        // Only rows now listed can be found, hence the call to Show first, and a type that is not
        // listed is passed over silently. A type listed twice, as in a search result, has both
        // rows selected.
        selection.clearSelection();
        for (int row = 0; row < list.GetItemCount(); ++row)
        {
            if (std::ranges::find(types, list.GetItemText(row, 0)) != types.end())
                selection.select(list.Model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    static Types Listed(const CVorlinDoc& document)
    {
        // Reads the rows of the window, where In reads the database; tests compare both where a
        // command must also refresh the list. Sorting means that the order of the rows is not
        // checked.
        Types types;
        for (int row = 0; row < List(document).GetItemCount(); ++row)
            types.push_back(List(document).GetItemText(row, 0));
        std::ranges::sort(types);
        return types;
    }
    static Types In(const CVorlinDoc& document, const std::string& path)
    {
        return TypesIn(*document.GetDatabase(), path);
    }
    static CMaterial* Entry(const CVorlinDoc& document, const std::string& path, const char* type)
    {
        // Entries of one type in different categories are separate objects that may share one data
        // record. Tests compare the entries themselves to see whether one was kept, and their
        // GetShared() to see whether they share.
        return document.GetDatabase()->FindMaterial(FindCategory(*document.GetDatabase(), path), type);
    }
    bool Enabled(int id) const { return Frame().QueryCommand(id).IsEnabled(); }
    // True means that the command was enabled and carried out, not that it achieved anything: a
    // cut that ends in an error message still returns true. Tests therefore check the effect
    // separately.
    bool Run(int id) const { return Frame().ExecuteCommand(id); }

    CVorlinDoc* m_pSteel = nullptr;
};

// ---------------------------------------------------------------- across libraries

TEST_F(EditCommandsTest, CopiesPasteIntoAnotherLibraryNewTypesAppendedWithTheirValuesExistingOnesSharedAfterYes)
{
    CVorlinDoc* stock = OpenStock();
    ASSERT_NE(stock, nullptr);
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S235", "S355"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_FALSE(m_pSteel->IsChanged());
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_COPY);

    const std::string dataFile = stock->GetDataFileName();
    // Taken before the paste to count the records written. Two materials are pasted, but the file
    // may grow by only one DATA_RECORD_SIZE: S235 is new here, while S355 joins the record the
    // library has.
    const auto sizeBefore = std::filesystem::file_size(dataFile);
    Show(*stock, "Imports");
    // The buffer holds the copies in the reverse order of the selection.
    m_host.ExpectDialog(kShare).ExpectText(IDC_DATA_SHARE_TYPE, "S355").Press(ID_OK);
    // One question is scripted for two copies, because the stock library holds S355 but no S235
    // yet.
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_TRUE(stock->IsChanged());
    EXPECT_EQ(Listed(*stock), (Types{"S235", "S355"}));

    CMatDatabase& database = *stock->GetDatabase();
    CMaterial* s235 = Entry(*stock, "Imports", "S235");
    ASSERT_NE(s235, nullptr);
    EXPECT_EQ(std::filesystem::file_size(dataFile), sizeBefore + DataFormat::DATA_RECORD_SIZE) << "S235 appended";
    EXPECT_EQ(StoredValue(database, *s235, ROW_ELASTIC_MODULUS), 2.0e11);
    EXPECT_EQ(StoredValue(database, *s235, ROW_POISSON_RATIO), 0.29);
    CMaterial* s355 = Entry(*stock, "Imports", "S355");
    ASSERT_NE(s355, nullptr);
    EXPECT_EQ(s355->GetShared(), Entry(*stock, "Stock", "S355")->GetShared()) << "joined the stock grade";
    // 2.1e11 is what WriteStockLibrary stored. Sharing keeps the target library's values and does
    // not overwrite them with those of the copy.
    EXPECT_EQ(StoredValue(database, *s355, ROW_ELASTIC_MODULUS), 2.1e11) << "and shows its values";

    // "No" skips a type the library has; the others are pasted.
    Show(*stock, "Spares");
    // Both types are asked about this time, since the paste into Imports has brought S235 into the
    // library. S355 comes first because of the buffer's reverse order.
    m_host.ExpectDialog(kShare).ExpectText(IDC_DATA_SHARE_TYPE, "S355").Press(ID_CANCEL);
    m_host.ExpectDialog(kShare).ExpectText(IDC_DATA_SHARE_TYPE, "S235").Press(ID_OK);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(In(*stock, "Spares"), Types{"S235"});
    EXPECT_EQ(Entry(*stock, "Spares", "S235")->GetShared(), s235->GetShared());
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "S355", "a36"})) << "the source is untouched";
}

TEST_F(EditCommandsTest, PastedTwiceIntoTwoCategoriesUndoInThatLibraryRemovesThemFromTheSecondFirst)
{
    CVorlinDoc* stock = OpenStock();
    ASSERT_NE(stock, nullptr);
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"a36"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    Show(*stock, "Imports");
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    Show(*stock, "Spares");
    // The first paste needed no answer, as the library had no a36. It has one now, so the second
    // paste asks.
    m_host.ExpectDialog(kShare).ExpectText(IDC_DATA_SHARE_TYPE, "a36").Press(ID_OK);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    // A paste that added something turns the kind from copy to paste, but the copies stay in the
    // buffer and can be pasted again.
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_PASTE);

    // Undo takes back the active library's last change: the source of the
    // copies has none.
    Activate(*m_pSteel);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    Activate(*stock);
    // The save is placed between the pastes and the undo to show that saving does not cut the
    // history off.
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO));
    // Steps are undone last first: Spares is emptied while Imports keeps its a36 until the second
    // undo.
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(In(*stock, "Spares"), Types{});
    EXPECT_EQ(In(*stock, "Imports"), Types{"a36"});
    EXPECT_TRUE(stock->IsChanged()) << "an undo past the save changes the library again";
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO)) << "the first paste is next";
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE)) << "the copies stay";
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(In(*stock, "Imports"), Types{});
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
}

TEST_F(EditCommandsTest, APasteSkipsANameTheCategoryHoldsOnceAndItsUndoLeavesTheOldEntry)
{
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S235", "S355", "a36"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    // The entry is remembered by its address, so that the end of the test can tell the old entry
    // from a new one of the same name.
    CMaterial* oldS235 = Entry(*m_pSteel, "Shared", "S235");
    ASSERT_NE(oldS235, nullptr);

    Show(*m_pSteel, "Shared");
    // Source and target are the same library, so every copied type is known to it. Only a36 and
    // S355 lead to the sharing question; S235 is already in the category itself and is reported
    // instead of asked about.
    m_host.ExpectDialog(kShare).ExpectText(IDC_DATA_SHARE_TYPE, "a36").Press(ID_OK);
    m_host.ExpectDialog(kShare).ExpectText(IDC_DATA_SHARE_TYPE, "S355").Press(ID_OK);
    m_host.ExpectMessage(msg::SAME_MATERIAL_TYPE + std::string("\nS235"));
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(Listed(*m_pSteel), (Types{"S235", "S355", "a36"}));

    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(In(*m_pSteel, "Shared"), Types{"S235"});
    // The undo has to remove just the two entries that the paste added. Removing by the names in
    // the buffer would take this S235 as well.
    EXPECT_EQ(Entry(*m_pSteel, "Shared", "S235"), oldS235) << "the entry that was there before stays";
    EXPECT_STREQ(oldS235->GetDescription(), "Shortcut of the structural steel");
    EXPECT_EQ(Listed(*m_pSteel), Types{"S235"});
}

// ---------------------------------------------------------------- delete, cut and undo

TEST_F(EditCommandsTest, DeleteAsksWithNoTheDefaultThenUndoRestoresWhilePasteStaysDisabled)
{
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S355", "a36"});
    // Enter presses the focused button, so a hasty Enter deletes nothing. The checks below also
    // show that a refused deletion leaves the buffer and the changed flag alone.
    m_host.ExpectDialog(kDelete).ExpectFocus(ID_CANCEL).PressEnter();
    ASSERT_TRUE(Run(ID_EDIT_DELETE_MATERIALS));
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "S355", "a36"}));
    EXPECT_FALSE(m_pSteel->IsChanged());
    EXPECT_TRUE(Buffer().IsEmpty());

    m_host.ExpectDialog(kDelete).Press(ID_OK);
    ASSERT_TRUE(Run(ID_EDIT_DELETE_MATERIALS));
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), Types{"S235"});
    EXPECT_EQ(Listed(*m_pSteel), Types{"S235"});
    EXPECT_TRUE(m_pSteel->IsChanged());
    EXPECT_EQ(m_pSteel->GetDatabase()->m_nDeleted, 2);
    // A deletion differs from a cut here: it can be undone, but it does not enable Paste in the
    // menu.
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));

    ASSERT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_FALSE(m_pSteel->IsChanged());
    // Another category is shown on purpose. The undo must bring the window back to Metals/Steels,
    // which the check of the listed rows proves.
    Show(*m_pSteel, "Polymers"); // undo refills the category of the edit
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "S355", "a36"}));
    EXPECT_EQ(Listed(*m_pSteel), (Types{"S235", "S355", "a36"}));
    EXPECT_TRUE(m_pSteel->IsChanged()) << "an undo after a save changes the library again";
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    // Undoing the deletion does not turn the deleted materials into copies for pasting.
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
}

TEST_F(EditCommandsTest, CutRemovesTheSelectionAndItsUndoPutsBackTheValuesWhichStayPasteable)
{
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S235"});
    ASSERT_TRUE(Run(ID_EDIT_CUT));
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S355", "a36"}));
    EXPECT_TRUE(m_pSteel->IsChanged());
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));

    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    CMaterial* back = Entry(*m_pSteel, "Metals/Steels", "S235");
    ASSERT_NE(back, nullptr);
    // S235 is also in Shared, and both entries use one record. The restored entry must join that
    // record again; a second record would let the values of the two drift apart.
    EXPECT_EQ(back->GetShared(), Entry(*m_pSteel, "Shared", "S235")->GetShared()) << "one record still";
    EXPECT_EQ(StoredValue(*m_pSteel->GetDatabase(), *back, ROW_ELASTIC_MODULUS), 2.0e11);
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    Show(*m_pSteel, "Ceramics");
    // The question comes up because the undo has put S235 back and Shared still holds it, so the
    // pasted entry is one more use of a known type.
    m_host.ExpectDialog(kShare).Press(ID_OK);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(In(*m_pSteel, "Ceramics"), Types{"S235"});
}

TEST_F(EditCommandsTest, ACopyChangesNoLibrarySoUndoStaysWithTheLibrarysLastChangeAndTheBufferKeepsItsCopies)
{
    Show(*m_pSteel, "Polymers");
    Select(*m_pSteel, {"PTFE"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO)) << "nothing changed yet";
    Show(*m_pSteel, "Ceramics");
    m_host.ExpectDialog(kShare).Press(ID_OK);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    Show(*m_pSteel, "Polymers");
    Select(*m_pSteel, {"PTFE"});
    // Copying again after the paste checks that a copy does not become a step of the history: the
    // undo below takes back the paste into Ceramics, and the newer copy stays in the buffer.
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    ASSERT_TRUE(Run(ID_EDIT_UNDO)); // the paste
    EXPECT_EQ(In(*m_pSteel, "Ceramics"), Types{});
    EXPECT_FALSE(Buffer().IsEmpty());
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    EXPECT_EQ(In(*m_pSteel, "Polymers"), Types{"PTFE"});
}

// ---------------------------------------------------------------- undo after the origin has gone

TEST_F(EditCommandsTest, AClosedLibraryTakesItsHistoryAlongAndTheCopiesStayPasteable)
{
    CVorlinDoc* stock = OpenStock();
    ASSERT_NE(stock, nullptr);
    Show(*stock, "Stock");
    Select(*stock, {"S355"});
    ASSERT_TRUE(Run(ID_EDIT_CUT));
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO));
    // ID_CANCEL does not stop the closing here, as the count below shows: only the steel library
    // is left open.
    m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL);
    ASSERT_TRUE(Run(ID_FILE_CLOSE));
    ASSERT_EQ(m_pApp->DocTemplates().front()->Documents().size(), 1u);

    Show(*m_pSteel, "Ceramics");
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    // This answer is meant for the paste further down. The key and the undo command in between
    // must open nothing, since the history that held the cut went with its library.
    m_host.ExpectDialog(kShare).ExpectText(IDC_DATA_SHARE_TYPE, "S355").Press(ID_OK);
    QTest::keyClick(&Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Run(ID_EDIT_UNDO));
    // The buffer must drop its link to the closed document but keep the copied values, which the
    // paste then uses.
    EXPECT_EQ(Buffer().GetDocument(), nullptr);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(In(*m_pSteel, "Ceramics"), Types{"S355"});

    // Pasted into Metals/aluminium, then Metals goes with everything below
    // it: the deletion is undone first, then the paste.
    Show(*m_pSteel, "Metals/aluminium");
    m_host.ExpectDialog(kShare).Press(ID_OK);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    ItemCommand(Tree(*m_pSteel), "Metals", ID_TREE_DELETE_CATEGORIES);
    EXPECT_EQ(FindCategory(*m_pSteel->GetDatabase(), "Metals"), nullptr);
    // The paste had made Metals/aluminium the buffer's category. Deleting its parent removes it
    // too, so the buffer must let go of it or it would point at a category that no longer exists.
    EXPECT_EQ(Buffer().GetCategory(), nullptr) << "the buffer names no category that is gone";
    // One undo restores the whole branch, including the S355 pasted just before; the next one
    // takes that S355 out again and leaves 6061-T6.
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(In(*m_pSteel, "Metals/aluminium"), (Types{"6061-T6", "S355"}));
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "S355", "a36"}));
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(In(*m_pSteel, "Metals/aluminium"), Types{"6061-T6"});
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
}

// ---------------------------------------------------------------- mends

TEST_F(EditCommandsTest, ASelectionThatCannotBeCopiedWholeIsNeitherCutNorDeletedAndTheBufferStaysAsItWas)
{
    Show(*m_pSteel, "Polymers");
    Select(*m_pSteel, {"PTFE"});
    // PTFE serves as a marker: if it is still the buffer's only entry at the end, none of the
    // three failed commands has touched the buffer.
    ASSERT_TRUE(Run(ID_EDIT_COPY)); // the buffer before

    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S235", "S355", "a36"});
    const std::string dataFile = m_pSteel->GetDataFileName();
    // A directory under the data file's name makes reading fail while the open library still has
    // its entries in memory.
    std::filesystem::rename(dataFile, dataFile + ".away");
    std::filesystem::create_directory(dataFile); // nothing can be read from it
    // The message names S235 only, the first of the three selected rows, although none of them can
    // be read.
    const std::string why = msg::CLIP_READ_FAILED + dataFile + ":\nS235";
    m_host.ExpectMessage(why);
    ASSERT_TRUE(Run(ID_EDIT_CUT));
    // Deleting also needs the values, to be able to undo. The confirmation comes first and the
    // failure to read is reported after it, so two windows are scripted for one command.
    m_host.ExpectDialog(kDelete).Press(ID_OK);
    m_host.ExpectMessage(why);
    ASSERT_TRUE(Run(ID_EDIT_DELETE_MATERIALS));
    m_host.ExpectMessage(why);
    ASSERT_TRUE(Run(ID_EDIT_COPY));

    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "S355", "a36"}));
    EXPECT_EQ(m_pSteel->GetDatabase()->m_nDeleted, 0);
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_COPY);
    ASSERT_NE(Buffer().First(), nullptr);
    EXPECT_STREQ(Buffer().First()->GetType(), "PTFE");
    // First and Next walk the buffer. A null second entry shows that no part of the failed
    // selection was added behind PTFE.
    EXPECT_EQ(Buffer().Next(), nullptr);
    EXPECT_EQ(Buffer().GetDocument(), m_pSteel);
    EXPECT_EQ(Buffer().GetCategory(), FindCategory(*m_pSteel->GetDatabase(), "Polymers"));
    for (CMaterial* entry : List(*m_pSteel).GetSelectedMaterials())
        EXPECT_EQ(entry->HasData(), nullptr) << "nothing is left loaded";
}

TEST_F(EditCommandsTest, APasteIntoALibraryWhoseDataFileCannotBeWrittenReportsWhatWasNotAdded)
{
    CVorlinDoc* stock = OpenStock();
    ASSERT_NE(stock, nullptr);
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S235", "a36"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));

    const std::string dataFile = stock->GetDataFileName();
    std::filesystem::rename(dataFile, dataFile + ".away");
    std::filesystem::create_directory(dataFile);
    Show(*stock, "Imports");
    // The names follow the buffer's reverse order, a36 before S235. No sharing question comes
    // before them, because the stock library has neither type.
    m_host.ExpectMessage(msg::ADD_COPIES_FAILED + dataFile + "\na36\nS235");
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(In(*stock, "Imports"), Types{});
    EXPECT_EQ(Listed(*stock), Types{});
    // An entry that could not be written must be gone from the category and from the library's
    // types as well. If the type stayed known, a later paste would offer to share values that were
    // never stored.
    EXPECT_EQ(stock->GetDatabase()->FindData("S235"), nullptr);
    EXPECT_EQ(stock->History().NextUndo(), nullptr) << "nothing counts as pasted";
}

// ---------------------------------------------------------------- enabling, keys and popup menus

TEST_F(EditCommandsTest, MenuItemsAndButtonsAreEnabledAsTheTableSays)
{
    CVorlinDoc* untitled = NewDocument();
    ASSERT_NE(untitled, nullptr);
    // The order of these ids is the order of the columns in the table's enabled arrays; a new
    // command has to be added to both.
    const int ids[] = {ID_EDIT_COPY,  ID_EDIT_CUT,  ID_EDIT_PASTE, ID_EDIT_DELETE_MATERIALS,
                       ID_EDIT_UNDO, ID_EDIT_REDO, ID_HELP_SHOW};
    // Each row goes on from the state of the row before.
    const struct
    {
        const char* name;
        // Brings the program into the state of the row. An ASSERT inside it leaves only this
        // function, so the checks of the row still run after a failure.
        std::function<void()> then;
        std::array<bool, std::size(ids)> enabled; // copy, cut, paste, delete, undo, redo, help
    } table[] = {
        {"never saved, empty buffer", [&] { Activate(*untitled); }, {false, false, false, false, false, false, true}},
        {"no selected row, empty buffer", [&] { Show(*m_pSteel, "Metals/Steels"); },
         {false, false, false, false, false, false, true}},
        {"a selected row, empty buffer", [&] { Select(*m_pSteel, {"a36"}); },
         {true, true, false, true, false, false, true}},
        {"after Copy, which changes no library", [&] { ASSERT_TRUE(Run(ID_EDIT_COPY)); },
         {true, true, true, true, false, false, true}},
        {"after Delete Materials",
         [&] {
             m_host.ExpectDialog(kDelete).Press(ID_OK);
             ASSERT_TRUE(Run(ID_EDIT_DELETE_MATERIALS));
         },
         {false, false, false, false, true, false, true}},
        {"after undoing it", [&] { ASSERT_TRUE(Run(ID_EDIT_UNDO)); }, {false, false, false, false, false, true, true}},
        {"after Cut, which drops the undone deletion", [&] {
             // The row has to be selected again: undoing the deletion refilled the list without a
             // selection, which is why Copy and Cut are disabled in the row above.
             Select(*m_pSteel, {"a36"});
             ASSERT_TRUE(Run(ID_EDIT_CUT));
         },
         {false, false, true, false, true, false, true}},
        {"never saved, after a Cut in another library", [&] { Activate(*untitled); },
         {false, false, false, false, false, false, true}},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.name);
        row.then();
        // The buttons keep their last state until they are updated, while Enabled asks anew each
        // time. Without this call the button check would see the row before.
        Frame().UpdateCommandUI();
        for (std::size_t i = 0; i < std::size(ids); ++i)
        {
            EXPECT_EQ(Enabled(ids[i]), row.enabled[i]) << "command " << ids[i];
            // A command without a button on the toolbar gives null and is checked through the
            // frame alone.
            if (QAction* button = Frame().ToolBarAction(ids[i]))
            {
                EXPECT_EQ(button->isEnabled(), row.enabled[i]) << "button " << ids[i];
            }
        }
    }
}

TEST_F(EditCommandsTest, KeysReachOnlyEnabledCommandsWhilePopupItemsAreAlwaysEnabled)
{
    // Presses the keys one after the other on the main window. The expected dialogs must be
    // scripted before the call, because a key's command runs while the key is being sent.
    auto press = [this](std::initializer_list<QKeyCombination> keys) {
        // Keys go to the active window; a dialog that closed may have taken that away.
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        for (QKeyCombination key : keys)
            QTest::keyClick(&Frame(), key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
    };
    // Copy, cut, paste and undo each have two key combinations, for example Ctrl+V and
    // Shift+Insert for paste. Delete Materials has Ctrl+Delete.
    const auto all = {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert,    Qt::CTRL | Qt::Key_X,
                      Qt::SHIFT | Qt::Key_Delete, Qt::CTRL | Qt::Key_V,   Qt::SHIFT | Qt::Key_Insert,
                      Qt::CTRL | Qt::Key_Delete,  Qt::CTRL | Qt::Key_Z,   Qt::ALT | Qt::Key_Backspace};

    // Nothing selected, nothing in the buffer: no key reaches a command (a
    // dialog or message the host did not expect would fail the test).
    Show(*m_pSteel, "Metals/Steels");
    press(all);
    EXPECT_TRUE(Buffer().IsEmpty());

    Select(*m_pSteel, {"S355"});
    press({Qt::CTRL | Qt::Key_Insert});
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_COPY);
    press({Qt::SHIFT | Qt::Key_Delete});
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_CUT);
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "a36"}));
    press({Qt::ALT | Qt::Key_Backspace});
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "S355", "a36"}));
    press({Qt::CTRL | Qt::Key_Z}); // nothing left to undo
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "S355", "a36"}));
    Select(*m_pSteel, {"a36"});
    // The refused deletion leaves the buffer alone, so the paste that follows still brings the
    // S355 that was cut before, not the a36 selected here.
    m_host.ExpectDialog(kDelete).Press(ID_CANCEL);
    press({Qt::CTRL | Qt::Key_Delete});
    Show(*m_pSteel, "Ceramics");
    // The question is due because Alt+Backspace has put S355 back into Metals/Steels, so the
    // library holds the type again.
    m_host.ExpectDialog(kShare).ExpectText(IDC_DATA_SHARE_TYPE, "S355").Press(ID_OK);
    press({Qt::SHIFT | Qt::Key_Insert});
    EXPECT_EQ(In(*m_pSteel, "Ceramics"), Types{"S355"});

    // A library never saved: Paste is disabled for its keys, but its popup
    // menu items are enabled and tell why nothing can be pasted.
    CVorlinDoc* untitled = NewDocument();
    ASSERT_NE(untitled, nullptr);
    Activate(*untitled);
    press({Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert});
    ItemCommand(Tree(*untitled), "", ID_TREE_PASTE, [this] { m_host.ExpectMessage(msg::ADD_MATERIAL_UNTITLED); });
    m_host.ExpectPopupMenu().Choose(ID_LIST_PASTE);
    m_host.ExpectMessage(msg::ADD_MATERIAL_UNTITLED);
    // The untitled library lists no materials, so this point near the corner lies on no row and
    // the click opens the menu over the empty list.
    QTest::mouseClick(List(*untitled).ListCtrl()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m_host.Done());
}

TEST_F(EditCommandsTest, TheListsPopupMenuCopiesCutsPastesAndDeletes)
{
    Show(*m_pSteel, "Metals/Steels");
    const CMatListView& list = List(*m_pSteel);
    auto rowMenu = [&](const char* type, int id, const std::function<void()>& then = {}) {
        // Clearing the selection first shows that the right click itself selects the row its
        // command works on.
        Select(*m_pSteel, {});
        for (int row = 0; row < list.GetItemCount(); ++row)
        {
            if (list.GetItemText(row, 0) == type)
            {
                m_host.ExpectPopupMenu().Choose(id);
                // Scripts the dialog that the chosen command opens. It has to follow the menu's
                // own expectation and come before the click, which returns only after the command
                // has run.
                if (then)
                    then();
                QTest::mouseClick(list.ListCtrl()->viewport(), Qt::RightButton, {},
                                  list.ListCtrl()->visualRect(list.Model().index(row, 0)).center());
                return;
            }
        }
        // Reached when no row has this type, so that a missing row fails the test and the menu
        // step is not skipped silently.
        ADD_FAILURE() << type;
    };
    rowMenu("a36", ID_LIST_COPY);
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_COPY);
    rowMenu("S355", ID_LIST_CUT);
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "a36"}));
    rowMenu("a36", ID_LIST_DELETE, [this] { m_host.ExpectDialog(kDelete).Press(ID_OK); });
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), Types{"S235"});
    // A popup menu's Paste has no rule: even after Delete Materials it pastes.
    rowMenu("S235", ID_LIST_PASTE);
    // The a36 comes from the deletion just before. No question is asked, because deleting it had
    // taken the type's last entry out of the library.
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "a36"}));
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_PASTE);

    // The tree's Paste pastes into the category it was opened on.
    ItemCommand(Tree(*m_pSteel), "Ceramics", ID_TREE_PASTE, [this] { m_host.ExpectDialog(kShare).Press(ID_OK); });
    // Here the question does come, as the paste above has brought a36 back into the library.
    EXPECT_EQ(In(*m_pSteel, "Ceramics"), Types{"a36"});
    // The paste also moves the window to the category it pasted into; Metals/Steels was listed
    // before.
    EXPECT_EQ(Listed(*m_pSteel), Types{"a36"});
}

TEST_F(EditCommandsTest, HelpFromALibraryWindowOpensTheHelpFile)
{
    Activate(*m_pSteel);
    ASSERT_TRUE(Enabled(ID_HELP_SHOW));
    m_host.ExpectMessage("The help file could not be opened:\n" + HelpFilePath(m_pApp->m_strInstallPath));
    ASSERT_TRUE(Run(ID_HELP_SHOW));
}

// ---------------------------------------------------------------- undo and paste keep what they did

TEST_F(EditCommandsTest, UndoOfACutFromASearchResultPutsEachCopyBackInItsOwnCategory)
{
    // Puts a second entry of S355 into another category directly in the database, which leaves no
    // step in the history. The undo below therefore belongs to the cut.
    m_pSteel->GetDatabase()->NewMaterial(FindCategory(*m_pSteel->GetDatabase(), "Polymers"), "S355", "Misfiled");
    Activate(*m_pSteel);
    // A search result lists the entries of one type from several categories together, so the cut
    // below cannot take the shown category as the home of its rows.
    List(*m_pSteel).FillSearchResult(m_pSteel->GetDatabase()->FindData("S355"));
    Select(*m_pSteel, {"S355"});
    ASSERT_EQ(List(*m_pSteel).GetSelectedMaterials().size(), 2u);
    ASSERT_TRUE(Run(ID_EDIT_CUT));
    EXPECT_EQ(In(*m_pSteel, "Polymers"), Types{"PTFE"});
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "a36"}));

    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(In(*m_pSteel, "Polymers"), (Types{"PTFE", "S355"}));
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "S355", "a36"}));
    // The description belongs to the entry and not to the shared data. It shows that the undo
    // restored this entry and did not copy the one from Metals/Steels.
    EXPECT_STREQ(Entry(*m_pSteel, "Polymers", "S355")->GetDescription(), "Misfiled");
}

TEST_F(EditCommandsTest, AnUndoThatWouldPutBackANameTheCategoryHoldsAgainChangesNothingAndSaysSo)
{
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"a36", "S355"});
    ASSERT_TRUE(Run(ID_EDIT_CUT));
    // Added behind the history's back, as no command of the program can.
    CMatDatabase& database = *m_pSteel->GetDatabase();
    CMaterial* again = database.NewMaterial(FindCategory(database, "Metals/Steels"), "a36", "Added after the cut");
    ASSERT_NE(again, nullptr);

    // The undo is refused as a whole: S355 is not put back either, although its name is free in
    // the category. A half-done undo would match neither the state before the cut nor the one
    // after it.
    m_host.ExpectMessage(msg::HISTORY_REFUSED + std::string("Undo Cut"));
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(In(*m_pSteel, "Metals/Steels"), (Types{"S235", "a36"}));
    EXPECT_EQ(Entry(*m_pSteel, "Metals/Steels", "a36"), again);
    EXPECT_TRUE(m_host.Done());
}

TEST_F(EditCommandsTest, APasteThatAddsNothingIsNoChangeAndKeepsTheChangedFlag)
{
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S235"});
    ASSERT_TRUE(Run(ID_EDIT_CUT));
    m_pSteel->SetChanged(false); // as after a save
    // The step is remembered by its address. The same step must still be next after the paste,
    // which shows that no empty step was put on top of it.
    const CHistoryStep* cut = m_pSteel->History().NextUndo();

    // Shared holds S235 already: the message names it, and nothing is pasted.
    Show(*m_pSteel, "Shared");
    m_host.ExpectMessage(msg::SAME_MATERIAL_TYPE + std::string("\nS235"));
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_FALSE(m_pSteel->IsChanged());
    // The kind stays as it was because nothing was added; only a paste that adds an entry changes
    // it.
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_CUT);
    EXPECT_EQ(m_pSteel->History().NextUndo(), cut);

    // Answered "No", the same.
    CVorlinDoc* stock = OpenStock();
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S355"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    Show(*stock, "Imports");
    m_host.ExpectDialog(kShare).Press(ID_CANCEL);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_FALSE(stock->IsChanged());
    EXPECT_EQ(stock->History().NextUndo(), nullptr);
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_COPY);
    EXPECT_EQ(Buffer().GetDocument(), m_pSteel);
    EXPECT_TRUE(m_host.Done());
}

// ---------------------------------------------------------------- the list from the keyboard

TEST_F(EditCommandsTest, ArrowKeysSelectTheRowTheyMoveToAndEnterOpensIt)
{
    Show(*m_pSteel, "Metals/Steels");
    CMatListView& list = List(*m_pSteel);
    QWidget* control = list.ListCtrl();
    control->setFocus();
    // Returns the types as the list gives them, without sorting, so the comparisons below also
    // check the order.
    const auto selected = [&list] {
        Types types;
        for (CMaterial* material : list.GetSelectedMaterials())
            types.emplace_back(material->GetType());
        return types;
    };
    // Rows: S235, S355, a36; the focus comes in on the first.
    QTest::keyClick(control, Qt::Key_Down);
    EXPECT_EQ(selected(), Types{"S355"});
    ASSERT_TRUE(Enabled(ID_EDIT_COPY));
    QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_COPY) << "Ctrl+C copies the row the arrow selected";
    QTest::keyClick(control, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (Types{"S355", "a36"}));
    // Two steps up from a36, the third row, bring the focus to S235, the first. Without the
    // control key each step would replace the selection.
    QTest::keyClick(control, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(selected(), (Types{"S355", "a36"})) << "Ctrl moves the focus only";
    QTest::keyClick(control, Qt::Key_Space);
    EXPECT_EQ(selected(), (Types{"S235", "S355", "a36"})) << "Space toggles the focused row";
    QTest::keyClick(control, Qt::Key_Space);
    EXPECT_EQ(selected(), (Types{"S355", "a36"}));

    // Enter opens the focused row. S235 has the focus but is not selected at this point, while
    // S355 and a36 are, so the sheet's title tells the two apart.
    m_host.ExpectPropertySheet("S235").Press(ID_CANCEL);
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_TRUE(m_host.Done());
}

TEST_F(EditCommandsTest, AnArrowThatCannotMoveSelectsTheFocusedRow)
{
    // One row: the focus comes in on it, and no arrow can move away from it.
    Show(*m_pSteel, "Polymers");
    CMatListView& list = List(*m_pSteel);
    QWidget* control = list.ListCtrl();
    control->setFocus();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp})
    {
        // Clears the selection but not the current row, so each key starts with the only row
        // focused and not selected.
        list.ListCtrl()->clearSelection();
        QTest::keyClick(control, key);
        EXPECT_EQ(list.GetSelectedMaterials().size(), 1u) << "key " << key;
    }
    QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Buffer().GetKind(), CMatClipboard::KIND_COPY);
}

TEST_F(EditCommandsTest, APasteAskingSeveralTimesOffersYesToAllAndNoToAll)
{
    CVorlinDoc* stock = OpenStock();
    ASSERT_NE(stock, nullptr);
    // Gives the stock library a second type in common with the selection. Yes and no to all are
    // offered only if more than one question is to be asked.
    stock->GetDatabase()->NewMaterial(FindCategory(*stock->GetDatabase(), "Stock"), "a36", "Stock grade");
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S235", "S355", "a36"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));

    // a36 and S355 both need the question: the first answer is for all.
    Show(*stock, "Imports");
    // One answer covers a36 and S355, and S235 is new to the library and needs none, so a single
    // dialog is scripted for three materials.
    m_host.ExpectDialog(kShare).Press(IDC_YES_TO_ALL);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(In(*stock, "Imports"), (Types{"S235", "S355", "a36"}));

    Show(*stock, "Spares");
    m_host.ExpectDialog(kShare).Press(IDC_NO_TO_ALL);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(In(*stock, "Spares"), Types{}) << "S235 is shared now, so it was asked about too";
    EXPECT_TRUE(m_host.Done());

    // A single question stays the two-button dialog.
    Show(*m_pSteel, "Metals/Steels");
    Select(*m_pSteel, {"S355"});
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    Show(*stock, "Spares");
    // Only one material is on its way here. S355 is asked about by itself and is added to Spares,
    // which the "No to all" before had left empty.
    m_host.ExpectDialog(kShare).Press(ID_OK);
    ASSERT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(In(*stock, "Spares"), Types{"S355"});
}
