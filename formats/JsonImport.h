#pragma once

#include "formats/ImportFile.h"

#include <optional>

class CImportErrors;
class CImportFileStream;

// Threads: one at a time.

// A library document as export writes it (UTF-8 JSON) as an import file:
// every category of its tree, the empty ones too, and its materials with
// their values converted exactly from the document's unit system (or
// --system's) into the storage system. Each place is named "file:line:
// /json/path". A material's errors go to errors and reading goes on; text
// that is not JSON, or not a library document, ends the reading with a
// CCommandError. The document may nest no deeper than a library's tree,
// nor name more types than its data file holds.
CImportFile ParseJsonImport(CImportFileStream& input, std::optional<int> optionSystem, CImportErrors& errors);
