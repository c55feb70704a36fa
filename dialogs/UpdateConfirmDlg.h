#pragma once

#include "framework/Dialog.h"

#include <string>

// "Update Confirm": Yes saves a changed database before its document closes.
// Its "No" button ends it with RESULT_NO, told apart from Escape and the
// close box (ID_CANCEL), which drop nothing.
class CUpdateConfirmDlg : public fw::Dialog
{
public:
    static constexpr int RESULT_NO = 7;

    explicit CUpdateConfirmDlg(fw::Window* pParent = nullptr);

    std::string m_strIndexFile; // shown in the first line

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
    void OnClicked(int id) override;
};
