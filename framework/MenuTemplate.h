#pragma once

#include <span>

namespace fw
{

// One line of a popup: a command with its text ("&New\tCtrl+N": the
// mnemonic after '&', the key shown after the tab), or a separator (id 0).
struct MenuItemTemplate
{
    int id = 0;
    const char* text = "";
};

inline constexpr MenuItemTemplate MENU_SEPARATOR{0, ""};

// A popup of the menu bar with its items in order.
struct PopupTemplate
{
    const char* text = "";
    std::span<const MenuItemTemplate> items;
};

// A menu bar as data: its resource id and popups, left to right.
struct MenuTemplate
{
    int id = 0;
    std::span<const PopupTemplate> popups;
};

} // namespace fw
