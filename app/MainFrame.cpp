/*
 * Sets up the main window, its clock panes and the layout it keeps between runs. OnCreate makes
 * the bars first, because restoring the layout and adding the clock panes both work on them, then
 * places the window and starts the splash. From then on a status bar timer calls UpdateCommandUI,
 * and the update handlers registered in the constructor write fresh date and time texts into their
 * panes. closeEvent stores the layout that RestoreLayout reads at the next start.
 */
#include "app/MainFrame.h"

#include "app/SplashWindow.h"
#include "framework/Application.h"
#include "framework/Clock.h"
#include "framework/CommandState.h"
#include "framework/StatusBar.h"
#include "res/ResourceIds.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QToolBar>

#include <array>
#include <ctime>

namespace
{

// The fixed indicators: message pane, CAP, NUM, SCRL.
constexpr std::array<int, 4> kIndicators = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

constexpr int kFrameWidth = 783;
constexpr int kFrameHeight = 500;

const QString kGeometryKey = QStringLiteral("Layout/MainWindowGeometry");
const QString kStateKey = QStringLiteral("Layout/MainWindowState");
constexpr int kStateVersion = 1;

std::unique_ptr<QSettings> Settings()
{
    // Null when there is no application or its registry key is empty; the layout is then neither
    // restored nor saved.
    fw::Application* application = fw::Application::Instance();
    return application != nullptr && !application->RegistryKey().empty() ? application->OpenSettings() : nullptr;
}

std::string FormatNow(const char* format)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(fw::Clock::Current().Now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[128];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    // strftime returns 0 when the result does not fit the buffer, so the text is then empty
    // instead of undefined bytes.
    return std::string(text, length);
}

} // namespace

CMainFrame::CMainFrame()
{
    // The handlers read the pane numbers when they run, so they can be registered before
    // AddClockPanes has set them.
    Commands().AddUpdate(ID_INDICATOR_DATE,
                         [this](fw::CommandState& state) { OnUpdateClockPane(m_nDatePane, DateText(), state); });
    Commands().AddUpdate(ID_INDICATOR_TIME,
                         [this](fw::CommandState& state) { OnUpdateClockPane(m_nTimePane, TimeText(), state); });
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::OnCreate()
{
    QToolBar* toolBar = CreateToolBar(IDR_MAINFRAME);
    if (toolBar == nullptr)
        return false;
    fw::StatusBar* statusBar = CreateStatusBar();
    if (!statusBar->SetIndicators(kIndicators))
        return false;
    if (!RestoreLayout())
        PlaceFrame();
    CSplashWindow::ShowSplash(this);
    // Room for the four fixed indicators and two more: AddClockPanes puts the date at index 4 and
    // the time at index 5.
    std::vector<int> indicators(kIndicators.size() + 2);
    std::ranges::copy(kIndicators, indicators.begin());
    return AddClockPanes(indicators, static_cast<int>(kIndicators.size()));
}

bool CMainFrame::AddClockPanes(std::vector<int>& indicators, int count)
{
    // Checked before anything changes, so a refused call leaves the pane numbers and the timer as
    // they were.
    if (count < 0 || indicators.size() < static_cast<std::size_t>(count) + 2)
        return false;
    m_nDatePane = count;
    indicators[static_cast<std::size_t>(count)] = ID_INDICATOR_DATE;
    m_nTimePane = count + 1;
    indicators[static_cast<std::size_t>(count) + 1] = ID_INDICATOR_TIME;
    // The status bar must exist by now; OnCreate makes it before calling this.
    fw::StatusBar* statusBar = GetStatusBar();
    // Each tick brings the bars up to date, the clock panes with them, also
    // while the user does nothing.
    statusBar->SetTimerHandler([this](int id) {
        if (id == kClockTimer)
            UpdateCommandUI();
    });
    statusBar->SetTimer(kClockTimer, kClockMs);
    return statusBar->SetIndicators(std::span<const int>(indicators.data(), static_cast<std::size_t>(count) + 2));
}

std::string CMainFrame::DateText()
{
    // The date as the material list writes it.
    return FormatNow("%m/%d/%Y");
}

std::string CMainFrame::TimeText()
{
    return FormatNow("%X");
}

void CMainFrame::OnUpdateClockPane(int pane, const std::string& text, fw::CommandState& state)
{
    fw::StatusBar* statusBar = GetStatusBar();
    if (statusBar != nullptr)
        statusBar->SetPaneWidth(pane, statusBar->TextWidth(text));
    state.SetText(text);
    state.Enable();
}

void CMainFrame::PlaceFrame()
{
    setGeometry(0, 0, kFrameWidth, kFrameHeight);
    raise();
    if (QScreen* screen = QGuiApplication::primaryScreen())
    {
        QRect placed = frameGeometry();
        // frameGeometry includes the title bar and borders, so the window is centred as a whole
        // and not just its contents.
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

bool CMainFrame::RestoreLayout()
{
    const std::unique_ptr<QSettings> settings = Settings();
    if (!settings || !settings->contains(kGeometryKey))
        return false;
    if (!restoreGeometry(settings->value(kGeometryKey).toByteArray()))
        return false;
    // A state saved under another kStateVersion is refused by Qt; the restored geometry still
    // counts as success.
    restoreState(settings->value(kStateKey).toByteArray(), kStateVersion);
    return true;
}

void CMainFrame::SaveLayout() const
{
    const std::unique_ptr<QSettings> settings = Settings();
    if (!settings)
        return;
    settings->setValue(kGeometryKey, saveGeometry());
    settings->setValue(kStateKey, saveState(kStateVersion));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Saved before the base class handles the event, so the layout is kept whatever becomes of the
    // close.
    SaveLayout();
    fw::MdiFrame::closeEvent(event);
}
