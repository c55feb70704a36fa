/*
 * Ties a document's view to its surroundings. An event filter on one watched control turns mouse
 * and key events into calls of virtual handlers, whose defaults do nothing, and a menu choice goes
 * through a command route of view, document and frame. WatchControl has to run before input
 * reaches those handlers.
 */
#include "framework/View.h"

#include "framework/ChildFrame.h"
#include "framework/CommandRoute.h"
#include "framework/Document.h"
#include "framework/PopupMenu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace fw
{

View::View(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

View::~View()
{
    // The derived parts are already gone here, so RemoveView may use the pointer only to identify
    // the view.
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

ChildFrame* View::GetParentFrame() const
{
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget())
    {
        if (auto* frame = dynamic_cast<ChildFrame*>(widget))
            return frame;
    }
    return nullptr;
}

QWidget* View::NativeWidget() const
{
    return const_cast<View*>(this);
}

void View::OnInitialUpdate()
{
}

void View::OnUpdate(View*, const UpdateHint&)
{
}

void View::OnActivateView(bool)
{
}

void View::RunPopupCommand(int id)
{
    // The route is built for each command, so it uses the document and frame the view has at that
    // moment.
    if (id != 0)
        CommandRoute({this, GetDocument(), GetParentFrame()}).Execute(id);
}

bool View::IsPopupMenuKey(const QEvent& event)
{
    if (event.type() == QEvent::KeyPress)
    {
        const auto& key = static_cast<const QKeyEvent&>(event);
        return key.key() == Qt::Key_Menu ||
               (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
    }
    return event.type() == QEvent::ContextMenu &&
           static_cast<const QContextMenuEvent&>(event).reason() == QContextMenuEvent::Keyboard;
}

QPoint View::MenuPointOf(const QRect& itemRect)
{
    // An item at left 10, top 20 and height 18 gives (19, 37): half the height in, on the last
    // pixel row, as QRect::bottom() is top + height - 1.
    return QPoint(itemRect.left() + itemRect.height() / 2, itemRect.bottom());
}

void View::WatchControl(QAbstractItemView* control)
{
    m_pControl = control;
    // Both filters are needed: keys arrive at the control, mouse buttons at its viewport.
    control->installEventFilter(this);
    control->viewport()->installEventFilter(this);
    setFocusProxy(control);
}

void View::OnLButtonDown(const QPoint&)
{
}

void View::OnRButtonDown(const QPoint&)
{
}

bool View::OnLButtonDblClk(const QPoint&)
{
    return false;
}

void View::OnContextMenuKey()
{
}

bool View::OnControlKey(QKeyEvent&)
{
    return false;
}

void View::TrackPopup(PopupMenu menu, const QPoint& viewportPoint)
{
    const QPoint screen = m_pControl != nullptr ? m_pControl->viewport()->mapToGlobal(viewportPoint)
                                                : mapToGlobal(viewportPoint);
    // Items are always enabled, but for those the route holds back.
    const CommandRoute route({this, GetDocument(), GetParentFrame()});
    // The menu is rebuilt because an item is enabled only if the caller enabled it and the route
    // does not refuse it.
    PopupMenu shown;
    for (const PopupMenu::Item& item : menu.Items())
    {
        if (item.id == 0)
            shown.AppendSeparator();
        else
            shown.AppendItem(item.id, item.text, item.enabled && !route.Refuses(item.id));
    }
    RunPopupCommand(shown.Track(screen, this));
}

bool View::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pControl == nullptr)
        return QWidget::eventFilter(watched, event);
    if (watched == m_pControl->viewport())
    {
        switch (event->type())
        {
        case QEvent::MouseButtonPress:
        {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                OnLButtonDown(mouse->position().toPoint()); // then the control's own click
            else if (mouse->button() == Qt::RightButton)
            {
                OnRButtonDown(mouse->position().toPoint());
                // Eating the press keeps the control from handling the right button as well.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
        {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                return OnLButtonDblClk(mouse->position().toPoint());
            break;
        }
        case QEvent::ContextMenu:
            // The right button has already been answered.
            return static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard;
        default:
            break;
        }
    }
    if (watched == m_pControl)
    {
        // Tested before OnControlKey, so a menu key never gets there.
        if (IsPopupMenuKey(*event))
        {
            OnContextMenuKey();
            return true;
        }
        if (event->type() == QEvent::KeyPress && OnControlKey(*static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace fw
