/*
 * Lays out a library window as tree and list, and keeps an optional comparison of its library with
 * another one. The two compare commands each read the other library into a CLibrarySnapshot and
 * pass it to ShowLibraryCompare, which stores it in m_pLibraryCompare as the old side;
 * CompareAgain then reads this window's database as the new side. Later changes arrive as hints
 * through the list, and FollowInLibraryCompare queues another CompareAgain, with m_bCompareDue
 * holding a burst down to one run. OnCreateClient must have run before the list commands have
 * anything to act on.
 */
#include "app/ChildFrame.h"

#include "database/MatDatabase.h"
#include "database/Material.h"
#include "dialogs/ServerLibraryDlg.h"
#include "document/LibraryHint.h"
#include "document/ServerPublish.h"
#include "document/VorlinDoc.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"
#include "framework/Application.h"
#include "framework/CommandTable.h"
#include "framework/CreateContext.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "res/LibraryCompareMessages.h"
#include "res/ResourceIds.h"
#include "selection/LibrarySnapshot.h"
#include "selection/MaterialComparison.h"
#include "server/ServerConnection.h"
#include "server/ServerError.h"
#include "server/ServerVersions.h"
#include "server/VersionSnapshot.h"
#include "views/LibraryCompareWnd.h"
#include "views/MatListView.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace
{

const QString kTreePaneKey = QStringLiteral("Layout/TreePaneWidth");

// Null when there is no application or its registry key is empty, so callers test the result
// before use.
std::unique_ptr<QSettings> Settings()
{
    fw::Application* application = fw::Application::Instance();
    return application != nullptr && !application->RegistryKey().empty() ? application->OpenSettings() : nullptr;
}

// The tree pane's width as the user last dragged it, else the first width.
int TreePaneWidth()
{
    const std::unique_ptr<QSettings> settings = Settings();
    // A missing or non-numeric entry reads as 0 and falls back to the default: a stored 210 gives
    // 210, nothing stored gives 150.
    const int width = settings ? settings->value(kTreePaneKey, 0).toInt() : 0;
    return width > 0 ? width : CChildFrame::TREE_PANE_WIDTH;
}

} // namespace

CChildFrame::CChildFrame()
{
    // Registered before OnCreateClient makes the list, so both functions have to test m_pList. The
    // second function is the command's condition: at least one row to chart.
    Commands().Add(ID_VIEW_PROPERTY_CHART, [this] {
        if (m_pList != nullptr)
            m_pList->ShowChart();
    }, [this] { return m_pList != nullptr && m_pList->GetItemCount() > 0; });
    Commands().Add(ID_EDIT_COMPARE, [this] {
        if (m_pList != nullptr)
            m_pList->ShowCompare();
    }, [this] {
        if (m_pList == nullptr)
            return false;
        // SelectedCount is told the upper limit, and the result is still tested against both ends
        // of the range.
        const int count = m_pList->SelectedCount(static_cast<int>(CMaterialComparison::MAX_MATERIALS));
        return count >= static_cast<int>(CMaterialComparison::MIN_MATERIALS) &&
               count <= static_cast<int>(CMaterialComparison::MAX_MATERIALS);
    });
    // Shared by both compare commands: a document without a database has no new side to compare.
    const auto hasLibrary = [this] {
        const CVorlinDoc* document = Library();
        return document != nullptr && document->GetDatabase() != nullptr;
    };
    Commands().Add(ID_FILE_COMPARE_WITH, [this] { CompareWithFile(); }, hasLibrary);
    Commands().Add(ID_FILE_COMPARE_WITH_SERVER, [this] { CompareWithServer(); }, hasLibrary);
}

// Defined here, where CLibraryCompareWnd is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CChildFrame::~CChildFrame() = default;

CVorlinDoc* CChildFrame::Library() const
{
    // Null when no document is active or it is of another type; callers test for that.
    return dynamic_cast<CVorlinDoc*>(GetActiveDocument());
}

void CChildFrame::CompareWithFile()
{
    fw::FileDialog dialog(fw::FileDialog::Open, CVorlinDoc::INDEX_EXT, CVorlinDoc::INDEX_PATTERN,
                          CVorlinDoc::INDEX_FILTER, true, this);
    if (dialog.DoModal() != ID_OK)
        return;
    // Declared outside the try block because it is used after the database it was read from has
    // been closed.
    CLibrarySnapshot other;
    try
    {
        // The other library is only read: no lock, no recovery of its leftovers.
        const std::unique_ptr<CMatDatabase> database = OpenLibraryForReading(dialog.GetPathName());
        std::string strFailure;
        // Failure comes in two ways, a false return with its text here and a CCommandError caught
        // below; both end in the same message and leave an existing comparison as it was.
        if (!CLibrarySnapshot::Read(*database, other, strFailure))
        {
            fw::ShowMessageBox(msg::LIBRARY_COMPARE_FAILED + strFailure);
            return;
        }
    }
    catch (const CCommandError& error)
    {
        fw::ShowMessageBox(msg::LIBRARY_COMPARE_FAILED + std::string(error.what()));
        return;
    }
    ShowLibraryCompare(std::move(other), std::filesystem::path(dialog.GetPathName()).filename().string());
}

void CChildFrame::CompareWithServer()
{
    CServerLibraryDlg dialog(IDD_COMPARE_WITH_SERVER, this);
    dialog.m_strAddress = RememberedServerAddress();
    if (dialog.DoModal() != ID_OK)
        return;
    // Kept as soon as the dialog is confirmed, before connecting, so a failed attempt does not
    // lose the typed address. Open from Server shares this value.
    RememberedServerAddress() = dialog.m_strAddress;
    CLibrarySnapshot other;
    int nVersion = dialog.m_nVersion;
    try
    {
        CServerConnection connection{CServerAddress(dialog.m_strAddress)};
        // The latest as listed, so that the caption names the version read;
        // a library without versions is refused by the read.
        const std::vector<CServerVersion> versions =
            nVersion == 0 ? ListServerVersions(connection, dialog.m_strName) : std::vector<CServerVersion>();
        // Version 0 asks for the latest, which is the last one listed: with 1, 2 and 5 listed, 5
        // is read and named in the caption. A version chosen in the dialog skips the listing and
        // is read as given.
        if (!versions.empty())
            nVersion = versions.back().nNumber;
        other = ReadVersionSnapshot(connection, dialog.m_strName, nVersion);
    }
    catch (const CServerError& error)
    {
        fw::ShowMessageBox(msg::LIBRARY_COMPARE_FAILED + std::string(error.what()));
        return;
    }
    ShowLibraryCompare(std::move(other), QString::fromUtf8(msg::LIBRARY_COMPARE_VERSION)
                                             .arg(QString::fromStdString(dialog.m_strName))
                                             .arg(nVersion)
                                             .toStdString());
}

void CChildFrame::ShowLibraryCompare(CLibrarySnapshot oldLibrary, std::string strOldName)
{
    // One comparison window per frame: a second comparison reuses it and replaces its old side.
    // The callback may hold this because the frame owns the window.
    if (!m_pLibraryCompare)
    {
        m_pLibraryCompare = std::make_unique<CLibraryCompareWnd>();
        m_pLibraryCompare->m_onOpenMaterial = [this](const CMaterial* material) { ShowMaterial(material); };
    }
    m_pLibraryCompare->SetOldLibrary(std::move(oldLibrary), std::move(strOldName));
    // CompareAgain may have destroyed the window, so m_pLibraryCompare must not be touched after a
    // false result.
    if (!CompareAgain())
        return;
    m_pLibraryCompare->show();
    m_pLibraryCompare->raise();
    m_pLibraryCompare->activateWindow();
}

bool CChildFrame::CompareAgain()
{
    // Cleared first, so that a hint arriving from here on can queue a new run. When
    // ShowLibraryCompare calls this while a timer is pending, that timer simply compares once
    // more.
    m_bCompareDue = false;
    const CVorlinDoc* document = Library();
    // A queued run can find the comparison or the document already gone.
    if (!m_pLibraryCompare || document == nullptr || document->GetDatabase() == nullptr)
        return false;
    std::string strFailure;
    if (!m_pLibraryCompare->Compare(*document->GetDatabase(), document->GetTitle(), strFailure))
    {
        // The window goes before the message is shown, so a hint that arrives meanwhile finds no
        // comparison to refresh.
        m_pLibraryCompare.reset();
        fw::ShowMessageBox(msg::LIBRARY_COMPARE_FAILED + strFailure);
        return false;
    }
    return true;
}

void CChildFrame::FollowInLibraryCompare(const CLibraryHint& hint)
{
    if (!m_pLibraryCompare)
        return;
    // Kinds not named here fall to the default and count as a change, so a new kind that changes
    // nothing needs a case of its own.
    switch (hint.m_kind)
    {
    case CLibraryHint::Kind::Closing:
        m_pLibraryCompare.reset();
        return;
    case CLibraryHint::Kind::CategoryChosen: // a window's choices change nothing
    case CLibraryHint::Kind::CategoryMarked:
    case CLibraryHint::Kind::ResultFound:
        return;
    default:
        break;
    }
    // The hint may come before the change (a removal): compare once it is done.
    m_pLibraryCompare->Forget();
    // Forget has run above even when a comparison is already due; just the second timer is saved.
    // Ten hints in a row give ten Forget calls and one comparison.
    if (m_bCompareDue)
        return;
    m_bCompareDue = true;
    // A zero timer fires once control is back in the event loop, after the change is complete.
    // With this as its context, it is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this] { CompareAgain(); });
}

void CChildFrame::ShowMaterial(const CMaterial* pMaterial)
{
    CVorlinDoc* document = Library();
    if (document == nullptr || m_pList == nullptr)
        return;
    // First the library's window within the MDI area, then the main window itself, since the click
    // came from a separate window in front of it.
    if (QMdiSubWindow* window = SubWindow(); window != nullptr && window->mdiArea() != nullptr)
        window->mdiArea()->setActiveSubWindow(window);
    QWidget* mainWindow = window();
    mainWindow->raise();
    mainWindow->activateWindow();
    // The category is shown before the click so that the list is on the material's category when
    // its row is looked for. pMaterial is dereferenced here and must not be null.
    document->ShowCategory(pMaterial->GetCategory());
    m_pList->ClickMaterial(pMaterial);
}

bool CChildFrame::OnCreateClient(fw::CreateContext& context)
{
    auto* document = dynamic_cast<CVorlinDoc*>(context.document);
    if (document == nullptr)
        return false;
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndSplitter->setObjectName(QString::number(AFX_IDW_PANE_FIRST));
    // Neither pane can be dragged shut; a stored width of 0 would read as no width at all.
    m_wndSplitter->setChildrenCollapsible(false);
    layout()->addWidget(m_wndSplitter);

    // The tree first: it is the first view of the document's list.
    fw::View* tree = CreateView(context, m_wndSplitter);
    if (tree == nullptr)
        return false;
    auto* list = new CMatListView(m_wndSplitter); // owned by the splitter
    m_pList = list;
    // Set before the list joins the document, so that hints reaching the list from then on are
    // passed to the comparison.
    list->m_onLibraryHint = [this](const CLibraryHint& hint) { FollowInLibraryCompare(hint); };
    document->AddView(*list);
    // The order of these two calls puts the tree at index 0, on the left, and the list at 1; the
    // stretch factors and sizes below count on it. Extra width goes to the list.
    m_wndSplitter->addWidget(tree);
    m_wndSplitter->addWidget(list);
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({TreePaneWidth(), 1 << 20});
    // Where the user drags the bar is where the next window's bar starts.
    connect(m_wndSplitter, &QSplitter::splitterMoved, this, [](int position) {
        if (const std::unique_ptr<QSettings> settings = Settings())
            settings->setValue(kTreePaneKey, position);
    });
    SetActiveView(tree);
    return true;
}

void CChildFrame::showEvent(QShowEvent* event)
{
    fw::ChildFrame::showEvent(event);
    if (m_bPlaced)
        return;
    // Set before the early return below, so a window first shown maximised is not resized on a
    // later show either, and a size the user chose is kept.
    m_bPlaced = true;
    // A window made while the main frame was still hidden (a library opened
    // on the command line) was sized from an area not yet laid out; now it
    // takes most of the area, as every new document window does.
    QMdiSubWindow* window = SubWindow();
    if (window == nullptr || window->mdiArea() == nullptr || window->isMaximized())
        return;
    const QSize area = window->mdiArea()->viewport()->size();
    // Three quarters of the area, but at least 320 x 200: an area of 1000 x 600 gives 750 x 450,
    // one of 400 x 200 gives 320 x 200. expandedTo takes the larger of each dimension, so an 800 x
    // 300 window becomes 800 x 450 and nothing shrinks.
    const QSize wanted(std::max(area.width() * 3 / 4, 320), std::max(area.height() * 3 / 4, 200));
    window->resize(window->size().expandedTo(wanted));
}
