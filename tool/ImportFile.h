#pragma once

// The materials of a file to import, read and checked whole before anything
// is written: values converted into the storage system, every name within
// the limits of the library's formats.

#include "tool/MaterialValues.h"

#include <optional>
#include <string>
#include <vector>

struct CImportMaterial
{
    std::size_t nPath = 0;          // index of its category path in CImportFile::paths
    std::string strType;
    std::string strDescription;
    CValues values{};               // in the storage system
    std::string strWhere;           // "file:line" or "file: /json/path", for messages
};

struct CImportFile
{
    int nSystem = STORAGE_SYSTEM;   // the unit system the file's values were given in
    // Each distinct category path once: the names from the root down.
    std::vector<std::vector<std::string>> paths;
    std::vector<CImportMaterial> materials;  // in file order
};

enum class ImportFormat { Json, Csv };

// Reads and checks the whole file. nSystem is the --system option when
// given; a file that names its own unit system must agree with it. Throws
// CCommandError with file, line or JSON path and the reason.
CImportFile ReadImportFile(const std::string& strFile, ImportFormat format,
                           std::optional<int> nSystem);

// The same for text already in memory, named strFile in messages.
CImportFile ParseImportText(const std::string& strText, const std::string& strFile,
                            ImportFormat format, std::optional<int> nSystem);
