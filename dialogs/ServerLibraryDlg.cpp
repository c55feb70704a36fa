#include "dialogs/ServerLibraryDlg.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

namespace
{
constexpr int kAddressLimit = 1000;
constexpr int kNameLimit = 200;
} // namespace

CServerLibraryDlg::CServerLibraryDlg(int nTemplate, fw::Window* pParent) : fw::Dialog(nTemplate, pParent)
{
}

void CServerLibraryDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_SERVER_ADDRESS, m_strAddress, kAddressLimit);
    dx.Text(IDC_SERVER_LIBRARY_NAME, m_strName, kNameLimit);
}
