#pragma once

// Threads: those of its library (see MatDatabase.h).

// The export formats, each writing a whole library from an export source.

#include <filesystem>
#include <ostream>

class CExportSource;
struct CCalculixUnits;

// One document: the tree with its materials and values.
void WriteJsonExport(CExportSource& source, std::ostream& out);
// One row a material, RFC 4180 quoting, units in the value headers; a
// text cell that a spreadsheet would take for a formula gets a leading
// apostrophe, unless bFormulaGuard is false.
void WriteCsvExport(CExportSource& source, std::ostream& out);
void WriteCsvExport(CExportSource& source, std::ostream& out, bool bFormulaGuard);
// MatML 3.1: one Material a shared type, property units in the metadata.
void WriteMatmlExport(CExportSource& source, std::ostream& out);
// CalculiX input-deck material blocks, one a shared type, in a consistent
// unit set; a material that no element could use is listed on notes.
void WriteCalculixExport(CExportSource& source, const CCalculixUnits& units, std::ostream& out,
                         std::ostream& notes);
// The CSV export's rows as one worksheet of an Excel workbook: texts as
// texts, numbers as numbers, an unset value as an empty cell, the header
// frozen and filtered. libxlsxwriter writes a number with 16 significant
// digits: returns how many values needed 17 and lost their last bit.
std::size_t WriteXlsxExport(CExportSource& source, const std::filesystem::path& file);
// One material card a shared type in the folder; returns the files written.
std::size_t WriteFcmatExport(CExportSource& source, const std::filesystem::path& folder);
