/*
 * Runs the publish dialog and sends the saved library to a server. The address and name come from
 * the dialog, a second read-only database is opened from the index file, and the publisher sends
 * it over a new connection. A CServerError from any of these steps ends in one message box.
 */
#include "document/ServerPublish.h"

#include "database/MatDatabase.h"
#include "document/VorlinDoc.h"
#include "framework/MessageBox.h"
#include "res/ResourceIds.h"
#include "res/ServerMessages.h"
#include "server/LibraryPublisher.h"
#include "server/ServerConnection.h"
#include "server/ServerError.h"
#include "dialogs/ServerLibraryDlg.h"

#include <filesystem>

namespace
{
// The library is read again from its files: the document's own entries,
// some perhaps holding values being edited, are left alone.
std::unique_ptr<CMatDatabase> OpenSaved(const CVorlinDoc& document)
{
    const char* pszIndex = document.GetIndexFileName();
    auto database = std::make_unique<CMatDatabase>(pszIndex);
    // Rethrown as a server error so that the one handler in PublishToServer reports it too.
    if (const CResult opened = database->Open(pszIndex, CMatDatabase::OpenMode::ReadOnly); !opened)
        throw CServerError(opened.Describe());
    return database;
}
} // namespace

std::string& RememberedServerAddress()
{
    static std::string address;
    return address;
}

void PublishToServer(CVorlinDoc& document)
{
    CServerLibraryDlg dialog(IDD_PUBLISH);
    dialog.m_strAddress = RememberedServerAddress();
    dialog.m_strName = std::filesystem::path(document.GetIndexFileName()).stem().string();
    if (dialog.DoModal() != ID_OK)
        return;
    // Stored before the attempt, so a failed publish still offers the typed address next time.
    RememberedServerAddress() = dialog.m_strAddress;
    try
    {
        // Opened first: a library that cannot be read ends the command before a connection is
        // made.
        const std::unique_ptr<CMatDatabase> database = OpenSaved(document);
        CServerConnection connection{CServerAddress(dialog.m_strAddress)};
        const CPublishedVersion published = CLibraryPublisher(connection, *database).Publish(dialog.m_strName);
        fw::ShowMessageBox(msg::SERVER_PUBLISHED + std::to_string(published.nVersion) + msg::SERVER_PUBLISHED_OF +
                           dialog.m_strName + msg::SERVER_PUBLISHED_END);
    }
    catch (const CServerError& error)
    {
        fw::ShowMessageBox(msg::SERVER_PUBLISH_FAILED + std::string(error.what()));
    }
}
