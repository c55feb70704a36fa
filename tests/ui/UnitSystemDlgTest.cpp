// The unit-system dialog and its selection rules.
#include "dialogs/UnitSystemDlg.h"

#include "res/ResourceIds.h"

#include "framework/testing/OpenedDialog.h"
#include "framework/testing/QtHostDriver.h"
#include "framework/testing/ScriptedHost.h"
#include "framework/testing/UserInput.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

using fw::testing::ScriptedHost;

namespace
{

// The order matters: a button's place here is the system number the dialog keeps in m_nSelection,
// 0 for meter up to 4 for inch. The click test presses kSystemButtons[index] and expects index
// back.
constexpr int kSystemButtons[] = {IDC_UNIT_SI_METER, IDC_UNIT_SI_CENTIMETER, IDC_UNIT_SI_MILLIMETER,
                                  IDC_UNIT_US_FEET, IDC_UNIT_US_INCH};

// Expects exactly one of the five buttons checked.
void ExpectOnlyChecked(fw::testing::DialogScript& script, int checkedButton)
{
    // The four other buttons are tested too, so a group with two checked buttons fails. The
    // expectations join the script where the call stands: after a Press they see the state that
    // the press left.
    for (int button : kSystemButtons)
        script.ExpectChecked(button, button == checkedButton);
}

} // namespace

TEST(UnitSystemDlg, StartsWithSystemZero)
{
    CUnitSystemDlg dialog;
    EXPECT_EQ(dialog.m_nSelection, 0);
}

TEST(UnitSystemDlg, OpensWithTheButtonOfTheSelectionAndOkKeepsTheCallersValue)
{
    // The last three selections lie outside 0 to 4. They show the first button, yet the value
    // itself is not corrected: 1000 opens on the meter button and is still 1000 after OK.
    const struct
    {
        int selection;
        int checked;
    } cases[] = {
        {0, IDC_UNIT_SI_METER},  {1, IDC_UNIT_SI_CENTIMETER}, {2, IDC_UNIT_SI_MILLIMETER}, {3, IDC_UNIT_US_FEET},
        {4, IDC_UNIT_US_INCH},   {-1, IDC_UNIT_SI_METER},     {5, IDC_UNIT_SI_METER},      {1000, IDC_UNIT_SI_METER},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("selection " + std::to_string(c.selection));
        CUnitSystemDlg dialog;
        dialog.m_nSelection = c.selection;
        ScriptedHost host;
        // The script has to be complete before DoModal, which returns only when the dialog has
        // ended.
        auto& script = host.ExpectDialog("Unit Systems");
        ExpectOnlyChecked(script, c.checked);
        script.Press(ID_OK);
        EXPECT_EQ(dialog.DoModal(), ID_OK);
        EXPECT_EQ(dialog.m_nSelection, c.selection) << "nothing clicked: the caller's value comes back";
    }
}

// Enter takes the place of the OK button here: the script never presses ID_OK, and DoModal still
// returns it.
TEST(UnitSystemDlg, SelectionThreeShowsTheFeetSystem)
{
    CUnitSystemDlg dialog;
    dialog.m_nSelection = 3;
    ScriptedHost host;
    host.ExpectDialog("Unit Systems")
        .ExpectText(IDC_UNIT_US_FEET, "U.S. Customary  (ft, lb mass, s)")
        .ExpectChecked(IDC_UNIT_US_FEET)
        .PressEnter();
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_nSelection, 3);
}

TEST(UnitSystemDlg, AClickSelectsTheSystemOfTheButton)
{
    for (int index = 0; index < 5; ++index)
    {
        CUnitSystemDlg dialog;
        // Starts on a system other than the one to be clicked, as a click without effect would
        // otherwise pass: index 0 starts from 2, index 3 from 0 and index 4 from 1.
        dialog.m_nSelection = (index + 2) % 5;
        ScriptedHost host;
        auto& script = host.ExpectDialog("Unit Systems").Press(kSystemButtons[index]);
        ExpectOnlyChecked(script, kSystemButtons[index]);
        script.Press(ID_OK);
        EXPECT_EQ(dialog.DoModal(), ID_OK);
        EXPECT_EQ(dialog.m_nSelection, index);
    }
}

TEST(UnitSystemDlg, ADoubleClickClosesAtOnceWithOk)
{
    CUnitSystemDlg dialog;
    ScriptedHost host;
    // No OK follows in the script, so the double click alone has to both select and end the
    // dialog. The selection starts at 0, so the 1 below can only come from it.
    host.ExpectDialog("Unit Systems").DoubleClick(IDC_UNIT_SI_CENTIMETER);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_nSelection, 1);
}

// Only the result is tested. What m_nSelection holds after Cancel is left open, so a caller has to
// go by the result before reading it.
TEST(UnitSystemDlg, CancelAfterAClickEndsWithCancel)
{
    CUnitSystemDlg dialog;
    dialog.m_nSelection = 4;
    ScriptedHost host;
    host.ExpectDialog("Unit Systems").Press(IDC_UNIT_SI_MILLIMETER).Press(ID_CANCEL);
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL) << "the caller then changes nothing";
}

TEST(UnitSystemDlg, HelpDoesNothing)
{
    CUnitSystemDlg dialog;
    dialog.m_nSelection = 2;
    ScriptedHost host;
    // The steps after Help run in the same showing, which proves that Help leaves the dialog open
    // as well as the selection unchanged.
    auto& script = host.ExpectDialog("Unit Systems").Press(IDC_UNIT_HELP);
    ExpectOnlyChecked(script, IDC_UNIT_SI_MILLIMETER);
    script.Press(ID_OK);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_nSelection, 2);
}

TEST(UnitSystemDlg, EachShowingStartsFromTheSelectionTheCallerWrote)
{
    CUnitSystemDlg dialog;
    ScriptedHost host;
    // Both showings are scripted up front and used in order by the two DoModal calls on one
    // object. The first ends with 4, then the caller writes 1, so the second must open on
    // centimeter and not on the inch button clicked before.
    host.ExpectDialog("Unit Systems").Press(IDC_UNIT_US_INCH).Press(ID_OK);
    host.ExpectDialog("Unit Systems").ExpectChecked(IDC_UNIT_SI_CENTIMETER).Press(ID_CANCEL);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_nSelection, 4);
    dialog.m_nSelection = 1;
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
}

TEST(UnitSystemDlg, ADoubleClickWithTheMouseInQtsModalLoop)
{
    CUnitSystemDlg dialog;
    // The lambda works on the dialog's window itself instead of a script, and the double click
    // again has to end the dialog without OK.
    const int result = fw::testing::RunWithQtHost(dialog, [](QWidget& window) {
        fw::testing::DoubleClick(*fw::testing::ControlOf(window, IDC_UNIT_US_FEET));
    });
    EXPECT_EQ(result, ID_OK);
    EXPECT_EQ(dialog.m_nSelection, 3);
}

TEST(UnitSystemDlg, ADoubleClickBesideAButtonsTextNeitherSelectsNorEnds)
{
    CUnitSystemDlg dialog;
    dialog.m_nSelection = 0;
    // The dialog is opened without DoModal, so the test keeps control and can look at the window
    // and its buttons after the click.
    fw::testing::OpenedDialog window(dialog);
    window.Window().show();
    auto* centimetre = qobject_cast<QRadioButton*>(window.Control(IDC_UNIT_SI_CENTIMETER));
    ASSERT_NE(centimetre, nullptr);
    // The click below lands 3 pixels from the right edge. If the button were no wider than its
    // text needs, that point would hit the text and the test would prove nothing.
    ASSERT_GT(centimetre->width() - 3, centimetre->sizeHint().width()) << "room beside the text";
    fw::testing::DoubleClickAt(*centimetre, QPoint(centimetre->width() - 3, centimetre->height() / 2));
    EXPECT_FALSE(window.IsEnded());
    EXPECT_EQ(dialog.m_nSelection, 0);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(window.Control(IDC_UNIT_SI_METER))->isChecked());
}

TEST(UnitSystemDlg, OpensOnTheCheckedButtonAndDownThenEnterChoosesTheNextSystem)
{
    // Selection 4 wraps from the last button to the first. Selection 7 is out of range, so the
    // focus starts on the first button and Down leads to 1, not to 8.
    const struct
    {
        int selection;
        int focused;
        int chosen; // after Down, round at the end
    } cases[] = {{0, IDC_UNIT_SI_METER, 1}, {3, IDC_UNIT_US_FEET, 4}, {4, IDC_UNIT_US_INCH, 0}, {7, IDC_UNIT_SI_METER, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("selection " + std::to_string(c.selection));
        CUnitSystemDlg dialog;
        dialog.m_nSelection = c.selection;
        ScriptedHost host;
        host.ExpectDialog("Unit Systems").ExpectFocus(c.focused).PressKey(Qt::Key_Down).PressEnter();
        EXPECT_EQ(dialog.DoModal(), ID_OK);
        EXPECT_EQ(dialog.m_nSelection, c.chosen);
    }
}

TEST(UnitSystemDlg, TheRadioGroupIsOneTabStopAtItsCheckedButtonAndTheArrowsMoveWithinIt)
{
    CUnitSystemDlg dialog;
    dialog.m_nSelection = 3;
    ScriptedHost host;
    // The checked system goes from 3 to 4, round to 0, then to 1 with Right and back to 0 with Up.
    // The tab order is group, OK, Cancel, Help and round again, and it returns to the button now
    // checked, not to the one checked at opening. Enter then ends the dialog with 0.
    host.ExpectDialog("Unit Systems")
        .ExpectFocus(IDC_UNIT_US_FEET) // the checked button has the focus
        .PressKey(Qt::Key_Down)
        .ExpectFocus(IDC_UNIT_US_INCH)
        .ExpectChecked(IDC_UNIT_US_INCH)
        .PressKey(Qt::Key_Down) // round to the first
        .ExpectChecked(IDC_UNIT_SI_METER)
        .PressKey(Qt::Key_Right)
        .ExpectChecked(IDC_UNIT_SI_CENTIMETER)
        .PressKey(Qt::Key_Up)
        .ExpectFocus(IDC_UNIT_SI_METER)
        .ExpectChecked(IDC_UNIT_SI_CENTIMETER, false)
        .PressKey(Qt::Key_Tab) // out of the group: one stop only
        .ExpectFocus(ID_OK)
        .PressKey(Qt::Key_Tab)
        .PressKey(Qt::Key_Tab)
        .PressKey(Qt::Key_Tab) // past Cancel and Help, round to the group
        .ExpectFocus(IDC_UNIT_SI_METER)
        .PressKey(Qt::Key_Backtab, Qt::ShiftModifier)
        .ExpectFocus(IDC_UNIT_HELP)
        .PressKey(Qt::Key_Tab)
        .PressEnter();
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_nSelection, 0);
}

TEST(UnitSystemDlg, DownThenEnterFromTheKeyboardInQtsModalLoop)
{
    CUnitSystemDlg dialog;
    dialog.m_nSelection = 1;
    const int result = fw::testing::RunWithQtHost(dialog, [](QWidget& window) {
        QWidget* focused = window.focusWidget();
        EXPECT_EQ(focused, fw::testing::ControlOf(window, IDC_UNIT_SI_CENTIMETER));
        QTest::keyClick(focused, Qt::Key_Down);
        // The focused widget is asked for again because Down moves the focus to the next button;
        // the pointer taken above still names the old one.
        QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, ID_OK);
    EXPECT_EQ(dialog.m_nSelection, 2);
}
