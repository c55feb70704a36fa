/*
 * Runs a dialog in a real, blocking modal loop while a test steers it from timer callbacks. The
 * callback has to be queued before DoModal is entered, because the calling code gets no further
 * turn until the loop ends. A watchdog timer on the same event loop ends a run that would
 * otherwise hang, and a callback can queue another one for a nested modal in the same way.
 */
#include "framework/testing/QtHostDriver.h"

#include "framework/Dialog.h"
#include "framework/DialogWindow.h"
#include "framework/QtModalHost.h"
#include "framework/ScopedModalHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace fw::testing
{
namespace
{

constexpr int kPatienceMs = 5000;

// Closes whatever modal windows are still open, innermost first.
void CloseModalWindows()
{
    while (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
    {
        modal->done(QDialog::Rejected);
        QApplication::processEvents();
        // A window that is still the active modal after done() would be found again on each pass,
        // so the loop gives up here.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

} // namespace

int RunWithQtHost(Dialog& dialog, const std::function<void(QWidget& window)>& drive)
{
    ScopedModalHost realHost(&QtModalHost::Instance());
    // Destroyed on return, which stops it: a dialog that closes in time reports no failure.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the dialog was still open after " << kPatienceMs << " ms";
        CloseModalWindows();
    });
    watchdog.start(kPatienceMs);
    WhenNextModalOpens(drive);
    return dialog.DoModal();
}

void WhenNextModalOpens(const std::function<void(QWidget& window)>& answer)
{
    // A zero timer fires once the modal loop that opens next is running.
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
        {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        // Keys reach a window only once the window system has activated it.
        if (!QTest::qWaitForWindowActive(modal))
            ADD_FAILURE() << "the modal window was not activated";
        // Called even after a failed activation, so that the callback can still close the window.
        answer(*modal);
    });
}

QWidget* ControlOf(QWidget& window, int id)
{
    auto* dialogWindow = dynamic_cast<DialogWindow*>(&window);
    return dialogWindow != nullptr ? dialogWindow->Control(id) : nullptr;
}

std::string MessageTextOf(QWidget& window)
{
    auto* box = qobject_cast<QMessageBox*>(&window);
    return box != nullptr ? box->text().toStdString() : std::string();
}

} // namespace fw::testing
