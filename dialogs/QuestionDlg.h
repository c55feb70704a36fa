#pragma once

#include "framework/Dialog.h"
#include "res/ResourceIds.h"

#include <string>

// A yes-or-no question of the program's own (dialog 40000, or another
// template with the same controls): Yes ends it with ID_OK; No, Escape and
// the close box with ID_CANCEL.
class CQuestionDlg : public fw::Dialog
{
public:
    explicit CQuestionDlg(std::string text, fw::Window* pParent = nullptr, int nTemplateId = IDD_QUESTION);

    std::string m_strText;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
