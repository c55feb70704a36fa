/*
 * Registers the library commands in a fixed order.
 */
#include "tool/LibraryCommands.h"

#include "tool/ChartCommand.h"
#include "tool/CheckCommand.h"
#include "tool/EditCommands.h"
#include "tool/FindCommand.h"
#include "tool/InfoCommand.h"
#include "tool/LifecycleCommands.h"
#include "tool/ShowCommand.h"
#include "tool/TreeCommand.h"

void AddLibraryCommands(CLI::App& app, const std::function<void(CLI::App&)>& addInterchange)
{
    AddInfoCommand(app);
    AddTreeCommand(app);
    AddShowCommand(app);
    AddCheckCommand(app);
    AddLifecycleCommands(app);
    AddEditCommands(app);
    // Called during registration, so the function must not be empty: calling an empty
    // std::function throws std::bad_function_call.
    addInterchange(app);
    AddFindCommand(app);
    AddChartCommand(app);
}
