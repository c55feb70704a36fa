/*
 * Serves several templates with one class: address and name are exchanged in each, the version
 * only where the template asks for it. On OK a version that cannot be read keeps the dialog open
 * and puts the focus on its box.
 */
#include "dialogs/ServerLibraryDlg.h"

#include "framework/DataExchange.h"
#include "framework/MessageBox.h"
#include "res/LibraryCompareMessages.h"
#include "res/ResourceIds.h"

#include <charconv>
#include <optional>

namespace
{
constexpr int kAddressLimit = 1000;
constexpr int kNameLimit = 200;
constexpr int kVersionLimit = 10;

// A version as typed: 0 for an empty box (the latest), none for a text that
// is no version number.
std::optional<int> TypedVersion(std::string strText)
{
    // A text of blanks only ends up empty here, and so counts as the latest version.
    strText.erase(0, strText.find_first_not_of(" \t"));
    strText.erase(strText.find_last_not_of(" \t") + 1);
    if (strText.empty())
        return 0;
    int nVersion = 0;
    const char* pEnd = strText.data() + strText.size();
    const auto [pStop, error] = std::from_chars(strText.data(), pEnd, nVersion);
    // Parsing stops at the first character that is no digit, so "12a" leaves pStop before pEnd and
    // is refused. A number too large for int sets error. A typed "0" is refused too, because 0 is
    // the result for an empty box.
    if (error != std::errc() || pStop != pEnd || nVersion < 1)
        return std::nullopt;
    return nVersion;
}
} // namespace

CServerLibraryDlg::CServerLibraryDlg(int nTemplate, fw::Window* pParent)
    : fw::Dialog(nTemplate, pParent), m_bAsksVersion(nTemplate == IDD_COMPARE_WITH_SERVER)
{
}

void CServerLibraryDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_SERVER_ADDRESS, m_strAddress, kAddressLimit);
    dx.Text(IDC_SERVER_LIBRARY_NAME, m_strName, kNameLimit);
    if (m_bAsksVersion)
        dx.Text(IDC_SERVER_VERSION, m_strVersion, kVersionLimit);
}

void CServerLibraryDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_bAsksVersion)
    {
        const std::optional<int> nVersion = TypedVersion(m_strVersion);
        if (!nVersion)
        {
            fw::ShowMessageBox(msg::LIBRARY_COMPARE_NO_VERSION);
            FocusControl(IDC_SERVER_VERSION);
            return; // the dialog stays open with what the user typed
        }
        m_nVersion = *nVersion;
    }
    EndDialog(ID_OK);
}
