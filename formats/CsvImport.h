#pragma once

#include "formats/ImportFile.h"

class CImportErrors;
class CImportFileStream;

// Threads: one at a time.

// The rows of CSV text (UTF-8), read from the stream a row at a time, as
// an import file, values already in the storage system. Each value column
// converts from the unit in its header ("elastic_modulus [GPa]"), or from
// --system when it names none. Row errors go to errors and reading goes
// on; errors in the header or the quoting, a row over 1 MiB and more types
// than a library holds end the reading.
CImportFile ParseCsvImport(CImportFileStream& input, const CImportOptions& options, CImportErrors& errors);

// The conventional unit symbol of a property's column in a unit system
// ("Pa", "kg/m^3", "1/K"; "psi", "lb/in^3", "1/°F"); empty for a ratio.
const char* CsvColumnUnit(int nSystem, std::size_t nProperty);
