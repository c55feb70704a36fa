#pragma once

#include "framework/CommandRoute.h"
#include "framework/CommandTarget.h"
#include "framework/Window.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace fw
{

class ChildFrame;
class Document;
class StatusBar;
class View;

// The main window of a multiple-document program: document windows in a
// multiple-document area, the menu of the frame's resource id while no
// document window is open and that of the active window's template while
// one is, the frame's accelerator table, toolbars and a status bar.
//
// Every menu item, toolbar button and key runs its command through the
// route (active view, its document, the child frame, this frame, the
// application) only while the route enables it. Menu items and buttons are
// enabled and checked through the same route before a menu opens, after each
// handled command and event and on idle (UpdateCommandUI); a key asks the
// route when it is pressed.
class MdiFrame : public QMainWindow, public CommandTarget, public Window
{
public:
    MdiFrame();
    ~MdiFrame() override;
    MdiFrame(const MdiFrame&) = delete;
    MdiFrame& operator=(const MdiFrame&) = delete;

    // Creates the frame from its resources (menu, accelerators, title string
    // and icon of that id), then runs OnCreate. False abandons the frame.
    bool LoadFrame(int resourceId);
    int ResourceId() const { return m_nResourceId; }

    // Builds bars and places the frame; false abandons the frame.
    virtual bool OnCreate();

    // A toolbar from the toolbar resource of that id; nullptr when it has
    // none or its bitmap lacks images.
    QToolBar* CreateToolBar(int resourceId);
    StatusBar* CreateStatusBar();
    QToolBar* ToolBar() const { return m_pToolBar; }
    StatusBar* GetStatusBar() const { return m_pStatusBar; }

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    // Takes a new document window; its menu is that of the template resource.
    ChildFrame* AddChildFrame(std::unique_ptr<ChildFrame> frame, int menuResourceId);
    void ActivateChildFrame(ChildFrame& frame);
    ChildFrame* ActiveChildFrame() const;
    View* ActiveView() const;
    Document* ActiveDocument() const;
    std::vector<ChildFrame*> ChildFrames() const;

    CommandRoute Route();
    // Runs a command as a menu item, a button or a key would; false when it
    // is disabled or nothing handles it.
    bool ExecuteCommand(int id);
    CommandState QueryCommand(int id);
    void UpdateCommandUI();

    // The menu bar in use (resource id) and the actions of a command in it,
    // in the toolbar and among the keys.
    int CurrentMenuId() const { return m_nCurrentMenu; }
    std::vector<QAction*> MenuActions() const;
    QAction* ToolBarAction(int id) const;
    std::vector<QAction*> KeyActions() const;
    // The command of a menu item, button or key; 0 for a separator.
    static int CommandId(const QAction& action);

    // The message pane's text; the idle message when empty.
    void SetMessageText(const std::string& text);
    std::string MessageText() const;

    QWidget* NativeWidget() const override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AddCommands();
    void NewWindow();
    void BuildMenu(int resourceId);
    void ShowMenu(int resourceId);
    bool LoadAcceleratorTable(int resourceId);
    void AddCloseWindowKey();
    static void LeaveCloseWindowKeyToFrame(QMdiSubWindow& window);
    QAction* NewCommandAction(int id, const QString& text, QObject* parent);
    void ApplyState(QAction& action, const CommandState& state);
    void UpdateStatusPanes();
    void UpdateFrameTitle();
    void OnChildActivated();
    void ListWindows(QMenu& menu);
    void ListRecentFiles(QMenu& menu);
    void ArrangeIcons();
    int MenuIdOf(const QMdiSubWindow* window) const;

    int m_nResourceId = 0;
    QMdiArea* m_pMdiArea = nullptr;
    QToolBar* m_pToolBar = nullptr;
    StatusBar* m_pStatusBar = nullptr;
    std::map<int, std::vector<QMenu*>> m_menus;
    int m_nCurrentMenu = 0;
    std::vector<QAction*> m_keyActions;
    std::map<const QMdiSubWindow*, int> m_childMenus;
    bool m_bUpdating = false;
};

} // namespace fw
