#pragma once

#include "tool/ImportPlan.h"

#include <optional>
#include <ostream>
#include <string>

namespace CLI
{
class App;
}

struct CImportArgs
{
    std::string strLibrary;
    std::string strFile;
    std::string strFormat;  // "json" or "csv"; empty: from the file's extension
    std::optional<int> nSystem;
    ShareRule share = ShareRule::Join;
    bool bDryRun = false;
    bool bBreakLock = false;
};

// Validates the whole file, plans the import on the library and, unless a
// dry run, writes it all or nothing under the library's writer lock. Throws CCommandError on bad input or a
// failed write; the library is then as it was.
void RunImport(const CImportArgs& args, std::ostream& out);

// import LIB FILE [--format json|csv] [--system N] [--share join|skip] [--dry-run]
//        [--break-lock]
void AddImportCommand(CLI::App& app);
