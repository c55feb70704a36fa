#pragma once

#include <qnamespace.h>

#include <source_location>
#include <string>
#include <vector>

namespace fw
{
class PropertySheetWindow;
}

namespace fw::testing
{

// What the user does in one expected property sheet, step by step, on its
// real widgets: tabs are clicked, typing goes key by key into an edit box of
// the page in front, the sheet's buttons are clicked, Enter and Escape are
// key presses sent to the control with the focus.
class PropertySheetScript
{
public:
    PropertySheetScript(std::string caption, std::source_location where);

    // Clicks the tab of a page (0 first).
    PropertySheetScript& SelectPage(int index, std::source_location where = std::source_location::current());
    // Selects the whole text of an edit box of the page in front and types the text over it.
    PropertySheetScript& Type(int id, std::string text, std::source_location where = std::source_location::current());
    // Clicks a button of the sheet (ID_OK, ID_CANCEL).
    PropertySheetScript& Press(int id, std::source_location where = std::source_location::current());
    PropertySheetScript& PressEnter(std::source_location where = std::source_location::current());
    PropertySheetScript& PressEscape(std::source_location where = std::source_location::current());
    // A key with modifiers, sent to the control with the focus.
    PropertySheetScript& PressKey(int key, Qt::KeyboardModifiers modifiers,
                                  std::source_location where = std::source_location::current());
    // The text of a control of the page in front.
    PropertySheetScript& ExpectText(int id, std::string text,
                                    std::source_location where = std::source_location::current());
    PropertySheetScript& ExpectPage(int index, std::source_location where = std::source_location::current());
    PropertySheetScript& ExpectTabs(std::vector<std::string> texts,
                                    std::source_location where = std::source_location::current());
    PropertySheetScript& ExpectButtons(std::vector<std::string> texts,
                                       std::source_location where = std::source_location::current());
    // Saves a picture of the sheet when VORLIN_SCREENSHOT_DIR is set.
    PropertySheetScript& Snapshot(std::string name, std::source_location where = std::source_location::current());

    const std::string& Caption() const { return m_strCaption; }

    // Runs the steps on an open sheet until they are done or the sheet ends.
    void Play(PropertySheetWindow& window) const;

private:
    enum class Action
    {
        SelectPage,
        Type,
        Press,
        PressEnter,
        PressEscape,
        PressKey,
        ExpectText,
        ExpectPage,
        ExpectTabs,
        ExpectButtons,
        Snapshot,
    };

    struct Step
    {
        Action action;
        int id;
        std::string text;
        std::vector<std::string> texts;
        std::source_location where;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };

    PropertySheetScript& Add(Step step);
    void PlayStep(PropertySheetWindow& window, const Step& step) const;

    std::string m_strCaption;
    std::source_location m_where;
    std::vector<Step> m_steps;
};

} // namespace fw::testing
