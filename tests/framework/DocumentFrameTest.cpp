// Documents, their views and windows in a multiple-document frame; commands by key.
#include "framework/Application.h"
#include "framework/ChildFrame.h"
#include "framework/CommandState.h"
#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FrameResources.h"
#include "framework/MdiFrame.h"
#include "framework/MultiDocTemplate.h"
#include "framework/StandardIds.h"
#include "framework/StatusBar.h"
#include "framework/View.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// An id ties resources together: the frame's id finds both its menu and its keys, while the
// document's id has a menu alone. The keys therefore come from the frame's table even while a
// document's menu is shown.
constexpr int IDR_TEST_FRAME = 900;
constexpr int IDR_TEST_DOC = 901;
constexpr int ID_TEST_SAVE = 700;

const fw::MenuItemTemplate kFileItems[] = {{ID_TEST_SAVE, "&Save\tCtrl+S"}};
const fw::PopupTemplate kPopups[] = {{"&File", kFileItems}};
const fw::MenuItemTemplate kDocItems[] = {{ID_TEST_SAVE, "&Save\tCtrl+S"}, {ID_WINDOW_NEW, "&New Window"}};
const fw::PopupTemplate kDocPopups[] = {{"&File", kDocItems}};
const fw::MenuTemplate kFrameMenu{IDR_TEST_FRAME, kPopups};
const fw::MenuTemplate kDocMenu{IDR_TEST_DOC, kDocPopups};
const fw::MenuTemplate* const kMenus[] = {&kFrameMenu, &kDocMenu};
const fw::AcceleratorEntry kKeys[] = {{"Ctrl+S", ID_TEST_SAVE}, {"F6", ID_NEXT_PANE}, {"Shift+F6", ID_PREV_PANE}};
const fw::AcceleratorTemplate kAccelerators{IDR_TEST_FRAME, kKeys};
const fw::AcceleratorTemplate* const kAcceleratorTables[] = {&kAccelerators};

// Saves when it may; may refuse to close.
class TestDocument final : public fw::Document
{
public:
    // Starts as false, so Save is disabled until a test allows it.
    bool canSave = false;
    bool mayClose = true;
    int saves = 0;

    bool OnCommand(int id) override
    {
        // Commands other than Save go on to the base class, so the standard document commands keep
        // working in these tests.
        if (id != ID_TEST_SAVE)
            return fw::Document::OnCommand(id);
        ++saves;
        return true;
    }
    // Returning true means the state was set here; false leaves the command to whoever is asked
    // next. OnCommand does not look at canSave itself, so a save counted while it is false would
    // show that the caller did not ask first.
    bool OnUpdateCommand(int id, fw::CommandState& state) override
    {
        if (id != ID_TEST_SAVE)
            return false;
        state.Enable(canSave);
        return true;
    }
    // False keeps the document and its window open, as if the user had cancelled the question
    // about saving.
    bool SaveModified() override { return mayClose; }
};

// Two views side by side, as a split document window.
class TwoPaneFrame final : public fw::ChildFrame
{
public:
    bool OnCreateClient(fw::CreateContext& context) override
    {
        auto* splitter = new QSplitter(this);
        layout()->addWidget(splitter);
        // The order of these two calls matters: the document lists its views as they are created,
        // and the tests take the first as the left pane and the second as the right.
        fw::View* left = CreateView(context, splitter);
        fw::View* right = CreateView(context, splitter);
        if (left == nullptr || right == nullptr)
            return false;
        // Sets the pane from which the first F6 moves on. It is reached just when both views
        // exist; otherwise false is returned and the window is not completed.
        SetActiveView(left);
        return true;
    }
};

class TestApp final : public fw::Application
{
};

class DocumentFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resources have to be installed before LoadFrame, which looks up the menu by the
        // frame's id and fails when there is none.
        fw::FrameResources::Install(kMenus, kAcceleratorTables, {});
        auto frame = std::make_unique<fw::MdiFrame>();
        ASSERT_TRUE(frame->LoadFrame(IDR_TEST_FRAME));
        m_app.SetMainFrame(std::move(frame));
        // The template receives three makers, for the document, its window and each view.
        // TwoPaneFrame calls for a view twice, so every window of a document adds two views to it.
        m_app.AddDocTemplate(std::make_unique<fw::MultiDocTemplate>(
            IDR_TEST_DOC, [] { return std::make_unique<TestDocument>(); },
            [] { return std::make_unique<TwoPaneFrame>(); }, [](QWidget* parent) { return new fw::View(parent); }));
    }

    fw::MdiFrame& Frame() { return *m_app.MainFrame(); }
    fw::MultiDocTemplate& Template() { return *m_app.DocTemplates().front(); }
    // An empty path opens a new document without a file. The result is null when opening fails or
    // the document is of another class, so callers check it first.
    TestDocument* Open(const std::string& path) { return dynamic_cast<TestDocument*>(m_app.OpenDocumentFile(path)); }
    // Creates an empty file in the temporary directory, so that the path can be resolved on disk;
    // the file is closed when the function returns.
    std::string File(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path.toStdString();
    }
    // Key events reach the frame's shortcuts just while its window is active, and the window
    // system activates it with a delay, so this has to wait.
    void ShowActive()
    {
        Frame().show();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }

    TestApp m_app;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DocumentFrameTest, OpenDocumentFileGivesTheOpenDocumentOfTheSameFileHoweverItIsSpelled)
{
    const std::string path = File(QStringLiteral("steel.idx"));
    // The directory must really exist, because one of the spellings below goes through "sub/..".
    QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(path), m_dir.filePath(QStringLiteral("link.idx"))));
    TestDocument* document = Open(path);
    ASSERT_NE(document, nullptr);

    const QString previous = QDir::currentPath();
    // The current directory belongs to the whole process. It is changed for the two relative
    // spellings and put back afterwards, so that later tests do not run in a directory that has
    // been deleted.
    QDir::setCurrent(m_dir.path());
    for (const std::string& spelling : {std::string("steel.idx"), m_dir.path().toStdString() + "/sub/../steel.idx",
                                        m_dir.path().toStdString() + "//steel.idx", std::string("link.idx")})
        EXPECT_EQ(Open(spelling), document) << spelling;
    QDir::setCurrent(previous);
    EXPECT_EQ(Template().Documents().size(), 1u);

    EXPECT_NE(Open(File(QStringLiteral("alloy.idx"))), document);
    // A file with the same content, empty, but another path is a second document: the path
    // decides, not what the file holds.
    EXPECT_EQ(Template().Documents().size(), 2u);
    EXPECT_TRUE(fw::IsSameFile(m_dir.path().toStdString() + "/none/../missing.idx",
                               m_dir.path().toStdString() + "/missing.idx"))
        << "a file not yet on disk compares by its absolute path";
}

TEST_F(DocumentFrameTest, ViewsKeepCreationOrderAndF6MovesBetweenThePanes)
{
    TestDocument* document = Open({});
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->Views().size(), 2u);
    fw::View* left = document->Views()[0];
    fw::View* right = document->Views()[1];
    fw::ChildFrame* frame = Frame().ActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveView(), left);
    // The menu has changed from the frame's to the document's because a document window is now
    // active.
    EXPECT_EQ(Frame().CurrentMenuId(), IDR_TEST_DOC);

    ShowActive();
    QTest::keyClick(&Frame(), Qt::Key_F6);
    EXPECT_EQ(frame->GetActiveView(), right);
    QTest::keyClick(&Frame(), Qt::Key_F6);
    EXPECT_EQ(frame->GetActiveView(), left) << "round again";
    // Backwards from the left pane there is none before it, so Shift+F6 goes round to the last
    // one, the right.
    QTest::keyClick(&Frame(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(frame->GetActiveView(), right);

    ASSERT_TRUE(Frame().ExecuteCommand(ID_WINDOW_NEW));
    // The second window brings its own two panes. They are added behind the first two, so indexes
    // 0 and 1 still name the same views.
    ASSERT_EQ(document->Views().size(), 4u);
    EXPECT_EQ(document->Views()[0], left);
    EXPECT_EQ(document->Views()[1], right);
    EXPECT_EQ(document->Frames().size(), 2u);
}

TEST_F(DocumentFrameTest, ADisabledCommandIsNotReachedByItsKey)
{
    TestDocument* document = Open({});
    ASSERT_NE(document, nullptr);
    ShowActive();
    // Passes canSave on to the menu's action; until this is called, a change of the flag does not
    // show in it.
    Frame().UpdateCommandUI();
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(document->saves, 0);

    document->canSave = true;
    Frame().UpdateCommandUI();
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(document->saves, 1);

    // Disabled since the last update: the key still asks before it runs.
    document->canSave = false;
    // The action is still enabled from the last update, so its state alone would let the key
    // through. The count stays at 1 because the document is asked again when the key arrives.
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(document->saves, 1);
}

TEST_F(DocumentFrameTest, ClosingTheLastWindowAsksTheDocumentAndThenClosesIt)
{
    TestDocument* document = Open({});
    ASSERT_NE(document, nullptr);
    document->mayClose = false;
    // Taken before the first close because the same window is closed again later; the refusal in
    // between must leave it alive.
    QMdiSubWindow* window = Frame().ActiveChildFrame()->SubWindow();
    window->close();
    ASSERT_EQ(Template().Documents().size(), 1u) << "the document refused";
    EXPECT_EQ(Frame().ActiveChildFrame()->GetActiveDocument(), document);

    // True means that the command was handled, not that the document closed: the document refuses
    // again and stays in the list.
    EXPECT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE)) << "File Close asks alike";
    ASSERT_EQ(Template().Documents().size(), 1u);

    document->mayClose = true;
    window->close();
    EXPECT_TRUE(Template().Documents().empty());

    ASSERT_NE(Open({}), nullptr);
    EXPECT_TRUE(Frame().ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_TRUE(Template().Documents().empty());
    // A closed window is deleted later, through a posted event, and no event loop runs here to
    // deliver it. Sending those events by hand lets the frame see that the window is gone and
    // return to its own menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame().ActiveChildFrame(), nullptr);
    EXPECT_EQ(Frame().CurrentMenuId(), IDR_TEST_FRAME);
}

TEST(FrameCreation, ABarThatCannotBeMadeAbandonsTheFrame)
{
    // The last argument, the toolbars, is empty, and that is what makes the first of the frames
    // below fail.
    fw::FrameResources::Install(kMenus, kAcceleratorTables, {});
    struct NoToolBar final : fw::MdiFrame
    {
        // False from OnCreate makes LoadFrame fail, so a missing bar is not passed over in
        // silence.
        bool OnCreate() override { return CreateToolBar(IDR_TEST_FRAME) != nullptr; }
    };
    struct NoIndicatorText final : fw::MdiFrame
    {
        bool OnCreate() override
        {
            // The separator needs no string, but 4711 has none to show, so SetIndicators fails and
            // OnCreate hands that result on.
            const int panes[] = {ID_SEPARATOR, 4711};
            return CreateStatusBar()->SetIndicators(panes);
        }
    };
    EXPECT_FALSE(NoToolBar().LoadFrame(IDR_TEST_FRAME)) << "no toolbar resource";
    EXPECT_FALSE(NoIndicatorText().LoadFrame(IDR_TEST_FRAME)) << "a pane without its string";
    EXPECT_FALSE(fw::MdiFrame().LoadFrame(4711)) << "no menu of that id";
}
