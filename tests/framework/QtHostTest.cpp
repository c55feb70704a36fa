// The program's own host, in Qt's real modal loops, driven with key and mouse
// events: it behaves as the scripted host assumes.
#include "TestDialogs.h"

#include "framework/MessageBox.h"
#include "framework/QtModalHost.h"
#include "framework/Window.h"
#include "framework/testing/OpenedDialog.h"
#include "framework/testing/QtHostDriver.h"
#include "framework/testing/UserInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <memory>

using fw::testing::ControlOf;
using fw::testing::RunWithQtHost;
using fw::testing::WhenNextModalOpens;

namespace
{

// Keys go to the control with the focus, as a user's keys do.
void PressKey(QWidget& window, Qt::Key key)
{
    // Qt reports no focus widget when none of the program's windows has the keys; the key then
    // goes to the window itself.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key);
}

} // namespace

TEST(QtHost, TypingAndEnterEndWithOkAndTheTypedText)
{
    FormDlg dialog;
    const int result = RunWithQtHost(dialog, [](QWidget& window) {
        // The static text before it in the template is no tab stop, so the name box comes first.
        EXPECT_EQ(QApplication::focusWidget(), ControlOf(window, IDC_TEST_NAME)) << "the first tab stop has the focus";
        auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(name, nullptr);
        fw::testing::TypeKeys(*name, "abcde");
        PressKey(window, Qt::Key_Return);
    });
    EXPECT_EQ(result, ID_OK);
    EXPECT_EQ(dialog.m_strName, "abcde");
}

TEST(QtHost, EscapeEndsWithCancel)
{
    FormDlg dialog;
    const int result = RunWithQtHost(dialog, [](QWidget& window) {
        QTest::keyClicks(ControlOf(window, IDC_TEST_NAME), "abc");
        PressKey(window, Qt::Key_Escape);
    });
    EXPECT_EQ(result, ID_CANCEL);
    // "abc" did reach the edit box, but a cancel moves nothing back, so the member is still empty.
    EXPECT_EQ(dialog.m_strName, "");
}

TEST(QtHost, ClosingTheWindowEndsWithCancel)
{
    FormDlg dialog;
    // No button is pressed here, so the result must come from the closing itself.
    EXPECT_EQ(RunWithQtHost(dialog, [](QWidget& window) { window.close(); }), ID_CANCEL);
}

TEST(QtHost, EnterPressesADefaultNoButton)
{
    QuestionDlg dialog;
    // The default button of this template carries ID_CANCEL, so Enter must not be taken for ID_OK.
    EXPECT_EQ(RunWithQtHost(dialog, [](QWidget& window) { PressKey(window, Qt::Key_Return); }), ID_CANCEL);
}

TEST(QtHost, ARefusedTextShowsAMessageAndKeepsTheDialogOpen)
{
    FormDlg dialog;
    // Seven bytes against a limit of 5. The text is set in the member because typing could not get
    // it past the limit.
    dialog.m_strName = "toolong";
    std::string message;
    const int result = RunWithQtHost(dialog, [&message](QWidget& window) {
        // Registered before Return is pressed: the message box runs its own modal loop inside that
        // key click, and the click returns only after the box has been closed by the Return sent
        // here.
        WhenNextModalOpens([&message](QWidget& box) {
            message = fw::testing::MessageTextOf(box);
            EXPECT_EQ(box.windowTitle().toStdString(), kTestAppTitle);
            QTest::keyClick(&box, Qt::Key_Return);
        });
        PressKey(window, Qt::Key_Return);
        EXPECT_TRUE(window.isVisible()) << "the dialog stays open after the refusal";
        auto* name = qobject_cast<QLineEdit*>(ControlOf(window, IDC_TEST_NAME));
        // Waiting comes before the focus check, since QApplication::focusWidget() names the
        // refused control only once its window is active again.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the dialog is active again";
        EXPECT_EQ(QApplication::focusWidget(), name) << "the refused control has the focus";
        // The refused text is selected as a whole, so that the user's next key replaces it.
        EXPECT_EQ(name->selectedText(), "toolong");
        name->selectAll();
        QTest::keyClicks(name, "ok");
        PressKey(window, Qt::Key_Return);
    });
    EXPECT_EQ(message, TooLongMessage(5));
    EXPECT_EQ(result, ID_OK);
    EXPECT_EQ(dialog.m_strName, "ok");
}

TEST(QtHost, AKeyPastTheLimitShowsTheLimitMessageAndTypingGoesOn)
{
    FormDlg dialog;
    std::string message;
    const int result = RunWithQtHost(dialog, [&message](QWidget& window) {
        auto* name = qobject_cast<QLineEdit*>(ControlOf(window, IDC_TEST_NAME));
        ASSERT_NE(name, nullptr);
        // Five letters fill the box exactly to its limit, without a message.
        QTest::keyClicks(name, "abcde");
        WhenNextModalOpens([&message](QWidget& box) {
            message = fw::testing::MessageTextOf(box);
            QTest::keyClick(&box, Qt::Key_Return);
        });
        // The sixth letter is the one refused: the message opens and closes within this click, and
        // the text must still be "abcde".
        QTest::keyClick(name, Qt::Key_F);
        EXPECT_EQ(name->text().toStdString(), "abcde");
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the dialog is active again";
        EXPECT_EQ(QApplication::focusWidget(), name) << "the edit box keeps the focus";
        // Backspace leaves "abcd" and makes room for one byte, so the x is accepted and OK returns
        // "abcdx".
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClick(name, Qt::Key_X);
        PressKey(window, Qt::Key_Return);
    });
    EXPECT_EQ(message, TooLongMessage(5));
    EXPECT_EQ(result, ID_OK);
    EXPECT_EQ(dialog.m_strName, "abcdx");
}

TEST(QtHost, ADoubleClickWithTheMouseReachesTheHandler)
{
    ChoiceDlg dialog;
    const int result = RunWithQtHost(dialog, [](QWidget& window) {
        fw::testing::DoubleClick(*ControlOf(window, IDC_TEST_LAST));
    });
    // ChoiceDlg ends itself with 100 plus the control's id on a double click, here 100 + 1012 =
    // 1112. No button could give that result.
    EXPECT_EQ(result, 100 + IDC_TEST_LAST);
    ASSERT_FALSE(dialog.m_events.empty());
    // The first press of a double click is reported as a plain click, ahead of the double click.
    EXPECT_EQ(dialog.m_events.front(), "click 1012");
}

namespace
{

// A window of the program around a plain widget.
class WidgetWindow final : public fw::Window
{
public:
    // The widget is only pointed to, not owned: the tests keep it in a unique_ptr and decide when
    // it goes.
    explicit WidgetWindow(QWidget* widget) : m_pWidget(widget) {}
    QWidget* NativeWidget() const override { return m_pWidget; }

private:
    QWidget* m_pWidget;
};

} // namespace

TEST(QtHost, ADialogWhoseParentIsDestroyedWhileItIsOpenEndsAsCancelAndIsDeletedOnce)
{
    // Held by a unique_ptr so that the steps below can destroy it in the middle of the dialog's
    // modal loop.
    auto parentWidget = std::make_unique<QWidget>();
    parentWidget->show();
    WidgetWindow parent(parentWidget.get());
    fw::Dialog dialog(IDD_TEST_FORM, &parent);
    const int result = RunWithQtHost(dialog, [&parentWidget](QWidget& window) {
        EXPECT_EQ(window.parentWidget(), parentWidget.get());
        parentWidget.reset(); // takes its child, the dialog's window, with it
    });
    EXPECT_EQ(result, ID_CANCEL);
    // The dialog must have let go of the window that its parent deleted; keeping the pointer would
    // lead to a second delete.
    EXPECT_EQ(dialog.NativeWidget(), nullptr);
}

TEST(QtHost, TheWindowBehindADialogHasTheKeysAgainOnceItEnds)
{
    // Not every window system gives the keys back by itself (X without a
    // window manager does not): the keys and shortcuts of the window behind
    // must work once a dialog it opened has ended.
    auto parentWidget = std::make_unique<QWidget>();
    parentWidget->show();
    parentWidget->activateWindow();
    // The parent must be active before the dialog opens. Otherwise the last check would not show
    // that the keys came back to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(parentWidget.get()));
    WidgetWindow parent(parentWidget.get());
    fw::Dialog dialog(IDD_TEST_FORM, &parent);
    EXPECT_EQ(RunWithQtHost(dialog, [](QWidget& window) { PressKey(window, Qt::Key_Escape); }), ID_CANCEL);
    EXPECT_TRUE(QTest::qWaitForWindowActive(parentWidget.get()));
}

namespace
{

// The initial values are the opposite of what the tests expect: no width, an icon, not the default
// button. If the box is never examined, the comparisons fail instead of passing by chance.
struct MessageBoxLook
{
    int width = 0;
    QSize buttonSize;
    QFont buttonFont;
    bool buttonHasIcon = true;
    bool buttonIsDefault = false;
};

// Shows a message with the program's own host and notes how the box looks.
MessageBoxLook ShowAndLook(const std::string& caption, const std::string& text)
{
    MessageBoxLook look;
    // Everything is copied while the box is open, because ShowMessage returns only after it has
    // closed. The final Return closes it and must count as OK.
    WhenNextModalOpens([&look](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        ASSERT_NE(box, nullptr);
        look.width = box->width();
        auto* ok = qobject_cast<QPushButton*>(box->button(QMessageBox::Ok));
        ASSERT_NE(ok, nullptr);
        look.buttonSize = ok->size();
        look.buttonFont = ok->font();
        look.buttonHasIcon = !ok->icon().isNull();
        look.buttonIsDefault = ok->isDefault();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(fw::QtModalHost::Instance().ShowMessage(caption, text), ID_OK);
    return look;
}

} // namespace

TEST(QtHost, AMessageBoxIsWideEnoughForItsWholeCaption)
{
    const std::string caption = "Structural steels of the bridge project, revision 12 (checked in)";
    const MessageBoxLook look = ShowAndLook(caption, "Saved.");
    // The caption's text in the title font, and beside it the window's icon
    // and its close box, each at least as wide as the title bar is high.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    // The larger of the two heights is taken, since a style may report a bar lower than the title
    // font needs.
    const int barHeight = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), title.height());
    // For example, a caption 400 pixels wide with a bar 20 high requires a box of at least 400 + 3
    // * 20 = 460 pixels.
    EXPECT_GE(look.width, title.horizontalAdvance(QString::fromStdString(caption)) + 3 * barHeight);
}

TEST(QtHost, AMessageBoxButtonLooksLikeTheDialogsButtons)
{
    FormDlg dialog;
    // This object stays in scope to the end of the test, so dialogOk still points to a live button
    // when it is compared after the message box has gone.
    fw::testing::OpenedDialog form(dialog);
    auto* dialogOk = qobject_cast<QPushButton*>(form.Control(ID_OK)); // 50 x 14 units, as the dialogs' buttons
    ASSERT_NE(dialogOk, nullptr);
    const MessageBoxLook look = ShowAndLook(kTestAppTitle, "Saved.");
    EXPECT_EQ(look.buttonSize.width(), dialogOk->width());
    EXPECT_EQ(look.buttonSize.height(), dialogOk->height());
    // Comparing the fonts as text covers family, size and weight at once and makes a difference
    // readable in the failure.
    EXPECT_EQ(look.buttonFont.toString().toStdString(), dialogOk->font().toString().toStdString());
    EXPECT_FALSE(look.buttonHasIcon) << "the dialogs' buttons show no picture";
    EXPECT_TRUE(look.buttonIsDefault) << "drawn as the default button, as a dialog's OK is";
}
