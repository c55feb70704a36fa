// The scripted host must fail a test whenever the modal things do not go as scripted.
#include "TestDialogs.h"

#include "framework/MessageBox.h"
#include "framework/testing/ScriptedHost.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using fw::testing::ScriptedHost;

TEST(ScriptedHost, FailsOnADialogItDidNotExpect)
{
    FormDlg dialog;
    int result = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            result = dialog.DoModal();
        },
        "unexpected dialog \"Test Form\"");
    EXPECT_EQ(result, IDCANCEL);
}

TEST(ScriptedHost, FailsOnAMessageItDidNotExpect)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            fw::MessageBox("Surprise.");
        },
        "unexpected message \"Surprise.\"");
}

TEST(ScriptedHost, FailsOnAStepLeftOver)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectMessage("Never shown.");
        },
        "expected message \"Never shown.\" never came");
}

TEST(ScriptedHost, FailsOnADialogStillOpenAfterItsScript)
{
    FormDlg dialog;
    int result = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectDialog("Test Form").Type(IDC_TEST_NAME, "abc");
            result = dialog.DoModal();
        },
        "is still open after its script");
    EXPECT_EQ(result, IDCANCEL);
}

TEST(ScriptedHost, FailsOnStepsAfterTheDialogEnded)
{
    FormDlg dialog;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectDialog("Test Form").Press(IDOK).Press(IDCANCEL);
            dialog.DoModal();
        },
        "has already ended");
}

TEST(ScriptedHost, FailsOnAWrongCaptionOrText)
{
    FormDlg dialog;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectDialog("Other Caption").Press(IDCANCEL);
            dialog.DoModal();
        },
        "Other Caption");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectDialog("Test Form").ExpectText(IDC_TEST_LABEL, "wrong").Press(IDCANCEL);
            dialog.DoModal();
        },
        "wrong");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectMessage("Expected text.");
            fw::MessageBox("Other text.");
        },
        "Other text.");
}

TEST(ScriptedHost, FailsOnAControlTheDialogDoesNotHave)
{
    FormDlg dialog;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectDialog("Test Form").Press(4711).Press(IDCANCEL);
            dialog.DoModal();
        },
        "no control 4711");
}

TEST(ScriptedHost, PutsThePreviousHostBack)
{
    ScriptedHost outer;
    outer.ExpectMessage("For the outer host.");
    {
        ScriptedHost inner;
        inner.ExpectMessage("For the inner host.");
        fw::MessageBox("For the inner host.");
    }
    fw::MessageBox("For the outer host.");
    EXPECT_TRUE(outer.Done());
}
