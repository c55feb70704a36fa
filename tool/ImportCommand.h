#pragma once

#include "formats/ImportPlan.h"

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
    std::string strFormat;  // "json", "csv" or "fcmat"; empty: from the file's extension
    ShareRule share = ShareRule::Join;
    bool bUpdate = false;   // rewrite the values of types the library holds
    bool bDryRun = false;
    bool bBreakLock = false;
    CImportOptions options;  // how to read the file; its root name comes from the library
};

// Validates the whole file, plans the import on the library and, unless a
// dry run, writes it all or nothing under the library's writer lock. Throws CCommandError on bad input or a
// failed write; the library is then as it was.
void RunImport(const CImportArgs& args, std::ostream& out);

inline constexpr char IMPORT_COMMAND[] = "import";
inline constexpr char IMPORT_DESCRIPTION[] =
    "Add the materials of an exported or hand-written JSON or CSV file, or of a folder of "
    "FreeCAD material cards, to a library (make one with `new` first).\n"
    "Categories along each path are created when missing; a type new to the library gets "
    "a record with the file's values; a type shared elsewhere in the library joins that "
    "record and keeps its values (--share join) or is skipped (--share skip); a type "
    "already in its category is skipped, or with --update gets the file's values. The "
    "whole file is checked first: every error is reported and nothing is written.";

// import LIB FILE|DIR [--format json|csv|fcmat] [--system N] [--share join|skip]
//        [--update] [--dry-run] [--delimiter D] [--decimal-comma] [--encoding E] [--fit]
//        [--break-lock]
void AddImportCommand(CLI::App& app);
