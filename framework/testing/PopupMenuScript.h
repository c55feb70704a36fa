#pragma once

#include "framework/PopupMenu.h"

#include <optional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

namespace fw::testing
{

// What the user does in one expected popup menu: optionally checks its items
// (ids and texts, separators as id 0), then chooses a command or dismisses
// the menu. Choosing a command the menu lacks or greys fails the test.
class PopupMenuScript
{
public:
    explicit PopupMenuScript(std::source_location where) : m_where(where) {}

    PopupMenuScript& ExpectItems(std::vector<std::pair<int, std::string>> items)
    {
        m_items = std::move(items);
        return *this;
    }
    PopupMenuScript& Choose(int id)
    {
        m_choice = id;
        return *this;
    }
    PopupMenuScript& Dismiss()
    {
        m_choice = 0;
        return *this;
    }

    int Play(const PopupMenu& menu) const;

private:
    std::source_location m_where;
    std::optional<std::vector<std::pair<int, std::string>>> m_items;
    int m_choice = 0;
};

} // namespace fw::testing
