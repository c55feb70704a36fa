#include "framework/QtModalHost.h"

#include "framework/Dialog.h"
#include "framework/DialogWindow.h"
#include "framework/StandardIds.h"

#include <QApplication>
#include <QMessageBox>

namespace fw
{
namespace
{

// A message belongs to the modal window in front, else to the active window.
QWidget* MessageParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

QtModalHost& QtModalHost::Instance()
{
    static QtModalHost host;
    return host;
}

int QtModalHost::RunDialog(Dialog& dialog)
{
    DialogWindow* window = dialog.CreateDialogWindow();
    if (window == nullptr)
        return -1;
    // OnInitDialog may already have ended the dialog.
    const int result = window->IsEnded() ? window->result() : window->exec();
    dialog.DestroyDialogWindow();
    return result;
}

int QtModalHost::ShowMessage(const std::string& caption, const std::string& text)
{
    QWidget* parent = MessageParent();
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Not every window system gives the keys back to the window behind.
    if (parent != nullptr)
        parent->activateWindow();
    return ID_OK;
}

} // namespace fw
