// The prompt and confirmation dialogs, answered on their real widgets.
#include "res/ResourceIds.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/CategoryDlg.h"
#include "dialogs/DataShareDlg.h"
#include "dialogs/DeleteConfirmDlg.h"
#include "dialogs/MatSearchDlg.h"
#include "dialogs/MatTypeDlg.h"
#include "dialogs/ShortcutRenameDlg.h"
#include "dialogs/UpdateConfirmDlg.h"
#include "dialogs/UnitSystemDlg.h"

#include "framework/testing/OpenedDialog.h"
#include "framework/testing/ScriptedHost.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <ostream>
#include <memory>

using fw::testing::ScriptedHost;

namespace
{

// The framework's message for a text over its limit, which counts bytes.
std::string TooLongMessage(int maxBytes)
{
    // The wording is rebuilt from the limit, so each test expects the number that belongs to its
    // own control. The sample letter is spelled as an escape, which keeps the source plain ASCII.
    return "Enter no more than " + std::to_string(maxBytes) +
           " bytes: a letter such as \"a\" takes 1 byte, a letter such as \"\u00e4\" takes 2.";
}

// ---------------------------------------------------------------- ending

struct EndingCase
{
    const char* name;
    // A function and not a dialog: the table below is filled before main runs, and each test needs
    // a fresh dialog that no earlier test has answered.
    std::function<std::unique_ptr<fw::Dialog>()> make;
    // Also the key by which the scripted host is told which dialog to expect, so it must equal the
    // window's title exactly.
    const char* caption;
    // What DoModal returns after Enter, which depends on the dialog's default button.
    int enterResult;
};

// T must have a default constructor. The lambda returns a unique_ptr to T, which converts to the
// base pointer when it is stored in the std::function, so one table can hold unrelated dialog
// types.
template <typename T>
std::function<std::unique_ptr<fw::Dialog>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

// DeleteConfirm is the one row where Enter gives ID_CANCEL: its default button is No, so a stray
// Enter deletes nothing. A new prompt gets all four ending tests by adding a row here.
const EndingCase kEndingCases[] = {
    {"Category", Make<CCategoryDlg>(), "Category", ID_OK},
    {"MatType", Make<CMatTypeDlg>(), "Material Type", ID_OK},
    {"DataShare", Make<CDataShareDlg>(), "Confirmation of Data Sharing", ID_OK},
    {"MatSearch", Make<CMatSearchDlg>(), "Material Search", ID_OK},
    {"UpdateConfirm", Make<CUpdateConfirmDlg>(), "Update Confirm", ID_OK},
    {"ShortcutRename", Make<CShortcutRenameDlg>(), "Confirmation of Shortcut Rename", ID_OK},
    {"DeleteConfirm", Make<CDeleteConfirmDlg>(), "Deletion Confirmation", ID_CANCEL},
    {"About", Make<CAboutDlg>(), "About Vorlin", ID_OK},
    {"UnitSystem", Make<CUnitSystemDlg>(), "Unit Systems", ID_OK},
};

// GoogleTest prints a parameter through this operator when a case fails. It has to stand in the
// same namespace as EndingCase to be found; otherwise the raw bytes of the struct would be
// printed.
std::ostream& operator<<(std::ostream& out, const EndingCase& c)
{
    return out << c.name;
}

class PromptDialogEnds : public ::testing::TestWithParam<EndingCase>
{
};

} // namespace

// The answer is queued before DoModal, because that call returns only once the dialog has ended.
// The other tests that script a host keep the same order.
TEST_P(PromptDialogEnds, EnterAnswersWithTheDefaultButton)
{
    ScriptedHost host;
    host.ExpectDialog(GetParam().caption).PressEnter();
    EXPECT_EQ(GetParam().make()->DoModal(), GetParam().enterResult);
}

// The result is ID_CANCEL for every row, whatever the default button is. For UpdateConfirm this
// differs from pressing its No button, which returns RESULT_NO in a test further down.
TEST_P(PromptDialogEnds, EscapeAnswersLikeCancelOrNo)
{
    ScriptedHost host;
    host.ExpectDialog(GetParam().caption).PressEscape();
    EXPECT_EQ(GetParam().make()->DoModal(), ID_CANCEL);
}

TEST_P(PromptDialogEnds, TheCaptionsCloseBoxAnswersLikeCancelOrNo)
{
    ScriptedHost host;
    host.ExpectDialog(GetParam().caption).CloseByCaption();
    EXPECT_EQ(GetParam().make()->DoModal(), ID_CANCEL);
}

// For DeleteConfirm this is the opposite of Enter: pressing ID_OK means Yes and returns ID_OK,
// while Enter returns ID_CANCEL.
TEST_P(PromptDialogEnds, ButtonOneAnswersOk)
{
    ScriptedHost host;
    host.ExpectDialog(GetParam().caption).Press(ID_OK);
    EXPECT_EQ(GetParam().make()->DoModal(), ID_OK);
}

// The name becomes the last part of the test's name, as in
// All/PromptDialogEnds.ButtonOneAnswersOk/Category. GoogleTest accepts only letters, digits and
// underscores there, and each name must be unique within the table.
INSTANTIATE_TEST_SUITE_P(All, PromptDialogEnds, ::testing::ValuesIn(kEndingCases),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- limits

namespace
{

struct LimitCase
{
    const char* name;
    const char* caption;
    int control;
    // The largest size in bytes that the control accepts, so a text of exactly this size still
    // passes.
    int limit;
    // The member that the control fills, in a fresh dialog.
    std::function<std::pair<std::unique_ptr<fw::Dialog>, std::string*>()> make;
};

// The member is a template argument, so one function serves each string of each dialog. The caller
// gets the dialog and a pointer into it; that pointer is valid only while the returned dialog
// lives.
template <typename T, std::string T::*Member>
std::function<std::pair<std::unique_ptr<fw::Dialog>, std::string*>()> MakeWith()
{
    return [] {
        auto dialog = std::make_unique<T>();
        // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the
        // dialog at its address, so the pointer stays good.
        std::string* member = &((*dialog).*Member);
        return std::pair<std::unique_ptr<fw::Dialog>, std::string*>(std::move(dialog), member);
    };
}

// Material Type appears twice because its two boxes have different limits, 19 and 80 bytes.
const LimitCase kLimitCases[] = {
    {"CategoryName", "Category", IDC_CATEGORY_NAME, 19, MakeWith<CCategoryDlg, &CCategoryDlg::m_strName>()},
    {"MatType", "Material Type", IDC_MAT_TYPE, 19, MakeWith<CMatTypeDlg, &CMatTypeDlg::m_strType>()},
    {"MatDescription", "Material Type", IDC_MAT_DESCRIPTION, 80,
     MakeWith<CMatTypeDlg, &CMatTypeDlg::m_strDescription>()},
    {"SearchName", "Material Search", IDC_SEARCH_NAME, 19, MakeWith<CMatSearchDlg, &CMatSearchDlg::m_strName>()},
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c)
{
    return out << c.name;
}

class PromptDialogLimit : public ::testing::TestWithParam<LimitCase>
{
};

// Each letter takes one byte, so the count is also the size in bytes. After z it starts again at
// a: Letters(28) ends in "zab". A count of zero gives an empty text.
std::string Letters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

} // namespace

TEST_P(PromptDialogLimit, TakesTheLimitInBytesAndRefusesEveryKeyPastIt)
{
    const LimitCase& c = GetParam();
    auto [dialog, member] = c.make();
    ScriptedHost host;
    // One byte is left for "\u00e9", which takes two: it is refused, a letter
    // then fills the box, and the letter after it is refused too.
    host.ExpectDialog(c.caption)
        .Type(c.control, Letters(c.limit - 1) + "\u00e9zy")
        .ExpectText(c.control, Letters(c.limit - 1) + "z")
        .Press(ID_OK);
    // Two messages for three keys typed after the prefix. With a limit of 19 the prefix has 18
    // bytes: the accented letter would make 20 and is refused, z makes 19 and is taken, y would
    // make 20 and is refused.
    host.ExpectMessage(TooLongMessage(c.limit));
    host.ExpectMessage(TooLongMessage(c.limit));
    EXPECT_EQ(dialog->DoModal(), ID_OK);
    EXPECT_EQ(*member, Letters(c.limit - 1) + "z");
}

// A text set by the program can start out over the limit. It is shown uncut, and the size is
// checked on OK: the first press brings the message and puts the focus back in the box, the second
// one, with "ok" typed over the old text, closes the dialog.
TEST_P(PromptDialogLimit, RefusesALongerTextOnOkAndStaysOpen)
{
    const LimitCase& c = GetParam();
    auto [dialog, member] = c.make();
    *member = Letters(c.limit + 1);
    ScriptedHost host;
    host.ExpectDialog(c.caption)
        .ExpectText(c.control, Letters(c.limit + 1))
        .Press(ID_OK)
        .ExpectFocus(c.control)
        .Type(c.control, "ok")
        .Press(ID_OK);
    host.ExpectMessage(TooLongMessage(c.limit));
    EXPECT_EQ(dialog->DoModal(), ID_OK);
    EXPECT_EQ(*member, "ok");
}

INSTANTIATE_TEST_SUITE_P(All, PromptDialogLimit, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- members

TEST(MatTypeDlg, ReportsATooLongDescriptionBeforeATooLongType)
{
    // Both texts are one byte over, 20 against 19 and 81 against 80. Only the message for 80 is
    // scripted and the focus must land on the description, which fixes the order of the checks.
    CMatTypeDlg dialog;
    dialog.m_strType = Letters(20);
    dialog.m_strDescription = Letters(81);
    ScriptedHost host;
    host.ExpectDialog("Material Type").Press(ID_OK).ExpectFocus(IDC_MAT_DESCRIPTION).Press(ID_CANCEL);
    host.ExpectMessage(TooLongMessage(80));
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
}

// Only the type is typed over, so the description must come back just as it was put in.
TEST(MatTypeDlg, ShowsAndReturnsTypeAndDescription)
{
    CMatTypeDlg dialog;
    dialog.m_strType = "A36";
    dialog.m_strDescription = "Structural steel";
    ScriptedHost host;
    host.ExpectDialog("Material Type")
        .ExpectText(IDC_MAT_TYPE, "A36")
        .ExpectText(IDC_MAT_DESCRIPTION, "Structural steel")
        .ExpectFocus(IDC_MAT_TYPE)
        .Type(IDC_MAT_TYPE, "A572")
        .PressEnter();
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strType, "A572");
    EXPECT_EQ(dialog.m_strDescription, "Structural steel");
}

TEST(DataShareDlg, ShowsTheTypeWhereTheTemplateSaysType)
{
    CDataShareDlg dialog;
    EXPECT_EQ(dialog.m_strType, "");
    dialog.m_strType = "AISI 4140";
    ScriptedHost host;
    host.ExpectDialog("Confirmation of Data Sharing").ExpectText(IDC_DATA_SHARE_TYPE, "AISI 4140").Press(ID_OK);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strType, "AISI 4140");
}

TEST(UpdateConfirmDlg, ShowsTheIndexFileNameInItsFirstLine)
{
    CUpdateConfirmDlg dialog;
    EXPECT_EQ(dialog.m_strIndexFile, "");
    dialog.m_strIndexFile = "/home/eng/lib/steel.idx";
    ScriptedHost host;
    host.ExpectDialog("Update Confirm").ExpectText(IDC_UPDATE_INDEX_FILE, "/home/eng/lib/steel.idx").Press(ID_CANCEL);
    // "No" is told apart from Escape, which discards nothing.
    EXPECT_EQ(dialog.DoModal(), CUpdateConfirmDlg::RESULT_NO);
}

// This focus is why Enter answers No in the table of endings. Yes has to be pressed on purpose.
TEST(DeleteConfirmDlg, OpensWithTheFocusOnNo)
{
    CDeleteConfirmDlg dialog;
    ScriptedHost host;
    host.ExpectDialog("Deletion Confirmation").ExpectFocus(ID_CANCEL).Press(ID_OK);
    EXPECT_EQ(dialog.DoModal(), ID_OK) << "Yes still answers OK";
}

TEST(AboutDlg, ShowsTheAboutPictureAtItsOwnSize)
{
    CAboutDlg dialog;
    // OpenedDialog gives access to the real widgets without running DoModal, so nothing has to be
    // scripted to end the dialog.
    fw::testing::OpenedDialog opened(dialog);
    // Labels that carry only text are skipped, so without this flag the test would also pass if
    // the picture were gone.
    bool found = false;
    for (const QLabel* label : opened.Window().findChildren<QLabel*>())
    {
        if (label->pixmap().isNull())
            continue;
        found = true;
        EXPECT_EQ(label->size(), QSize(65, 248));
    }
    EXPECT_TRUE(found);
}

TEST(CategoryDlg, ARenameOffersTheCurrentNameSelected)
{
    CCategoryDlg dialog;
    dialog.m_strName = "Steels";
    fw::testing::OpenedDialog opened(dialog);
    auto* edit = qobject_cast<QLineEdit*>(opened.Control(IDC_CATEGORY_NAME));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText(), "Steels") << "typing replaces the current name";
    EXPECT_EQ(opened.Window().focusWidget(), edit);
}

TEST(CategoryDlg, ItsPromptStaysOnOneLine)
{
    CCategoryDlg dialog;
    fw::testing::OpenedDialog opened(dialog);
    // Each label found must carry the prompt, so a second label with another text fails the test.
    // The last check keeps the prompt's right edge to the left of the OK button.
    for (const QLabel* label : opened.Window().findChildren<QLabel*>())
    {
        EXPECT_EQ(label->text(), "Input a name:");
        EXPECT_FALSE(label->wordWrap());
        EXPECT_LT(label->geometry().right(), opened.Control(ID_OK)->x());
    }
}

TEST(DataShareDlg, ALongTypeNameIsShownWhole)
{
    CDataShareDlg dialog;
    // 19 bytes is also the longest type that the Material Type dialog accepts.
    dialog.m_strType = "Stainless Steel 316"; // 19 characters, far wider than "Type: "
    fw::testing::OpenedDialog opened(dialog);
    auto* type = qobject_cast<QLabel*>(opened.Control(IDC_DATA_SHARE_TYPE));
    EXPECT_EQ(type->text(), "Stainless Steel 316");
}

TEST(UpdateConfirmDlg, AnIndexPathTooLongForTheLineKeepsItsFileNameInView)
{
    CUpdateConfirmDlg dialog;
    dialog.m_strIndexFile = "/home/engineer/projects/bridge-2024/materials/libraries/archive/structural-steels.idx";
    fw::testing::OpenedDialog opened(dialog);
    auto* name = qobject_cast<QLabel*>(opened.Control(IDC_UPDATE_INDEX_FILE));
    // Start and end are checked apart because the middle of the path may be dropped to fit the
    // line. The tooltip must still give the whole path.
    EXPECT_TRUE(name->text().startsWith("/home/")) << name->text().toStdString();
    EXPECT_TRUE(name->text().endsWith("structural-steels.idx")) << name->text().toStdString();
    EXPECT_EQ(name->toolTip().toStdString(), dialog.m_strIndexFile);
}
