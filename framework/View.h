#pragma once

#include "framework/CommandTarget.h"
#include "framework/Window.h"

#include <QWidget>

class QAbstractItemView;
class QEvent;
class QKeyEvent;

namespace fw
{

class ChildFrame;
class Document;
class PopupMenu;
class UpdateHint;

// A window that shows a document inside a child frame. The frame's widget
// tree owns it; while it lives it is one of its document's views.
class View : public QWidget, public CommandTarget, public Window
{
public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Document* GetDocument() const { return m_pDocument; }
    // The child frame the view sits in; nullptr outside one.
    ChildFrame* GetParentFrame() const;

    QWidget* NativeWidget() const override;

    // Once the frame is complete, before it shows.
    virtual void OnInitialUpdate();
    // The document changed (Document::UpdateAllViews); sender is the view
    // that asked for the change, or nullptr.
    virtual void OnUpdate(View* sender, const UpdateHint& hint);
    // The view became (or stopped being) its frame's active view.
    virtual void OnActivateView(bool active);

    // A command chosen from one of the view's popup menus: to the view
    // first, then to its document, then to its frame, as the main frame
    // routes commands. 0 (nothing chosen) does nothing.
    void RunPopupCommand(int id);
    // True for the keyboard's request for a popup menu: the Menu key,
    // Shift+F10, or the platform's own keyboard request.
    static bool IsPopupMenuKey(const QEvent& event);
    // Where a popup menu opens for an item of the control, given the item's
    // rectangle in the viewport: at its left edge, just below it.
    static QPoint MenuPointOf(const QRect& itemRect);

protected:
    // The control that fills the view: its mouse buttons, double-clicks and
    // keys reach the handlers below; its viewport is where menus open.
    void WatchControl(QAbstractItemView* control);
    // Points are in the control's viewport. The left button goes on to the
    // control afterwards; the right button is answered here alone.
    virtual void OnLButtonDown(const QPoint& point);
    virtual void OnRButtonDown(const QPoint& point);
    // True when the control must not see the double-click.
    virtual bool OnLButtonDblClk(const QPoint& point);
    // The keyboard's request for the popup menu of the control's current item.
    virtual void OnContextMenuKey();
    // A key for the control; true when the view answered it instead.
    virtual bool OnControlKey(QKeyEvent& key);
    // Shows a menu at a point of the control's viewport and runs the command chosen.
    void TrackPopup(PopupMenu menu, const QPoint& viewportPoint);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_pControl = nullptr;

    friend class Document;
    Document* m_pDocument = nullptr;
};

} // namespace fw
