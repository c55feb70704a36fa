#include "framework/View.h"

#include "framework/ChildFrame.h"
#include "framework/Document.h"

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

} // namespace fw
