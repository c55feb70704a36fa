// Pictures of the property chart of the examples' library with a guide line
// (a light, stiff beam: E^0.5/rho, dragged down to take in the aluminium
// alloy) and of the compare window of three metals, for looking at them as
// an engineer would: set VORLIN_SCREENSHOT_DIR to a folder and run this
// suite (under xvfb-run for the window system's own drawing). Without the
// variable nothing is written.
#include "LibraryFixture.h"

#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "framework/testing/Screenshot.h"
#include "res/ResourceIds.h"
#include "selection/MaterialFilter.h"
#include "selection/MaterialIndex.h"
#include "app/ChildFrame.h"
#include "views/LibraryCompareWnd.h"
#include "views/MatCompareWnd.h"
#include "views/MatListView.h"
#include "views/PropertyChartWnd.h"

#include <QApplication>

class SelectionScreenshots : public LibraryTest
{
};

TEST_F(SelectionScreenshots, ChartWithAGuideLineAndTheCompareWindow)
{
    CVorlinDoc* document = Open(WriteExamplesLibrary(Folder() + "/sample"));
    ASSERT_NE(document, nullptr);
    CMatListView& list = List(*document);
    list.FillFindResult(MaterialsInTreeOrder(document->GetDatabase()->GetRoot()));

    CPropertyChartWnd* chart = list.ShowChart();
    chart->resize(1100, 720);
    CMaterialIndex index;
    std::string error;
    ASSERT_TRUE(CMaterialIndex::Parse("E^0.5/rho", index, error));
    ASSERT_TRUE(chart->SetGuide(index, 3.0, error)) << error;
    chart->DropGuide();
    QApplication::processEvents();
    EXPECT_TRUE(fw::testing::SaveScreenshot(*chart, "42001-chart-guide-line"));

    const auto material = [&](const char* type) { return document->GetDatabase()->FindData(type)->GetFirst(); };
    list.SelectMaterials({material("S355"), material("6061-T6"), material("Ti-6Al-4V")});
    ASSERT_TRUE(Frame().ExecuteCommand(ID_EDIT_COMPARE));
    ASSERT_NE(list.Compare(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(fw::testing::SaveScreenshot(*list.Compare(), "42002-compare"));
}

TEST_F(SelectionScreenshots, WhatChangedFromAnotherLibraryFile)
{
    const std::string old = WriteExamplesLibrary(Folder() + "/team");
    CVorlinDoc* document = Open(WriteExamplesLibrary(Folder() + "/sample"));
    ASSERT_NE(document, nullptr);
    CMatDatabase& database = *document->GetDatabase();
    ASSERT_NE(document->InsertCategory(database.GetRoot(), "Timber"), nullptr);
    CMatListView& list = List(*document);
    CMaterial* s355 = database.FindData("S355")->GetFirst();
    document->ShowCategory(s355->GetCategory());
    ASSERT_GE(list.ClickMaterial(s355), 0);
    m_host.ExpectPropertySheet("S355").Type(IDC_DENSITY, "7800").Type(IDC_MODULUS, "205e9").PressEnter();
    ASSERT_TRUE(list.OnCommand(ID_LIST_EDIT));
    m_host.ExpectFileDialog(fw::FileDialog::Open).Choose(old);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_COMPARE_WITH));
    EXPECT_TRUE(m_host.Done());
    CLibraryCompareWnd* compare = dynamic_cast<CChildFrame&>(*document->Frames().front()).LibraryCompare();
    ASSERT_NE(compare, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(fw::testing::SaveScreenshot(*compare, "44002-compare-with"));
}
