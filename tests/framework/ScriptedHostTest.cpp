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
    // The macro passes only if its statement gives exactly one non-fatal failure containing the
    // text. The host is created inside, so that failures reported when it is destroyed are caught
    // too.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            result = dialog.DoModal();
        },
        "unexpected dialog \"Test Form\"");
    // The initial 0 shows that the value came from DoModal: an unexpected dialog is ended as
    // cancelled instead of waiting for input.
    EXPECT_EQ(result, ID_CANCEL);
}

TEST(ScriptedHost, FailsOnAMessageItDidNotExpect)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            fw::ShowMessageBox("Surprise.");
        },
        "unexpected message \"Surprise.\"");
}

TEST(ScriptedHost, FailsOnAStepLeftOver)
{
    // Nothing is shown here, so the failure can only come when the host goes out of scope with its
    // step unused.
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
    // The script types but presses no button; the host then ends the dialog as cancelled, so the
    // test does not hang.
    EXPECT_EQ(result, ID_CANCEL);
}

TEST(ScriptedHost, FailsOnStepsAfterTheDialogEnded)
{
    FormDlg dialog;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectDialog("Test Form").Press(ID_OK).Press(ID_CANCEL);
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
            host.ExpectDialog("Other Caption").Press(ID_CANCEL);
            dialog.DoModal();
        },
        "Other Caption");
    // FormDlg puts "From member" into the label. After the mismatch the script goes on to Cancel,
    // so the dialog still ends and only one failure is counted.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectDialog("Test Form").ExpectText(IDC_TEST_LABEL, "wrong").Press(ID_CANCEL);
            dialog.DoModal();
        },
        "wrong");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectMessage("Expected text.");
            fw::ShowMessageBox("Other text.");
        },
        "Other text.");
}

TEST(ScriptedHost, FailsOnAControlTheDialogDoesNotHave)
{
    FormDlg dialog;
    // The form has no control 4711. The Cancel after it ends the dialog, which keeps a second
    // failure from being added.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectDialog("Test Form").Press(4711).Press(ID_CANCEL);
            dialog.DoModal();
        },
        "no control 4711");
}

TEST(ScriptedHost, PutsThePreviousHostBack)
{
    ScriptedHost outer;
    outer.ExpectMessage("For the outer host.");
    {
        // While it lives, the inner host receives the messages; its end at the closing brace makes
        // the outer one current again, with its own step still waiting.
        ScriptedHost inner;
        inner.ExpectMessage("For the inner host.");
        fw::ShowMessageBox("For the inner host.");
    }
    fw::ShowMessageBox("For the outer host.");
    EXPECT_TRUE(outer.Done());
}
