// What the program remembers between starts (the main window's layout, the
// tree pane's width, the recent files, the file dialogs' folder) and the
// window keys and titles of a desktop program.
#include "LibraryFixture.h"

#include "app/ChildFrame.h"
#include "app/InstallPath.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "framework/HelpWindow.h"
#include "framework/RecentFileList.h"
#include "res/ResourceIds.h"
#include "sheet/MaterialPage.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace
{

// The title is compared with its mnemonic, "&File", as the action holds it. Gives null when no
// menu has that title.
QMenu* FileMenu(CMainFrame& frame)
{
    for (QAction* popup : frame.menuBar()->actions())
    {
        if (popup->menu() != nullptr && popup->text() == QStringLiteral("&File"))
            return popup->menu();
    }
    return nullptr;
}

// The File menu's texts as it opens (the recent files are listed then).
std::vector<std::string> FileMenuTexts(CMainFrame& frame)
{
    QMenu* menu = FileMenu(frame);
    std::vector<std::string> texts;
    if (menu == nullptr)
        return texts;
    // Emitting the signal by hand runs whatever fills the menu on opening, without putting a popup
    // on the screen that would wait for input.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
}

// Finds the first item whose text starts with the prefix, after letting the menu refill itself. A
// recent file is looked up by its number, such as "&2 ", so the answer follows the current order
// of the list; null means that there is no such item.
QAction* FileMenuItem(CMainFrame& frame, const std::string& prefix)
{
    QMenu* menu = FileMenu(frame);
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
    {
        if (action->text().toStdString().starts_with(prefix))
            return action;
    }
    return nullptr;
}

// Brings a path into the form in which the program lists it: on Windows the slashes become
// backslashes, elsewhere nothing changes.
std::string Native(const std::string& path)
{
    return QDir::toNativeSeparators(QString::fromStdString(path)).toStdString();
}

} // namespace

class LayoutAndFilesTest : public LibraryTest
{
protected:
    // Ends the program as the user does (its main window closes) and starts it again.
    void Restart()
    {
        // The order matters: the documents go first, the main window then closes as it does for
        // the user, and the old application is destroyed before a new one starts, so that what the
        // new one knows can only come from what was stored. Frames and documents obtained before
        // this call belong to the old application and must be fetched again.
        m_pApp->CloseAllDocuments();
        Frame().close();
        m_pApp.reset();
        ASSERT_NE(StartAndReveal(), nullptr);
    }
};

TEST_F(LayoutAndFilesTest, TheMainWindowComesBackAsItWasLeft)
{
    Frame().setGeometry(40, 30, 950, 640);
    // Adding a toolbar that the window already has moves it, so this docks it on the left just as
    // dragging it there would.
    Frame().addToolBar(Qt::LeftToolBarArea, Frame().ToolBar());
    Restart();
    EXPECT_EQ(Frame().geometry(), QRect(40, 30, 950, 640));
    EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar()), Qt::LeftToolBarArea);

    Frame().showMaximized();
    // The change of window state is delivered before the restart closes the window, so that it is
    // closed as a maximized one.
    QCoreApplication::processEvents();
    Restart();
    Frame().show();
    EXPECT_TRUE(Frame().windowState() & Qt::WindowMaximized);
}

TEST_F(LayoutAndFilesTest, TheTreePaneKeepsTheWidthItWasDraggedTo)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    // GetParentFrame() gives the framework's frame; the splitter belongs to the application's own
    // CChildFrame, hence the cast.
    auto* frame = dynamic_cast<CChildFrame*>(Tree(*document).GetParentFrame());
    ASSERT_NE(frame, nullptr);
    QSplitter& splitter = *frame->Splitter();
    ASSERT_EQ(splitter.sizes().front(), CChildFrame::TREE_PANE_WIDTH) << "the first window";

    // Dragging the bar 80 pixels to the right.
    QWidget* bar = splitter.handle(1);
    const QPoint grip = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    // The move event is built by hand because QTest::mouseMove() cannot say that a button is held.
    // For a move, the button that caused the event is none, while the left one is listed as down.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(80, 0)), bar->mapToGlobal(QPointF(grip + QPoint(80, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(80, 0));
    // The width reached is read back instead of computed as the old width plus 80, since the
    // splitter may limit a drag by the panes' minimum sizes.
    const int dragged = splitter.sizes().front();
    ASSERT_GT(dragged, CChildFrame::TREE_PANE_WIDTH);

    Restart();
    // Another library is opened after the restart, which shows that the width belongs to the
    // program and not to the file it was set with.
    CVorlinDoc* again = Open(SampleLibrary("other"));
    ASSERT_NE(again, nullptr);
    auto* next = dynamic_cast<CChildFrame*>(Tree(*again).GetParentFrame());
    EXPECT_EQ(next->Splitter()->sizes().front(), dragged);
}

TEST_F(LayoutAndFilesTest, FileListsTheRecentFilesAboveExitAndOpensThem)
{
    const std::string first = SampleLibrary("first");
    const std::string second = SampleLibrary("second");
    ASSERT_NE(Open(first), nullptr);
    ASSERT_NE(Open(second), nullptr);
    m_pApp->CloseAllDocuments();
    QCoreApplication::processEvents();
    // The menu ends: its last separator, the files newest first, a separator, Exit.
    const std::vector<std::string> texts = FileMenuTexts(Frame());
    // The check must stop the test, because the comparison below steps five items back from the
    // end.
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 5, texts.end()),
              (std::vector<std::string>{"-", "&1 " + Native(second), "&2 " + Native(first), "-", "E&xit"}));

    // The second library was opened last and is number 1, so "&2 " is the first one. Opening it
    // swaps the two, which the check on "&1 " below confirms.
    QAction* older = FileMenuItem(Frame(), "&2 ");
    ASSERT_NE(older, nullptr);
    older->trigger();
    QCoreApplication::processEvents();
    auto* opened = dynamic_cast<CVorlinDoc*>(Frame().ActiveDocument());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetIndexFileName(), Native(first));
    ASSERT_NE(FileMenuItem(Frame(), "&1 "), nullptr);
    EXPECT_EQ(FileMenuItem(Frame(), "&1 ")->text().toStdString(), "&1 " + Native(first))
        << "the file used last comes first";

    // A file that is gone leaves the list, with a message.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(second)));
    // By now the first library is number 1 and the deleted second one is number 2. Choosing number
    // 2 must only give this message and drop the entry, leaving one file in the list and no "&2 "
    // item.
    m_host.ExpectMessage("This file no longer exists, so it has been removed from the list of recent files:\n" +
                         Native(second));
    FileMenuItem(Frame(), "&2 ")->trigger();
    EXPECT_TRUE(m_host.Done());
    ASSERT_EQ(m_pApp->RecentFiles()->Files().size(), 1u);
    EXPECT_EQ(FileMenuItem(Frame(), "&2 "), nullptr);
}

TEST_F(LayoutAndFilesTest, TheFileDialogStartsInTheFolderLastUsed)
{
    QDir().mkpath(QString::fromStdString(Folder() + "/libraries"));
    const std::string library = WriteSampleLibrary(FileIn("libraries/steel", false));
    m_host.ExpectFileDialog(fw::FileDialog::Open).ExpectFolder("").Cancel();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_OPEN));
    // Choosing a file makes its folder the remembered one. The Save dialog below then starts there
    // as well, so opening and saving share one folder, and it is still known after the restart.
    m_host.ExpectFileDialog(fw::FileDialog::Open).Choose(library);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_OPEN));
    m_host.ExpectFileDialog(fw::FileDialog::Save).ExpectFolder(Folder() + "/libraries").Cancel();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE_AS));

    Restart();
    m_host.ExpectFileDialog(fw::FileDialog::Open).ExpectFolder(Folder() + "/libraries").Cancel();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_OPEN));
    EXPECT_TRUE(m_host.Done());
}

TEST_F(LayoutAndFilesTest, AChangedLibraryShowsAStarAfterItsName)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    fw::ChildFrame* frame = Tree(*document).GetParentFrame();
    EXPECT_EQ(frame->windowTitle().toStdString(), "steel.idx");
    ItemCommand(Tree(*document), "Ceramics", ID_TREE_INSERT_CATEGORY, [this] {
        m_host.ExpectDialog("Category").Type(IDC_CATEGORY_NAME, "Glass").Press(ID_OK);
    });
    EXPECT_EQ(frame->windowTitle().toStdString(), "steel.idx*");
    // The library window's title has its star at once, whereas the main window's is checked only
    // after this update.
    Frame().UpdateCommandUI();
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Vorlin V3.0 - steel.idx*");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(frame->windowTitle().toStdString(), "steel.idx");
}

TEST_F(LayoutAndFilesTest, CtrlF4ClosesTheActiveLibraryWindow)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_WINDOW_NEW));
    ASSERT_EQ(Frame().ChildFrames().size(), 2u);
    // The frame holds the key itself, whatever keys the platform gives Qt's
    // windows for closing (X11's are Ctrl+W alone), so no window's own menu
    // may hold it too.
    for (const fw::ChildFrame* frame : Frame().ChildFrames())
        for (const QAction* action : frame->SubWindow()->systemMenu()->actions())
            EXPECT_FALSE(action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
                << action->text().toStdString();
    // Qt fires a shortcut only in the active window. A key held by two enabled actions there is
    // ambiguous and triggers neither, which is why the window menus are checked above.
    Frame().activateWindow();
    QTest::keyClick(Frame().ActiveView(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().ChildFrames().size(), 1u);
    // The active view is asked for anew, because the one that received the first key belonged to
    // the window that has just closed.
    QTest::keyClick(Frame().ActiveView(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame().ChildFrames().empty()) << "the library closed with its last window";
}

TEST_F(LayoutAndFilesTest, CtrlTabAndCtrlPageKeysSwitchThePropertySheetsPages)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    CMatListView& list = List(*document);
    QTreeView& rows = *list.ListCtrl();
    // The steps are set up before the double click that opens the sheet, since they run while it
    // is open. The pages go 0, 1, 0, 1: Ctrl+Tab forward, Ctrl+PageUp back, Ctrl+PageDown forward
    // again.
    m_host.ExpectPropertySheet("S235")
        .ExpectPage(0)
        .PressKey(Qt::Key_Tab, Qt::ControlModifier)
        .ExpectPage(1)
        .PressKey(Qt::Key_PageUp, Qt::ControlModifier)
        .ExpectPage(0)
        .PressKey(Qt::Key_PageDown, Qt::ControlModifier)
        .ExpectPage(1)
        .Press(ID_CANCEL);
    QTest::mouseDClick(rows.viewport(), Qt::LeftButton, {}, rows.visualRect(rows.model()->index(0, 0)).center());
    EXPECT_TRUE(m_host.Done());
}

TEST_F(LayoutAndFilesTest, TheHelpWindowOpensOverTheMainWindowAndEscapeOrCtrlWCloseIt)
{
    const std::string path = HelpFilePath(Folder());
    // QFile::copy() does not create folders, so the target's folder has to exist first.
    QDir().mkpath(QString::fromStdString(Folder() + "/Help"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORLIN_SOURCE_DIR "/res/help/LIBRARY.HLP"), QString::fromStdString(path)));
    // The second round also shows that the help window can be opened again after it was closed.
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)})
    {
        ASSERT_TRUE(Frame().ExecuteCommand(ID_HELP_SHOW));
        fw::HelpWindow* help = m_pApp->HelpWindow();
        ASSERT_TRUE(help->isVisible());
        // Centres are compared with a tolerance of 2 pixels across and down together, as halving
        // an odd width or height rounds.
        EXPECT_LE((help->frameGeometry().center() - Frame().frameGeometry().center()).manhattanLength(), 2);
        // Equal cache keys mean that both windows share the same icon data, not merely icons that
        // look alike.
        EXPECT_EQ(help->windowIcon().cacheKey(), Frame().windowIcon().cacheKey());
        help->activateWindow();
        QTest::keyClick(help, keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(help->isVisible());
    }
}
