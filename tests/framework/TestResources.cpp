/*
 * Defines the dialog templates and the string used by the framework's tests as constant tables and
 * hands them to fw::ResourceModule. Each template refers to its table of controls, and kDialogs in
 * turn points to the templates. The dialog classes pass only an id, so InstallTestResources has to
 * run before a dialog needs its template. The tables have static storage and stay valid until the
 * program ends.
 */
#include "TestResources.h"

#include "framework/ResourceModule.h"
#include "framework/StandardIds.h"

using fw::ControlKind;
using fw::ControlTemplate;
using fw::DialogTemplate;

namespace
{

constexpr std::uint32_t kEdit = fw::CTL_TABSTOP | fw::CTL_BORDER | fw::CTL_AUTOHSCROLL;

// The order matters: the name box is the first entry with CTL_TABSTOP, and a test expects it to
// have the focus when the form opens.
const ControlTemplate kFormControls[] = {
    {ControlKind::StaticText, IDC_STATIC, "Name:", {7, 7, 40, 8}, fw::CTL_LEFT},
    {ControlKind::EditBox, IDC_TEST_NAME, "", {50, 5, 60, 13}, kEdit},
    {ControlKind::StaticText, IDC_TEST_LABEL, "Label text", {7, 24, 100, 8}, fw::CTL_CENTER},
    {ControlKind::EditBox, IDC_TEST_VALUE, "", {50, 38, 60, 13}, kEdit},
    {ControlKind::EditBox, IDC_TEST_NOTE, "", {50, 55, 60, 13}, kEdit},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {120, 5, 50, 14}, fw::CTL_TABSTOP},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {120, 24, 50, 14}, fw::CTL_TABSTOP},
};
// 177 by 75 leaves a margin of 7 units: the buttons end at 120 + 50 = 170 and the lowest edit box
// at 55 + 13 = 68.
const DialogTemplate kForm{IDD_TEST_FORM, "Test Form", 177, 75, "MS Sans Serif", 8, fw::DLG_MODAL_DIALOG, kFormControls};

// The three radio buttons need consecutive ids, 1010 to 1012, because ChoiceDlg checks one of them
// by giving the first and last id. CTL_GROUP stands on the first alone and opens the group.
const ControlTemplate kChoiceControls[] = {
    {ControlKind::GroupBox, IDC_STATIC, "Choice", {7, 7, 100, 50}, fw::CTL_NONE},
    {ControlKind::AutoRadioButton, IDC_TEST_FIRST, "First", {14, 18, 80, 8}, fw::CTL_GROUP},
    {ControlKind::AutoRadioButton, IDC_TEST_FIRST + 1, "Second", {14, 30, 80, 8}, fw::CTL_NONE},
    {ControlKind::AutoRadioButton, IDC_TEST_LAST, "Third", {14, 42, 80, 8}, fw::CTL_NONE},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {115, 7, 50, 14}, fw::CTL_TABSTOP},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {115, 25, 50, 14}, fw::CTL_TABSTOP},
    {ControlKind::PushButton, IDC_TEST_HELP, "Help", {115, 43, 50, 14}, fw::CTL_TABSTOP},
};
const DialogTemplate kChoice{IDD_TEST_CHOICE, "Test Choice", 172, 64, "MS Sans Serif", 8, fw::DLG_MODAL_DIALOG,
                             kChoiceControls};

// "No" comes first in the table although it stands to the right of "Yes", so order and position
// can be told apart.
const ControlTemplate kNoFirstControls[] = {
    {ControlKind::DefaultPushButton, ID_CANCEL, "No", {80, 30, 50, 14}, fw::CTL_TABSTOP},
    {ControlKind::StaticText, IDC_STATIC, "Really?", {7, 7, 100, 8}, fw::CTL_LEFT},
    {ControlKind::PushButton, ID_OK, "Yes", {20, 30, 50, 14}, fw::CTL_TABSTOP},
};
const DialogTemplate kNoFirst{IDD_TEST_NO_FIRST, "Test Question", 150, 50, "MS Sans Serif", 8, fw::DLG_MODAL_DIALOG,
                              kNoFirstControls};

// Both pages use IDC_TEST_VALUE; an id has to be unique only within its own page.
const ControlTemplate kPageOneControls[] = {
    {ControlKind::StaticText, IDC_STATIC, "Value:", {7, 7, 40, 8}, fw::CTL_LEFT},
    {ControlKind::EditBox, IDC_TEST_VALUE, "", {50, 5, 60, 12}, kEdit},
    {ControlKind::EditBox, IDC_TEST_NAME, "", {50, 22, 60, 12}, kEdit},
};
// A page is a child window within the sheet, and its caption supplies the text of its tab.
const DialogTemplate kPageOne{IDD_TEST_PAGE_ONE, "First Page", 150, 50, "MS Sans Serif", 8,
                              fw::DLG_CHILD | fw::DLG_CAPTION, kPageOneControls};

const ControlTemplate kPageTwoControls[] = {
    {ControlKind::EditBox, IDC_TEST_VALUE, "", {50, 5, 60, 12}, kEdit},
};
const DialogTemplate kPageTwo{IDD_TEST_PAGE_TWO, "Second Page", 150, 50, "MS Sans Serif", 8,
                              fw::DLG_CHILD | fw::DLG_CAPTION, kPageTwoControls};

// A new template must be added here too, or it is not installed. IDD_TEST_MISSING has no entry on
// purpose.
const DialogTemplate* const kDialogs[] = {&kForm, &kChoice, &kNoFirst, &kPageOne, &kPageTwo};

const fw::ResourceModule::StringEntry kStrings[] = {
    {IDS_APP_TITLE, kTestAppTitle},
};

} // namespace

void InstallTestResources()
{
    fw::ResourceModule::Install(kStrings, kDialogs);
}
