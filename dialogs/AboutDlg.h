#pragma once

#include "framework/Dialog.h"

// "About Vorlin": the program's name, version and the maker's notice.
class CAboutDlg : public fw::Dialog
{
public:
    explicit CAboutDlg(fw::Window* pParent = nullptr);
};
