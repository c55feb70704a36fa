// The main frame after start: its place, bars, panes, clock, menus and keys.
#include "ProgramFixture.h"

#include "app/SplashWindow.h"
#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "framework/StatusBar.h"
#include "framework/testing/ScriptedHost.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

using namespace std::chrono_literals;

namespace
{

// One expected menu entry. The text is compared exactly with QAction::text(), so it includes the
// "&" of the mnemonic and the key name after the tab.
struct Item
{
    int id; // 0: separator
    const char* text;
};

// One expected popup of the menu bar: its title, then its entries from top to bottom.
struct Popup
{
    const char* text;
    std::vector<Item> items;
};

// Used for menu 128 only; menu 129 spells out its View entries because it has one more. This list
// and the next must stay above the menus that copy them, since globals of one source file are
// initialised in the order of their definitions.
const std::vector<Item> kViewItems = {
    {59392, "&Toolbar"}, {59393, "&Status Bar"}, {0, ""}, {ID_VIEW_PROPERTY_COLUMNS, "&Property Columns"}};
const std::vector<Item> kHelpItems = {{32814, "&Help..."}, {0, ""}, {57664, "&About Vorlin..."}};

const std::vector<Popup> kMenu128 = {
    {"&File",
     {{57600, "&New\tCtrl+N"}, {57601, "&Open...\tCtrl+O"}, {44000, "Open from Se&rver..."}, {0, ""}, {57665, "E&xit"}}},
    {"&View", kViewItems},
    {"&Help", kHelpItems},
};

// The order of the popups matters beyond this table: the window list test takes the Window menu by
// its index 3 and counts on its four commands.
const std::vector<Popup> kMenu129 = {
    {"&File",
     {{57600, "&New\tCtrl+N"}, {57601, "&Open...\tCtrl+O"}, {44000, "Open from Se&rver..."}, {57602, "&Close"},
      {57603, "&Save\tCtrl+S"}, {57604, "Save &As..."}, {44001, "P&ublish..."}, {44002, "Co&mpare with..."},
      {44003, "Compare with S&erver..."}, {0, ""}, {32812, "&Database Update"},
      {0, ""}, {57607, "&Print...\tCtrl+P"}, {57609, "Print Pre&view"}, {0, ""}, {57665, "E&xit"}}},
    {"&Edit",
     {{57643, "U&ndo\tCtrl+Z"}, {57644, "&Redo\tCtrl+Y"}, {0, ""}, {57635, "Cu&t\tCtrl+X"}, {57634, "&Copy\tCtrl+C"},
      {57637, "&Paste\tCtrl+V"}, {0, ""}, {32808, "&Delete Materials\tCtrl+Del"}, {0, ""}, {32811, "&Search Materials..."},
      {42000, "Find &by Property..."}, {42002, "C&ompare..."}, {0, ""},
      {32810, "&Unit System..."}}},
    {"&View",
     {{59392, "&Toolbar"}, {59393, "&Status Bar"}, {0, ""}, {ID_VIEW_PROPERTY_COLUMNS, "&Property Columns"},
      {42001, "Property &Chart..."}}},
    {"&Window", {{57648, "&New Window"}, {57650, "&Cascade"}, {57651, "&Tile"}, {57649, "&Arrange Icons"}}},
    {"&Help", kHelpItems},
};

// Compares a menu bar with its table, entry by entry. It returns void because the ASSERT macros
// need that, and a failing ASSERT leaves only this function: the calling test goes on.
void ExpectMenuBar(QMenuBar& bar, const std::vector<Popup>& expected)
{
    const QList<QAction*> popups = bar.actions();
    // The sizes are asserted here and for each popup because the loops index both lists with one
    // counter.
    ASSERT_EQ(popups.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t p = 0; p < expected.size(); ++p)
    {
        QMenu* menu = popups[static_cast<qsizetype>(p)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title().toStdString(), expected[p].text);
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[p].items.size())) << expected[p].text;
        for (std::size_t i = 0; i < expected[p].items.size(); ++i)
        {
            const Item& want = expected[p].items[i];
            QAction& item = *items[static_cast<qsizetype>(i)];
            // Names the entry in each failure message until the end of this pass, for example
            // "&File item 3".
            SCOPED_TRACE(std::string(expected[p].text) + " item " + std::to_string(i));
            EXPECT_EQ(item.isSeparator(), want.id == 0);
            // A separator has neither a command nor a text to compare, so its check ends here.
            if (want.id == 0)
                continue;
            EXPECT_EQ(fw::MdiFrame::CommandId(item), want.id);
            EXPECT_EQ(item.text().toStdString(), want.text);
            // The key name after the tab is only text. Were the key also set as the item's
            // shortcut, Qt would find two actions for it, treat it as ambiguous and trigger
            // neither.
            EXPECT_TRUE(item.shortcut().isEmpty()) << "keys belong to the accelerator table alone";
        }
    }
}

// Counts the documents of the first template only, so at least one template must be registered.
int DocumentCount(CVorlinApp& app)
{
    return static_cast<int>(app.DocTemplates().front()->Documents().size());
}

} // namespace

class MainFrameTest : public ProgramTest
{
};

// Uses Start() and not StartAndReveal(), as the frame must be seen while it is still hidden behind
// the splash window.
TEST_F(MainFrameTest, IsPlacedCentredWithItsSizeAndHiddenUntilTheSplashEnds)
{
    ASSERT_NE(Start(), nullptr);
    CMainFrame& frame = Frame();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(frame.size(), QSize(783, 500));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The distance is the sum of both directions, so up to two pixels are allowed for rounding: a
    // width of 783 is odd, and centres are whole pixels. frameGeometry() includes the window's
    // border and title bar.
    EXPECT_LE((frame.frameGeometry().center() - screenCentre).manhattanLength(), 2);
    // Moves the fixture's clock on by two seconds, which ends the splash and reveals the frame.
    m_clock.Advance(2000ms);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.windowTitle().toStdString(), "Vorlin V3.0");
    EXPECT_FALSE(frame.windowIcon().isNull()) << "icon 128";
    // The icon of a document window can only be checked once there is one, hence the new document.
    ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_NEW));
    EXPECT_FALSE(frame.ActiveChildFrame()->SubWindow()->windowIcon().isNull()) << "icon 129";
}

TEST_F(MainFrameTest, StatusBarShowsItsPanesInOrderEachAsWideAsItsText)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    fw::StatusBar& bar = *Frame().GetStatusBar();
    // The ids in pane order. The date and time panes, 103 and 104, are the last two, which gives
    // the indexes 4 and 5 checked below.
    const int ids[] = {0, 59137, 59138, 59139, 103, 104};
    ASSERT_EQ(bar.PaneCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bar.PaneId(i), ids[i]) << "pane " << i;
    EXPECT_EQ(Frame().m_nDatePane, 4);
    EXPECT_EQ(Frame().m_nTimePane, 5);
    EXPECT_EQ(bar.PaneText(0), "Ready");
    const char* indicators[] = {"CAP", "NUM", "SCRL"};
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ(bar.PaneText(i), indicators[i - 1]);
        // The width is compared with the measured text and not with a number of pixels, so the
        // test does not depend on the font.
        EXPECT_EQ(bar.PaneWidth(i), bar.TextWidth(indicators[i - 1])) << indicators[i - 1];
    }
    EXPECT_EQ(bar.PaneText(4), CMainFrame::DateText());
    EXPECT_EQ(bar.PaneText(5), CMainFrame::TimeText());
    EXPECT_EQ(bar.PaneWidth(4), bar.TextWidth(CMainFrame::DateText()));
    EXPECT_EQ(bar.PaneWidth(5), bar.TextWidth(CMainFrame::TimeText()));
    // Left to right on the screen as in the table.
    Frame().show();
    // The panes get their final positions when the layout runs, so pending events are handled
    // before the geometry is read.
    QCoreApplication::processEvents();
    // QRect::right() is the last pixel inside the pane, so panes that touch still pass: one at 10
    // with a width of 20 ends at 29, and the next may begin at 30.
    for (int i = 1; i < 6; ++i)
        EXPECT_LT(bar.Pane(i - 1)->geometry().right(), bar.Pane(i)->geometry().left()) << "pane " << i;
}

TEST_F(MainFrameTest, ALongMessageIsCutWithAnEllipsisAndNeverWidensTheWindow)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    Frame().show();
    QCoreApplication::processEvents();
    const QSize before = Frame().size();
    // The 300 letters make the text far wider than the frame. In an ordinary label such a text
    // raises the minimum width, and the window would have to grow with it.
    const std::string message = "No material type is named exactly \"" + std::string(300, 'x') + "\": listed are the 12 "
                                "whose type names contain it.";
    Frame().SetMessageText(message);
    // Lets a pending layout run first; before that the size could look unchanged although the
    // window was about to grow.
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().size(), before);
    EXPECT_EQ(Frame().MessageText(), message) << "the whole text is kept";
    // The label shows the shortened text while MessageText() still returns all of it, and the
    // tooltip gives the user the rest.
    const QLabel& pane = *Frame().GetStatusBar()->Pane(0);
    EXPECT_TRUE(pane.text().endsWith(QChar(0x2026))) << pane.text().toStdString();
    EXPECT_EQ(pane.toolTip().toStdString(), message);
    // A text that fits must undo both effects: no ellipsis and no tooltip left over from the long
    // one.
    Frame().SetMessageText("Ready");
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.text().toStdString(), "Ready");
    EXPECT_TRUE(pane.toolTip().isEmpty());
}

TEST_F(MainFrameTest, ClockAdvancesEverySecondWithoutInputAndTheDateChangesAtMidnight)
{
    // Starting at noon keeps the first tick away from midnight, so only the time changes.
    m_clock.SetNow(Today(12, 0, 0));
    ASSERT_NE(StartAndReveal(), nullptr);
    fw::StatusBar& bar = *Frame().GetStatusBar();
    const std::string before = bar.PaneText(5);
    m_clock.Advance(1000ms);
    EXPECT_EQ(bar.PaneText(5), CMainFrame::TimeText());
    EXPECT_NE(bar.PaneText(5), before);

    // Half a second past the full second keeps both ticks clear of the boundary: 23:59:58.5 plus
    // one second is 23:59:59.5, still the old day, and one more is 00:00:00.5 of the next.
    m_clock.SetNow(Today(23, 59, 58, 500));
    m_clock.Advance(1000ms);
    // Read after the first tick, so that the pane has already taken over the time set by SetNow.
    const std::string lastDate = bar.PaneText(4);
    m_clock.Advance(1000ms);
    EXPECT_NE(bar.PaneText(4), lastDate) << "past midnight";
    EXPECT_EQ(bar.PaneText(4), CMainFrame::DateText());
    // The new date may be wider or narrower than the old one, so the pane must be measured again
    // when its text changes.
    EXPECT_EQ(bar.PaneWidth(4), bar.TextWidth(CMainFrame::DateText()));
}

TEST_F(MainFrameTest, ShowsMenu128WithoutDocumentsAndMenu129WhileADocumentWindowIsActive)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    ExpectMenuBar(*Frame().menuBar(), kMenu128);
    // New opens a document window and makes it active, which swaps the menu bar and adds the
    // document's name to the title.
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(Frame().CurrentMenuId(), 129);
    ExpectMenuBar(*Frame().menuBar(), kMenu129);
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Vorlin V3.0 - Vorlin1");

    Frame().ActiveChildFrame()->SubWindow()->close();
    EXPECT_EQ(DocumentCount(*m_pApp), 0) << "closing its last window closes the document";
    // Qt carries out deleteLater() only from a running event loop, and the test has none here. The
    // deletions are delivered by hand, so that the closed window is gone before the menu and title
    // are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame().CurrentMenuId(), 128);
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Vorlin V3.0");
}

TEST_F(MainFrameTest, AcceleratorTableHoldsItsKeys)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    // The order counts, as the entries are compared by index. Several commands have two keys: Cut,
    // for example, has Ctrl+X and Shift+Del, both with 57635.
    const struct
    {
        QKeyCombination keys;
        int id;
    } expected[] = {
        {Qt::CTRL | Qt::Key_N, 57600},         {Qt::CTRL | Qt::Key_O, 57601},        {Qt::CTRL | Qt::Key_S, 57603},
        {Qt::CTRL | Qt::Key_P, 57607},         {Qt::CTRL | Qt::Key_X, 57635},        {Qt::SHIFT | Qt::Key_Delete, 57635},
        {Qt::CTRL | Qt::Key_C, 57634},         {Qt::CTRL | Qt::Key_Insert, 57634},   {Qt::CTRL | Qt::Key_V, 57637},
        {Qt::SHIFT | Qt::Key_Insert, 57637},   {Qt::CTRL | Qt::Key_Z, 57643},        {Qt::ALT | Qt::Key_Backspace, 57643},
        {Qt::CTRL | Qt::Key_Y, 57644},         {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, 57644},
        {Qt::CTRL | Qt::Key_Delete, 32808},    {QKeyCombination(Qt::Key_F6), 57680}, {Qt::SHIFT | Qt::Key_F6, 57681},
    };
    const std::vector<QAction*> keys = Frame().KeyActions();
    // Asserted because the loop indexes the expected entries by the number of actions found.
    ASSERT_EQ(keys.size(), std::size(expected));
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(keys[i]->shortcut(), QKeySequence(expected[i].keys)) << "entry " << i;
        EXPECT_EQ(fw::MdiFrame::CommandId(*keys[i]), expected[i].id) << "entry " << i;
    }
}

TEST_F(MainFrameTest, KeysRunOnlyEnabledCommands)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    Frame().show();
    Frame().activateWindow();
    // Shortcuts work only in the active window. Without this wait, a key that does nothing could
    // not be told from one that never arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    fw::testing::ScriptedHost host;

    // Besides testing the key, this creates the document that the Save and Print checks below
    // need.
    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(DocumentCount(*m_pApp), 1) << "Ctrl+N reaches New";

    // Save is the document's: on a library never saved it asks for a name.
    EXPECT_TRUE(Frame().QueryCommand(ID_FILE_SAVE).IsEnabled());
    // Must come before the key press, since the file dialog runs inside it. Cancelling leaves the
    // library unsaved.
    host.ExpectFileDialog(fw::FileDialog::Save).Cancel();
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    // Print needs a selected row in the list: disabled, and its key does nothing.
    EXPECT_FALSE(Frame().QueryCommand(ID_FILE_PRINT).IsEnabled());
    QTest::keyClick(&Frame(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(DocumentCount(*m_pApp), 1);
}

TEST_F(MainFrameTest, ToolbarHoldsItsButtonsWithTooltipsAndDocksAnywhere)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    QToolBar& bar = *Frame().ToolBar();
    EXPECT_EQ(bar.iconSize(), QSize(16, 15));
    EXPECT_EQ(bar.allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(Frame().toolBarArea(&bar), Qt::TopToolBarArea);
    // The buttons from left to right, where id 0 is a separator. Only some of the menu commands
    // have a button.
    const struct
    {
        int id;
        const char* tooltip;
    } expected[] = {{57600, "New"}, {57601, "Open"}, {57603, "Save"}, {0, ""},     {57635, "Cut"},
                    {57634, "Copy"}, {57637, "Paste"}, {0, ""},       {57664, "About"}};
    const QList<QAction*> buttons = bar.actions();
    ASSERT_EQ(buttons.size(), static_cast<qsizetype>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        QAction& button = *buttons[static_cast<qsizetype>(i)];
        EXPECT_EQ(button.isSeparator(), expected[i].id == 0) << i;
        // Separators have no command, tooltip or icon to check.
        if (expected[i].id == 0)
            continue;
        EXPECT_EQ(fw::MdiFrame::CommandId(button), expected[i].id);
        EXPECT_EQ(button.toolTip().toStdString(), expected[i].tooltip);
        EXPECT_FALSE(button.icon().isNull()) << expected[i].tooltip;
    }
    // Without a document only what the application answers is enabled.
    EXPECT_TRUE(Frame().ToolBarAction(ID_FILE_NEW)->isEnabled());
    // New and About work with no document open, while Save and Cut need one that answers them.
    EXPECT_TRUE(Frame().ToolBarAction(ID_APP_ABOUT)->isEnabled());
    EXPECT_FALSE(Frame().ToolBarAction(ID_FILE_SAVE)->isEnabled());
    EXPECT_FALSE(Frame().ToolBarAction(ID_EDIT_CUT)->isEnabled());
}

TEST_F(MainFrameTest, ViewCommandsToggleTheBarsAndCarryACheckMark)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    CMainFrame& frame = Frame();
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
    {
        // The two bars are unrelated pointer types, so one is cast to QWidget* to give the
        // conditional expression a common type.
        QWidget* bar = id == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(frame.ToolBar()) : frame.GetStatusBar();
        EXPECT_TRUE(frame.QueryCommand(id).IsChecked());
        ASSERT_TRUE(frame.ExecuteCommand(id));
        // isHidden() tells whether the bar itself was hidden. isVisible() would also be false for
        // a bar that is merely inside a window not shown.
        EXPECT_TRUE(bar->isHidden());
        EXPECT_FALSE(frame.QueryCommand(id).IsChecked());
        // The menu item has a check mark of its own, so it is checked besides the command's state.
        // It must be right straight after the command, without the menu being opened.
        for (QAction* item : frame.MenuActions())
        {
            if (fw::MdiFrame::CommandId(*item) == id)
            {
                EXPECT_FALSE(item->isChecked());
            }
        }
        // Running the command again must restore the bar, its state and its check mark.
        ASSERT_TRUE(frame.ExecuteCommand(id));
        EXPECT_FALSE(bar->isHidden());
        EXPECT_TRUE(frame.QueryCommand(id).IsChecked());
    }
}

TEST_F(MainFrameTest, MessagePaneShowsThePromptOfWhatIsHighlightedAndReadyAfterwards)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    CMainFrame& frame = Frame();
    // Sends the frame the same status tip event as pointing at the button would.
    frame.ToolBarAction(ID_FILE_OPEN)->showStatusText(&frame);
    EXPECT_EQ(frame.MessageText(), "Open an existing document");
    // An empty tip is what Qt sends when the highlight leaves an action. The braces matter: with
    // round brackets the line would declare a function.
    QStatusTipEvent left{QString()};
    QCoreApplication::sendEvent(&frame, &left);
    EXPECT_EQ(frame.MessageText(), "Ready");
}

TEST_F(MainFrameTest, WindowMenuOpensAnotherWindowOnTheSameDocument)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    CMainFrame& frame = Frame();
    ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_NEW));
    fw::Document* document = frame.ActiveDocument();
    ASSERT_NE(document, nullptr);
    // Kept to show that views of a second window are added behind the existing ones.
    fw::View* firstView = document->Views().front();
    ASSERT_TRUE(frame.ExecuteCommand(ID_WINDOW_NEW));
    ASSERT_EQ(document->Views().size(), 4u) << "a tree and a list in each window";
    EXPECT_EQ(document->Views().front(), firstView) << "views stay in creation order";
    const std::vector<fw::ChildFrame*> frames = frame.ChildFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->windowTitle().toStdString(), "Vorlin1:1");
    EXPECT_EQ(frames[1]->windowTitle().toStdString(), "Vorlin1:2");
    for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE, ID_WINDOW_ARRANGE})
        EXPECT_TRUE(frame.ExecuteCommand(id)) << id;

    // The Window menu lists the open windows after its commands; one is chosen.
    QMenu* windowMenu = frame.menuBar()->actions()[3]->menu();
    // The window list is filled when the menu is about to open. Raising the signal by hand does
    // this without showing a popup.
    QMetaObject::invokeMethod(windowMenu, "aboutToShow");
    const QList<QAction*> items = windowMenu->actions();
    // Four commands, then a separator and the two open windows, seven in all.
    ASSERT_EQ(items.size(), 4 + 3);
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[5]->text().toStdString(), "&1 Vorlin1:1");
    EXPECT_EQ(items[6]->text().toStdString(), "&2 Vorlin1:2");
    EXPECT_TRUE(items[6]->isChecked()) << "the active window";
    // Choosing a window from the list makes it the active one; until now the second window was.
    items[5]->trigger();
    EXPECT_EQ(frame.ActiveChildFrame(), frames[0]);

    // The window's two views leave the document at once, but its title is checked only after the
    // deferred deletions. With one window left, the number goes: "Vorlin1:1" becomes "Vorlin1".
    frames[0]->SubWindow()->close();
    EXPECT_EQ(document->Views().size(), 2u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.ChildFrames().front()->windowTitle().toStdString(), "Vorlin1");
}
