#pragma once

#include "framework/Dialog.h"

#include <string>

// "Update Confirm": Yes saves a changed database before its document closes.
class CUpdateConfirmDlg : public fw::Dialog
{
public:
    explicit CUpdateConfirmDlg(fw::Window* pParent = nullptr);

    std::string m_strIndexFile; // shown in the first line

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
