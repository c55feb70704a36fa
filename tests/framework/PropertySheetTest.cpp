// Property sheets: tabs from page templates, OK and Cancel only, values moved
// in when shown and back only when confirmed, refusals keeping the sheet open.
#include "TestDialogs.h"

#include "framework/DataExchange.h"
#include "framework/PropertyPage.h"
#include "framework/PropertySheet.h"
#include "framework/DialogWindow.h"
#include "framework/PropertySheetWindow.h"
#include "framework/QtModalHost.h"
#include "framework/ScopedModalHost.h"
#include "framework/testing/QtHostDriver.h"
#include "framework/testing/ScriptedHost.h"
#include "framework/testing/UserInput.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <ostream>

using fw::testing::PropertySheetScript;
using fw::testing::ScriptedHost;

namespace
{

// The initial values 1.5 and "abc" are what the tests expect in the controls, and what must remain
// after a cancel.
class FirstPage : public fw::PropertyPage
{
public:
    FirstPage() : fw::PropertyPage(IDD_TEST_PAGE_ONE) {}
    float m_fValue = 1.5f;
    std::string m_strName = "abc";

protected:
    void DoDataExchange(fw::DataExchange& dx) override
    {
        dx.Float(IDC_TEST_VALUE, m_fValue);
        // The limit of 5 is the one OkBringsARefusingPageThatIsNotInFrontToTheFront exceeds, and
        // the number its expected message is built with.
        dx.Text(IDC_TEST_NAME, m_strName, 5);
    }
};

class SecondPage : public fw::PropertyPage
{
public:
    SecondPage() : fw::PropertyPage(IDD_TEST_PAGE_TWO) {}
    float m_fValue = 2.0e11f;

protected:
    void DoDataExchange(fw::DataExchange& dx) override { dx.Float(IDC_TEST_VALUE, m_fValue); }
};

class TwoPageSheet : public fw::PropertySheet
{
public:
    explicit TwoPageSheet(int startPage = 0) : fw::PropertySheet("Two Pages", nullptr, startPage)
    {
        // The order of these calls sets the page numbers: m_first is 0 and m_second is 1, as
        // startPage, SelectPage and PageWindow count them. Both members are already constructed
        // when this body runs.
        AddPage(m_first);
        AddPage(m_second);
    }
    FirstPage m_first;
    SecondPage m_second;
};

} // namespace

TEST(PropertySheet, ShowsItsPagesAsTabsWithOkAndCancelAndTheMembersInTheControls)
{
    TwoPageSheet sheet;
    sheet.SetTitle("Steel");
    ScriptedHost host;
    // The whole script is written before DoModal, which plays it. IDC_TEST_VALUE exists on both
    // pages, so each step means the control of the page in front: "1.5" on page 0, then "2e+11" on
    // page 1.
    host.ExpectPropertySheet("Steel")
        .ExpectTabs({"First Page", "Second Page"})
        .ExpectButtons({"OK", "Cancel"})
        .ExpectPage(0)
        .ExpectText(IDC_TEST_VALUE, "1.5")
        .ExpectText(IDC_TEST_NAME, "abc")
        .SelectPage(1)
        .ExpectText(IDC_TEST_VALUE, "2e+11")
        .Press(ID_CANCEL);
    EXPECT_EQ(sheet.DoModal(), ID_CANCEL);
    // Once DoModal has returned, the sheet no longer has a window.
    EXPECT_EQ(sheet.NativeWidget(), nullptr);
}

TEST(PropertySheet, OkTakesTheValuesOfEveryPage)
{
    TwoPageSheet sheet;
    ScriptedHost host;
    host.ExpectPropertySheet("Two Pages")
        .Type(IDC_TEST_VALUE, "7850")
        .SelectPage(1)
        .Type(IDC_TEST_VALUE, "-0.25")
        .Press(ID_OK);
    EXPECT_EQ(sheet.DoModal(), ID_OK);
    EXPECT_EQ(sheet.m_first.m_fValue, 7850.0f);
    // The name was never typed into, so moving the values back must leave it as it was.
    EXPECT_EQ(sheet.m_first.m_strName, "abc");
    EXPECT_EQ(sheet.m_second.m_fValue, -0.25f);
}

namespace
{

// One way to end a sheet: the step that does it and the result DoModal must then return. A plain
// function pointer is enough, since the lambdas in kEndings capture nothing.
struct EndingCase
{
    const char* name;
    void (*end)(PropertySheetScript&);
    int result;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct. It must be in the namespace of EndingCase to be found.
std::ostream& operator<<(std::ostream& out, const EndingCase& c)
{
    return out << c.name;
}

const EndingCase kEndings[] = {
    {"OkButton", [](PropertySheetScript& s) { s.Press(ID_OK); }, ID_OK},
    {"Enter", [](PropertySheetScript& s) { s.PressEnter(); }, ID_OK},
    {"CancelButton", [](PropertySheetScript& s) { s.Press(ID_CANCEL); }, ID_CANCEL},
    {"Escape", [](PropertySheetScript& s) { s.PressEscape(); }, ID_CANCEL},
};

class PropertySheetEnds : public ::testing::TestWithParam<EndingCase>
{
};

} // namespace

TEST_P(PropertySheetEnds, WithItsResultAndMovesValuesBackOnlyOnOk)
{
    TwoPageSheet sheet;
    ScriptedHost host;
    // The reference leads to the script the host holds, so the ending added through it on the next
    // line becomes part of what DoModal plays.
    PropertySheetScript& script = host.ExpectPropertySheet("Two Pages").Type(IDC_TEST_VALUE, "3");
    GetParam().end(script);
    EXPECT_EQ(sheet.DoModal(), GetParam().result);
    // For "Enter" the result is ID_OK and the typed 3 arrives; for "Escape" it is ID_CANCEL and
    // the member keeps its initial 1.5.
    EXPECT_EQ(sheet.m_first.m_fValue, GetParam().result == ID_OK ? 3.0f : 1.5f);
}

// The names become part of the test names, so those in kEndings may hold only letters, digits and
// underscores and must differ.
INSTANTIATE_TEST_SUITE_P(Ways, PropertySheetEnds, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PropertySheet, ARefusedValueKeepsItsPageInFrontUntilItIsMended)
{
    TwoPageSheet sheet;
    ScriptedHost host;
    // "steel" is no number, so SelectPage(1) is refused and page 0 stays in front. The first OK is
    // refused for the same reason, and only after "4" is typed does the second OK end the sheet.
    host.ExpectPropertySheet("Two Pages")
        .Type(IDC_TEST_VALUE, "steel")
        .SelectPage(1)
        .ExpectPage(0)
        .Press(ID_OK)
        .ExpectPage(0)
        .Type(IDC_TEST_VALUE, "4")
        .Press(ID_OK);
    // Two refusals give two messages: one for the change of page, one for the first OK.
    host.ExpectMessage("Enter a number.");
    host.ExpectMessage("Enter a number.");
    EXPECT_EQ(sheet.DoModal(), ID_OK);
    EXPECT_EQ(sheet.m_first.m_fValue, 4.0f);
}

TEST(PropertySheet, OkBringsARefusingPageThatIsNotInFrontToTheFront)
{
    TwoPageSheet sheet(1);
    sheet.m_first.m_strName = "too long"; // set by the program, over the page's limit
    ScriptedHost host;
    // The sheet starts on page 1, so OK has to check page 0 as well. Its name of 8 bytes exceeds
    // 5, which brings page 0 forward; "ok" then passes.
    host.ExpectPropertySheet("Two Pages").ExpectPage(1).Press(ID_OK).ExpectPage(0).Type(IDC_TEST_NAME, "ok").Press(ID_OK);
    host.ExpectMessage(TooLongMessage(5));
    EXPECT_EQ(sheet.DoModal(), ID_OK);
    EXPECT_EQ(sheet.m_first.m_strName, "ok");
}

TEST(PropertySheet, RunsInQtsOwnModalLoopWithTheProgramsHost)
{
    TwoPageSheet sheet;
    fw::ScopedModalHost realHost(&fw::QtModalHost::Instance());
    // The steps must be registered before DoModal, because that call returns only when the sheet
    // has ended. The Return key at their end is what ends it.
    fw::testing::WhenNextModalOpens([](QWidget& window) {
        auto* sheetWindow = dynamic_cast<fw::PropertySheetWindow*>(&window);
        ASSERT_NE(sheetWindow, nullptr);
        auto* edit = qobject_cast<QLineEdit*>(sheetWindow->PageWindow(0)->Control(IDC_TEST_VALUE));
        ASSERT_NE(edit, nullptr);
        // The edit box already shows "1.5"; selecting it lets the typed keys replace that text
        // instead of adding to it.
        edit->selectAll();
        fw::testing::TypeKeys(*edit, "12.5");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(sheet.DoModal(), ID_OK);
    EXPECT_EQ(sheet.m_first.m_fValue, 12.5f);
}
