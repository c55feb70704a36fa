#pragma once

#include <string>
#include <vector>

class QPoint;

namespace fw
{

class Window;

// A right-button menu built in code at each click: items in order, each a
// command with its text ("&Paste": '&' marks the key letter), or a
// separator. Track shows it through the current modal host and gives back
// the command chosen.
class PopupMenu
{
public:
    struct Item
    {
        int id = 0; // 0: separator
        std::string text;
        bool enabled = true;
    };

    void AppendItem(int id, std::string text, bool enabled = true);
    void AppendSeparator();
    const std::vector<Item>& Items() const { return m_items; }

    // Shows the menu at a point of the screen; the command chosen, or 0 when
    // the user chose nothing.
    int Track(const QPoint& screenPosition, Window* owner = nullptr);
    Window* Owner() const { return m_pOwner; }

private:
    std::vector<Item> m_items;
    Window* m_pOwner = nullptr;
};

} // namespace fw
