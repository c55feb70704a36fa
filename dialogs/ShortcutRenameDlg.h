#pragma once

#include "framework/Dialog.h"

// "Confirmation of Shortcut Rename": Yes renames every material that shares the data record.
class CShortcutRenameDlg : public fw::Dialog
{
public:
    explicit CShortcutRenameDlg(fw::Window* pParent = nullptr);
};
