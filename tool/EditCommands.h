#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace CLI
{
class App;
}

struct CSetArgs
{
    std::string strLibrary;
    std::string strType;
    std::vector<std::string> assignments;  // "PROP=VALUE [UNIT]"
    std::string strDescription;
    bool bDescriptionGiven = false;
    int nSystem = 0;  // the unit system of values given without a unit
    bool bBreakLock = false;
};

struct CRenameArgs
{
    std::string strLibrary;
    std::string strType;
    std::string strNewType;
    bool bBreakLock = false;
};

// Changes the values (and the description) of one shared material type as
// the property sheet's OK does, under the library's writer lock; prints
// what it changed. Throws CCommandError when the type or a property is
// unknown or the write fails; nothing is changed then.
void RunSet(const CSetArgs& args, std::ostream& out);

// Renames a shared material type, every entry of it, as the list's Rename
// does, and saves the index; prints what it renamed.
void RunRename(const CRenameArgs& args, std::ostream& out);

// set LIB TYPE PROP=VALUE... [--description TEXT] [--system N] [--break-lock]
// rename LIB TYPE NEWTYPE [--break-lock]
void AddEditCommands(CLI::App& app);
