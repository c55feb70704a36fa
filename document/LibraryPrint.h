#pragma once

#include <QString>

#include <memory>
#include <string>

class CMatDatabase;
class CUnitSystem;
class QPrinter;
class QTextDocument;

namespace fw
{
class Window;
}

// The unit systems a report's values are stored in and shown in.
struct ReportUnits
{
    CUnitSystem* pStorage = nullptr;
    CUnitSystem* pDisplay = nullptr;
};

// The printed library, a report to file: a title, then every category in
// the tree's order, each under its full path, with a table of its materials
// (type, description, last update and the eight values in the display
// system, their units in the table's head) in the list's order.
std::unique_ptr<QTextDocument> LibraryPrintDocument(const CMatDatabase& database, const std::string& title,
                                                    const ReportUnits& units);
// The document's pages on a printer, each headed by the title and "Page n of m".
void PaintReport(QPrinter& printer, QTextDocument& document, const std::string& title);

// Print and print preview of the library, through the modal host.
void PrintLibrary(const CMatDatabase& database, const std::string& title, const ReportUnits& units,
                  fw::Window* parent);
void PreviewLibrary(const CMatDatabase& database, const std::string& title, const ReportUnits& units,
                    fw::Window* parent);
