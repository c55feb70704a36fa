#pragma once

#include "formats/ImportFile.h"

class CImportErrors;

// Threads: one at a time.

// The material cards (*.FCMat, YAML or the older INI form) in a folder tree
// as an import file: each folder below the top one a category under the
// library's root. Errors of each card go to errors and reading goes on.
CImportFile ReadFcmatFolder(const std::string& strFolder, const CImportOptions& options,
                            CImportErrors& errors);
