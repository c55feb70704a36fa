#pragma once

#include <string>

class QPoint;

namespace fw
{

class Dialog;
class FileDialog;
class PopupMenu;
class PrintJob;
class PropertySheet;

// The kinds of modal thing a host runs.
enum class ModalKind
{
    Dialog,
    Message,
    FileDialog,
    PopupMenu,
    PropertySheet,
    Print,
};

// The one place where modal things run: a dialog's DoModal, a message box,
// a file dialog, a popup menu, a property sheet, printing. The program
// runs Qt's modal loops through QtModalHost; tests install a scripted host
// that answers each modal in turn.
class ModalHost
{
public:
    virtual ~ModalHost() = default;

    // Shows a dialog until it ends; its result, or -1 when it has no template.
    virtual int RunDialog(Dialog& dialog) = 0;
    // Shows a message with an OK button only; ID_OK.
    virtual int ShowMessage(const std::string& caption, const std::string& text) = 0;
    // Asks for a file; ID_OK once the dialog's chosen path is set, else ID_CANCEL.
    virtual int RunFileDialog(FileDialog& dialog) = 0;
    // Shows a popup menu at a point of the screen; the command chosen, or 0.
    virtual int RunPopupMenu(PopupMenu& menu, const QPoint& screenPosition) = 0;
    // Shows a property sheet until it ends; ID_OK, ID_CANCEL, or -1 when a
    // page has no template.
    virtual int RunPropertySheet(PropertySheet& sheet) = 0;
    // Prints or previews a job's pages; ID_OK once they were painted (or the
    // preview closed), ID_CANCEL when the user cancelled. A host that does
    // not print cancels.
    virtual int RunPrintJob(PrintJob& job);

    // The installed host, or the program's own host when none is installed.
    static ModalHost& Current();
    // Installs a host (nullptr: the program's own) and returns the one it replaces.
    static ModalHost* Install(ModalHost* host);
};

} // namespace fw
