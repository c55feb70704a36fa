/*
 * Opens the latest version of a server's library from a local copy. OpenFromServer lists the
 * versions, turns server, name and version into a cache path, pulls the files if their index is
 * not there yet, and hands the path to the application's normal opening. The path must come out
 * the same on each run, or the copies already pulled would not be found.
 */
#include "app/ServerOpen.h"

#include "app/VorlinApp.h"
#include "document/ServerPublish.h"
#include "document/VorlinDoc.h"
#include "framework/MessageBox.h"
#include "res/ResourceIds.h"
#include "res/ServerMessages.h"
#include "server/LibraryPuller.h"
#include "server/ServerConnection.h"
#include "server/ServerError.h"
#include "server/ServerVersions.h"
#include "dialogs/ServerLibraryDlg.h"

#include <QStandardPaths>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
// A stable 64-bit hash (FNV-1a) that names a server's or a library's folder.
std::string HashText(const std::string& text)
{
    // The unsigned product wraps modulo 2^64, as the hash intends. Other constants would rename
    // the folders and orphan what is cached.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    // Sixteen hex digits, padded with zeros, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// Letters, digits, '-' and '_' stand; anything else (a dot would end the
// base name, a slash would leave the folder) becomes '_'. The hash keeps
// two names that differ only there apart.
std::string SafeName(const std::string& name)
{
    // "My Lib.v2" becomes "My_Lib_v2-" and eight hex digits. The hash covers the whole name, so it
    // also tells apart names that differ after the 60th character.
    std::string safe;
    for (const char c : name.substr(0, 60))
        safe += (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_') ? c : '_';
    return safe + "-" + HashText(name).substr(0, 8);
}

std::string CacheFolder()
{
    return (std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString()) /
            "server")
        .string();
}
} // namespace

std::string ServerCachePath(const std::string& cacheFolder, const std::string& server, const std::string& name,
                            int version)
{
    // The result has no extension; the index file is this path with ".idx" added.
    return (std::filesystem::path(cacheFolder) / HashText(server) / (SafeName(name) + "-v" + std::to_string(version)))
        .string();
}

void OpenFromServer(CVorlinApp& app)
{
    CServerLibraryDlg dialog(IDD_OPEN_FROM_SERVER);
    dialog.m_strAddress = RememberedServerAddress();
    if (dialog.DoModal() != ID_OK)
        return;
    RememberedServerAddress() = dialog.m_strAddress;
    std::string path;
    int version = 0;
    try
    {
        CServerConnection connection{CServerAddress(dialog.m_strAddress)};
        version = ListServerVersions(connection, dialog.m_strName).back().nNumber;
        path = ServerCachePath(CacheFolder(), connection.Describe(), dialog.m_strName, version);
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        // Turned into a CServerError so that the catch below reports it like a failed pull. A
        // folder that already exists is no error.
        if (error)
            throw CServerError(std::filesystem::path(path).parent_path().string() + ": the cache folder cannot be made");
        // The index file alone decides whether this version counts as cached.
        if (!std::filesystem::exists(path + ".idx"))
            CLibraryPuller(connection).Pull(dialog.m_strName, version, path);
    }
    catch (const CServerError& error)
    {
        fw::ShowMessageBox(msg::SERVER_OPEN_FAILED + std::string(error.what()));
        return;
    }
    auto* document = dynamic_cast<CVorlinDoc*>(app.OpenLibrary(path));
    if (document == nullptr)
        return;
    // Done after opening, as the document exists only then; its title replaces the cache file's
    // name.
    document->SetReadOnly();
    document->SetTitle(dialog.m_strName + msg::SERVER_TITLE_VERSION + std::to_string(version) +
                       msg::SERVER_TITLE_READ_ONLY);
}
