/*
 * Replays recorded user actions and checks on an open property sheet. The public methods queue
 * steps through Add, and Play runs them in order through PlayStep until the list or the sheet
 * ends. Steps that name a page control act on the page in front at that moment, so a SelectPage
 * has to come before steps for another page. Press looks among the sheet's own buttons instead.
 * Failures do not stop the script and carry the line where the step was written.
 */
#include "framework/testing/PropertySheetScript.h"

#include "framework/DialogWindow.h"
#include "framework/PropertySheetWindow.h"
#include "framework/testing/Screenshot.h"
#include "framework/testing/UserInput.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace fw::testing
{
namespace
{

QWidget* KeyTarget(PropertySheetWindow& window)
{
    // The focus child may sit on a page or be one of the sheet's buttons. With no focus child the
    // sheet itself gets the key.
    QWidget* focus = window.focusWidget();
    return focus != nullptr ? focus : &window;
}

std::string Describe(const PropertySheetWindow& window, int id)
{
    // The page number is the index counted from 0, so "page 1" in a message is the second tab.
    return "control " + std::to_string(id) + " of page " + std::to_string(window.CurrentIndex()) + " of \"" +
           window.windowTitle().toStdString() + "\"";
}

} // namespace

PropertySheetScript::PropertySheetScript(std::string caption, std::source_location where)
    : m_strCaption(std::move(caption)), m_where(where)
{
}

PropertySheetScript& PropertySheetScript::SelectPage(int index, std::source_location where)
{
    // The id field carries the page index for this action and for ExpectPage, and the key code for
    // PressKey.
    return Add({Action::SelectPage, index, {}, {}, where});
}

PropertySheetScript& PropertySheetScript::Type(int id, std::string text, std::source_location where)
{
    return Add({Action::Type, id, std::move(text), {}, where});
}

PropertySheetScript& PropertySheetScript::Press(int id, std::source_location where)
{
    return Add({Action::Press, id, {}, {}, where});
}

PropertySheetScript& PropertySheetScript::PressEnter(std::source_location where)
{
    return Add({Action::PressEnter, 0, {}, {}, where});
}

PropertySheetScript& PropertySheetScript::PressEscape(std::source_location where)
{
    return Add({Action::PressEscape, 0, {}, {}, where});
}

PropertySheetScript& PropertySheetScript::PressKey(int key, Qt::KeyboardModifiers modifiers,
                                                   std::source_location where)
{
    // Modifiers are the last field of Step and default to none, so the other methods can leave
    // them out.
    return Add({Action::PressKey, key, {}, {}, where, modifiers});
}

PropertySheetScript& PropertySheetScript::ExpectText(int id, std::string text, std::source_location where)
{
    return Add({Action::ExpectText, id, std::move(text), {}, where});
}

PropertySheetScript& PropertySheetScript::ExpectPage(int index, std::source_location where)
{
    return Add({Action::ExpectPage, index, {}, {}, where});
}

PropertySheetScript& PropertySheetScript::ExpectTabs(std::vector<std::string> texts, std::source_location where)
{
    return Add({Action::ExpectTabs, 0, {}, std::move(texts), where});
}

PropertySheetScript& PropertySheetScript::ExpectButtons(std::vector<std::string> texts, std::source_location where)
{
    return Add({Action::ExpectButtons, 0, {}, std::move(texts), where});
}

PropertySheetScript& PropertySheetScript::Snapshot(std::string name, std::source_location where)
{
    return Add({Action::Snapshot, 0, std::move(name), {}, where});
}

PropertySheetScript& PropertySheetScript::Add(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

void PropertySheetScript::Play(PropertySheetWindow& window) const
{
    for (const Step& step : m_steps)
    {
        // A step that ends the sheet is fine as the last one; if more follow, the first of them is
        // reported and the rest are dropped.
        if (window.IsEnded())
        {
            ADD_FAILURE_AT(step.where.file_name(), step.where.line())
                << "\"" << m_strCaption << "\" has already ended; this step and the ones after it are left over";
            return;
        }
        PlayStep(window, step);
    }
}

void PropertySheetScript::PlayStep(PropertySheetWindow& window, const Step& step) const
{
    const char* file = step.where.file_name();
    const int line = static_cast<int>(step.where.line());
    // Looked up anew for each step, since the step before may have brought another page to the
    // front. It can be null, which the cases that use it check.
    DialogWindow* page = window.PageWindow(window.CurrentIndex());
    switch (step.action)
    {
    case Action::SelectPage:
        // With three pages, 0 to 2 are accepted and 3 is reported without a click.
        if (step.id < 0 || step.id >= window.PageCount())
            ADD_FAILURE_AT(file, line) << "the sheet has no page " << step.id;
        else
            window.ClickTab(step.id);
        break;
    case Action::Type:
        // A missing page, a missing control and a control of another type all end up as null here
        // and share one failure message.
        if (auto* edit = page != nullptr ? qobject_cast<QLineEdit*>(page->Control(step.id)) : nullptr)
        {
            edit->setFocus(Qt::OtherFocusReason);
            // The first typed key replaces the selected text. The edit box keeps the focus, so a
            // key step that follows goes to it.
            edit->selectAll();
            TypeKeys(*edit, step.text);
        }
        else
        {
            ADD_FAILURE_AT(file, line) << Describe(window, step.id) << " is not an edit box";
        }
        break;
    case Action::Press:
        // Handlers run inside click(), so the sheet may have ended by the time Play checks it
        // again.
        if (QPushButton* button = window.Button(step.id))
            button->click();
        else
            ADD_FAILURE_AT(file, line) << "the sheet has no button " << step.id;
        break;
    case Action::PressEnter:
        QTest::keyClick(KeyTarget(window), Qt::Key_Return);
        break;
    case Action::PressEscape:
        QTest::keyClick(KeyTarget(window), Qt::Key_Escape);
        break;
    case Action::PressKey:
        // Qt::Key and the step's int hold the same code, so the cast just restores the type.
        QTest::keyClick(KeyTarget(window), static_cast<Qt::Key>(step.id), step.modifiers);
        break;
    case Action::ExpectText:
        // Tests for the control first, so that a wrong id or the wrong page in front is reported
        // as such and not as a text mismatch.
        if (page == nullptr || page->Control(step.id) == nullptr)
            ADD_FAILURE_AT(file, line) << "no " << Describe(window, step.id);
        else
            EXPECT_EQ(page->ControlText(step.id), step.text)
                << "  text of " << Describe(window, step.id) << "\n  expected at " << file << ":" << line;
        break;
    case Action::ExpectPage:
        EXPECT_EQ(window.CurrentIndex(), step.id) << "  page in front, expected at " << file << ":" << line;
        break;
    case Action::ExpectTabs:
        // Compares the whole list, so the number and order of the tabs count as well as their
        // texts; the buttons below are compared the same way.
        EXPECT_EQ(window.TabTexts(), step.texts) << "  tabs, expected at " << file << ":" << line;
        break;
    case Action::ExpectButtons:
        EXPECT_EQ(window.ButtonTexts(), step.texts) << "  buttons, expected at " << file << ":" << line;
        break;
    case Action::Snapshot:
        SaveScreenshot(window, step.text);
        break;
    }
}

} // namespace fw::testing
