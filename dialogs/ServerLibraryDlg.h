#pragma once

#include "framework/Dialog.h"

#include <string>

// "Open from Server", "Publish" and "Compare with Server": the server's
// address and the library's name on it; Compare with Server also the
// version.
class CServerLibraryDlg : public fw::Dialog
{
public:
    // nTemplate: IDD_OPEN_FROM_SERVER, IDD_PUBLISH or IDD_COMPARE_WITH_SERVER.
    explicit CServerLibraryDlg(int nTemplate, fw::Window* pParent = nullptr);

    std::string m_strAddress;
    std::string m_strName;
    // Compare with Server: the version typed, 0 when left empty (the latest).
    int m_nVersion = 0;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
    void OnOK() override;

private:
    bool m_bAsksVersion;
    std::string m_strVersion;
};
