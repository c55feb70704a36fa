#pragma once

#include "framework/CommandTarget.h"
#include "framework/Window.h"

#include <QWidget>

#include <string>
#include <vector>

class QMdiSubWindow;

namespace fw
{

struct CreateContext;
class Document;
class View;

// A document window inside the main frame. OnCreateClient builds its views;
// the active one gets the commands first. F6 and Shift+F6 move between its
// views. Closing the last window of a document asks the document first.
class ChildFrame : public QWidget, public CommandTarget, public Window
{
public:
    ChildFrame();
    ~ChildFrame() override;
    ChildFrame(const ChildFrame&) = delete;
    ChildFrame& operator=(const ChildFrame&) = delete;

    // Builds the views; the base makes one view of the context's class that
    // fills the frame and makes it active. False abandons the frame.
    virtual bool OnCreateClient(CreateContext& context);

    // A view of the context's class, joined to the context's document.
    View* CreateView(CreateContext& context, QWidget* parent);

    View* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(View* view, bool notify = true);
    Document* GetActiveDocument() const;
    // The frame's views in the order of their document's list.
    std::vector<View*> FrameViews() const;

    // The window of the multiple-document area that holds the frame.
    QMdiSubWindow* SubWindow() const;
    void SetFrameTitle(const std::string& title);
    // Closes the window without asking the document.
    void DestroyFrame();
    // True once the window is closing or closed.
    bool IsDestroying() const { return m_bDestroying; }

    QWidget* NativeWidget() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MoveToPane(int step);
    void DetachViews();

    View* m_pActiveView = nullptr;
    Document* m_pDocument = nullptr;
    bool m_bDestroying = false;
};

} // namespace fw
