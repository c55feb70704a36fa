#include "framework/QtModalHost.h"

#include "framework/Dialog.h"
#include "framework/DialogWindow.h"
#include "framework/FileDialog.h"
#include "framework/MessageBoxWindow.h"
#include "framework/PopupMenu.h"
#include "framework/PrintJob.h"
#include "framework/PropertySheet.h"
#include "framework/PropertySheetWindow.h"
#include "framework/Window.h"
#include "framework/StandardIds.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QPrinter>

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

// Not every window system gives the keys back to the window behind a modal
// one once it ends (X without a window manager does not), and without them
// neither typing nor the shortcuts reach it. Made before the modal window
// runs, this gives them back when it goes out of scope: to the parent's
// window, else to the window active before it opened.
class KeysBackToWindowBehind
{
public:
    explicit KeysBackToWindowBehind(QWidget* parent)
        : m_behind(parent != nullptr ? parent->window() : QApplication::activeWindow())
    {
    }
    ~KeysBackToWindowBehind()
    {
        if (m_behind != nullptr)
            m_behind->activateWindow();
    }
    KeysBackToWindowBehind(const KeysBackToWindowBehind&) = delete;
    KeysBackToWindowBehind& operator=(const KeysBackToWindowBehind&) = delete;

private:
    QPointer<QWidget> m_behind;
};

// "Index File (*.idx)|*.idx||" as Qt's name filters.
QStringList NameFilters(const std::string& filter)
{
    QStringList filters;
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    {
        if (parts[i].isEmpty())
            break;
        const QString pattern = parts[i + 1].split(QLatin1Char(';')).join(QLatin1Char(' '));
        filters << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters;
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
    const KeysBackToWindowBehind keysBack(window->parentWidget());
    // OnInitDialog may already have ended the dialog.
    const int result = window->IsEnded() ? window->result() : window->exec();
    // A window whose parent was destroyed while it was open is gone with it.
    const bool taken = dialog.NativeWidget() == nullptr;
    dialog.DestroyDialogWindow();
    return taken ? ID_CANCEL : result;
}

int QtModalHost::ShowMessage(const std::string& caption, const std::string& text)
{
    QWidget* parent = MessageParent();
    const KeysBackToWindowBehind keysBack(parent);
    MessageBoxWindow box(caption, text, parent);
    box.exec();
    return ID_OK;
}

int QtModalHost::RunFileDialog(FileDialog& dialog)
{
    QWidget* parent = dialog.Parent() != nullptr ? dialog.Parent()->NativeWidget() : MessageParent();
    QFileDialog box(parent);
    box.setAcceptMode(dialog.GetMode() == FileDialog::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box.setFileMode(dialog.GetMode() == FileDialog::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    box.setNameFilters(NameFilters(dialog.Filter()));
    box.setDefaultSuffix(QString::fromStdString(dialog.DefaultExt()));
    if (!dialog.OverwritePrompt())
        box.setOption(QFileDialog::DontConfirmOverwrite);
    // A pattern as the initial name ("*.idx") only filters; a plain name is proposed.
    if (!dialog.InitialFolder().empty())
        box.setDirectory(QString::fromStdString(dialog.InitialFolder()));
    const QString initial = QString::fromStdString(dialog.InitialFileName());
    if (!initial.isEmpty() && !initial.contains(QLatin1Char('*')))
        box.selectFile(initial);
    const KeysBackToWindowBehind keysBack(parent);
    const bool chosen = box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty();
    if (!chosen)
        return ID_CANCEL;
    dialog.SetChosenPath(box.selectedFiles().front().toStdString());
    return ID_OK;
}

int QtModalHost::RunPopupMenu(PopupMenu& menu, const QPoint& screenPosition)
{
    QWidget* owner = menu.Owner() != nullptr ? menu.Owner()->NativeWidget() : nullptr;
    QMenu popup(owner);
    for (const PopupMenu::Item& item : menu.Items())
    {
        if (item.id == 0)
        {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(QString::fromStdString(item.text));
        action->setData(item.id);
        action->setEnabled(item.enabled);
    }
    const QAction* chosen = popup.exec(screenPosition);
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

int QtModalHost::RunPropertySheet(PropertySheet& sheet)
{
    PropertySheetWindow* window = sheet.CreateSheetWindow();
    if (window == nullptr)
        return -1;
    const KeysBackToWindowBehind keysBack(window->parentWidget());
    const int result = window->exec();
    // A window whose parent was destroyed while it was open is gone with it.
    const bool taken = sheet.NativeWidget() == nullptr;
    sheet.DestroySheetWindow();
    return taken ? ID_CANCEL : result;
}

int QtModalHost::RunPrintJob(PrintJob& job)
{
    QWidget* parent = job.Parent() != nullptr ? job.Parent()->NativeWidget() : MessageParent();
    QPrinter printer(QPrinter::HighResolution);
    if (job.IsLandscape())
        printer.setPageOrientation(QPageLayout::Landscape);
    if (job.IsPreview())
    {
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(QString::fromStdString(job.Title()));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&job](QPrinter* pages) { job.Paint(*pages); });
        preview.exec();
        return ID_OK;
    }
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return ID_CANCEL;
    job.Paint(printer);
    return ID_OK;
}

} // namespace fw
