#pragma once

#include "framework/Dialog.h"

#include <string>

// "Library Locked": Yes takes over a lock that a program on another host
// left on a library; No opens the library read-only.
class CLockTakeOverDlg : public fw::Dialog
{
public:
    explicit CLockTakeOverDlg(fw::Window* pParent = nullptr);

    std::string m_strHolder; // who locked it, where and since when

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
