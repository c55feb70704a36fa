#include "tool/LibraryCommands.h"

#include "tool/ChartCommand.h"
#include "tool/CheckCommand.h"
#include "tool/EditCommands.h"
#include "tool/ExportCommand.h"
#include "tool/FindCommand.h"
#include "tool/ImportCommand.h"
#include "tool/InfoCommand.h"
#include "tool/LifecycleCommands.h"
#include "tool/ShowCommand.h"
#include "tool/TreeCommand.h"

void AddLibraryCommands(CLI::App& app)
{
    AddInfoCommand(app);
    AddTreeCommand(app);
    AddShowCommand(app);
    AddCheckCommand(app);
    AddLifecycleCommands(app);
    AddEditCommands(app);
    AddExportCommand(app);
    AddImportCommand(app);
    AddFindCommand(app);
    AddChartCommand(app);
}
