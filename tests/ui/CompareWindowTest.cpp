// Materials side by side in the compare window (Edit > "Compare..." and the
// list's row menu), following value edits; and the row menu's commands that
// the library window owns.

#include "ExamplesLibraryFixture.h"

#include "res/ResourceIds.h"
#include "views/MatCompareWnd.h"
#include "views/MatListModel.h"
#include "views/PropertyChartWnd.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

using CompareWindowTest = ExamplesLibraryTest;

TEST_F(CompareWindowTest, CompareShowsTheSelectedMaterialsSideBySideAndFollowsTheirValues)
{
    // One row selected: nothing to compare.
    List().SelectMaterials({Material("S355")});
    EXPECT_FALSE(Frame().ExecuteCommand(ID_EDIT_COMPARE));
    List().SelectMaterials({Material("S355"), Material("AISI 304"), Material("6061-T6")});
    ASSERT_TRUE(Frame().ExecuteCommand(ID_EDIT_COMPARE));
    QPointer<CMatCompareWnd> compare = List().Compare();
    ASSERT_FALSE(compare.isNull());
    EXPECT_TRUE(compare->isVisible());
    EXPECT_EQ(compare->parentWidget(), nullptr);
    EXPECT_EQ(compare->windowTitle().toStdString(), "Compare - sample.idx: 3 materials");
    // In the list's order; the first is the one the others are measured against.
    EXPECT_EQ(compare->Table()->horizontalHeaderItem(0)->text().toStdString(), "6061-T6");
    EXPECT_EQ(compare->RowTitle(0).toStdString(), "Path");
    EXPECT_EQ(compare->RowTitle(1).toStdString(), "Modulus of elasticity (Pa)");
    EXPECT_EQ(compare->RowTitle(3).toStdString(), "Mass Density (kg)/(m)(m)(m)");
    EXPECT_EQ(compare->CellText(0, 0).toStdString(), "~\\Material Category\\Metals\\Aluminium\\");
    EXPECT_EQ(compare->CellText(1, 0).toStdString(), "6.89e+10");
    EXPECT_EQ(compare->CellText(1, 1).toStdString(), "1.93e+11 (+180.1 %)");
    EXPECT_EQ(compare->CellText(3, 2).toStdString(), "7850 (+190.7 %)");

    // A value typed in the sheet shows at once, with its difference.
    List().ClickMaterial(Material("6061-T6"));
    m_host.ExpectPropertySheet("6061-T6").Type(IDC_DENSITY, "2800").PressEnter();
    ASSERT_TRUE(List().OnCommand(ID_LIST_EDIT));
    EXPECT_TRUE(m_host.Done());
    EXPECT_EQ(compare->CellText(3, 0).toStdString(), "2800");
    EXPECT_EQ(compare->CellText(3, 2).toStdString(), "7850 (+180.4 %)");

    QTest::keyClick(compare.data(), Qt::Key_Escape);
    EXPECT_FALSE(compare->isVisible());

    // Nine rows are too many.
    std::vector<const CMaterial*> nine;
    for (int row = 0; row < 9; ++row)
        nine.push_back(List().Model().MaterialAt(row));
    List().SelectMaterials(nine);
    EXPECT_FALSE(Frame().ExecuteCommand(ID_EDIT_COMPARE));
    m_host.ExpectDialog("Update Confirm").Press(ID_CANCEL);
    ASSERT_TRUE(m_pDocument->OnCommand(ID_FILE_CLOSE));
    QCoreApplication::processEvents();
    EXPECT_TRUE(compare.isNull()) << "closed with its library";
}

TEST_F(CompareWindowTest, TheListsRowMenuOpensTheChartAndTheCompareWindow)
{
    // The menu's commands that the window owns reach it, as those of the list and the document do.
    List().SelectMaterials({Material("Ti-6Al-4V"), Material("6061-T6")});
    List().ListCtrl()->setFocus();
    m_host.ExpectPopupMenu().Choose(ID_VIEW_PROPERTY_CHART);
    QTest::keyClick(List().ListCtrl(), Qt::Key_Menu);
    EXPECT_TRUE(m_host.Done());
    ASSERT_NE(List().Chart(), nullptr);
    EXPECT_TRUE(List().Chart()->isVisible());

    m_host.ExpectPopupMenu().Choose(ID_EDIT_COMPARE);
    QTest::keyClick(List().ListCtrl(), Qt::Key_Menu);
    EXPECT_TRUE(m_host.Done());
    ASSERT_NE(List().Compare(), nullptr);
    EXPECT_TRUE(List().Compare()->isVisible());
    EXPECT_EQ(List().Compare()->Materials().size(), 2u);
}
