#pragma once

#include "framework/Dialog.h"

#include <string>

// "Confirmation of Data Sharing": Yes makes the material a shortcut to the
// data of the type of the same name.
class CDataShareDlg : public fw::Dialog
{
public:
    explicit CDataShareDlg(fw::Window* pParent = nullptr);

    std::string m_strType; // shown, not edited

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
