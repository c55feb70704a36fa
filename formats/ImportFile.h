#pragma once

// Threads: one at a time.

// The materials of a file to import, read and checked whole before anything
// is written: values converted into the storage system, every name within
// the limits of the library's formats.

#include "formats/MaterialValues.h"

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
    std::size_t nLine = 0;          // the line it was read from; 0 where lines do not apply
};

// Where a file names a category, for messages.
struct CImportPlace
{
    std::string strWhere;
    std::size_t nLine = 0;
};

struct CImportFile
{
    // Each distinct category path once: the names from the root down; a
    // category without materials is created too.
    std::vector<std::vector<std::string>> paths;
    // Where each path is named, where the format names categories of their
    // own (JSON); may be shorter than paths.
    std::vector<CImportPlace> pathPlaces;
    std::vector<CImportMaterial> materials;  // in file order
    // What the reading changed or left out, for the report.
    std::vector<std::string> notes;
};

enum class ImportFormat { Json, Csv, Fcmat };

struct CImportOptions
{
    std::optional<int> nSystem;     // --system: the unit system of values without units
    char cDelimiter = 0;            // CSV: 0 to take it from the header line
    bool bDecimalComma = false;     // CSV: a comma is the decimal mark even with ','
    std::string strEncoding;        // CSV: "windows-1252" or "latin1"; empty for UTF-8
    bool bFit = false;              // cards: cut names and descriptions that are too long
    // The library's root, for paths that are written without it.
    std::string strRootName = "Material Category";
};

// Reads and checks the whole file, a block at a time (a pipe or a device
// too): a row or a text over 1 MiB, more types than a library holds and
// JSON nested deeper than its tree are refused as soon as they are read. A
// file that names its own unit system must agree with --system. Throws
// CCommandError with the errors found (file, line or JSON path and the
// reason; the first 50, and how many more).
CImportFile ReadImportFile(const std::string& strFile, ImportFormat format,
                           const CImportOptions& options);

// The same for text already in memory, named strFile in messages (CSV and
// JSON; cards are read from a folder).
CImportFile ParseImportText(const std::string& strText, const std::string& strFile,
                            ImportFormat format, const CImportOptions& options);
