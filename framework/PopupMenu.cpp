/*
 * Collects menu items in order and hands the menu to the current modal host, which shows it and
 * returns the chosen command.
 */
#include "framework/PopupMenu.h"

#include "framework/ModalHost.h"

#include <QPoint>

namespace fw
{

void PopupMenu::AppendItem(int id, std::string text, bool enabled)
{
    m_items.push_back({id, std::move(text), enabled});
}

void PopupMenu::AppendSeparator()
{
    m_items.push_back({0, {}, false});
}

int PopupMenu::Track(const QPoint& screenPosition, Window* owner)
{
    m_pOwner = owner;
    return ModalHost::Current().RunPopupMenu(*this, screenPosition);
}

} // namespace fw
