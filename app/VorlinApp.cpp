/*
 * Runs the program from start to end: it admits one running copy, builds the shared services and
 * the main frame, and routes the application's commands. InitInstance sets up the settings before
 * anything reads them and the unit systems before a document can open. Menu, command line, recent
 * files and server copies all open a library through OpenLibrary, which decides between loading,
 * reloading and keeping what is open. The main frame is revealed by the splash, or directly when
 * no splash shows.
 */
#include "app/VorlinApp.h"

#include "app/InstallPath.h"
#include "app/LibraryTemplate.h"
#include "app/MainFrame.h"
#include "app/ServerOpen.h"
#include "app/SplashWindow.h"
#include "database/MatDatabase.h"
#include "document/VorlinDoc.h"
#include "framework/CommandState.h"
#include "framework/FileDialog.h"
#include "framework/HelpWindow.h"
#include "framework/MessageBox.h"
#include "framework/MultiDocTemplate.h"
#include "framework/RecentFileList.h"
#include "framework/ResourceModule.h"
#include "framework/SingleInstance.h"
#include "framework/StandardIds.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "dialogs/AboutDlg.h"
#include "views/MatListView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace
{

constexpr int kRecentFiles = 4;
const QString kInstanceName = QStringLiteral("vorlin");
const QString kPropertyColumnsKey = QStringLiteral("Settings/PropertyColumns");

} // namespace

CVorlinApp::CVorlinApp(std::vector<std::string> arguments) : CVorlinApp(std::move(arguments), Places())
{
}

CVorlinApp::CVorlinApp(std::vector<std::string> arguments, Places places)
    : m_arguments(std::move(arguments)), m_places(std::move(places))
{
    AddCommands();
}

CVorlinApp::~CVorlinApp()
{
    // A copy that was refused never made the splash; the running copy's stays.
    if (MainFrame() != nullptr)
        CSplashWindow::DestroySplash();
    // Documents are closed here, in the body, while the unit systems and other members they reach
    // through this object still exist; members are destroyed after it.
    m_pHelpWindow.reset();
    CloseAllDocuments();
    m_clipboard.Clear();
}

bool CVorlinApp::InitInstance()
{
    // Comes first, so a refused copy reads no settings and makes no frame; the destructor tells
    // such a copy by its missing main frame.
    if (RefuseSecondCopy())
        return false;

    m_options = StartupOptions::Parse(m_arguments);
    // Must precede the main frame, which starts the splash while it is being created.
    CSplashWindow::EnableSplash(m_options.showSplash);

    // The settings are kept under this key, so it is set before the recent files and the column
    // choice are read.
    SetRegistryKey(m_places.profileKey);
    LoadStdProfileSettings(kRecentFiles);
    m_bPropertyColumns = OpenSettings()->value(kPropertyColumnsKey, false).toBool();
    AddDocTemplate(CreateLibraryTemplate(*this));

    // Every start builds the unit systems, a server start too: its documents need them.
    m_pUnitSystem = std::make_unique<CUnitSystemSet>();

    auto frame = std::make_unique<CMainFrame>();
    if (!frame->LoadFrame(IDR_MAINFRAME))
    {
        // The frame is not yet the application's, so the destructor would take this for a refused
        // copy and leave the splash alone.
        CSplashWindow::DestroySplash();
        return false;
    }
    SetMainFrame(std::move(frame));
    // A server start ends here: the frame stays hidden, no install path is resolved and no file
    // from the command line is opened.
    if (m_options.IsServer())
        return true;

    const std::string programFolder = m_places.programFolder.empty()
                                          ? QCoreApplication::applicationDirPath().toStdString()
                                          : m_places.programFolder;
    m_strInstallPath = ResolveInstallPath(ReadInstallKey(m_places.settingsKey), programFolder);

    // The splash reveals the frame when it ends; without a splash nothing would.
    if (CSplashWindow::Current() == nullptr)
        RevealMainFrame();
    // A library that fails to open does not stop the program from starting.
    if (!m_options.openPath.empty())
        OpenLibrary(m_options.openPath);
    return true;
}

bool CVorlinApp::PreTranslateMessage(QObject* receiver, QEvent* event)
{
    // The splash sees each event first; one it takes goes no further, so the key that ends it does
    // not also act on the program.
    if (CSplashWindow::HandleStartupInput(event))
        return true;
    return fw::Application::PreTranslateMessage(receiver, event);
}

void CVorlinApp::AddCommands()
{
    fw::CommandTable& commands = Commands();
    commands.Add(ID_FILE_NEW, [this] { OnFileNew(); });
    commands.Add(ID_FILE_OPEN, [this] { OpenDatabaseFile(); });
    commands.Add(ID_FILE_OPEN_FROM_SERVER, [this] { OpenFromServer(*this); });
    commands.Add(ID_APP_EXIT, [this] { OnAppExit(); });
    commands.Add(ID_APP_ABOUT, [] {
        CAboutDlg about;
        about.DoModal();
    });
    commands.Add(ID_HELP_SHOW, [this] { ShowHelp(); }, [] { return true; });
    commands.Add(ID_VIEW_PROPERTY_COLUMNS, [this] { ShowPropertyColumns(!m_bPropertyColumns); });
    commands.AddUpdate(ID_VIEW_PROPERTY_COLUMNS, [this](fw::CommandState& state) {
        state.Enable();
        state.SetCheck(m_bPropertyColumns);
    });
}

void CVorlinApp::ShowPropertyColumns(bool show)
{
    m_bPropertyColumns = show;
    OpenSettings()->setValue(kPropertyColumnsKey, show);
    // Applies the choice at once to the lists in open windows; the cast passes over other views,
    // such as the tree.
    for (const auto& docTemplate : DocTemplates())
    {
        for (const auto& document : docTemplate->Documents())
        {
            for (fw::View* view : document->Views())
            {
                if (auto* list = dynamic_cast<CMatListView*>(view))
                    list->ShowPropertyColumns(show);
            }
        }
    }
}

void CVorlinApp::OpenDatabaseFile()
{
    fw::FileDialog dialog(fw::FileDialog::Open, CVorlinDoc::INDEX_EXT, CVorlinDoc::INDEX_PATTERN,
                          CVorlinDoc::INDEX_FILTER, true, MainFrame());
    if (dialog.DoModal() != ID_OK)
        return;
    m_strOpenPath = dialog.GetPathName();
    OpenLibrary(m_strOpenPath);
}

fw::Document* CVorlinApp::OpenLibrary(const std::string& path)
{
    // A library is known by its index file, whatever extension the path has.
    char szDataFile[CVorlinDoc::NAME_SIZE];
    char szIndexFile[CVorlinDoc::NAME_SIZE];
    // When no pair of names can be made from the path, it is used unchanged.
    const std::string indexFile =
        CMatDatabase::MakeFileNames(path.c_str(), szDataFile, szIndexFile) ? std::string(szIndexFile) : path;
    // Asked before OpenDocumentFile, since afterwards a newly made document could not be told from
    // one that was already open.
    const bool wasOpen = !DocTemplates().empty() && DocTemplates().front()->FindOpenDocument(indexFile) != nullptr;
    auto* document = dynamic_cast<CVorlinDoc*>(OpenDocumentFile(indexFile));
    if (document == nullptr)
        return nullptr;
    // Unsaved changes are never dropped by opening the file again: the
    // window has come to the front and keeps them.
    if (wasOpen && document->IsChanged())
        return document;
    // An open library without changes is read again from disk. If that fails, its document stays
    // and is returned; a new document that fails to load is closed and the result is null.
    if (!document->LoadDatabase(indexFile) && !wasOpen)
    {
        document->OnCloseDocument(); // nothing half-built stays open
        return nullptr;
    }
    return document;
}

void CVorlinApp::OpenRecentFile(int index)
{
    const fw::RecentFileList* recent = RecentFiles();
    if (recent == nullptr || index < 0 || index >= static_cast<int>(recent->Files().size()))
        return;
    // A copy, because removing the entry changes the list while the message below still needs the
    // path.
    const std::string path = recent->Files()[static_cast<std::size_t>(index)];
    if (!QFileInfo(QString::fromStdString(path)).isFile())
    {
        RemoveFromRecentFileList(index);
        fw::ShowMessageBox(msg::RECENT_FILE_MISSING + path);
        return;
    }
    OpenLibrary(path);
}

void CVorlinApp::ShowHelp()
{
    const std::string path = HelpFilePath(m_strInstallPath);
    // Made at the first request and then kept, so later requests reuse the same window.
    if (!m_pHelpWindow)
        m_pHelpWindow = std::make_unique<fw::HelpWindow>();
    if (!QFileInfo(QString::fromStdString(path)).isFile() || !m_pHelpWindow->Load(path))
    {
        fw::ShowMessageBox(fw::ResourceModule::LoadText(IDS_HELP_MISSING) + path);
        return;
    }
    // Read before show(), which would make it true in each case. A help window already on screen
    // keeps the place the user gave it; one being opened is centred.
    const bool opening = !m_pHelpWindow->isVisible();
    m_pHelpWindow->show();
    if (opening && MainFrame() != nullptr)
    {
        // Over the main window, with the program's icon (placed once shown,
        // when its frame is known).
        m_pHelpWindow->setWindowIcon(MainFrame()->windowIcon());
        QRect placed = m_pHelpWindow->frameGeometry();
        // Both rectangles include the window frames, and move() also places the frame's corner, so
        // the centres meet: a 600 x 400 window over a centre at (500, 400) starts near (200, 200).
        placed.moveCenter(MainFrame()->frameGeometry().center());
        m_pHelpWindow->move(placed.topLeft());
    }
    m_pHelpWindow->raise();
    m_pHelpWindow->activateWindow();
}

CUnitSystem* CVorlinApp::GetUnitSystem(int index)
{
    // Null until InitInstance has built the set.
    return m_pUnitSystem ? m_pUnitSystem->Get(index) : nullptr;
}

bool CVorlinApp::RefuseSecondCopy()
{
    // True means this copy must end. On success m_pInstance stays alive as a member, so the lock
    // is held while the program runs.
    m_pInstance = std::make_unique<fw::SingleInstance>(kInstanceName, m_places.lockFolder);
    if (m_pInstance->TryLock())
    {
        m_pInstance->ListenForOthers([this] {
            // A hidden frame is left alone: it belongs to a server start or still waits for the
            // splash.
            if (MainFrame() != nullptr && MainFrame()->isVisible())
            {
                MainFrame()->showNormal();
                MainFrame()->raise();
                MainFrame()->activateWindow();
            }
        });
        return false;
    }
    // The running copy is asked before the message is shown, so it need not wait for the user to
    // dismiss it.
    m_pInstance->AskRunningCopyToRaise();
    fw::ShowMessageBox(fw::ResourceModule::LoadText(IDS_PREVIOUS_INSTANCE));
    m_pInstance.reset();
    return true;
}

void CVorlinApp::RevealMainFrame()
{
    if (MainFrame() == nullptr)
        return;
    MainFrame()->show();
    MainFrame()->update();
    MainFrame()->activateWindow();
}
