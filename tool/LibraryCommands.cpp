#include "tool/LibraryCommands.h"

#include "tool/CheckCommand.h"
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
}
