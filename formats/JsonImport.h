#pragma once

#include "formats/ImportFile.h"

#include <optional>

class CImportErrors;

// A library document as export writes it (UTF-8 JSON) as an import file:
// every category of its tree, the empty ones too, and its materials with
// their values converted exactly from the document's unit system (or
// --system's) into the storage system. Each place is named "file:line:
// /json/path". A material's errors go to errors and reading goes on; text
// that is not JSON, or not a library document, ends the reading with a
// CCommandError.
CImportFile ParseJsonImport(const std::string& strText, const std::string& strFile,
                            std::optional<int> optionSystem, CImportErrors& errors);
