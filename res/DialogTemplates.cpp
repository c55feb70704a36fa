/*
 * Holds the program's dialogs as constant data and hands them out as one list. A template joins an
 * id, caption, size, font and style to an array of controls, whose rectangles are x, y, width and
 * height. Controls that code has to reach carry an id of their own, while fixed texts and pictures
 * share IDC_STATIC. The order in an array matters beyond looks, since it decides which button or
 * box comes first for the keyboard. Nothing here runs a dialog: the values that change are filled
 * in by the code that opens it.
 */
#include "res/DialogTemplates.h"

#include "res/PropertyLabels.h"
#include "res/ResourceIds.h"

using fw::ControlKind;
using fw::ControlTemplate;
using fw::DialogTemplate;

namespace
{

// Styles of the usual controls.
constexpr std::uint32_t kLeftText = fw::CTL_LEFT;
// Centres the text within its rectangle, so moving or widening the rectangle moves the text too.
constexpr std::uint32_t kCentredText = fw::CTL_CENTER;
// Used by every edit box in these templates, so a change here reaches them all.
constexpr std::uint32_t kEdit = fw::CTL_TABSTOP | fw::CTL_BORDER | fw::CTL_AUTOHSCROLL;
// Drop-down lists take this style too, as being a tab stop is all it says.
constexpr std::uint32_t kButton = fw::CTL_TABSTOP;
// Goes on the first radio button of a set only. A second button with it would begin a new group,
// and the two parts could then each have a checked button.
constexpr std::uint32_t kFirstRadio = fw::CTL_GROUP; // radio buttons are no tab stops
// Without the group style a button belongs to the group begun before it, so these must directly
// follow their kFirstRadio button in the array.
constexpr std::uint32_t kRadio = fw::CTL_NONE;

// Used by the templates with the modal style; the two property pages take kPageFont instead.
constexpr const char* kDialogFont = "MS Sans Serif";
constexpr const char* kPageFont = "System";

// ---------------------------------------------------------------- 100 About Vorlin
const ControlTemplate kAboutControls[] = {
    {ControlKind::Picture, IDC_STATIC, "", {7, 7, 33, 157}, fw::CTL_NONE, IDB_ABOUT},
    {ControlKind::StaticText, IDC_STATIC, "Vorlin\n\nVersion 3.0", {64, 7, 97, 29}, kCentredText},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {95, 113, 32, 14}, kButton},
    // The maker's notice.
    {ControlKind::StaticText, IDC_STATIC, "Copyright \u00a9 Corvane, Inc.", {64, 60, 91, 8}, kCentredText},
    {ControlKind::StaticText, IDC_STATIC, "All rights reserved.", {78, 71, 64, 8}, kLeftText},
};
// The picture ends at 7 + 157 = 164, which leaves the same margin of 7 below it in the height of
// 171 as above it. OK is the only button, so there is no answer to tell apart.
const DialogTemplate kAbout{IDD_ABOUTBOX, "About Vorlin", 177, 171, kDialogFont, 8, fw::DLG_MODAL_DIALOG, kAboutControls};

// ---------------------------------------------------------------- 136 Physical Constants
// Each row: label, edit box, unit label. The labels sit two units below the
// row's top so that their text lines up with the text of the edit box.
const ControlTemplate kPhysicalConstantsControls[] = {
    {ControlKind::StaticText, IDC_STATIC, label::MODULUS, {7, 17, 115, 8}, kLeftText},
    {ControlKind::EditBox, IDC_MODULUS, "", {125, 15, 75, 12}, kEdit},
    {ControlKind::StaticText, IDC_MODULUS_UNIT, "Young's modulus tag", {204, 17, 85, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, label::POISSON, {7, 32, 115, 8}, kLeftText},
    {ControlKind::EditBox, IDC_POISSON, "", {125, 30, 75, 12}, kEdit},
    {ControlKind::StaticText, IDC_POISSON_UNIT, "Poisson's ratio tag", {204, 32, 85, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, label::DENSITY, {7, 47, 115, 8}, kLeftText},
    {ControlKind::EditBox, IDC_DENSITY, "", {125, 45, 75, 12}, kEdit},
    {ControlKind::StaticText, IDC_DENSITY_UNIT, "Mass density tag", {204, 47, 85, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, label::EXPANSION, {7, 62, 115, 8}, kLeftText},
    {ControlKind::EditBox, IDC_EXPANSION, "", {125, 60, 75, 12}, kEdit},
    {ControlKind::StaticText, IDC_EXPANSION_UNIT, "Thermal expansion tag", {204, 62, 85, 8}, kLeftText},
    {ControlKind::Picture, IDC_STATIC, "", {259, 72, 30, 22}, fw::CTL_NONE, IDB_PROPERTY_PICTURE},
};
// A page without buttons, as it has the child style and sits in another window. The edit boxes
// stand 15 apart, at 15, 30, 45 and 60. The unit labels have ids, so code can replace their text,
// whereas the row labels share IDC_STATIC and cannot be told apart by id. The picture starts at
// 72, just under the last unit label, which ends at 62 + 8 = 70.
const DialogTemplate kPhysicalConstants{IDD_PHYSICAL_CONSTANTS, "Physical Constants", 296, 101, kPageFont, 8,
                                        fw::DLG_CHILD | fw::DLG_CAPTION, kPhysicalConstantsControls};

// ---------------------------------------------------------------- 137 Stress Limits
const ControlTemplate kStressLimitsControls[] = {
    {ControlKind::StaticText, IDC_STATIC, label::TENSILE_YIELD, {7, 17, 115, 8}, kLeftText},
    {ControlKind::EditBox, IDC_TENS_YIELD, "", {125, 15, 75, 12}, kEdit},
    {ControlKind::StaticText, IDC_TENS_YIELD_UNIT, "Tensile YS tag", {205, 17, 84, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, label::COMPRESSIVE_YIELD, {7, 32, 115, 8}, kLeftText},
    {ControlKind::EditBox, IDC_COMP_YIELD, "", {125, 30, 75, 12}, kEdit},
    {ControlKind::StaticText, IDC_COMP_YIELD_UNIT, "Compressive YS tag", {205, 32, 84, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, label::TENSILE_ULTIMATE, {7, 47, 115, 8}, kLeftText},
    {ControlKind::EditBox, IDC_TENS_ULT, "", {125, 45, 75, 12}, kEdit},
    {ControlKind::StaticText, IDC_TENS_ULT_UNIT, "Tensile ULT tag", {205, 47, 84, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, label::COMPRESSIVE_ULTIMATE, {7, 62, 115, 8}, kLeftText},
    {ControlKind::EditBox, IDC_COMP_ULT, "", {125, 60, 75, 12}, kEdit},
    {ControlKind::StaticText, IDC_COMP_ULT_UNIT, "Compressive ULT tag", {205, 62, 84, 8}, kLeftText},
    {ControlKind::Picture, IDC_STATIC, "", {259, 72, 30, 22}, fw::CTL_NONE, IDB_PROPERTY_PICTURE},
};
// Has the size, font and row positions of kPhysicalConstants, so the two pages line up; change
// them together. A fifth row at 75 would fit the height, but its unit label, from 205 to 289,
// would run across the picture, which covers 259 to 289 from 72 down to 94.
const DialogTemplate kStressLimits{IDD_STRESS_LIMITS, "Stress Limits", 296, 101, kPageFont, 8,
                                   fw::DLG_CHILD | fw::DLG_CAPTION, kStressLimitsControls};

// ---------------------------------------------------------------- 147 Category
const ControlTemplate kCategoryControls[] = {
    {ControlKind::StaticText, IDC_STATIC, "Input a name:", {7, 7, 44, 8}, kLeftText},
    {ControlKind::EditBox, IDC_CATEGORY_NAME, "", {7, 22, 71, 13}, kEdit},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {90, 7, 49, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {90, 27, 49, 14}, kButton},
};
// The edit box precedes the buttons in the array and the label is no tab stop, so the keyboard
// starts in the name. The buttons end at 90 + 49 = 139, 7 short of the width.
const DialogTemplate kCategory{IDD_CATEGORY, "Category", 146, 49, kDialogFont, 8, fw::DLG_MODAL_DIALOG, kCategoryControls};

// ---------------------------------------------------------------- 148 Material Type
const ControlTemplate kMatTypeControls[] = {
    {ControlKind::EditBox, IDC_MAT_TYPE, "", {7, 20, 79, 13}, kEdit},
    {ControlKind::EditBox, IDC_MAT_DESCRIPTION, "", {7, 54, 169, 13}, kEdit},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {126, 7, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {126, 26, 50, 14}, kButton},
    {ControlKind::StaticText, IDC_STATIC, "Material type:", {7, 7, 44, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, "Description (up to 80 characters):", {7, 41, 110, 8}, kLeftText},
};
// The labels come last in the array, which leaves the tab order as type, description, OK, Cancel
// because they are no tab stops. The 80 characters are only words in a label: the template sets no
// limit, so the code that does and this text must be changed together.
const DialogTemplate kMatType{IDD_MAT_TYPE, "Material Type", 183, 74, kDialogFont, 8, fw::DLG_MODAL_DIALOG, kMatTypeControls};

// ---------------------------------------------------------------- 149 Confirmation of Data Sharing
const ControlTemplate kDataShareControls[] = {
    {ControlKind::DefaultPushButton, ID_OK, "Yes", {34, 53, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "No", {114, 53, 50, 14}, kButton},
    {ControlKind::StaticText, IDC_STATIC,
     "The same material type was found in the database. Do you wnat to create a shortcut to share the same data?",
     {20, 18, 165, 25}, kLeftText},
    {ControlKind::StaticText, IDC_DATA_SHARE_TYPE, "Type: ", {20, 7, 39, 8}, kLeftText},
};
// Yes and No carry ID_OK and ID_CANCEL, so a caller tests the result as for an OK and Cancel
// dialog. Only the "Type: " label has an id among the texts, so it is the one code can complete
// with the type in question.
const DialogTemplate kDataShare{IDD_DATA_SHARE, "Confirmation of Data Sharing", 203, 74, kDialogFont, 8,
                                fw::DLG_MODAL_DIALOG, kDataShareControls};

// ---------------------------------------------------------------- 151 Material Search
const ControlTemplate kMatSearchControls[] = {
    {ControlKind::EditBox, IDC_SEARCH_NAME, "", {7, 22, 74, 13}, kEdit},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {93, 7, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {94, 28, 50, 14}, kButton},
    {ControlKind::StaticText, IDC_STATIC, "Input a name:", {7, 7, 44, 8}, kLeftText},
};
// Close to kCategory in looks, but the edit box has a different id, so code written for one does
// not find the box of the other.
const DialogTemplate kMatSearch{IDD_MAT_SEARCH, "Material Search", 151, 49, kDialogFont, 8, fw::DLG_MODAL_DIALOG,
                                kMatSearchControls};

// ---------------------------------------------------------------- 156 Unit Systems
const ControlTemplate kUnitSystemControls[] = {
    {ControlKind::GroupBox, IDC_STATIC, "Unit Systems", {7, 7, 166, 107}, fw::CTL_NONE},
    {ControlKind::AutoRadioButton, IDC_UNIT_SI_METER, "SI Metric (m, kg, s)", {24, 24, 107, 8}, kFirstRadio},
    {ControlKind::AutoRadioButton, IDC_UNIT_SI_CENTIMETER, "Metric (cm, g, s)", {24, 40, 124, 8}, kRadio},
    {ControlKind::AutoRadioButton, IDC_UNIT_SI_MILLIMETER, "Metric (mm, kg, s)", {24, 55, 107, 8}, kRadio},
    {ControlKind::AutoRadioButton, IDC_UNIT_US_FEET, "U.S. Customary  (ft, lb mass, s)", {24, 70, 119, 8}, kRadio},
    {ControlKind::AutoRadioButton, IDC_UNIT_US_INCH, "U.S. Customary (in, lb mass, s)", {24, 85, 117, 8}, kRadio},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {10, 122, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {65, 122, 50, 14}, kButton},
    {ControlKind::PushButton, IDC_UNIT_HELP, "Help", {121, 122, 47, 14}, kButton},
};
// The five radio buttons form one group, begun by the metre system, so only one can be checked.
// The template checks none: the opening code has to mark the current system. As radio buttons are
// no tab stops, OK is the first tab stop here. Help has its own id, neither ID_OK nor ID_CANCEL,
// and therefore needs a handler of its own.
const DialogTemplate kUnitSystem{IDD_UNIT_SYSTEM, "Unit Systems", 181, 143, kDialogFont, 8, fw::DLG_MODAL_DIALOG,
                                 kUnitSystemControls};

// ---------------------------------------------------------------- 162 Update Confirm
const ControlTemplate kUpdateConfirmControls[] = {
    {ControlKind::DefaultPushButton, ID_OK, "Yes", {40, 90, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "No", {115, 90, 50, 14}, kButton},
    {ControlKind::StaticText, IDC_UPDATE_INDEX_FILE, "Index file name", {20, 7, 176, 10}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC,
     "This database has been changed.\n\nClick \"Yes\" to save the change in to the database.\n\n"
     "Click \"No\" to abort the change.",
     {20, 22, 164, 59}, kLeftText},
};
// The first label has an id so that code can put the file's name there; the question below it is
// fixed. The adjoining string literals make one text, and each double line break in it leaves an
// empty line between paragraphs, which the height of 59 has to hold.
const DialogTemplate kUpdateConfirm{IDD_UPDATE_CONFIRM, "Update Confirm", 203, 111, kDialogFont, 8,
                                    fw::DLG_MODAL_DIALOG, kUpdateConfirmControls};

// ---------------------------------------------------------------- 167 Confirmation of Shortcut Rename
const ControlTemplate kShortcutRenameControls[] = {
    {ControlKind::DefaultPushButton, ID_OK, "Yes", {34, 53, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "No", {114, 53, 50, 14}, kButton},
    {ControlKind::StaticText, IDC_STATIC,
     "Click \"Yes\", all shared shortcuts will be renamed.\n\nClick \"No\", command will be ignored.",
     {19, 13, 165, 25}, kLeftText},
};
// Yes is the default button, so Enter renames the shared shortcuts. No text here has an id, so the
// question cannot name the material concerned. Size and buttons match kDataShare.
const DialogTemplate kShortcutRename{IDD_SHORTCUT_RENAME, "Confirmation of Shortcut Rename", 203, 74, kDialogFont, 8,
                                     fw::DLG_MODAL_DIALOG, kShortcutRenameControls};

// ---------------------------------------------------------------- 168 Deletion Confirmation
// "No" is the default button and comes first.
const ControlTemplate kDeleteConfirmControls[] = {
    {ControlKind::DefaultPushButton, ID_CANCEL, "No", {114, 53, 50, 14}, kButton},
    {ControlKind::StaticText, IDC_STATIC,
     "Click \"Yes\", all highlight materials will be deleted.\n\nClick \"No\", command will be ignored.",
     {19, 13, 165, 25}, kLeftText},
    {ControlKind::PushButton, ID_OK, "Yes", {35, 53, 50, 14}, kButton},
};
// The array order differs from the order on screen: No comes first but stands on the right, at
// 114, with Yes at 35. Sorting the array by position would take the first place from No. The ids
// keep their usual sense, so ID_OK is the answer that deletes.
const DialogTemplate kDeleteConfirm{IDD_DELETE_CONFIRM, "Deletion Confirmation", 203, 74, kDialogFont, 8,
                                    fw::DLG_MODAL_DIALOG, kDeleteConfirmControls};

// ---------------------------------------------------------------- 43000 Library Locked
// "No", the safe answer, is the default.
const ControlTemplate kLockTakeOverControls[] = {
    {ControlKind::StaticText, IDC_STATIC, "The library was locked on another host by:", {14, 7, 200, 10}, kLeftText},
    {ControlKind::StaticText, IDC_LOCK_HOLDER, "Holder", {20, 20, 194, 10}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC,
     "Whether that program is still working on it cannot be seen from here. Take the lock over only "
     "when you know that it has ended.\n\nClick \"Yes\" to take the lock over and edit the library.\n\n"
     "Click \"No\" to open it read-only.",
     {14, 34, 200, 56}, kLeftText},
    {ControlKind::PushButton, ID_OK, "Yes", {45, 96, 50, 14}, kButton},
    {ControlKind::DefaultPushButton, ID_CANCEL, "No", {125, 96, 50, 14}, kButton},
};
// ID_OK means taking the lock over and ID_CANCEL means opening read-only, so a caller must not
// read ID_CANCEL as giving up the opening. The holder's line has an id for code to fill. The long
// text ends at 34 + 56 = 90, just above the buttons at 96; a longer wording needs both moved and
// the height raised.
const DialogTemplate kLockTakeOver{IDD_LOCK_TAKE_OVER, "Library Locked", 228, 117, kDialogFont, 8,
                                   fw::DLG_MODAL_DIALOG, kLockTakeOverControls};
// ---------------------------------------------------------------- 40000 a question of the program's own
const ControlTemplate kQuestionControls[] = {
    {ControlKind::StaticText, IDC_QUESTION_TEXT, "", {14, 10, 252, 96}, kLeftText},
    {ControlKind::DefaultPushButton, ID_OK, "Yes", {82, 114, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "No", {148, 114, 50, 14}, kButton},
};
// The text is empty and has an id, so one template serves any yes or no question whose wording the
// caller supplies. It must fit 252 by 96, as the buttons follow at 114. The button pair is
// centred: 82 units are free on the left, and 280 - 198 = 82 on the right.
const DialogTemplate kQuestion{IDD_QUESTION, "Please Confirm", 280, 136, kDialogFont, 8, fw::DLG_MODAL_DIALOG,
                               kQuestionControls};

// ---------------------------------------------------------------- 40100 implausible values
// Room for a line for each of the eight values. No, the default, goes back
// to the sheet to correct them; it comes first so that it has the focus and
// Enter answers No.
const ControlTemplate kKeepValuesControls[] = {
    {ControlKind::StaticText, IDC_QUESTION_TEXT, "", {14, 10, 292, 136}, kLeftText},
    {ControlKind::DefaultPushButton, ID_CANCEL, "No", {168, 154, 50, 14}, kButton},
    {ControlKind::PushButton, ID_OK, "Yes", {102, 154, 50, 14}, kButton},
};
// Shares the text id with kQuestion, so the same code can fill either. At 8 units a line, the
// height single-line labels have here, the text box holds 136 / 8 = 17 lines: eight for the values
// and nine for the wording around them or for lines that wrap. Yes still stands to the left of No
// on screen, at 102 against 168.
const DialogTemplate kKeepValues{IDD_KEEP_VALUES, "Implausible Values", 320, 176, kDialogFont, 8,
                                 fw::DLG_MODAL_DIALOG, kKeepValuesControls};

// ---------------------------------------------------------------- 40002 Confirmation of Data Sharing, many times
// Dialog 149 with two more buttons, for a paste that asks about several copies.
const ControlTemplate kDataShareManyControls[] = {
    {ControlKind::DefaultPushButton, ID_OK, "Yes", {8, 53, 44, 14}, kButton},
    {ControlKind::PushButton, IDC_YES_TO_ALL, "Yes to All", {56, 53, 44, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "No", {104, 53, 44, 14}, kButton},
    {ControlKind::PushButton, IDC_NO_TO_ALL, "No to All", {152, 53, 44, 14}, kButton},
    {ControlKind::StaticText, IDC_STATIC,
     "The same material type was found in the database. Do you wnat to create a shortcut to share the same data?",
     {20, 18, 165, 25}, kLeftText},
    {ControlKind::StaticText, IDC_DATA_SHARE_TYPE, "Type: ", {20, 7, 165, 8}, kLeftText},
};
// The four buttons are 44 wide and 48 apart, starting at 8, so the last ends at 152 + 44 = 196, 7
// short of the width. The two "to All" buttons have ids of their own, so a caller must tell four
// results apart, not two. Yes, No and the type label keep the ids they have in kDataShare.
const DialogTemplate kDataShareMany{IDD_DATA_SHARE_MANY, "Confirmation of Data Sharing", 203, 74, kDialogFont, 8,
                                    fw::DLG_MODAL_DIALOG, kDataShareManyControls};

// ---------------------------------------------------------------- 42100 Find by Property
// One condition a row: property, operator, value, upper value (between),
// the unit of the library's unit system. The property lists are filled
// from the engine's table when the dialog opens.
constexpr char kOperators[] = "<\n<=\n>\n>=\n=\nbetween";
// Makes the five controls of row i with their top at y. The row number is added to each base id,
// so FIND_ROW(2, 52) gives the value box IDC_FIND_VALUE + 2, and the unit label sits at 54 to line
// up with the box's text. The ids of a column must therefore be consecutive, and the bases at
// least as far apart as there are rows, or two controls would share an id. The last control has no
// comma after it, because the array puts one after each use.
#define FIND_ROW(i, y)                                                                                          \
    {ControlKind::DropDownList, IDC_FIND_PROPERTY + (i), "", {7, y, 110, 12}, kButton},                        \
        {ControlKind::DropDownList, IDC_FIND_OPERATOR + (i), kOperators, {121, y, 46, 12}, kButton},          \
        {ControlKind::EditBox, IDC_FIND_VALUE + (i), "", {171, y, 60, 12}, kEdit},                             \
        {ControlKind::EditBox, IDC_FIND_HIGH + (i), "", {235, y, 60, 12}, kEdit},                              \
        {ControlKind::StaticText, IDC_FIND_UNIT + (i), "", {299, (y) + 2, 80, 8}, kLeftText}
// The headings repeat the column positions of FIND_ROW (7, 121, 171, 235 and 299), so a column has
// to be moved in both places. The rows are 16 apart and 12 high, and Tab goes through a row from
// property to upper value before it enters the next.
const ControlTemplate kPropertyFindControls[] = {
    {ControlKind::StaticText, IDC_STATIC, "Property", {7, 7, 110, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, "Condition", {121, 7, 46, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, "Value", {171, 7, 60, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, "and (between)", {235, 7, 60, 8}, kLeftText},
    {ControlKind::StaticText, IDC_STATIC, "Unit", {299, 7, 80, 8}, kLeftText},
    FIND_ROW(0, 20),
    FIND_ROW(1, 36),
    FIND_ROW(2, 52),
    FIND_ROW(3, 68),
    {ControlKind::StaticText, IDC_STATIC, "Type name contains:", {7, 92, 80, 8}, kLeftText},
    {ControlKind::EditBox, IDC_FIND_NAME, "", {91, 90, 90, 12}, kEdit},
    {ControlKind::StaticText, IDC_STATIC, "Search in:", {7, 110, 80, 8}, kLeftText},
    {ControlKind::DropDownList, IDC_FIND_SCOPE, "", {91, 108, 204, 12}, kButton},
    {ControlKind::StaticText, IDC_STATIC,
     "A value without a unit is in the unit shown; a unit may follow it (100 GPa). Materials without a value "
     "match only a condition that asks for 0.",
     {7, 126, 288, 18}, kLeftText},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {318, 90, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {318, 108, 50, 14}, kButton},
};
#undef FIND_ROW
// A fifth condition at 84 would end at 96 and cover the name box, which starts at 90. Adding one
// means moving the lower controls down, raising the height of 152 and keeping a further id free in
// each column.
const DialogTemplate kPropertyFind{IDD_PROPERTY_FIND, "Find by Property", 380, 152, kDialogFont, 8,
                                   fw::DLG_MODAL_DIALOG, kPropertyFindControls};

// ---------------------------------------------------------------- 42200 Guide Line
const ControlTemplate kGuideLineControls[] = {
    {ControlKind::StaticText, IDC_STATIC, "Material index:", {7, 9, 70, 8}, kLeftText},
    {ControlKind::DropDownList, IDC_GUIDE_CHOICE, "", {81, 7, 170, 12}, kButton},
    {ControlKind::StaticText, IDC_STATIC, "Index (typed):", {7, 27, 70, 8}, kLeftText},
    {ControlKind::EditBox, IDC_GUIDE_INDEX, "", {81, 25, 170, 12}, kEdit},
    {ControlKind::StaticText, IDC_STATIC, "Value:", {7, 45, 70, 8}, kLeftText},
    {ControlKind::EditBox, IDC_GUIDE_VALUE, "", {81, 43, 60, 12}, kEdit},
    {ControlKind::StaticText, IDC_STATIC,
     "Properties: E, nu, rho, alpha, sy, syc, su, suc; powers as ^0.5 or ^(2/3). Without a value the line goes "
     "through the best material. An empty index takes the line away.",
     {7, 61, 244, 26}, kLeftText},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {262, 7, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {262, 25, 50, 14}, kButton},
};
// The index can be picked from the list or typed, and the two have separate ids, so the code
// behind the dialog decides how they work together. The list is empty until that code fills it.
// The symbols and power forms in the help text are plain words here, so a change in what the typed
// index accepts has to be repeated in them.
const DialogTemplate kGuideLine{IDD_GUIDE_LINE, "Guide Line", 320, 94, kDialogFont, 8, fw::DLG_MODAL_DIALOG,
                                kGuideLineControls};

// ---------------------------------------------------------------- 44010-44012 Open from Server, Publish, Compare with Server
constexpr const char* kServerAddressLabel = "Server (postgresql://user@host/db or a socket folder):";
// The server texts are constants because two control arrays use them; a new wording then reaches
// three dialogs at once.
constexpr const char* kServerNameLabel = "Library name on the server:";
// Stands in for a password box, which none of the three dialogs has. The text box is 16 high, room
// for two lines.
constexpr const char* kServerPasswordNote = "A password comes from PGPASSWORD or the password file (~/.pgpass).";
// Used by both kOpenFromServer and kPublish, so a control added or moved here changes both
// dialogs, and both must keep a size that holds it.
const ControlTemplate kServerLibraryControls[] = {
    {ControlKind::StaticText, IDC_STATIC, kServerAddressLabel, {7, 7, 200, 8}, kLeftText},
    {ControlKind::EditBox, IDC_SERVER_ADDRESS, "", {7, 18, 200, 13}, kEdit},
    {ControlKind::StaticText, IDC_STATIC, kServerNameLabel, {7, 38, 200, 8}, kLeftText},
    {ControlKind::EditBox, IDC_SERVER_LIBRARY_NAME, "", {7, 49, 200, 13}, kEdit},
    {ControlKind::StaticText, IDC_STATIC, kServerPasswordNote,
     {7, 69, 200, 16}, kLeftText},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {220, 7, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {220, 26, 50, 14}, kButton},
};
// The note ends at 69 + 16 = 85 and the buttons at 220 + 50 = 270, so 277 by 92 leaves a margin of
// 7 at the bottom and the right.
const DialogTemplate kOpenFromServer{IDD_OPEN_FROM_SERVER, "Open from Server", 277, 92, kDialogFont, 8,
                                     fw::DLG_MODAL_DIALOG, kServerLibraryControls};
// Differs from kOpenFromServer only in id and caption. The control ids are the same in both, so
// shared code can read the address and name, but it has to know from the dialog id which way the
// library goes.
const DialogTemplate kPublish{IDD_PUBLISH, "Publish", 277, 92, kDialogFont, 8, fw::DLG_MODAL_DIALOG,
                              kServerLibraryControls};
// Compare with Server also asks for the version.
const ControlTemplate kCompareWithServerControls[] = {
    {ControlKind::StaticText, IDC_STATIC, kServerAddressLabel, {7, 7, 200, 8}, kLeftText},
    {ControlKind::EditBox, IDC_SERVER_ADDRESS, "", {7, 18, 200, 13}, kEdit},
    {ControlKind::StaticText, IDC_STATIC, kServerNameLabel, {7, 38, 200, 8}, kLeftText},
    {ControlKind::EditBox, IDC_SERVER_LIBRARY_NAME, "", {7, 49, 200, 13}, kEdit},
    {ControlKind::StaticText, IDC_STATIC, "Version (empty for the latest):", {7, 69, 200, 8}, kLeftText},
    {ControlKind::EditBox, IDC_SERVER_VERSION, "", {7, 80, 60, 13}, kEdit},
    {ControlKind::StaticText, IDC_STATIC, kServerPasswordNote,
     {7, 100, 200, 16}, kLeftText},
    {ControlKind::DefaultPushButton, ID_OK, "OK", {220, 7, 50, 14}, kButton},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", {220, 26, 50, 14}, kButton},
};
// The version label and box push the password note from 69 to 100, and the height grows by the
// same 31, from 92 to 123. The address and name boxes keep the ids of the other two server
// dialogs. An empty version is a valid answer, so code reading the box must not reject it as
// missing.
const DialogTemplate kCompareWithServer{IDD_COMPARE_WITH_SERVER, "Compare with Server", 277, 123, kDialogFont, 8,
                                        fw::DLG_MODAL_DIALOG, kCompareWithServerControls};

// The templates have internal linkage, so one left out of this list cannot be reached from other
// source files. The entries are not sorted by id (kLockTakeOver, 43000, comes before kQuestion,
// 40000), so a lookup has to compare ids one by one and must not rely on position.
const DialogTemplate* const kDialogs[] = {
    &kAbout,     &kPhysicalConstants, &kStressLimits, &kCategory,      &kMatType,        &kDataShare,
    &kMatSearch, &kUnitSystem,        &kUpdateConfirm, &kShortcutRename, &kDeleteConfirm,
    &kLockTakeOver,
    &kOpenFromServer, &kPublish, &kCompareWithServer, &kPropertyFind, &kQuestion, &kKeepValues, &kDataShareMany,
    &kGuideLine,
};

} // namespace

// Returns a view of the static list without copying, so the span and the pointers in it stay valid
// while the program runs, and a caller has nothing to free. The templates are const and shared by
// their users; text that varies belongs in the open dialog's controls.
std::span<const fw::DialogTemplate* const> DialogTemplates()
{
    return kDialogs;
}
