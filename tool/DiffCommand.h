#pragma once

#include "database/MatDatabase.h"
#include "selection/LibrarySnapshot.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CLibraryDiff;

namespace CLI
{
class App;
}

// The arguments of vorlin-tool diff: two library files, or two versions of a
// library on a server (--server), or one version and a file (--with).
struct CDiffArgs
{
    std::string strFirst;   // A, or NAME
    std::string strSecond;  // B, or V1
    std::string strThird;   // V2, with --server
    std::vector<std::string> positionals;  // those given, in order
    std::string strServer;
    std::string strWith;
    bool bJson = false;
    int nSystem = 0;
};

// What a diff against a server compares, from CDiffArgs.
struct CServerDiffRequest
{
    std::string strServer;
    std::string strName;
    int nOldVersion = 0;
    int nNewVersion = 0;  // 0: the latest
    std::string strWith;  // a library file to stand for the new side
};

// Reads NAME V1 [V2] and --with of a diff with --server; throws
// CCommandError when they do not fit together.
CServerDiffRequest ServerDiffRequestOf(const CDiffArgs& args);

// A library file opened for reading, and its snapshot.
struct COpenedSnapshot
{
    std::unique_ptr<CMatDatabase> pDatabase;
    CLibrarySnapshot snapshot;
};

// Throws CCommandError when the library cannot be read.
COpenedSnapshot OpenLibrarySnapshot(const std::string& strLibrary);

// What changed from one library file to another. The engine is for one
// thread, so the two are opened one after the other; the first one's
// values are read while the second opens, the second one's while the trees
// are paired. Both are left open in opened, for the caller to close or keep.
CLibraryDiff DiffLibraryFiles(const std::string& strOld, const std::string& strNew,
                              std::pair<COpenedSnapshot, COpenedSnapshot>& opened);

// Registers diff. Two files are compared here; a diff with --server is
// given to runServer (vorlin-tool hands it over to vorlin-tool-server).
void AddDiffCommand(CLI::App& app, const std::function<void(const CDiffArgs&)>& runServer);

// Prints a diff as text or JSON, values in unit system nSystem, and ends
// the command as diff does: exit 0 when the two are the same, 1 when not.
void ReportDiff(const CLibraryDiff& diff, const CDiffArgs& args);
