// File dialogs and popup menus through the modal host, answered by the scripted host.
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/PopupMenu.h"
#include "framework/StandardIds.h"
#include "framework/testing/ScriptedHost.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QPoint>

using fw::FileDialog;
using fw::testing::ScriptedHost;

TEST(FileDialog, TheScriptedHostChecksWhatWasAskedAndAnswersWithAPathOrACancel)
{
    ScriptedHost host;
    // The three answers are queued in the order in which the dialogs are shown. Each check
    // compares what the program passed to its FileDialog, so a wrong filter or extension fails
    // here and not in front of a user.
    host.ExpectFileDialog(FileDialog::Save)
        .ExpectDefaultExt("idx")
        .ExpectFileName("*.idx")
        .ExpectFilter("Index File (*.idx)|*.idx||")
        .ExpectOverwritePrompt(true)
        .Choose("/tmp/new");
    host.ExpectFileDialog(FileDialog::Open).Choose("/tmp/old.mat");
    host.ExpectFileDialog(FileDialog::Open).Cancel();

    FileDialog save(FileDialog::Save, "idx", "*.idx", "Index File (*.idx)|*.idx||");
    ASSERT_EQ(save.DoModal(), ID_OK);
    EXPECT_EQ(save.GetPathName(), "/tmp/new.idx") << "a name without extension gets the default one";
    FileDialog open(FileDialog::Open, "idx", "*.idx", "Index File (*.idx)|*.idx||");
    ASSERT_EQ(open.DoModal(), ID_OK);
    EXPECT_EQ(open.GetPathName(), "/tmp/old.mat") << "an extension typed stays";
    EXPECT_EQ(open.DoModal(), ID_CANCEL);
    // The same object held "/tmp/old.mat" after its first showing. Cancel has to clear it, or a
    // caller could take the old path for a new choice.
    EXPECT_EQ(open.GetPathName(), "");
    EXPECT_TRUE(host.Done());
}

TEST(FileDialog, AModalOfAnotherKindThanTheNextExpectedFailsTheTest)
{
    // The macro wants exactly one failure from its block. The unexpected dialog gives that one and
    // is answered as cancelled; the message box afterwards uses up the expectation, which would
    // otherwise be left over. The host lives inside the block so that its own checks count there
    // too.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectMessage("Saved.");
            FileDialog dialog(FileDialog::Open, "", "", "");
            EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
            fw::ShowMessageBox("Saved.");
        },
        "unexpected file dialog; expected message \"Saved.\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectFileDialog(FileDialog::Open).Cancel();
            fw::ShowMessageBox("Surprise.");
            FileDialog dialog(FileDialog::Open, "", "", "");
            dialog.DoModal();
        },
        "unexpected message \"Surprise.\"; expected file dialog");
}

TEST(PopupMenu, TheScriptedHostChecksTheItemsAndChoosesACommandOrNothing)
{
    fw::PopupMenu menu;
    menu.AppendItem(10, "&Edit...");
    menu.AppendSeparator();
    menu.AppendItem(11, "&Paste", false);
    ScriptedHost host;
    // A separator is listed as id 0 with an empty text. "&Paste" is greyed but still belongs to
    // the list.
    host.ExpectPopupMenu().ExpectItems({{10, "&Edit..."}, {0, ""}, {11, "&Paste"}}).Choose(10);
    host.ExpectPopupMenu().Dismiss();
    EXPECT_EQ(menu.Track(QPoint(5, 5)), 10);
    // Dismissing gives 0, which is why 0 cannot serve as the id of a command.
    EXPECT_EQ(menu.Track(QPoint(5, 5)), 0);
    // A user cannot choose a greyed item, so a script that tries it is reported as a failure and
    // Track returns 0, as for a dismissed menu.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost greyed;
            greyed.ExpectPopupMenu().Choose(11);
            EXPECT_EQ(menu.Track(QPoint(5, 5)), 0);
        },
        "command 11 is not an enabled item of the menu");
}
