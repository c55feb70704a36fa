#pragma once

#include "framework/Dialog.h"

// "Deletion Confirmation": Yes deletes the selected materials; No is the default.
class CDeleteConfirmDlg : public fw::Dialog
{
public:
    explicit CDeleteConfirmDlg(fw::Window* pParent = nullptr);
};
