// Application start-up: one copy, the command line, the install folder, help,
// the unit systems, and the commands without a document.
#include "LibraryFixture.h"
#include "ProgramFixture.h"

#include "app/InstallPath.h"
#include "app/StartupOptions.h"
#include "framework/Document.h"
#include "framework/HelpWindow.h"
#include "framework/RecentFileList.h"
#include "framework/SingleInstance.h"
#include "framework/testing/ScriptedHost.h"
#include "res/ResourceIds.h"
#include "units/UnitSystem.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <filesystem>

using fw::testing::ScriptedHost;

namespace
{

// Shared by the two tests that start a second copy, which expect this message.
const char* const kPreviousInstance =
    "A previous launched Vorlin V3.0 was found on your desktop.\nIf you couldn't find it on the screen, it may be "
    "either minimized or hidden behind your current window.";

// The platform's own separator, a backslash on Windows and a slash elsewhere, so that the expected
// help paths hold on both.
std::string Separator()
{
    return QString(QDir::separator()).toStdString();
}

} // namespace

// Adds nothing to ProgramTest; it only gives the start-up tests a suite name of their own.
class VorlinAppTest : public ProgramTest
{
};

TEST(InstallPath, FollowsTheRegistryRules)
{
    // 255 characters is the longest value accepted. One more, and the fixed default folder is used
    // instead of a shortened path.
    const std::string longest(255, 'x');
    // A value loses at most one trailing separator, slash or backslash: of two backslashes at the
    // end one stays. A key that opens but has no readable value gives the default folder.
    const struct
    {
        bool keyOpened;
        bool readable;
        std::string value;
        std::string folder;
    } cases[] = {
        {false, false, "", ""},
        {true, false, "", "c:\\TeldaneV2.1"},
        {true, true, "d:\\Vorlin", "d:\\Vorlin"},
        {true, true, "d:\\Vorlin\\", "d:\\Vorlin"},
        {true, true, "d:\\Vorlin\\\\", "d:\\Vorlin\\"},
        {true, true, "/opt/vorlin/", "/opt/vorlin"},
        {true, true, "", ""},
        {true, true, "\\", ""},
        {true, true, longest, longest},
        {true, true, longest + "x", "c:\\TeldaneV2.1"},
    };
    for (const auto& c : cases)
    {
        // The optional is filled only for a readable value, which keeps "no value" apart from a
        // value that was read.
        InstallKeyRead read{c.keyOpened, std::nullopt};
        if (c.readable)
            read.value = c.value;
        EXPECT_EQ(InstallPathFrom(read), c.folder) << (c.readable ? c.value : "(no value)");
    }
    EXPECT_EQ(ResolveInstallPath({false, std::nullopt}, "/usr/lib/vorlin"), "/usr/lib/vorlin")
        << "no installer wrote the key: the program's own folder";
    EXPECT_EQ(ResolveInstallPath({true, "d:\\V\\"}, "/usr/lib/vorlin"), "d:\\V");
}

TEST(InstallPath, AnInstalledProgramTakesTheDataFolderBesideItsOwn)
{
    QTemporaryDir prefix;
    const std::filesystem::path bin = std::filesystem::path(prefix.path().toStdString()) / "bin";
    // lexically_normal works on the text alone, so the path can be formed before the folder
    // exists, and it has the plain form that the results are compared with.
    const std::filesystem::path data = (bin / VORLIN_INSTALLED_DATA_FOLDER).lexically_normal();
    std::filesystem::create_directories(bin);
    // Must run before the data folder is made: whether that folder exists is what decides between
    // it and the program's own folder.
    EXPECT_EQ(ResolveInstallPath({false, std::nullopt}, bin.string()), bin.string()) << "a build folder";

    std::filesystem::create_directories(data);
    EXPECT_EQ(ResolveInstallPath({false, std::nullopt}, bin.string()), data.string()) << "installed";
    EXPECT_EQ(ResolveInstallPath({true, "/opt/vorlin/"}, bin.string()), "/opt/vorlin") << "the key still names it";
}

TEST(InstallPath, HelpFileLiesInTheHelpFolderOfTheInstallFolder)
{
    const std::string s = Separator();
    // Only the parts that HelpFilePath adds use the platform's separator. The folder is taken as
    // given, so outside Windows the expected path mixes both kinds.
    EXPECT_EQ(HelpFilePath("c:\\TeldaneV2.1"), "c:\\TeldaneV2.1" + s + "Help" + s + "LIBRARY.HLP");
    EXPECT_EQ(HelpFilePath(""), s + "Help" + s + "LIBRARY.HLP");
}

TEST(StartupOptions, ServerSwitchesTurnTheSplashOffAndOnlyOpenOpensAFile)
{
    // The server switches work with a slash or a dash, and automation in either case, but only as
    // whole words: /Embeddings is no switch. A bare file name is not taken as a file to open; it
    // needs --open, with the name as the next argument or after an equals sign.
    const struct
    {
        std::vector<std::string> arguments;
        bool splash;
        bool server;
        std::string open;
    } cases[] = {
        {{}, true, false, ""},
        {{"/Embedding"}, false, true, ""},
        {{"-Embedding"}, false, true, ""},
        {{"/automation"}, false, true, ""},
        {{"-Automation"}, false, true, ""},
        {{"steel.idx"}, true, false, ""},
        {{"--open", "steel.idx"}, true, false, "steel.idx"},
        {{"--open=steel.idx"}, true, false, "steel.idx"},
        {{"/Embeddings"}, true, false, ""},
    };
    for (const auto& c : cases)
    {
        const StartupOptions options = StartupOptions::Parse(c.arguments);
        // front() must not be called on an empty vector, which the first case has.
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(options.showSplash, c.splash) << what;
        EXPECT_EQ(options.IsServer(), c.server) << what;
        EXPECT_EQ(options.openPath, c.open) << what;
    }
}

TEST_F(VorlinAppTest, InstallFolderComesFromTheSettingsOrIsTheProgramsFolder)
{
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(m_pApp->m_strInstallPath, Folder()) << "no key: the program's folder";
    // The program's own settings (recent files, layout, columns) do not make
    // the key that an installer writes: the next start still finds its folder.
    m_pApp->ShowPropertyColumns(true);
    // The first program object has to be gone before the next Start, because a second copy is
    // refused while another runs.
    m_pApp.reset();
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(m_pApp->m_strInstallPath, Folder()) << "after a run that kept its settings";
    m_pApp.reset();

    // From here on a key exists, so its value is used in place of the program's folder, without
    // its last backslash.
    WriteInstallPath("d:\\Teldane\\");
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(m_pApp->m_strInstallPath, "d:\\Teldane");
}

TEST_F(VorlinAppTest, BuildsTheFiveUnitSystemsInIndexOrder)
{
    ASSERT_NE(Start(), nullptr);
    // The names stand in index order, the same 0 to 4 that the unit-system dialog returns as its
    // selection.
    const char* names[] = {"SI units in meter", "SI units in centi-meter", "SI units in mili-meter",
                           "U.S. Customary in feet", "U.S. Customary in inch"};
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_NE(m_pApp->GetUnitSystem(i), nullptr) << i;
        EXPECT_STREQ(m_pApp->GetUnitSystem(i)->m_szName, names[i]);
    }
    // One past the last system gives null, so callers can ask for an index that is out of range
    // and test the result.
    EXPECT_EQ(m_pApp->GetUnitSystem(5), nullptr);
}

TEST_F(VorlinAppTest, ASecondCopyIsRefusedWithTheMessageAndNoWindow)
{
    // Takes the lock under the program's name and in its lock folder, so Start finds it held as if
    // another copy were running. The lock has to live until Start has returned.
    fw::SingleInstance running(QStringLiteral("vorlin"), m_places.lockFolder);
    ASSERT_TRUE(running.TryLock());
    ScriptedHost host;
    host.ExpectMessage(kPreviousInstance);
    EXPECT_EQ(Start(), nullptr) << "start-up ends";
    // Start also returns null for other failures, so this makes sure that the message was really
    // shown.
    EXPECT_TRUE(host.Done());
}

TEST_F(VorlinAppTest, ARunningCopyFoundWhateverItsTitleShows)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    // A new document changes the window title, so a search for a window titled "Vorlin V3.0" would
    // miss the running copy.
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_NEW));
    EXPECT_NE(Frame().windowTitle().toStdString(), "Vorlin V3.0");

    // Built directly and not through Start, as the first copy has to stay alive in m_pApp. Passing
    // the same m_places makes both copies meet at the same lock.
    CVorlinApp second({}, m_places);
    ScriptedHost host;
    host.ExpectMessage(kPreviousInstance);
    EXPECT_FALSE(second.InitInstance());
    EXPECT_EQ(second.MainFrame(), nullptr);
}

TEST_F(VorlinAppTest, OpenOnTheCommandLineOpensTheLibraryAndABareNameIsIgnored)
{
    const std::string library = WriteSampleLibrary(Folder() + "/steel");
    // The library exists and could be opened, so the empty document list shows that a bare
    // argument is ignored and not that opening it failed.
    ASSERT_NE(Start({library}), nullptr);
    EXPECT_TRUE(m_pApp->DocTemplates().front()->Documents().empty());
    m_pApp.reset();

    ASSERT_NE(Start({"--open", library}), nullptr);
    ASSERT_EQ(m_pApp->DocTemplates().front()->Documents().size(), 1u);
    EXPECT_EQ(m_pApp->DocTemplates().front()->Documents().front()->GetTitle(), "steel.idx");
}

TEST_F(VorlinAppTest, FileOpenAsksForAnIndexFileAndOpensOneDocumentPerFile)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    FileIn("lib/steel.idx");
    const std::string library = WriteSampleLibrary(Folder() + "/lib/steel");
    // One scripted dialog for each of the three commands below: the first picks the library, the
    // second names the same file by a detour and without its extension, and the third is
    // cancelled.
    ScriptedHost host;
    host.ExpectFileDialog(fw::FileDialog::Open)
        .ExpectDefaultExt("idx")
        .ExpectFileName("*.idx")
        .ExpectFilter("Index File (*.idx)|*.idx||")
        .Choose(library);
    host.ExpectFileDialog(fw::FileDialog::Open).Choose(Folder() + "/lib/../lib/steel"); // the same file
    host.ExpectFileDialog(fw::FileDialog::Open).Cancel();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_OPEN));
    // The path is kept as chosen, with the ".." still in it, and the cancelled third dialog does
    // not change it.
    EXPECT_EQ(m_pApp->m_strOpenPath, Folder() + "/lib/../lib/steel.idx") << "the default extension is added";
    // The two spellings of the path lead to one document, and likewise to one entry in the recent
    // files.
    ASSERT_EQ(m_pApp->DocTemplates().front()->Documents().size(), 1u);
    ASSERT_NE(m_pApp->RecentFiles(), nullptr);
    ASSERT_EQ(m_pApp->RecentFiles()->Files().size(), 1u);
    EXPECT_EQ(m_pApp->RecentFiles()->MaxEntries(), 4);
}

TEST_F(VorlinAppTest, HelpOpensTheHelpWindowOnTheProgramsHelpDocument)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    const std::string path = HelpFilePath(Folder());
    {
        // This host lives only for the failing attempt. The later attempt gets no script, so a
        // message there would fail the test.
        ScriptedHost host;
        host.ExpectMessage("The help file could not be opened:\n" + path);
        // The command stays enabled although the file is missing; the failure shows only when it
        // is run.
        EXPECT_TRUE(Frame().QueryCommand(ID_HELP_SHOW).IsEnabled());
        ASSERT_TRUE(Frame().ExecuteCommand(ID_HELP_SHOW));
    }

    QDir().mkpath(QString::fromStdString(Folder() + "/Help"));
    // QFile::copy neither makes folders nor overwrites a file, so the Help folder has to be made
    // first.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORLIN_SOURCE_DIR "/res/help/LIBRARY.HLP"), QString::fromStdString(path)));
    // The same program object tries again, which shows that the earlier failure is not remembered.
    ASSERT_TRUE(Frame().ExecuteCommand(ID_HELP_SHOW));
    fw::HelpWindow* help = m_pApp->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Tabs()->tabText(0).toStdString(), "Contents");
    EXPECT_EQ(help->Tabs()->tabText(1).toStdString(), "Index");
    std::vector<std::string> headings;
    for (const auto& entry : help->Contents())
        headings.push_back(entry.text);
    // Looks for each topic anywhere in the contents, so further headings or another order do not
    // fail the test.
    for (const char* topic : {"Making a library", "Categories", "Materials", "Shared records", "Unit systems",
                              "Editing", "Saving and updating"})
        EXPECT_NE(std::ranges::find(headings, topic), headings.end()) << topic;
    EXPECT_FALSE(help->FindIndexTerm("shortcut").empty());
}

TEST_F(VorlinAppTest, AboutShowsTheAboutDialog)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    ScriptedHost host;
    host.ExpectDialog("About Vorlin").Press(ID_OK);
    EXPECT_TRUE(Frame().ExecuteCommand(ID_APP_ABOUT));
}

TEST_F(VorlinAppTest, PrintSetupIsUnreachable)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    EXPECT_FALSE(Frame().QueryCommand(ID_FILE_PRINT_SETUP).IsEnabled());
    // Running the command directly must fail as well, so that disabling it does not merely grey
    // out the menu entry.
    EXPECT_FALSE(Frame().ExecuteCommand(ID_FILE_PRINT_SETUP));
}

TEST_F(VorlinAppTest, ExitClosesTheDocumentsAndTheMainWindow)
{
    ASSERT_NE(StartAndReveal(), nullptr);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(Frame().ExecuteCommand(ID_APP_EXIT));
    // Nothing was typed into the new document and no dialog is scripted, so exit has to close it
    // without a question.
    EXPECT_TRUE(m_pApp->DocTemplates().front()->Documents().empty());
    EXPECT_FALSE(Frame().isVisible());
}
