// Pictures of two libraries side by side (Window > Tile) before and after a
// material is copied from one into a category of the other, for looking at
// them: set VORLIN_SCREENSHOT_DIR to a folder and run this suite (under
// xvfb-run for the window system's own drawing). Without the variable
// nothing is written.
#include "LibraryFixture.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "framework/testing/Screenshot.h"
#include "res/ResourceIds.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

namespace
{

// Polymers (PTFE, PA 6, PEEK) and an empty Imports category.
std::string WritePolymerLibrary(const std::string& basePath)
{
    CMatDatabase database(basePath.c_str(), "Material Category");
    EXPECT_TRUE(database.CreateFiles(basePath.c_str()));
    CMatCategory* polymers = database.AddCategory(database.GetRoot(), "Polymers");
    database.AddCategory(database.GetRoot(), "Imports");
    const struct
    {
        const char* type;
        const char* description;
        double modulus;
    } kPolymers[] = {{"PTFE", "Polytetrafluoroethylene", 0.5e9},
                     {"PA 6", "Polyamide 6", 2.8e9},
                     {"PEEK", "Polyether ether ketone", 3.6e9}};
    for (const auto& polymer : kPolymers)
    {
        // The record is read from the data file before the modulus is set, so the write below
        // stores a loaded block with one value changed. The reader is closed first, so it no
        // longer holds the data file when WriteMaterialData runs.
        CMaterial* entry = database.NewMaterial(polymers, polymer.type, polymer.description);
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        EXPECT_TRUE(entry->LoadData(file));
        file.Close();
        entry->SetValue(ROW_ELASTIC_MODULUS, polymer.modulus);
        EXPECT_TRUE(database.WriteMaterialData(entry));
    }
    // The database object ends with this function and the test opens the library from its files,
    // so the entries must be saved here. The path returned is copied into the std::string before
    // the database is destroyed.
    EXPECT_TRUE(database.Save());
    return database.GetIndexFile();
}

} // namespace

// Adds nothing to the fixture; a suite name of its own lets a test filter run the pictures alone.
class EditScreenshots : public LibraryTest
{
};

TEST_F(EditScreenshots, ACopyFromOneLibraryPastedIntoAnother)
{
    CVorlinDoc* steel = Open(SampleLibrary("steel"));
    CVorlinDoc* polymers = Open(WritePolymerLibrary(Folder() + "/polymers"));
    ASSERT_NE(steel, nullptr);
    ASSERT_NE(polymers, nullptr);
    Frame().resize(1000, 560);
    // Tiling moves both windows. Pending events are worked off before the clicks below, which
    // depend on where the tree items lie.
    ASSERT_TRUE(Frame().ExecuteCommand(ID_WINDOW_TILE));
    QApplication::processEvents();

    // Commands go through the main frame, so the source library's window is made active before the
    // copy and the target's before the paste.
    Frame().ActivateChildFrame(*polymers->Frames().front());
    Click(Tree(*polymers), Item(Tree(*polymers), "Polymers"));
    const CMatListView& list = List(*polymers);
    // The row is found by its type name, so the list's order does not matter. ClearAndSelect then
    // leaves PEEK as the sole selected row.
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        if (list.GetItemText(row, 0) == "PEEK")
            list.ListCtrl()->selectionModel()->select(list.Model().index(row, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    ASSERT_TRUE(Frame().ExecuteCommand(ID_EDIT_COPY));

    Frame().ActivateChildFrame(*steel->Frames().front());
    Click(Tree(*steel), Item(Tree(*steel), "Polymers"));
    QApplication::processEvents();
    fw::testing::SaveScreenshot(Frame(), "f-before-paste");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_EDIT_PASTE));
    QApplication::processEvents();
    fw::testing::SaveScreenshot(Frame(), "f-after-paste");
    // One material already in the steel library's Polymers and the pasted PEEK make two rows.
    EXPECT_EQ(List(*steel).GetItemCount(), 2);
}

// The Edit menu after the paste names what Undo takes back; Redo has
// nothing to make again.
TEST_F(EditScreenshots, TheEditMenuAfterAPasteOffersUndoPaste)
{
    CVorlinDoc* steel = Open(SampleLibrary("steel"));
    ASSERT_NE(steel, nullptr);
    Frame().resize(800, 500);
    Click(Tree(*steel), Item(Tree(*steel), "Metals/Steels"));
    const CMatListView& list = List(*steel);
    list.ListCtrl()->selectionModel()->select(list.Model().index(0, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_EDIT_COPY));
    Click(Tree(*steel), Item(Tree(*steel), "Ceramics"));
    // The pasted type is still in Metals/Steels, so the paste asks about sharing its data. The
    // answer is queued beforehand because the dialog comes up inside ExecuteCommand.
    m_host.ExpectDialog("Confirmation of Data Sharing").Press(ID_OK);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_EDIT_PASTE));

    QMenu* edit = nullptr;
    for (QAction* popup : Frame().menuBar()->actions())
    {
        // The title is compared with its mnemonic ampersand. If none matches, edit stays null and
        // the assertion below stops the test before it is used.
        if (popup->text() == "&Edit")
            edit = popup->menu();
    }
    ASSERT_NE(edit, nullptr);
    // Unlike exec, popup returns at once, so the test can read and picture the menu while it is
    // open.
    edit->popup(Frame().mapToGlobal(QPoint(60, 30)));
    QApplication::processEvents();
    const QList<QAction*> items = edit->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0]->text().toStdString(), "U&ndo Paste\tCtrl+Z");
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_EQ(items[1]->text().toStdString(), "&Redo\tCtrl+Y");
    EXPECT_FALSE(items[1]->isEnabled());
    fw::testing::SaveScreenshot(*edit, "f-edit-menu-undo-paste");
    edit->close();
}
