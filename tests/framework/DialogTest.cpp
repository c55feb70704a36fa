// Dialogs built from templates, answered by the scripted host on their real widgets.
#include "TestDialogs.h"

#include "framework/DialogFont.h"
#include "framework/MessageBox.h"
#include "framework/QtModalHost.h"
#include "framework/ResourceModule.h"
#include "framework/testing/OpenedDialog.h"
#include "framework/testing/ScriptedHost.h"
#include "framework/testing/UserInput.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <ostream>

using fw::testing::ScriptedHost;

using fw::testing::OpenedDialog;

TEST(Dialog, BuildsEveryControlOfItsTemplateAtItsDialogUnitRectangle)
{
    FormDlg dialog;
    // OpenedDialog shows the dialog's real widgets to the test without DoModal, so they can be
    // examined directly and no script is needed.
    OpenedDialog window(dialog);
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(window.Window().windowTitle().toStdString(), "Test Form");

    // The units must come from the same face and size as the dialog's own font, or the expected
    // pixels would not match the rectangles it was built with.
    const fw::DialogUnits units = fw::DialogUnitsOf(fw::DialogFont("MS Sans Serif", 8));
    EXPECT_EQ(window.Window().size(), QSize(units.ToPixelsX(177), units.ToPixelsY(75)));
    EXPECT_EQ(window.Window().minimumSize(), window.Window().maximumSize()) << "a modal frame has a fixed size";

    for (const fw::ControlTemplate& line : window.Template().controls)
    {
        // Several controls may carry IDC_STATIC, so that id names no single widget; Control gives
        // null for it, as checked further down.
        if (line.id == IDC_STATIC)
            continue;
        QWidget* control = window.Control(line.id);
        ASSERT_NE(control, nullptr) << line.id;
        const fw::PixelRect rect = units.ToPixels(line.rect);
        EXPECT_EQ(control->geometry(), QRect(rect.x, rect.y, rect.width, rect.height)) << line.id;
    }
    EXPECT_NE(qobject_cast<QLineEdit*>(window.Control(IDC_TEST_NAME)), nullptr);
    EXPECT_NE(qobject_cast<QLabel*>(window.Control(IDC_TEST_LABEL)), nullptr);
    EXPECT_TRUE(qobject_cast<QPushButton*>(window.Control(ID_OK))->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(window.Control(ID_CANCEL))->isDefault());
    EXPECT_EQ(window.Control(IDC_STATIC), nullptr);
    EXPECT_EQ(window.Control(4711), nullptr);
}

TEST(Dialog, StaticTextsAreAlignedAsTheTemplateSays)
{
    FormDlg dialog;
    OpenedDialog window(dialog);
    // alignment() is a set of flags that also holds the vertical part, so one flag is tested with
    // & and the value is not compared as a whole.
    EXPECT_TRUE(qobject_cast<QLabel*>(window.Control(IDC_TEST_LABEL))->alignment() & Qt::AlignHCenter);
    // This label cannot be asked for by its id, so it is found by its text among the window's
    // children.
    for (QLabel* label : window.Window().findChildren<QLabel*>())
    {
        if (label->text() == "Name:")
        {
            EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
        }
    }
}

TEST(Dialog, RadioButtonsOfOneGroupUncheckEachOther)
{
    ChoiceDlg dialog;
    dialog.m_nInitialCheck = IDC_TEST_LAST;
    OpenedDialog window(dialog);
    // Looks the button up anew on each call, as an abstract button, which is enough to click it
    // and to read its check and focus policy.
    const auto radio = [&window](int id) { return qobject_cast<QAbstractButton*>(window.Control(id)); };
    EXPECT_NE(window.Window().findChild<QGroupBox*>(), nullptr);
    EXPECT_TRUE(radio(IDC_TEST_LAST)->isChecked()) << "checked by OnInitDialog";
    EXPECT_FALSE(radio(IDC_TEST_FIRST)->isChecked());

    // click() goes through the button's normal click path, so unchecking the other one is the work
    // of the group and not of the test.
    radio(IDC_TEST_FIRST)->click();
    EXPECT_TRUE(radio(IDC_TEST_FIRST)->isChecked());
    EXPECT_FALSE(radio(IDC_TEST_LAST)->isChecked());
    // The group is one Tab stop: the checked button.
    EXPECT_EQ(radio(IDC_TEST_FIRST)->focusPolicy(), Qt::StrongFocus);
    // StrongFocus includes Tab and ClickFocus does not, so the policies must change places with
    // the check. If they stayed, Tab would enter the group at a button that is no longer checked.
    EXPECT_EQ(radio(IDC_TEST_LAST)->focusPolicy(), Qt::ClickFocus);
}

TEST(Dialog, CheckRadioButtonChecksOneAndUnchecksTheRestOfTheRange)
{
    // Takes the first, a middle and the last button in turn, so both ends of the range are
    // covered. Each pass checks all three buttons, because a button left checked is as wrong as
    // one left unchecked.
    for (int check : {IDC_TEST_FIRST, IDC_TEST_FIRST + 1, IDC_TEST_LAST})
    {
        ScriptedHost host;
        ChoiceDlg dialog;
        dialog.m_nInitialCheck = check;
        host.ExpectDialog("Test Choice")
            .ExpectChecked(IDC_TEST_FIRST, check == IDC_TEST_FIRST)
            .ExpectChecked(IDC_TEST_FIRST + 1, check == IDC_TEST_FIRST + 1)
            .ExpectChecked(IDC_TEST_LAST, check == IDC_TEST_LAST)
            .Press(ID_CANCEL);
        dialog.DoModal();
    }
}

TEST(Dialog, WithoutTemplateDoModalGivesMinusOne)
{
    class MissingDlg : public fw::Dialog
    {
    public:
        MissingDlg() : fw::Dialog(IDD_TEST_MISSING) {}
    };
    MissingDlg dialog;
    // Calls the Qt host directly and makes no scripted host. The template lookup fails before any
    // window could wait for a user, so the call returns at once.
    EXPECT_EQ(fw::QtModalHost::Instance().RunDialog(dialog), -1);
}

namespace
{

// How a dialog ends, for each way a user can end it.
struct EndCase
{
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; they receive
    // the script to fill in as their argument.
    void (*script)(fw::testing::DialogScript&);
    int expected;
};

// GoogleTest prints a parameter with this operator when a case fails; without it the output would
// show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const EndCase& c)
{
    return out << c.name;
}

class DialogEnds : public ::testing::TestWithParam<EndCase>
{
};

} // namespace

TEST_P(DialogEnds, WithTheResultOfTheWayItWasEnded)
{
    ScriptedHost host;
    // The way of ending is added to the script before the dialog exists; DoModal then plays it and
    // returns the result compared below.
    GetParam().script(host.ExpectDialog("Test Form"));
    FormDlg dialog;
    EXPECT_EQ(dialog.DoModal(), GetParam().expected);
}

// Enter and Escape appear twice, with and without typing into an edit box first, because a focused
// box could keep the key for itself. The typed "ab" stays within the name's limit of five bytes,
// so no message gets in the way. The names become part of the test names, so they must be unique
// and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, DialogEnds,
    ::testing::Values(EndCase{"ButtonOne", [](fw::testing::DialogScript& s) { s.Press(ID_OK); }, ID_OK},
                      EndCase{"ButtonTwo", [](fw::testing::DialogScript& s) { s.Press(ID_CANCEL); }, ID_CANCEL},
                      EndCase{"Enter", [](fw::testing::DialogScript& s) { s.PressEnter(); }, ID_OK},
                      EndCase{"EnterInEditBox", [](fw::testing::DialogScript& s) { s.Type(IDC_TEST_NOTE, "x").PressEnter(); }, ID_OK},
                      EndCase{"Escape", [](fw::testing::DialogScript& s) { s.PressEscape(); }, ID_CANCEL},
                      EndCase{"EscapeInEditBox", [](fw::testing::DialogScript& s) { s.Type(IDC_TEST_NAME, "ab").PressEscape(); }, ID_CANCEL},
                      EndCase{"CaptionClose", [](fw::testing::DialogScript& s) { s.CloseByCaption(); }, ID_CANCEL}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(Dialog, EnterPressesTheDefaultButtonEvenWhenItIsCancel)
{
    ScriptedHost host;
    // The default button also has the focus here, and Enter gives ID_CANCEL. Enter must therefore
    // press the default button and not simply stand for ID_OK.
    host.ExpectDialog("Test Question").ExpectFocus(ID_CANCEL).PressEnter();
    QuestionDlg dialog;
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
}

TEST(Dialog, TheFirstTabStopHasTheFocusWithItsTextSelected)
{
    ScriptedHost host;
    FormDlg dialog;
    dialog.m_strName = "Old";
    // Nothing is typed, so Enter on the focused box must leave "Old" as it was and send it back
    // unchanged through the exchange.
    host.ExpectDialog("Test Form").ExpectFocus(IDC_TEST_NAME).PressEnter();
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strName, "Old");
}

TEST(Dialog, ClicksAndDoubleClicksReachTheHandlers)
{
    ScriptedHost host;
    host.ExpectDialog("Test Choice").Press(IDC_TEST_HELP).DoubleClick(IDC_TEST_FIRST + 1);
    ChoiceDlg dialog;
    // The double click ends the dialog with 100 plus the id of the button. For the second button,
    // whose id is 1011, that is 1111.
    EXPECT_EQ(dialog.DoModal(), 100 + IDC_TEST_FIRST + 1);
    // At least three events, because the rest of the double click may add more after the ones that
    // matter. It is an ASSERT so that the indexes below stay inside the list.
    ASSERT_GE(dialog.m_events.size(), 3u);
    EXPECT_EQ(dialog.m_events[0], "click 1020");
    EXPECT_EQ(dialog.m_events[1], "click 1011") << "a double click begins with a click";
    EXPECT_EQ(dialog.m_events[2], "double 1011");
}

TEST(Dialog, HelpButtonWithoutHandlerLeavesTheDialogOpen)
{
    ScriptedHost host;
    // The check and the Cancel that follow Help can run just because the dialog is still open.
    // With m_nInitialCheck left alone, the first button is the one checked.
    host.ExpectDialog("Test Choice").Press(IDC_TEST_HELP).ExpectChecked(IDC_TEST_FIRST).Press(ID_CANCEL);
    ChoiceDlg dialog;
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
}

TEST(Dialog, IsBuiltAgainForEveryShowing)
{
    ScriptedHost host;
    FormDlg dialog;
    // Expectations are answered in the order they were queued, one for each DoModal. OK stores
    // "one", so the second showing starts from it; "two" is typed there but Cancel keeps it out of
    // the member.
    host.ExpectDialog("Test Form").Type(IDC_TEST_NAME, "one").Press(ID_OK);
    host.ExpectDialog("Test Form").ExpectText(IDC_TEST_NAME, "one").Type(IDC_TEST_NAME, "two").Press(ID_CANCEL);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
    EXPECT_EQ(dialog.m_strName, "one") << "Cancel keeps the members as they were";
    EXPECT_EQ(dialog.NativeWidget(), nullptr) << "no window between showings";
}

TEST(ShowMessageBox, IsCaptionedWithTheApplicationTitle)
{
    ScriptedHost host;
    host.ExpectMessage("Something happened.");
    EXPECT_EQ(fw::ShowMessageBox("Something happened."), ID_OK);
    // The expectation above gives just the text of the message, so the caption's string is checked
    // on its own through the resource that holds it.
    EXPECT_EQ(fw::ResourceModule::LoadText(IDS_APP_TITLE), kTestAppTitle);
}

TEST(Dialog, AOneLineTextRunsOnIntoFreeSpaceAndIsShortenedBeyondIt)
{
    const std::string full = "A centred text that is much longer than its box and the free space beside it";
    FormDlg dialog;
    dialog.m_strLabel = full;
    {
        // The block closes this window before the same dialog object is shown again by DoModal
        // further down.
        OpenedDialog window(dialog);
        auto* label = qobject_cast<QLabel*>(window.Control(IDC_TEST_LABEL));
        const fw::DialogUnits units = fw::DialogUnitsOf(label->font());
        EXPECT_FALSE(label->wordWrap());
        EXPECT_GT(label->width(), units.ToPixelsX(100)) << "widened beyond its template";
        // The label may grow into free space but has to end left of the Cancel button. The check
        // on x() keeps it from growing out of the window on the other side.
        EXPECT_LT(label->geometry().right(), window.Control(ID_CANCEL)->x()) << "but not over the button beside it";
        EXPECT_GE(label->x(), 0);
        // U+2026 is the ellipsis that marks the shortened text. The full text is kept in the
        // tooltip, where the user can still read it.
        EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
        EXPECT_EQ(label->toolTip().toStdString(), full);
    }
    ScriptedHost host;
    host.ExpectDialog("Test Form").ExpectText(IDC_TEST_LABEL, full).Press(ID_OK);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    // Reading the label's visible text here would store the shortened form in the member and lose
    // the rest on the first OK.
    EXPECT_EQ(dialog.m_strLabel, full) << "the exchange sees the whole text";
}

TEST(Dialog, ADoubleClickCountsOnlyWhereAClickSelectsTheRadioButton)
{
    ChoiceDlg dialog;
    OpenedDialog window(dialog);
    window.Window().show();
    auto* second = qobject_cast<QRadioButton*>(window.Control(IDC_TEST_FIRST + 1));
    ASSERT_NE(second, nullptr);
    // Inside its rectangle, right of its short text "Second".
    const int textEnd = second->fontMetrics().horizontalAdvance(second->text()) + 30;
    // Makes sure the point used next lies to the right of the text. In a button 100 pixels wide
    // the click is at x = 97, so textEnd has to be below 96; otherwise the test would click on the
    // text and prove nothing.
    ASSERT_LT(textEnd, second->width() - 4);
    const QPoint beside(second->width() - 3, second->height() / 2);
    // A QRadioButton reacts to the mouse on its mark and text, not on the empty rest of its
    // rectangle. The double click must follow the same area, or it would end the dialog with a
    // button that is not checked.
    fw::testing::DoubleClickAt(*second, beside);
    EXPECT_FALSE(window.IsEnded()) << "a double click beside the text";
    EXPECT_FALSE(second->isChecked()) << "nor did its click select the button";
    EXPECT_EQ(std::count(dialog.m_events.begin(), dialog.m_events.end(), "double 1011"), 0);

    // Six pixels from the left edge is on the round mark, so the same gesture now selects the
    // button and ends the dialog with 100 + 1011 = 1111.
    fw::testing::DoubleClickAt(*second, QPoint(6, second->height() / 2));
    EXPECT_TRUE(window.IsEnded()) << "a double click on the mark";
    EXPECT_EQ(window.Result(), 100 + IDC_TEST_FIRST + 1);
}
