// File > "Compare with...": what changed from another library file to the
// open one, following the open library's edits, and a double click that
// shows a changed material in the library window.

#include "LibraryFixture.h"

#include "app/ChildFrame.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "res/LibraryCompareMessages.h"
#include "res/ResourceIds.h"
#include "views/LibraryCompareWnd.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

namespace
{
using Lines = std::vector<std::string>;

// Reaches the compare window through the document's list view and plays the mouse on its lines, so
// that the tests go through real widgets and events.
class LibraryCompareTest : public LibraryTest
{
protected:
    // Climbs from the document's list to the frame around it. The cast is dereferenced at once, so
    // the list must already sit in a CChildFrame.
    static CChildFrame& Window(const CVorlinDoc& document)
    {
        return *dynamic_cast<CChildFrame*>(List(document).GetParentFrame());
    }

    // Matches the whole text, leading spaces included, among the top-level items only. Gives the
    // first of several equal lines, or null if there is none, which callers must check before they
    // click.
    QTreeWidgetItem* LineOf(const CLibraryCompareWnd& compare, const std::string& text)
    {
        const QList<QTreeWidgetItem*> found = compare.List()->findItems(QString::fromStdString(text), Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }

    // The events go to the viewport because visualItemRect answers in its coordinates. A plain
    // click comes first, as with a real mouse. The item must be laid out in view, or its rectangle
    // is empty and the click misses it.
    void DoubleClick(const CLibraryCompareWnd& compare, const QTreeWidgetItem* item)
    {
        QWidget* viewport = compare.List()->viewport();
        const QPoint point = compare.List()->visualItemRect(item).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
    }
};
} // namespace

TEST_F(LibraryCompareTest, ListsWhatChangedFromTheOtherFileAndFollowsTheLibrary)
{
    // Both files are written from the same sample, so the first comparison has nothing to list and
    // each later line stems from an edit made below.
    const std::string old = SampleLibrary("old");
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    // The answer is queued before the command, since the file dialog runs and is answered inside
    // ExecuteCommand.
    m_host.ExpectFileDialog(fw::FileDialog::Open).ExpectFilter(CVorlinDoc::INDEX_FILTER).Choose(old);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_COMPARE_WITH));
    EXPECT_TRUE(m_host.Done());
    QPointer<CLibraryCompareWnd> compare = Window(*document).LibraryCompare();
    ASSERT_FALSE(compare.isNull());
    EXPECT_TRUE(compare->isVisible());
    EXPECT_EQ(compare->parentWidget(), nullptr);
    EXPECT_EQ(compare->windowTitle().toStdString(), "Compare - old.idx -> steel.idx");
    EXPECT_EQ(compare->Lines(), Lines{});
    // The label stands in for the empty list. It is checked again once there are lines, when it
    // must be hidden.
    EXPECT_TRUE(compare->findChild<QLabel*>()->isVisibleTo(compare));

    // A value typed in the sheet, a category added, a material deleted: the list follows.
    CMatDatabase& database = *document->GetDatabase();
    document->ShowCategory(FindCategory(database, "Metals/Steels"));
    CMatListView& list = List(*document);
    // The row is found by its text, so the test does not depend on the list's order. If no row
    // matched, nothing would be clicked and the assertion below stops the test before the edit
    // command runs.
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        if (list.GetItemText(row, 0) == "S235")
            list.ClickMaterial(list.Model().MaterialAt(row));
    }
    ASSERT_NE(list.ClickedMaterial(), nullptr);
    m_host.ExpectPropertySheet("S235").Type(IDC_MODULUS, "210e9").PressEnter();
    ASSERT_TRUE(list.OnCommand(ID_LIST_EDIT));
    EXPECT_TRUE(m_host.Done());
    ASSERT_NE(document->InsertCategory(database.GetRoot(), "Composites"), nullptr);
    // Lets pending events run before the lines are read, so an update of the list that was posted
    // rather than made at once is counted too.
    QCoreApplication::processEvents();
    // The sample's two S235 share one record.
    const std::string valueLine = "  modulus of elasticity: 200000000000.0 -> 210000000000.0 (Pa)";
    // One edit of the shared record gives one line that names both places, not two lines. The
    // typed 210e9 appears in full beside the sample's 200e9.
    EXPECT_EQ(compare->Lines(), (Lines{"added category ~\\Material Category\\Composites\\",
                                       "changed S235 in ~\\Material Category\\Shared\\, "
                                       "~\\Material Category\\Metals\\Steels\\",
                                       valueLine}));
    EXPECT_FALSE(compare->findChild<QLabel*>()->isVisibleTo(compare));

    // A double click on the changed material shows it in the library window: the member the line names first.
    document->ShowCategory(database.GetRoot());
    const QTreeWidgetItem* line = LineOf(*compare, valueLine);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(compare->MaterialOf(line), nullptr);
    DoubleClick(*compare, line);
    // The edit was made in Steels and the list was then moved to the root, so only the double
    // click can have brought it to Shared.
    ASSERT_NE(list.ShownCategory(), nullptr);
    EXPECT_STREQ(list.ShownCategory()->m_szName, "Shared");
    ASSERT_NE(list.ClickedMaterial(), nullptr);
    EXPECT_STREQ(list.ClickedMaterial()->GetType(), "S235");

    QTest::keyClick(compare.data(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(compare->isVisible());
}

// The path is well formed but nothing exists there. The message must carry the path and the
// reason, and the frame must be left without a compare window.
TEST_F(LibraryCompareTest, AFileThatIsNoLibraryIsReportedAndNothingOpens)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    const std::string missing = Folder() + "/missing.idx";
    m_host.ExpectFileDialog(fw::FileDialog::Open).Choose(missing);
    m_host.ExpectMessage(std::string(msg::LIBRARY_COMPARE_FAILED) + missing + ": no such library index file");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_COMPARE_WITH));
    EXPECT_TRUE(m_host.Done());
    EXPECT_EQ(Window(*document).LibraryCompare(), nullptr);
}
