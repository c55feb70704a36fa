#pragma once

#include <QString>

#include <memory>
#include <string>

class CMatDatabase;
class QTextDocument;

namespace fw
{
class Window;
}

// The printed library: a title, then every category in the tree's order,
// each under its full path, with its materials (type, description, last
// update) in the list's order.
std::unique_ptr<QTextDocument> LibraryPrintDocument(const CMatDatabase& database, const std::string& title);

// Print and print preview of the library, through the modal host.
void PrintLibrary(const CMatDatabase& database, const std::string& title, fw::Window* parent);
void PreviewLibrary(const CMatDatabase& database, const std::string& title, fw::Window* parent);
