/*
 * Plays the user's part in a popup menu: compares the items if a list was given, then returns the
 * chosen command id, or 0 for a dismissed menu.
 */
#include "framework/testing/PopupMenuScript.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fw::testing
{

int PopupMenuScript::Play(const PopupMenu& menu) const
{
    const std::string at =
        std::string("  popup menu expected at ") + m_where.file_name() + ":" + std::to_string(m_where.line());
    if (m_items)
    {
        std::vector<std::pair<int, std::string>> shown;
        for (const PopupMenu::Item& item : menu.Items())
            shown.emplace_back(item.id, item.text);
        EXPECT_EQ(shown, *m_items) << at;
    }
    if (m_choice == 0)
        return 0;
    // A choice that is missing or disabled is reported and then treated as a dismissal, so the
    // caller never receives it.
    const auto item = std::ranges::find(menu.Items(), m_choice, &PopupMenu::Item::id);
    if (item == menu.Items().end() || !item->enabled)
    {
        ADD_FAILURE() << "command " << m_choice << " is not an enabled item of the menu" << at;
        return 0;
    }
    return m_choice;
}

} // namespace fw::testing
