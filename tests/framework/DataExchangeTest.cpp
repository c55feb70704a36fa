// Moving members into controls and back, with the framework's validation.
#include "TestDialogs.h"

#include "framework/testing/OpenedDialog.h"
#include "framework/testing/ScriptedHost.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

using fw::testing::ScriptedHost;

TEST(DataExchange, MembersAppearInTheirControlsWhenTheDialogOpens)
{
    // Expectations are queued on the host before DoModal, because DoModal blocks and the host
    // plays the script against the open dialog. The texts are therefore read after the exchange
    // has filled the controls.
    ScriptedHost host;
    FormDlg dialog;
    dialog.m_strName = "Steel";
    dialog.m_strLabel = "Type: A36";
    // The nearest float to 2e11 is 199999995904, yet the box shows the short form "2e+11", so the
    // exchange must not print every digit the float holds.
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
    // The blanks around the number are typed on purpose: the exchange has to accept them and still
    // read 7850.5. That value is exact in a float, so the test can compare with EXPECT_EQ and
    // needs no tolerance.
    host.ExpectDialog("Test Form").Type(IDC_TEST_NAME, "Alloy").Type(IDC_TEST_VALUE, " 7850.5 ").Type(IDC_TEST_NOTE, "note").Press(ID_OK);
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strName, "Alloy");
    EXPECT_EQ(dialog.m_fValue, 7850.5f);
    EXPECT_EQ(dialog.m_strNote, "note");
    // The test does not set this member, so the text is the one FormDlg starts with, sent to the
    // static on opening and read back on OK.
    EXPECT_EQ(dialog.m_strLabel, "From member") << "a static gives back what it shows";
}

TEST(DataExchange, TypingPastTheLimitIsRefusedWithTheLimitMessage)
{
    ScriptedHost host;
    FormDlg dialog;
    host.ExpectDialog("Test Form")
        .Type(IDC_TEST_NAME, "abcdefg")
        .ExpectText(IDC_TEST_NAME, "abcde")
        .Press(ID_OK);
    // One refusal for each key past the limit.
    host.ExpectMessage(TooLongMessage(5));
    // Seven keys are typed and five fit, so "f" and "g" each raise the message and two
    // expectations are queued. They follow the dialog's own expectation because the messages
    // appear while that dialog is already open.
    host.ExpectMessage(TooLongMessage(5));
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strName, "abcde");
}

TEST(DataExchange, TheLimitCountsBytesSoTheTextFitsItsField)
{
    ScriptedHost host;
    FormDlg dialog;
    // "é" takes two bytes: "abé" fills four of five, so a second one
    // is refused while a letter still fits.
    host.ExpectDialog("Test Form")
        .Type(IDC_TEST_NAME, "abééc")
        .ExpectText(IDC_TEST_NAME, "abéc")
        .Press(ID_OK);
    // Just the second "é" is refused: with "abé" at four bytes it would make six. The "c" after it
    // makes exactly five and raises no message.
    host.ExpectMessage(TooLongMessage(5));
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strName, "abéc");
    // Four characters but five bytes: 1 + 1 + 2 + 1. size() of a std::string counts bytes, the
    // same measure the limit uses.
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
    // One message for the whole run: putting the long text into the box raises none, and the first
    // OK raises this one. The refusal moves the focus to the box, and typing there replaces the
    // seven old letters, so the second OK finds "short" with its five bytes.
    host.ExpectMessage(TooLongMessage(5));
    EXPECT_EQ(dialog.DoModal(), ID_OK);
    EXPECT_EQ(dialog.m_strName, "short");
}

TEST(DataExchange, ATextThatIsNoNumberIsRefusedOnOk)
{
    ScriptedHost host;
    FormDlg dialog;
    dialog.m_fValue = 1.5f;
    // "12 kg" starts with a number, but the whole text has to be one, so the exchange may not stop
    // reading after "12". Cancel is still needed afterwards because the refused OK leaves the
    // dialog open.
    host.ExpectDialog("Test Form").Type(IDC_TEST_VALUE, "12 kg").Press(ID_OK).ExpectFocus(IDC_TEST_VALUE).Press(ID_CANCEL);
    host.ExpectMessage("Enter a number.");
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
    // The member keeps its value from before the dialog: the refused text is not stored in part or
    // as zero.
    EXPECT_EQ(dialog.m_fValue, 1.5f);
}

TEST(DataExchange, OnlyTheFirstRefusalInDeclarationOrderIsReported)
{
    ScriptedHost host;
    FormDlg dialog;
    dialog.m_strName = "toolong";
    dialog.m_strNote = "much too long";
    // The name is too long and "x" is no number, so two fields would be refused. A single message
    // is queued, and a second one would reach the host as an unexpected modal and fail the test.
    host.ExpectDialog("Test Form").Type(IDC_TEST_VALUE, "x").Press(ID_OK).Press(ID_CANCEL);
    host.ExpectMessage(TooLongMessage(5));
    EXPECT_EQ(dialog.DoModal(), ID_CANCEL);
    EXPECT_EQ(dialog.m_strNote, "much too long");
}

namespace
{

// The name box of an open form (limit 5 bytes) after the program set a text,
// the cursor was placed (or the whole text selected) and a text was pasted.
struct PasteCase
{
    const char* what;
    std::string programText;
    int cursor; // -1: at the end; -2: the whole text selected
    std::string pasted;
    // The whole text of the box after the paste. For a refused paste it equals programText, since
    // nothing of the pasted text may be kept.
    std::string expected;
    bool refused; // with the limit message
};

// Needs a form whose IDC_TEST_NAME control is a line edit, because the cast result is dereferenced
// at once. The box belongs to the opened window, so the reference must not be used after that
// window is gone.
QLineEdit& NameBox(fw::testing::OpenedDialog& window)
{
    return *qobject_cast<QLineEdit*>(window.Control(IDC_TEST_NAME));
}

// The -2 has to be tested before the other negative value, which means the end. Positions count
// QString units and not bytes: -1 on "toolong" gives 7.
void PlaceCursor(QLineEdit& edit, int cursor)
{
    if (cursor == -2)
        edit.selectAll();
    else
        edit.setCursorPosition(cursor < 0 ? static_cast<int>(edit.text().size()) : cursor);
}

} // namespace

TEST(DataExchange, APasteThatDoesNotFitIsRefusedWhole)
{
    // A paste fits when the bytes kept plus the bytes pasted are at most 5. "abcd" with "ä" is 4 +
    // 2 = 6 and is refused; "a" with one emoji is 1 + 4 = 5 and fits; replacing the selected
    // "abcde" is 5 - 5 + 5 = 5. The three "ä" make 6 and are not cut down to the two that would
    // fit. The byte counts rest on the narrow strings being UTF-8, which QString::fromStdString
    // also reads.
    const PasteCase cases[] = {
        {"into an empty box, exactly filling it", "", -1, "abcde", "abcde", false},
        {"into an empty box, one letter too many", "", -1, "abcdef", "", true},
        {"at the end", "abc", -1, "xyz", "abc", true},
        {"in the middle, fitting", "abc", 1, "XY", "aXYbc", false},
        {"in the middle, not fitting", "abcd", 2, "XY", "abcd", true},
        {"over a selection it replaces", "abcde", -2, "vwxyz", "vwxyz", false},
        {"a character of two bytes into the last byte", "abcd", -1, "\u00e4", "abcd", true},
        {"characters of two bytes", "", -1, "\u00e4\u00e4\u00e4", "", true},
        {"a character of four bytes that fits", "a", -1, "\U0001F600", "a\U0001F600", false},
        {"two characters of four bytes", "a", -1, "\U0001F600\U0001F600", "a", true},
        {"into a text over the limit", "toolong", -1, "x", "toolong", true},
    };
    for (const PasteCase& c : cases)
    {
        // A new host for each case keeps an unanswered message of one case from being matched by
        // the next.
        ScriptedHost host;
        if (c.refused)
            host.ExpectMessage(TooLongMessage(5));
        FormDlg dialog;
        dialog.m_strName = c.programText;
        fw::testing::OpenedDialog window(dialog);
        QLineEdit& name = NameBox(window);
        PlaceCursor(name, c.cursor);
        QGuiApplication::clipboard()->setText(QString::fromStdString(c.pasted));
        // The paste goes through the real Ctrl+V key, so the box handles it as a user's paste. The
        // clipboard is shared by the whole application and is therefore set anew just before.
        QTest::keyClick(&name, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name.text().toStdString(), c.expected) << c.what;
        // Done() tells whether every queued expectation was used up. It catches a refusal without
        // its message; the opposite, a message where none was queued, is reported by the host
        // itself.
        EXPECT_TRUE(host.Done()) << c.what << ": the limit message did not show";
    }
}

TEST(DataExchange, ATextOverTheLimitCanBeShortened)
{
    ScriptedHost host;
    FormDlg dialog;
    dialog.m_strName = "toolong"; // set by the program over the limit of 5
    fw::testing::OpenedDialog window(dialog);
    QLineEdit& name = NameBox(window);
    name.setCursorPosition(static_cast<int>(name.text().size()));
    // The result "toolon" has six bytes and is still over the limit, but it is shorter than
    // before, so the edit is accepted.
    QTest::keyClick(&name, Qt::Key_Backspace);
    EXPECT_EQ(name.text().toStdString(), "toolon");
    // The undo makes the text longer again, from 6 to 7 bytes, and still has to pass. No message
    // is queued at this point, so one shown here would fail the test.
    QTest::keyClick(&name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name.text().toStdString(), "toolong") << "an undo is taken, without the limit message";
    QTest::keyClick(&name, Qt::Key_Backspace);
    name.setCursorPosition(0);
    QTest::keyClick(&name, Qt::Key_Delete);
    EXPECT_EQ(name.text().toStdString(), "oolon");
    // The text is now exactly five bytes, so one more letter would make six. The expectation is
    // queued this late so that a message from an earlier step cannot use it up.
    host.ExpectMessage(TooLongMessage(5));
    QTest::keyClick(&name, Qt::Key_X);
    EXPECT_EQ(name.text().toStdString(), "oolon") << "typing that would lengthen it is refused";
    EXPECT_TRUE(host.Done());
    // The first key replaces all five selected letters with "o", and the second adds "k", so
    // neither step comes near the limit.
    name.selectAll();
    QTest::keyClicks(&name, "ok");
    EXPECT_EQ(name.text().toStdString(), "ok") << "typing over a selection that shortens it";
}

namespace
{

// Exchanges with an id that the form's template lacks.
class MissingControlDlg : public fw::Dialog
{
public:
    MissingControlDlg() : fw::Dialog(IDD_TEST_FORM) {}

    // The starting values are neither empty nor zero, so an exchange that wrote a default into a
    // member would show up in the test.
    std::string m_strText = "kept";
    std::string m_strLimited = "kept too";
    float m_fValue = 3.5f;

protected:
    void DoDataExchange(fw::DataExchange& dx) override
    {
        dx.Text(4242, m_strText);
        // "kept too" has eight bytes against a limit of 19, so the length check cannot be what
        // leaves this member alone; it has to be the absent control.
        dx.Text(4243, m_strLimited, 19);
        dx.Float(4244, m_fValue);
    }
};

// Collects the critical log lines written while it lives.
class CriticalLog
{
public:
    // Qt has one message handler for the whole process and takes a plain function, so the lines
    // sit in a static list and not in the object. Clearing it here lets each log start empty; two
    // logs alive at once would share the list.
    CriticalLog() : m_previous(qInstallMessageHandler(&CriticalLog::Collect)) { Lines().clear(); }
    // Puts back the handler that was installed before. This is also why the class cannot be
    // copied: a copy would restore the handler a second time, at the wrong moment.
    ~CriticalLog() { qInstallMessageHandler(m_previous); }
    CriticalLog(const CriticalLog&) = delete;
    CriticalLog& operator=(const CriticalLog&) = delete;

    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void Collect(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Messages of other kinds are dropped and not passed on to the previous handler while the
        // log lives.
        if (type == QtCriticalMsg)
            Lines().push_back(text.toStdString());
    }

    QtMessageHandler m_previous;
};

// The host is made inside this function so that in the death test it exists just in the child
// process. In the parent no script is queued that would stay unanswered.
int RunMissingControlDialog(MissingControlDlg& dialog)
{
    ScriptedHost host;
    host.ExpectDialog("Test Form").Press(ID_OK);
    return dialog.DoModal();
}

} // namespace

TEST(DataExchange, AnIdTheTemplateLacksFailsLoudlyAndLeavesTheMember)
{
    MissingControlDlg dialog;
#ifdef NDEBUG
    // Has to be installed before the dialog runs, since the first three lines are written while it
    // opens.
    CriticalLog log;
    EXPECT_EQ(RunMissingControlDialog(dialog), ID_OK) << "OK still ends the dialog";
    EXPECT_EQ(dialog.m_strText, "kept");
    EXPECT_EQ(dialog.m_strLimited, "kept too");
    EXPECT_EQ(dialog.m_fValue, 3.5f);
    // Each exchange, when the dialog opens and again on OK.
    ASSERT_EQ(CriticalLog::Lines().size(), 6u);
    // Three exchanges run twice, which gives the six lines. The first is the text exchange with
    // 4242 on opening, because DoDataExchange handles that id first.
    EXPECT_EQ(CriticalLog::Lines()[0],
              "Data exchange of dialog " + std::to_string(IDD_TEST_FORM) +
                  ": the template has no control 4242; the member is left unchanged.");
#else
    // Without NDEBUG the process ends at the first exchange that lacks its control, so the dialog
    // is run in a child process and the text it dies with is matched.
    EXPECT_DEATH(RunMissingControlDialog(dialog), "control the template lacks");
#endif
}
