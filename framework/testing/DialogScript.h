#pragma once

#include <source_location>
#include <string>
#include <vector>

namespace fw
{
class DialogWindow;
}

namespace fw::testing
{

// What the user does in one expected dialog, step by step, on its real
// widgets: typing goes key by key into the edit box, buttons are clicked,
// Enter and Escape are key presses sent to the control with the focus.
class DialogScript
{
public:
    DialogScript(std::string caption, std::source_location where);

    // Selects the whole text of an edit box and types the text over it.
    DialogScript& Type(int id, std::string text, std::source_location where = std::source_location::current());
    // Chooses an item of a drop-down list with the keyboard, as a user
    // does: the focus to the list, Home, then Down until the item shows.
    DialogScript& Choose(int id, std::string item, std::source_location where = std::source_location::current());
    DialogScript& Press(int id, std::source_location where = std::source_location::current());
    DialogScript& DoubleClick(int id, std::source_location where = std::source_location::current());
    DialogScript& PressEnter(std::source_location where = std::source_location::current());
    DialogScript& PressEscape(std::source_location where = std::source_location::current());
    // Any key (a Qt::Key, with Qt::KeyboardModifiers) to the control with the focus.
    DialogScript& PressKey(int key, int modifiers = 0, std::source_location where = std::source_location::current());
    DialogScript& CloseByCaption(std::source_location where = std::source_location::current());
    DialogScript& ExpectText(int id, std::string text, std::source_location where = std::source_location::current());
    DialogScript& ExpectChecked(int id, bool checked = true,
                                std::source_location where = std::source_location::current());
    DialogScript& ExpectFocus(int id, std::source_location where = std::source_location::current());
    // Saves a picture of the window when VORLIN_SCREENSHOT_DIR is set.
    DialogScript& Snapshot(std::string name, std::source_location where = std::source_location::current());

    const std::string& Caption() const { return m_strCaption; }
    const std::source_location& Where() const { return m_where; }

    // Runs the steps on an open window until they are done or the dialog ends.
    void Play(DialogWindow& window) const;

private:
    enum class Action
    {
        Type,
        Choose,
        Press,
        DoubleClick,
        PressEnter,
        PressEscape,
        PressKey,
        CloseByCaption,
        ExpectText,
        ExpectChecked,
        ExpectFocus,
        Snapshot,
    };

    struct Step
    {
        Action action;
        int id;
        std::string text;
        bool flag;
        std::source_location where;
    };

    DialogScript& Add(Action action, int id, std::string text, bool flag, std::source_location where);
    void PlayStep(DialogWindow& window, const Step& step) const;

    std::string m_strCaption;
    std::source_location m_where;
    std::vector<Step> m_steps;
};

} // namespace fw::testing
