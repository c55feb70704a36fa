/*
 * Records user actions and checks as a list of steps, then replays them against a live dialog
 * window. The chaining methods just append a Step with the caller's source location, so no widget
 * is touched until Play. Play walks the list in order and hands each step to PlayStep, which looks
 * up the control by id and acts on it. Failures are non-fatal gtest failures that name the script
 * line, so the steps after a failed one still run while the dialog is open.
 */
#include "framework/testing/DialogScript.h"

#include "framework/DialogWindow.h"
#include "framework/testing/Screenshot.h"
#include "framework/testing/UserInput.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace fw::testing
{
namespace
{

std::string Describe(const DialogWindow& window, int id)
{
    return "control " + std::to_string(id) + " of \"" + window.windowTitle().toStdString() + "\"";
}

// Keys go where a user's keys go: to the control with the focus.
QWidget* KeyTarget(DialogWindow& window)
{
    // focusWidget() gives the child that has, or would get, the focus in this window, so it works
    // even when the window is not active. It is null when no child has taken the focus yet; the
    // window itself then gets the key.
    QWidget* focus = window.focusWidget();
    return focus != nullptr ? focus : &window;
}

} // namespace

DialogScript::DialogScript(std::string caption, std::source_location where)
    : m_strCaption(std::move(caption)), m_where(where)
{
}

DialogScript& DialogScript::Type(int id, std::string text, std::source_location where)
{
    return Add(Action::Type, id, std::move(text), false, where);
}

DialogScript& DialogScript::Choose(int id, std::string item, std::source_location where)
{
    return Add(Action::Choose, id, std::move(item), false, where);
}

DialogScript& DialogScript::Press(int id, std::source_location where)
{
    return Add(Action::Press, id, {}, false, where);
}

DialogScript& DialogScript::DoubleClick(int id, std::source_location where)
{
    return Add(Action::DoubleClick, id, {}, false, where);
}

DialogScript& DialogScript::PressEnter(std::source_location where)
{
    // The id is a filler here: PlayStep does not use the control it looks up for this action.
    return Add(Action::PressEnter, 0, {}, false, where);
}

DialogScript& DialogScript::PressEscape(std::source_location where)
{
    return Add(Action::PressEscape, 0, {}, false, where);
}

DialogScript& DialogScript::PressKey(int key, int modifiers, std::source_location where)
{
    // The step has no field for modifiers, so they travel as decimal text and the key travels in
    // the id. Ctrl, 0x04000000, is stored as "67108864" and PlayStep reads it back with std::stoi.
    return Add(Action::PressKey, key, std::to_string(modifiers), false, where);
}

DialogScript& DialogScript::CloseByCaption(std::source_location where)
{
    return Add(Action::CloseByCaption, 0, {}, false, where);
}

DialogScript& DialogScript::ExpectText(int id, std::string text, std::source_location where)
{
    return Add(Action::ExpectText, id, std::move(text), false, where);
}

DialogScript& DialogScript::ExpectChecked(int id, bool checked, std::source_location where)
{
    return Add(Action::ExpectChecked, id, {}, checked, where);
}

DialogScript& DialogScript::ExpectFocus(int id, std::source_location where)
{
    return Add(Action::ExpectFocus, id, {}, false, where);
}

DialogScript& DialogScript::Snapshot(std::string name, std::source_location where)
{
    return Add(Action::Snapshot, 0, std::move(name), false, where);
}

DialogScript& DialogScript::Add(Action action, int id, std::string text, bool flag, std::source_location where)
{
    // Step is filled by position, so this order has to match the order of its fields.
    m_steps.push_back({action, id, std::move(text), flag, where});
    return *this;
}

void DialogScript::Play(DialogWindow& window) const
{
    for (const Step& step : m_steps)
    {
        // Checked before each step, not after the last, so a script may finish with the step that
        // ends the dialog. With Type, Press, ExpectText and a Press that ends it, the failure
        // points at the ExpectText line.
        if (window.IsEnded())
        {
            ADD_FAILURE_AT(step.where.file_name(), step.where.line())
                << "\"" << m_strCaption << "\" has already ended; this step and the ones after it are left over";
            return;
        }
        PlayStep(window, step);
    }
}

void DialogScript::PlayStep(DialogWindow& window, const Step& step) const
{
    const char* file = step.where.file_name();
    const int line = static_cast<int>(step.where.line());
    QWidget* control = window.Control(step.id);
    // Lists the actions whose case below works on the control. A new action that dereferences it
    // must be added here, as DoubleClick relies on this check alone to rule out null.
    const bool needsControl = step.action == Action::Type || step.action == Action::Choose ||
                              step.action == Action::Press ||
                              step.action == Action::DoubleClick || step.action == Action::ExpectText ||
                              step.action == Action::ExpectChecked || step.action == Action::ExpectFocus;
    if (needsControl && control == nullptr)
    {
        ADD_FAILURE_AT(file, line) << "no " << Describe(window, step.id);
        return;
    }

    switch (step.action)
    {
    case Action::Type:
        if (auto* edit = qobject_cast<QLineEdit*>(control))
        {
            // The focus stays here after the step, so a PressEnter that follows lands in this edit
            // box. The selection makes the first typed key replace the old text: typing "x" over
            // "abc" leaves "x", not "abcx".
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            TypeKeys(*edit, step.text);
            if (step.text.empty())
                QTest::keyClick(edit, Qt::Key_Delete); // nothing typed over the text clears it
        }
        else
        {
            ADD_FAILURE_AT(file, line) << Describe(window, step.id) << " is not an edit box";
        }
        break;
    case Action::Choose:
        if (auto* list = qobject_cast<QComboBox*>(control))
        {
            // By default findText matches the whole text with case and returns the first match, or
            // -1 if there is none. A missing item leaves the list and the focus untouched.
            const int wanted = list->findText(QString::fromStdString(step.text));
            if (wanted < 0)
            {
                ADD_FAILURE_AT(file, line) << Describe(window, step.id) << " has no item \"" << step.text << "\"";
                break;
            }
            list->setFocus(Qt::TabFocusReason);
            // Home gives a known start whatever was selected before. For index 2 it goes to 0 and
            // two Downs follow. Keys skip disabled items, so fewer Downs may do, hence the test of
            // the current index; the count limit ends the loop if the list does not react to keys.
            QTest::keyClick(list, Qt::Key_Home);
            for (int i = 0; i < wanted && list->currentIndex() != wanted; ++i)
                QTest::keyClick(list, Qt::Key_Down);
            // Catches a list that the keys did not bring to the item.
            EXPECT_EQ(list->currentIndex(), wanted) << "  " << Describe(window, step.id) << " at " << file << ":" << line;
        }
        else
        {
            ADD_FAILURE_AT(file, line) << Describe(window, step.id) << " is not a drop-down list";
        }
        break;
    case Action::Press:
        // click() runs the connected handlers before it returns, so the dialog may already have
        // ended when the next step is looked at. It has no effect on a disabled button.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->click();
        else
            ADD_FAILURE_AT(file, line) << Describe(window, step.id) << " is not a button";
        break;
    case Action::DoubleClick:
        // The qualified name is needed: a plain DoubleClick would find the member function that
        // records a step.
        fw::testing::DoubleClick(*control);
        break;
    case Action::PressEnter:
        QTest::keyClick(KeyTarget(window), Qt::Key_Return);
        break;
    case Action::PressEscape:
        QTest::keyClick(KeyTarget(window), Qt::Key_Escape);
        break;
    case Action::PressKey:
        // Undoes the packing done by the PressKey method: the id is the key code and the text
        // holds the modifiers.
        QTest::keyClick(KeyTarget(window), static_cast<Qt::Key>(step.id),
                        Qt::KeyboardModifiers(std::stoi(step.text)));
        break;
    case Action::CloseByCaption:
        // Goes through the widget's close event, which the window can handle or refuse, as it does
        // when the user closes it from the title bar.
        window.close();
        break;
    case Action::ExpectText:
        // EXPECT_EQ reports a line of this file, so the message adds the script's own line.
        EXPECT_EQ(window.ControlText(step.id), step.text) << "  text of " << Describe(window, step.id)
                                                          << "\n  expected at " << file << ":" << line;
        break;
    case Action::ExpectChecked:
        EXPECT_EQ(window.IsChecked(step.id), step.flag) << "  check of " << Describe(window, step.id)
                                                        << "\n  expected at " << file << ":" << line;
        break;
    case Action::ExpectFocus:
        // Compares widget pointers, so a focus on a child inside the control does not count as a
        // focus on the control.
        EXPECT_EQ(window.focusWidget(), control) << "  focus on " << Describe(window, step.id)
                                                 << "\n  expected at " << file << ":" << line;
        break;
    case Action::Snapshot:
        SaveScreenshot(window, step.text);
        break;
    }
}

} // namespace fw::testing
