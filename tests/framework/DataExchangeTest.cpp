// Moving members into controls and back, with the framework's validation.
#include "TestDialogs.h"

#include "framework/testing/ScriptedHost.h"

#include <gtest/gtest.h>

using fw::testing::ScriptedHost;

TEST(DataExchange, MembersAppearInTheirControlsWhenTheDialogOpens)
{
    ScriptedHost host;
    FormDlg dialog;
    dialog.m_strName = "Steel";
    dialog.m_strLabel = "Type: A36";
    dialog.m_fValue = 2e11f;
    host.ExpectDialog("Test Form")
        .ExpectText(IDC_TEST_NAME, "Steel")
        .ExpectText(IDC_TEST_LABEL, "Type: A36")
        .ExpectText(IDC_TEST_VALUE, "2e+11")
        .Press(ID_CANCEL);
    dialog.DoModal();
}

TEST(DataExchange, OkMovesTheControlsBackIntoTheMembers)
{
    ScriptedHost host;
    FormDlg dialog;
    host.ExpectDialog("Test Form").Type(IDC_TEST_NAME, "Alloy").Type(IDC_TEST_VALUE, " 7850.5 ").Type(IDC_TEST_NOTE, "note").Press(ID_OK);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strName, "Alloy");
    EXPECT_EQ(dialog.m_fValue, 7850.5f);
    EXPECT_EQ(dialog.m_strNote, "note");
    EXPECT_EQ(dialog.m_strLabel, "From member") << "a static gives back what it shows";
}

TEST(DataExchange, TypingStopsAtTheLimit)
{
    ScriptedHost host;
    FormDlg dialog;
    host.ExpectDialog("Test Form")
        .Type(IDC_TEST_NAME, "abcdefgh")
        .ExpectText(IDC_TEST_NAME, "abcde")
        .Press(ID_OK);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strName, "abcde");
}

TEST(DataExchange, TheLimitCountsBytesSoTheTextFitsItsField)
{
    ScriptedHost host;
    FormDlg dialog;
    // "é" takes two bytes: two of them and one letter fill five.
    host.ExpectDialog("Test Form").Type(IDC_TEST_NAME, "\u00e9\u00e9ab").ExpectText(IDC_TEST_NAME, "\u00e9\u00e9a").Press(ID_OK);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strName, "\u00e9\u00e9a");
    EXPECT_EQ(dialog.m_strName.size(), 5u);
}

TEST(DataExchange, ALongerTextIsRefusedOnOkAndTheDialogStaysOpen)
{
    ScriptedHost host;
    FormDlg dialog;
    dialog.m_strName = "toolong"; // set by the program, so not cut
    host.ExpectDialog("Test Form")
        .ExpectText(IDC_TEST_NAME, "toolong")
        .Press(ID_OK)
        .ExpectFocus(IDC_TEST_NAME)
        .Type(IDC_TEST_NAME, "short")
        .Press(ID_OK);
    host.ExpectMessage("Enter no more than 5 characters.");
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strName, "short");
}

TEST(DataExchange, ATextThatIsNoNumberIsRefusedOnOk)
{
    ScriptedHost host;
    FormDlg dialog;
    dialog.m_fValue = 1.5f;
    host.ExpectDialog("Test Form").Type(IDC_TEST_VALUE, "12 kg").Press(ID_OK).ExpectFocus(IDC_TEST_VALUE).Press(ID_CANCEL);
    host.ExpectMessage("Enter a number.");
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
    EXPECT_EQ(dialog.m_fValue, 1.5f);
}

TEST(DataExchange, OnlyTheFirstRefusalInDeclarationOrderIsReported)
{
    ScriptedHost host;
    FormDlg dialog;
    dialog.m_strName = "toolong";
    dialog.m_strNote = "much too long";
    host.ExpectDialog("Test Form").Type(IDC_TEST_VALUE, "x").Press(ID_OK).Press(ID_CANCEL);
    host.ExpectMessage("Enter no more than 5 characters.");
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
    EXPECT_EQ(dialog.m_strNote, "much too long");
}
