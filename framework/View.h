#pragma once

#include "framework/CommandTarget.h"
#include "framework/Window.h"

#include <QWidget>

class QEvent;

namespace fw
{

class ChildFrame;
class Document;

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
    // The view became (or stopped being) its frame's active view.
    virtual void OnActivateView(bool active);

    // A command chosen from one of the view's popup menus: to the view
    // first, then to its document. 0 (nothing chosen) does nothing.
    void RunPopupCommand(int id);
    // True for the keyboard's request for a popup menu: the Menu key,
    // Shift+F10, or the platform's own keyboard request.
    static bool IsPopupMenuKey(const QEvent& event);

private:
    friend class Document;
    Document* m_pDocument = nullptr;
};

} // namespace fw
