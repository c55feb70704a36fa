/*
 * Runs the main window around its document windows: it builds menus, toolbar and shortcut keys
 * from the resource tables and turns each of them into an action that carries a command id. A
 * triggered action goes through ExecuteCommand to a route that starts at the active view and ends
 * at the application. UpdateCommandUI goes the other way: it queries the same route and writes the
 * answers to the current menu, the toolbar and the status panes. Which document window is active
 * decides the route, the menu bar and the title, so a change of window refreshes all three.
 * LoadFrame has to run before document windows are added, because its resource id is the fallback
 * for menu and title.
 */
#include "framework/MdiFrame.h"

#include "framework/Application.h"
#include "framework/BitmapLoader.h"
#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "framework/FrameResources.h"
#include "framework/LockKeys.h"
#include "framework/MultiDocTemplate.h"
#include "framework/RecentFileList.h"
#include "framework/ResourceModule.h"
#include "framework/StandardIds.h"
#include "framework/StatusBar.h"
#include "framework/View.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <vector>

namespace fw
{
namespace
{

constexpr const char* kCommandProperty = "vorlinCommand";
constexpr const char* kWindowListProperty = "vorlinWindowList";
constexpr const char* kRecentFileProperty = "vorlinRecentFile";
// A recent file's path is cut in its middle beyond this many characters.
constexpr int kRecentFileChars = 60;
// The key that closes the active document window.
const QKeySequence kCloseWindowKey(Qt::CTRL | Qt::Key_F4);

// 0 stands for an action without a command, such as a separator or an entry of the window and
// recent-file lists; UpdateCommandUI leaves those alone.
int CommandOf(const QAction& action)
{
    const QVariant id = action.property(kCommandProperty);
    return id.isValid() ? id.toInt() : 0;
}

QIcon IconOf(int resourceId)
{
    const QPixmap icon(QString::fromStdString(FrameResources::IconPath(resourceId)));
    return icon.isNull() ? QIcon() : QIcon(icon);
}

// Keys as a menu writes them ("Shift+Delete", "Ctrl+Insert") in Qt's terms.
QKeySequence KeysOf(const char* keys)
{
    // Portable text writes these keys as Del and Ins, so "Shift+Delete" is parsed as "Shift+Del",
    // whatever the user's language.
    QString text = QString::fromUtf8(keys);
    text.replace(QStringLiteral("Delete"), QStringLiteral("Del"));
    text.replace(QStringLiteral("Insert"), QStringLiteral("Ins"));
    return QKeySequence(text, QKeySequence::PortableText);
}

} // namespace

MdiFrame::MdiFrame()
{
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    // The bars are shown and hidden by the View commands, not by a menu of Qt's own.
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        // Menu and title change at once, while the command states wait for the next turn of the
        // event loop, when the activation has run its course. With the frame as its context, the
        // timer's call is dropped if the frame is gone by then.
        OnChildActivated();
        QTimer::singleShot(0, this, [this] { UpdateCommandUI(); });
    });
    AddCommands();
    AddCloseWindowKey();
}

MdiFrame::~MdiFrame()
{
    // Document windows go first, while the frame they report to is whole:
    // the open ones and the closed ones still waiting to be deleted.
    std::vector<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : m_pMdiArea->findChildren<QMdiSubWindow*>())
        windows.emplace_back(window);
    // Deleting a window runs the destroyed handler set in AddChildFrame, which uses m_childMenus
    // and the area, so this cannot be left to the base class. The guarded pointers turn null for a
    // window that went away along with an earlier one.
    for (const QPointer<QMdiSubWindow>& window : windows)
        delete window.data();
}

bool MdiFrame::LoadFrame(int resourceId)
{
    // Set first, because MenuIdOf and UpdateFrameTitle fall back on it whenever no document window
    // is active.
    m_nResourceId = resourceId;
    if (FrameResources::FindMenu(resourceId) == nullptr)
        return false;
    BuildMenu(resourceId);
    ShowMenu(resourceId);
    if (!LoadAcceleratorTable(resourceId))
        return false;
    setWindowIcon(IconOf(resourceId));
    UpdateFrameTitle();
    // OnCreate comes before the update of the command states, so that bars created in it get their
    // first state there. A false result at any step leaves what was built so far in place.
    if (!OnCreate())
        return false;
    UpdateCommandUI();
    return true;
}

bool MdiFrame::OnCreate()
{
    return true;
}

QToolBar* MdiFrame::CreateToolBar(int resourceId)
{
    const ToolBarTemplate* toolBar = FrameResources::FindToolBar(resourceId);
    if (toolBar == nullptr)
        return nullptr;
    QPixmap images = LoadPicture(resourceId);
    // Toolbar pictures are drawn on the classic button face (light grey);
    // that colour shows the bar's own face instead, as a toolbar does.
    images.setMask(images.createMaskFromColor(QColor(0xC0, 0xC0, 0xC0)));
    // Separators have no picture in the strip. Three buttons and a separator at 16 pixels a button
    // need a strip at least 48 pixels wide; a smaller one gives no toolbar at all.
    int imageCount = 0;
    for (int id : toolBar->buttons)
        imageCount += id != TOOLBAR_SEPARATOR ? 1 : 0;
    if (images.isNull() || images.width() < imageCount * toolBar->buttonWidth ||
        images.height() < toolBar->buttonHeight)
        return nullptr;

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolbar%1").arg(resourceId));
    bar->setIconSize(QSize(toolBar->buttonWidth, toolBar->buttonHeight));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setMovable(true);
    bar->setFloatable(true);
    int image = 0;
    for (int id : toolBar->buttons)
    {
        if (id == TOOLBAR_SEPARATOR)
        {
            bar->addSeparator();
            continue;
        }
        const std::string prompt = ResourceModule::LoadText(id);
        QAction* action = NewCommandAction(id, QString::fromStdString(TooltipOf(prompt)), bar);
        // The counter moves on for buttons only, so the third button copies from x = 32 at a width
        // of 16, even if a separator stands before it.
        action->setIcon(QIcon(images.copy(image++ * toolBar->buttonWidth, 0, toolBar->buttonWidth,
                                          toolBar->buttonHeight)));
        action->setToolTip(QString::fromStdString(TooltipOf(prompt)));
        bar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, bar);
    // One bar is remembered. After a second call the first bar would stay on the window, but
    // UpdateCommandUI and the View command would no longer reach it.
    m_pToolBar = bar;
    return bar;
}

StatusBar* MdiFrame::CreateStatusBar()
{
    m_pStatusBar = new StatusBar(this);
    setStatusBar(m_pStatusBar);
    return m_pStatusBar;
}

ChildFrame* MdiFrame::AddChildFrame(std::unique_ptr<ChildFrame> frame, int menuResourceId)
{
    // Windows of one kind share a menu: it is built for the first of them and found in m_menus for
    // the rest.
    if (FrameResources::FindMenu(menuResourceId) != nullptr && !m_menus.contains(menuResourceId))
        BuildMenu(menuResourceId);
    ChildFrame* added = frame.get();
    // The area takes over the frame here; the pointer returned to the caller does not own it.
    QMdiSubWindow* window = m_pMdiArea->addSubWindow(frame.release());
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A new document window takes most of the area, as windows that cascade do.
    const QSize area = m_pMdiArea->viewport()->size();
    // An area of 1000 by 800 gives a window of 750 by 600; a small area still gives at least 320
    // by 200.
    window->resize(std::max(area.width() * 3 / 4, 320), std::max(area.height() * 3 / 4, 200));
    // Each new window steps down and right from the last, inside the area.
    constexpr int kCascadeStep = 24;
    // The list already holds the new window, hence the - 1. The first window stands at 0, the
    // second at 24, the sixth at 120, and the seventh starts again at 0.
    const int step = static_cast<int>((m_pMdiArea->subWindowList().size() - 1) % 6) * kCascadeStep;
    window->move(step, step);
    window->setWindowIcon(IconOf(menuResourceId));
    LeaveCloseWindowKeyToFrame(*window);
    // ActiveChildFrame ignores a window until it has an entry here.
    m_childMenus[window] = menuResourceId;
    connect(window, &QObject::destroyed, this, [this, window] {
        // The entry goes before OnChildActivated looks for the active window. By now the window is
        // only an address: its own part is already destroyed, and it may serve as a key but not be
        // called.
        m_childMenus.erase(window);
        OnChildActivated();
    });
    return added;
}

void MdiFrame::ActivateChildFrame(ChildFrame& frame)
{
    QMdiSubWindow* window = frame.SubWindow();
    if (window == nullptr)
        return;
    window->show();
    m_pMdiArea->setActiveSubWindow(window);
    // Focus goes to the view itself, so that typing reaches the document straight after the
    // switch.
    if (frame.GetActiveView() != nullptr)
        frame.GetActiveView()->setFocus(Qt::OtherFocusReason);
    UpdateCommandUI();
}

ChildFrame* MdiFrame::ActiveChildFrame() const
{
    // The current window stays current while the whole program is inactive.
    QMdiSubWindow* window = m_pMdiArea->currentSubWindow();
    // The test for an entry comes before any call on the window, which keeps windows that are
    // being destroyed, or that AddChildFrame did not add, out of the route.
    if (window == nullptr || !m_childMenus.contains(window))
        return nullptr;
    auto* frame = dynamic_cast<ChildFrame*>(window->widget());
    // A frame on its way out counts as no frame, so menu, title and commands stop referring to it
    // before its window is deleted.
    return frame != nullptr && !frame->IsDestroying() ? frame : nullptr;
}

View* MdiFrame::ActiveView() const
{
    ChildFrame* frame = ActiveChildFrame();
    return frame != nullptr ? frame->GetActiveView() : nullptr;
}

Document* MdiFrame::ActiveDocument() const
{
    ChildFrame* frame = ActiveChildFrame();
    return frame != nullptr ? frame->GetActiveDocument() : nullptr;
}

std::vector<ChildFrame*> MdiFrame::ChildFrames() const
{
    std::vector<ChildFrame*> frames;
    // Creation order keeps the numbers in the Window menu steady when the user switches between
    // windows.
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
    {
        auto* frame = dynamic_cast<ChildFrame*>(window->widget());
        if (frame != nullptr && !frame->IsDestroying())
            frames.push_back(frame);
    }
    return frames;
}

CommandRoute MdiFrame::Route()
{
    ChildFrame* frame = ActiveChildFrame();
    View* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    Document* document = frame != nullptr ? frame->GetActiveDocument() : nullptr;
    // The route is put together anew for each call, since the active window may have changed since
    // the last one. View, document and frame are null when no document window is active.
    return CommandRoute({view, document, frame, this, Application::Instance()});
}

bool MdiFrame::ExecuteCommand(int id)
{
    const bool handled = Route().Execute(id);
    // A command may have changed the active window, the document or a bar, so the states are
    // queried again whether it was handled or not.
    UpdateCommandUI();
    return handled;
}

CommandState MdiFrame::QueryCommand(int id)
{
    return Route().Query(id);
}

void MdiFrame::UpdateCommandUI()
{
    // An update handler, or a change made here, may lead back to this method; the nested call
    // returns at once instead of recursing.
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    // This may switch the menu bar, so it has to come before MenuActions, which lists the current
    // menu only.
    OnChildActivated();
    std::map<int, CommandState> states;
    auto apply = [&](QAction* action, bool bMenuItem) {
        const int id = CommandOf(*action);
        if (id == 0)
            return;
        // Each command is queried once in a pass. A menu item and a toolbar button with the same
        // id therefore show the same state, and the query does not run twice.
        auto found = states.find(id);
        if (found == states.end())
            found = states.emplace(id, QueryCommand(id)).first;
        ApplyState(*action, found->second);
        // A menu item may say what it will do ("Undo Paste").
        if (bMenuItem && found->second.Text())
            action->setText(QString::fromStdString(*found->second.Text()));
    };
    for (QAction* action : MenuActions())
        apply(action, true);
    if (m_pToolBar != nullptr)
    {
        for (QAction* action : m_pToolBar->actions())
            apply(action, false);
    }
    UpdateStatusPanes();
    m_bUpdating = false;
}

std::vector<QAction*> MdiFrame::MenuActions() const
{
    std::vector<QAction*> actions;
    const auto found = m_menus.find(m_nCurrentMenu);
    if (found == m_menus.end())
        return actions;
    for (QMenu* menu : found->second)
    {
        for (QAction* action : menu->actions())
        {
            if (!action->isSeparator())
                actions.push_back(action);
        }
    }
    return actions;
}

QAction* MdiFrame::ToolBarAction(int id) const
{
    if (m_pToolBar == nullptr)
        return nullptr;
    for (QAction* action : m_pToolBar->actions())
    {
        // Separators have no command and would otherwise match an id of 0.
        if (CommandOf(*action) == id && !action->isSeparator())
            return action;
    }
    return nullptr;
}

std::vector<QAction*> MdiFrame::KeyActions() const
{
    return m_keyActions;
}

int MdiFrame::CommandId(const QAction& action)
{
    return CommandOf(action);
}

void MdiFrame::SetMessageText(const std::string& text)
{
    if (m_pStatusBar == nullptr || m_pStatusBar->PaneCount() == 0)
        return;
    // Pane 0 is the message line, and an empty text brings back the idle message.
    // UpdateStatusPanes starts at pane 1 and so does not overwrite it.
    m_pStatusBar->SetPaneText(0, text.empty() ? ResourceModule::LoadText(IDS_IDLE_MESSAGE) : text);
}

std::string MdiFrame::MessageText() const
{
    return m_pStatusBar != nullptr ? m_pStatusBar->PaneText(0) : std::string();
}

QWidget* MdiFrame::NativeWidget() const
{
    return const_cast<MdiFrame*>(this);
}

void MdiFrame::AddCommands()
{
    CommandTable& commands = Commands();
    const auto toggle = [](QWidget* bar) {
        if (bar != nullptr)
            bar->setVisible(!bar->isVisible());
    };
    const auto barState = [](const QWidget* bar) {
        return [bar](CommandState& state) {
            state.Enable(bar != nullptr);
            state.SetCheck(bar != nullptr && bar->isVisible());
        };
    };
    // The constructor registers these commands before any bar exists. The handlers capture the
    // frame and read the bar's pointer when they run; a pointer captured here would miss a bar
    // created later.
    commands.Add(ID_VIEW_TOOLBAR, [this, toggle] { toggle(m_pToolBar); });
    commands.AddUpdate(ID_VIEW_TOOLBAR, [this, barState](CommandState& state) { barState(m_pToolBar)(state); });
    commands.Add(ID_VIEW_STATUS_BAR, [this, toggle] { toggle(m_pStatusBar); });
    commands.AddUpdate(ID_VIEW_STATUS_BAR, [this, barState](CommandState& state) { barState(m_pStatusBar)(state); });

    // The commands of the Window menu are registered with this condition, which is worked out at
    // the time of asking and needs an active document window.
    const auto withChild = [this] { return ActiveChildFrame() != nullptr; };
    commands.Add(ID_WINDOW_NEW, [this] { NewWindow(); }, withChild);
    commands.Add(ID_WINDOW_CASCADE, [this] { m_pMdiArea->cascadeSubWindows(); }, withChild);
    commands.Add(ID_WINDOW_TILE, [this] { m_pMdiArea->tileSubWindows(); }, withChild);
    commands.Add(ID_WINDOW_ARRANGE, [this] { ArrangeIcons(); }, withChild);

    // The lock key panes: lit while their key is on.
    for (const auto& [id, key] : {std::pair{ID_INDICATOR_CAPS, LockKey::Caps}, std::pair{ID_INDICATOR_NUM, LockKey::Num},
                                  std::pair{ID_INDICATOR_SCRL, LockKey::Scroll}})
        commands.AddUpdate(id, [key](CommandState& state) { state.Enable(IsLockKeyOn(key)); });
}

void MdiFrame::NewWindow()
{
    Document* document = ActiveDocument();
    if (document == nullptr || document->GetDocTemplate() == nullptr)
        return;
    if (ChildFrame* frame = document->GetDocTemplate()->CreateNewFrame(*document))
    {
        // The views of the new frame get their first update before the frame is activated and one
        // of them takes the focus.
        for (View* view : frame->FrameViews())
            view->OnInitialUpdate();
        ActivateChildFrame(*frame);
    }
}

bool MdiFrame::event(QEvent* event)
{
    // Menus and buttons report the prompt of what the pointer is over, and an
    // empty one when it leaves.
    if (event->type() == QEvent::StatusTip)
    {
        // The event stops here. QMainWindow would show the tip as a temporary message of the
        // status bar, over the panes.
        SetMessageText(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
        return true;
    }
    return QMainWindow::event(event);
}

void MdiFrame::closeEvent(QCloseEvent* event)
{
    Application* application = Application::Instance();
    // The question comes before anything is closed, so a refusal leaves the window and its
    // documents as they were.
    if (application != nullptr && !application->SaveAllModified())
    {
        event->ignore();
        return;
    }
    if (application != nullptr)
        application->CloseAllDocuments();
    event->accept();
    // The program ends with its main window, whatever other windows (help) are open.
    if (application != nullptr && application->MainFrame() == this)
        QCoreApplication::quit();
}

void MdiFrame::BuildMenu(int resourceId)
{
    const MenuTemplate* menu = FrameResources::FindMenu(resourceId);
    if (menu == nullptr)
        return;
    // Popups are appended to the list of their id, so an id must be built once only; a second call
    // would show each popup twice. The frame owns the popups, and they live on while another menu
    // is in the bar.
    std::vector<QMenu*>& popups = m_menus[resourceId];
    for (const PopupTemplate& popup : menu->popups)
    {
        auto* qmenu = new QMenu(QString::fromUtf8(popup.text), this);
        for (const MenuItemTemplate& item : popup.items)
        {
            // An item with id 0 is a separator.
            if (item.id == 0)
            {
                qmenu->addSeparator();
                continue;
            }
            qmenu->addAction(NewCommandAction(item.id, QString::fromUtf8(item.text), qmenu));
        }
        // Enabling and check marks are brought up to date before the menu opens.
        connect(qmenu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
        // The Window menu ends with the list of the open document windows.
        const bool isWindowMenu = std::ranges::any_of(popup.items, [](const MenuItemTemplate& item) {
            // The popup is recognised by a command it holds and not by its caption. Its slot is
            // connected after the one for UpdateCommandUI, and Qt runs them in that order each
            // time the menu opens.
            return item.id == ID_WINDOW_NEW;
        });
        if (isWindowMenu)
            connect(qmenu, &QMenu::aboutToShow, this, [this, qmenu] { ListWindows(*qmenu); });
        // The menu with Exit lists the recent files above it.
        const bool hasExit = std::ranges::any_of(popup.items, [](const MenuItemTemplate& item) {
            return item.id == ID_APP_EXIT;
        });
        if (hasExit)
            connect(qmenu, &QMenu::aboutToShow, this, [this, qmenu] { ListRecentFiles(*qmenu); });
        // Without this, the prompt of the item last pointed at could stay in the message pane
        // after the menu has closed.
        connect(qmenu, &QMenu::aboutToHide, this, [this] { SetMessageText({}); });
        popups.push_back(qmenu);
    }
}

void MdiFrame::ShowMenu(int resourceId)
{
    // UpdateCommandUI comes through here on each pass, so an unchanged menu must not be rebuilt.
    // An id without a menu leaves the current one showing.
    if (resourceId == m_nCurrentMenu || !m_menus.contains(resourceId))
        return;
    QMenuBar* bar = menuBar();
    // Clearing takes the popups out of the bar without deleting them, since they belong to the
    // frame and m_menus still lists them.
    bar->clear();
    for (QMenu* popup : m_menus[resourceId])
        bar->addMenu(popup);
    m_nCurrentMenu = resourceId;
}

bool MdiFrame::LoadAcceleratorTable(int resourceId)
{
    const AcceleratorTemplate* table = FrameResources::FindAccelerators(resourceId);
    if (table == nullptr)
        return false;
    for (const AcceleratorEntry& entry : table->entries)
    {
        const QKeySequence keys = KeysOf(entry.keys);
        // One unreadable entry fails the whole table, though the keys added before it stay in
        // force.
        if (keys.isEmpty())
            return false;
        QAction* action = NewCommandAction(entry.id, QString::fromUtf8(entry.keys), this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A key asks the route at the moment it is pressed (ExecuteCommand), so
        // a disabled command is never reached by it and no stale state can stop it.
        action->setEnabled(true);
        // A shortcut works only once its action belongs to a widget. These actions are in neither
        // menu nor toolbar, so UpdateCommandUI does not disable them again.
        addAction(action);
        m_keyActions.push_back(action);
    }
    return true;
}

void MdiFrame::AddCloseWindowKey()
{
    // Qt's document windows take Ctrl+F4 only where the platform's keys for
    // closing include it (not on X11, whose key is Ctrl+W); the frame takes
    // it everywhere.
    auto* closeWindow = new QAction(this); // owned by the frame
    closeWindow->setShortcut(kCloseWindowKey);
    closeWindow->setShortcutContext(Qt::WindowShortcut);
    // The key acts on the area directly and not through the command route.
    connect(closeWindow, &QAction::triggered, m_pMdiArea, &QMdiArea::closeActiveSubWindow);
    addAction(closeWindow);
}

void MdiFrame::LeaveCloseWindowKeyToFrame(QMdiSubWindow& window)
{
    // Two holders of one key would make it ambiguous, and neither would act.
    if (window.systemMenu() == nullptr)
        return;
    for (QAction* action : window.systemMenu()->actions())
    {
        QList<QKeySequence> keys = action->shortcuts();
        // Other keys of the same action, such as Ctrl+W, remain with the window.
        if (keys.removeAll(kCloseWindowKey) > 0)
            action->setShortcuts(keys);
    }
}

QAction* MdiFrame::NewCommandAction(int id, const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setProperty(kCommandProperty, id);
    // Qt sends this tip as an event when the pointer reaches the item, and event() puts it in the
    // message pane.
    action->setStatusTip(QString::fromStdString(PromptOf(ResourceModule::LoadText(id))));
    // A new action stays disabled until UpdateCommandUI has asked the route about its command.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    return action;
}

void MdiFrame::ApplyState(QAction& action, const CommandState& state)
{
    action.setEnabled(state.IsEnabled());
    // An action becomes checkable the first time its state is checked and remains so, which lets a
    // later pass clear the mark. Commands that are never checked stay plain items. Qt flips a
    // checkable action by itself when it is triggered; the pass after the command sets it to the
    // real state.
    if (state.IsChecked() || action.isCheckable())
    {
        action.setCheckable(true);
        action.setChecked(state.IsChecked());
    }
}

void MdiFrame::UpdateStatusPanes()
{
    if (m_pStatusBar == nullptr)
        return;
    for (int index = 1; index < m_pStatusBar->PaneCount(); ++index)
    {
        // Pane ids are queried like commands, which is how the lock key handlers light their
        // panes. A state without a text leaves the pane's text alone.
        const CommandState state = QueryCommand(m_pStatusBar->PaneId(index));
        m_pStatusBar->EnablePane(index, state.IsEnabled());
        if (state.Text())
            m_pStatusBar->SetPaneText(index, *state.Text());
    }
}

void MdiFrame::UpdateFrameTitle()
{
    std::string title = PromptOf(ResourceModule::LoadText(m_nResourceId));
    // This is the document's own title, without the ":2" that UpdateFrameTitles gives to the
    // second of several windows.
    if (Document* document = ActiveDocument())
        title += " - " + document->GetDisplayTitle();
    setWindowTitle(QString::fromStdString(title));
}

void MdiFrame::OnChildActivated()
{
    ChildFrame* frame = ActiveChildFrame();
    // With no document window active, the frame's own menu returns.
    ShowMenu(frame != nullptr ? MenuIdOf(frame->SubWindow()) : m_nResourceId);
    UpdateFrameTitle();
}

void MdiFrame::ListWindows(QMenu& menu)
{
    // The list of the last opening goes first; its actions have no command.
    for (QAction* action : menu.actions())
    {
        if (action->property(kWindowListProperty).toBool())
        {
            menu.removeAction(action);
            action->deleteLater();
        }
    }
    const std::vector<ChildFrame*> frames = ChildFrames();
    if (frames.empty())
        return;
    QAction* separator = menu.addSeparator();
    separator->setProperty(kWindowListProperty, true);
    ChildFrame* active = ActiveChildFrame();
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        ChildFrame* frame = frames[i];
        // The digit after the & is the entry's access key. The title is filled in last, so a "%1"
        // inside it is not taken for a place marker.
        QAction* action = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(frame->windowTitle()));
        action->setProperty(kWindowListProperty, true);
        action->setCheckable(true);
        action->setChecked(frame == active);
        // The window may be closed before the entry is chosen; the guarded pointer is null then
        // and the choice does nothing.
        QPointer<QWidget> target(frame);
        connect(action, &QAction::triggered, this, [this, target] {
            if (auto* chosen = dynamic_cast<ChildFrame*>(target.data()))
                ActivateChildFrame(*chosen);
        });
    }
}

void MdiFrame::ListRecentFiles(QMenu& menu)
{
    for (QAction* action : menu.actions())
    {
        if (action->property(kRecentFileProperty).toBool())
        {
            menu.removeAction(action);
            action->deleteLater();
        }
    }
    Application* application = Application::Instance();
    const RecentFileList* recent = application != nullptr ? application->RecentFiles() : nullptr;
    if (recent == nullptr || recent->Files().empty())
        return;
    // Numbered, just above Exit, with a separator between them and Exit.
    QAction* before = nullptr;
    for (QAction* action : menu.actions())
    {
        // If Exit were not found, before would stay null and insertAction would append to the end
        // of the menu.
        if (CommandOf(*action) == ID_APP_EXIT)
            before = action;
    }
    const std::vector<std::string>& files = recent->Files();
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        QString path = QDir::toNativeSeparators(QString::fromStdString(files[i]));
        // A path of 70 characters keeps its first 20 and its last 40, which makes 63 with the
        // dots; the file name at the end is the part more likely to survive.
        if (path.size() > kRecentFileChars)
            path = path.left(kRecentFileChars / 3) + QStringLiteral("...") + path.right(kRecentFileChars * 2 / 3);
        // A single & would mark an access key, so it is doubled to show as itself. This follows
        // the cut, which could otherwise split a pair.
        path.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), &menu);
        action->setProperty(kRecentFileProperty, true);
        // The entry remembers a position and not a path. That holds because the entries are made
        // again from the current list each time the menu opens.
        const int index = static_cast<int>(i);
        connect(action, &QAction::triggered, this, [index] {
            if (Application* app = Application::Instance())
                app->OpenRecentFile(index);
        });
        // Each entry goes directly before Exit and thus after the one inserted before it, which
        // keeps the order of the list.
        menu.insertAction(before, action);
    }
    QAction* separator = new QAction(&menu);
    separator->setSeparator(true);
    // The separator carries the same mark as the files, so the next opening removes it with them
    // and separators do not pile up.
    separator->setProperty(kRecentFileProperty, true);
    menu.insertAction(before, separator);
}

void MdiFrame::ArrangeIcons()
{
    // Minimised windows line up along the bottom of the area, left to right.
    int x = 0;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
    {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // Bottom edges meet the bottom of the area whatever the heights. Three minimised windows
        // 160 wide stand at x = 0, 160 and 320; the row does not wrap.
        window->move(x, m_pMdiArea->viewport()->height() - size.height());
        x += size.width();
    }
}

int MdiFrame::MenuIdOf(const QMdiSubWindow* window) const
{
    const auto found = m_childMenus.find(window);
    // The frame's own menu stands in for a window that has no entry, and for one whose menu was
    // never built because no template has its id.
    return found != m_childMenus.end() && m_menus.contains(found->second) ? found->second : m_nResourceId;
}

} // namespace fw
