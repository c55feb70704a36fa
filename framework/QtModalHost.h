#pragma once

#include "framework/ModalHost.h"

namespace fw
{

// The program's modal host: runs each modal thing in Qt's own modal loop.
class QtModalHost final : public ModalHost
{
public:
    static QtModalHost& Instance();

    int RunDialog(Dialog& dialog) override;
    int ShowMessage(const std::string& caption, const std::string& text) override;
    int RunFileDialog(FileDialog& dialog) override;
    int RunPopupMenu(PopupMenu& menu, const QPoint& screenPosition) override;
    int RunPropertySheet(PropertySheet& sheet) override;
    int RunPrintJob(PrintJob& job) override;
};

} // namespace fw
