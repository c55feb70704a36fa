#include "framework/View.h"

#include "framework/ChildFrame.h"
#include "framework/CommandRoute.h"
#include "framework/Document.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

namespace fw
{

View::View(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

View::~View()
{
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

void View::OnActivateView(bool)
{
}

void View::RunPopupCommand(int id)
{
    if (id != 0)
        CommandRoute({this, GetDocument()}).Execute(id);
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

} // namespace fw
