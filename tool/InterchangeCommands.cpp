/*
 * Registers the export command, then the import command, for direct running.
 */
#include "tool/ExportCommand.h"
#include "tool/ImportCommand.h"
#include "tool/LibraryCommands.h"

void AddInterchangeCommands(CLI::App& app)
{
    AddExportCommand(app);
    AddImportCommand(app);
}
