// Pictures of a library window with a category listed, of the list's two
// popup menus and of the property sheet's pages in unit systems 0 and 4, for
// looking at them: set VORLIN_SCREENSHOT_DIR to a folder and run this suite
// (under xvfb-run for the window system's own drawing). Without the variable
// nothing is written.
#include "ProgramFixture.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "framework/ModalHost.h"
#include "framework/PopupMenu.h"
#include "framework/ScopedModalHost.h"
#include "framework/testing/Screenshot.h"
#include "framework/testing/ScriptedHost.h"
#include "framework/testing/UserInput.h"
#include "res/ResourceIds.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QMdiSubWindow>
#include <QTreeView>
#include <QTreeWidget>

namespace
{

// Draws each popup menu as the program's host shows it and saves its
// picture instead of waiting for a choice; passes everything else on.
class MenuPictureHost final : public fw::ModalHost
{
public:
    // The next host is held by reference and must outlive this one; the name becomes that of the
    // picture.
    MenuPictureHost(fw::ModalHost& next, std::string name) : m_next(next), m_strName(std::move(name)) {}

    int RunDialog(fw::Dialog& dialog) override { return m_next.RunDialog(dialog); }
    int ShowMessage(const std::string& caption, const std::string& text) override
    {
        return m_next.ShowMessage(caption, text);
    }
    int RunFileDialog(fw::FileDialog& dialog) override { return m_next.RunFileDialog(dialog); }
    int RunPropertySheet(fw::PropertySheet& sheet) override { return m_next.RunPropertySheet(sheet); }
    int RunPopupMenu(fw::PopupMenu& menu, const QPoint& screenPosition) override
    {
        // The owner's widget becomes the parent of the menu, so that it is drawn with the same
        // style. A menu without an owner is shown with no parent.
        QWidget* owner = menu.Owner() != nullptr ? menu.Owner()->NativeWidget() : nullptr;
        QMenu popup(owner);
        for (const fw::PopupMenu::Item& item : menu.Items())
        {
            // Id 0 marks a separator, whose text is not used.
            if (item.id == 0)
                popup.addSeparator();
            else
                popup.addAction(QString::fromStdString(item.text));
        }
        // popup() returns at once, where exec() would wait for a choice that never comes. The
        // events are processed so that the menu is painted before the picture.
        popup.popup(screenPosition);
        QApplication::processEvents();
        fw::testing::SaveScreenshot(popup, m_strName);
        popup.close();
        // 0 says that nothing was chosen, so no command runs after the picture.
        return 0;
    }

private:
    fw::ModalHost& m_next;
    std::string m_strName;
};

// The eight values of a steel are in SI units and in the order of kRows; changing one order
// without the other would store values in the wrong rows.
const struct
{
    const char* type;
    const char* description;
    double values[8]; // modulus, Poisson, density, expansion, yields, ultimates
} kSteels[] = {
    {"A36", "Structural steel, hot rolled", {2.0e11, 0.26, 7850, 1.2e-5, 250e6, 250e6, 400e6, 400e6}},
    {"A572 Gr 50", "High-strength low-alloy steel", {2.0e11, 0.29, 7850, 1.17e-5, 345e6, 345e6, 450e6, 450e6}},
    {"AISI 304", "Austenitic stainless steel", {1.93e11, 0.29, 8000, 1.73e-5, 215e6, 215e6, 505e6, 505e6}},
    {"AISI 4140", "Chromium-molybdenum steel, Q&T", {2.05e11, 0.29, 7850, 1.22e-5, 655e6, 655e6, 1020e6, 1020e6}},
    {"cast iron", "Grey cast iron, class 30", {1.0e11, 0.26, 7200, 1.05e-5, 0, 0, 214e6, 752e6}},
};
// kRows[i] is the row that values[i] is written to.
const int kRows[] = {ROW_ELASTIC_MODULUS, ROW_POISSON_RATIO, ROW_MASS_DENSITY, ROW_THERMAL_EXPANSION,
                     ROW_TENSILE_YIELD,   ROW_COMPRESSIVE_YIELD, ROW_TENSILE_ULTIMATE, ROW_COMPRESSIVE_ULTIMATE};

} // namespace

class MaterialListScreenshots : public ProgramTest
{
};

// One pass through a library: the window with the list first, then both menus, then the sheet
// twice. No picture is compared with anything; the assertions only make sure that the right things
// are on screen.
TEST_F(MaterialListScreenshots, ListMenusAndPropertySheet)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    const std::string base = Folder() + "/steel";
    {
        // The block ends the engine's use of the files before the program opens them.
        CMatDatabase db(base.c_str(), "Material Category");
        ASSERT_TRUE(db.CreateFiles(base.c_str()));
        CMatCategory* metals = db.AddCategory(db.GetRoot(), "Metals");
        CMatCategory* steels = db.AddCategory(metals, "Steels");
        db.AddCategory(metals, "Aluminium");
        for (const auto& steel : kSteels)
        {
            CMaterial* entry = db.NewMaterial(steels, steel.type, steel.description);
            ASSERT_NE(entry, nullptr);
            // The new entry's record is read from the data file before values are set in it and
            // written back.
            CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
            ASSERT_TRUE(entry->LoadData(file));
            for (int i = 0; i < 8; ++i)
                entry->SetValue(kRows[i], steel.values[i]);
            ASSERT_TRUE(db.WriteMaterialData(entry));
        }
        ASSERT_TRUE(db.Save());
    }
    // A failed opening and a document of another kind both give null here.
    auto* doc = dynamic_cast<CVorlinDoc*>(m_pApp->OpenLibrary(base + ".idx"));
    ASSERT_NE(doc, nullptr);
    CMatListView* list = FirstList(*doc);
    Frame().resize(980, 560);
    list->GetParentFrame()->SubWindow()->showMaximized();
    QApplication::processEvents();
    // The category clicked in the tree, as a user chooses it.
    QTreeWidget* tree = FirstTree(*doc)->TreeCtrl();
    // The search is recursive because Steels lies below Metals; exactly one hit makes the click
    // below unambiguous.
    const QList<QTreeWidgetItem*> found = tree->findItems("Steels", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.front()).center());
    // One row for each entry of kSteels.
    ASSERT_EQ(list->GetItemCount(), 5);
    QWidget* viewport = list->ListCtrl()->viewport();
    // Rows are in byte order, so A36 is row 0 and A572 Gr 50 row 1: '3' comes before '5'. The
    // sheets expected below have that title.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, list->ListCtrl()->visualRect(list->Model().index(1, 0)).center());
    QApplication::processEvents();
    fw::testing::SaveScreenshot(Frame(), "e2-list");

    // Takes whatever the menu hosts pass on, and answers the property sheets at the end.
    fw::testing::ScriptedHost host;
    {
        MenuPictureHost menus(host, "e2-row-menu");
        // Installed for this block only; after it the scripted host is asked again.
        fw::ScopedModalHost installed(&menus);
        QTest::mouseClick(viewport, Qt::RightButton, {}, list->ListCtrl()->visualRect(list->Model().index(1, 0)).center());
    }
    {
        MenuPictureHost menus(host, "e2-background-menu");
        fw::ScopedModalHost installed(&menus);
        // Near the lower edge, below the five rows, where the background menu opens.
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(40, viewport->height() - 20));
    }

    for (int system : {0, 4})
    {
        // Set on the database directly, without the dialog; the sheet takes its units from there
        // when it opens.
        doc->GetDatabase()->SetUnitSystem(system);
        const std::string suffix = "-system" + std::to_string(system);
        // The sheet is modal, so its script has to be complete before the double click that opens
        // it. Cancel writes nothing, and the second round shows the same record in other units.
        host.ExpectPropertySheet("A572 Gr 50")
            .Snapshot("e2-sheet-physical" + suffix)
            .SelectPage(1)
            .Snapshot("e2-sheet-stress" + suffix)
            .Press(ID_CANCEL);
        fw::testing::DoubleClickAt(*viewport, list->ListCtrl()->visualRect(list->Model().index(1, 0)).center());
    }
}
