#pragma once

#include <string>

namespace fw
{

class Dialog;

// The one place where modal things run: a dialog's DoModal, a message box
// (later also file dialogs, popup menus and property sheets). The program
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

    // The installed host, or the program's own host when none is installed.
    static ModalHost& Current();
    // Installs a host (nullptr: the program's own) and returns the one it replaces.
    static ModalHost* Install(ModalHost* host);
};

} // namespace fw
