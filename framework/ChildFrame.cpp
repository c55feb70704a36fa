/*
 * Holds a document's views in one window and takes them out of the document when the window goes.
 * CreateView joins each view to the document and remembers that document, which FrameViews and
 * DetachViews later use to find the views whose parent frame is this one. The window can go by
 * closeEvent, DestroyFrame or the destructor; each sets m_bDestroying before it calls DetachViews.
 */
#include "framework/ChildFrame.h"

#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/StandardIds.h"
#include "framework/View.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <algorithm>

namespace fw
{

ChildFrame::ChildFrame()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Commands().Add(ID_NEXT_PANE, [this] { MoveToPane(1); });
    Commands().Add(ID_PREV_PANE, [this] { MoveToPane(-1); });
}

ChildFrame::~ChildFrame()
{
    m_bDestroying = true;
    DetachViews();
}

bool ChildFrame::OnCreateClient(CreateContext& context)
{
    View* view = CreateView(context, this);
    if (view == nullptr)
        return false;
    layout()->addWidget(view);
    SetActiveView(view);
    return true;
}

View* ChildFrame::CreateView(CreateContext& context, QWidget* parent)
{
    if (!context.newView)
        return nullptr;
    View* view = context.newView(parent);
    if (view != nullptr && context.document != nullptr)
    {
        context.document->AddView(*view);
        m_pDocument = context.document;
    }
    return view;
}

void ChildFrame::SetActiveView(View* view, bool notify)
{
    if (view == m_pActiveView)
        return;
    // The pointer changes before either view is told, so a handler that asks for the active view
    // gets the new one; the old view hears first.
    View* previous = m_pActiveView;
    m_pActiveView = view;
    if (!notify)
        return;
    if (previous != nullptr)
        previous->OnActivateView(false);
    if (view != nullptr)
    {
        view->OnActivateView(true);
        view->setFocus(Qt::OtherFocusReason);
    }
}

Document* ChildFrame::GetActiveDocument() const
{
    if (m_pActiveView != nullptr && m_pActiveView->GetDocument() != nullptr)
        return m_pActiveView->GetDocument();
    return m_pDocument;
}

std::vector<View*> ChildFrame::FrameViews() const
{
    std::vector<View*> views;
    if (m_pDocument == nullptr)
        return views;
    std::ranges::copy_if(m_pDocument->Views(), std::back_inserter(views),
                         [this](View* view) { return view->GetParentFrame() == this; });
    return views;
}

QMdiSubWindow* ChildFrame::SubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void ChildFrame::SetFrameTitle(const std::string& title)
{
    const QString text = QString::fromStdString(title);
    setWindowTitle(text);
    if (QMdiSubWindow* window = SubWindow())
        window->setWindowTitle(text);
}

void ChildFrame::DestroyFrame()
{
    if (m_bDestroying)
        return;
    m_bDestroying = true;
    DetachViews();
    // Later, not now: the frame may be destroyed from inside one of its own handlers.
    QWidget* window = SubWindow() != nullptr ? static_cast<QWidget*>(SubWindow()) : this;
    // Hidden at once because deleteLater waits for the event loop; the sub-window, when there is
    // one, takes the frame with it as its child.
    window->hide();
    window->deleteLater();
}

void ChildFrame::DetachViews()
{
    // Both members are cleared before any view is removed, so a call that comes back here during
    // the removal finds no document and returns.
    Document* document = m_pDocument;
    m_pActiveView = nullptr;
    m_pDocument = nullptr;
    if (document == nullptr)
        return;
    // Collected first, since removing a view changes the document's list that is being read.
    std::vector<View*> views;
    std::ranges::copy_if(document->Views(), std::back_inserter(views),
                         [this](View* view) { return view->GetParentFrame() == this; });
    for (View* view : views)
        document->RemoveView(view);
}

QWidget* ChildFrame::NativeWidget() const
{
    return const_cast<ChildFrame*>(this);
}

void ChildFrame::closeEvent(QCloseEvent* event)
{
    // While other frames still show the document, this one closes without asking.
    Document* document = GetActiveDocument();
    // Closing the document's last window closes the document, which may ask first.
    if (!m_bDestroying && document != nullptr && document->Frames().size() == 1 && !document->SaveModified())
    {
        event->ignore();
        return;
    }
    event->accept();
    m_bDestroying = true;
    // The views leave their document at once; the last one to leave closes it.
    DetachViews();
}

void ChildFrame::MoveToPane(int step)
{
    const std::vector<View*> views = FrameViews();
    if (views.empty())
        return;
    const auto current = std::ranges::find(views, m_pActiveView);
    const int count = static_cast<int>(views.size());
    // An active view that is not in the list counts as the first.
    const int index = current == views.end() ? 0 : static_cast<int>(current - views.begin());
    // With three views and the first active, step -1 gives (-1 % 3 + 3) % 3 = 2, the last one; the
    // count is added because the C++ remainder of a negative number is never positive.
    SetActiveView(views[static_cast<std::size_t>(((index + step) % count + count) % count)]);
}

} // namespace fw
