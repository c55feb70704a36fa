#pragma once

#include "framework/Dialog.h"

#include <string>

// "Open from Server" and "Publish": the server's address and the library's
// name on it.
class CServerLibraryDlg : public fw::Dialog
{
public:
    // nTemplate: IDD_OPEN_FROM_SERVER or IDD_PUBLISH.
    explicit CServerLibraryDlg(int nTemplate, fw::Window* pParent = nullptr);

    std::string m_strAddress;
    std::string m_strName;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
