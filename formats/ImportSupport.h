#pragma once

// Threads: any; pure functions and constants.

// Pieces that the readers of the import formats share.

#include <string>
#include <vector>

// The prefix of a category path as the program shows it: "~\".
inline constexpr char IMPORT_PATH_PREFIX[] = "~\\";

// Throws CCommandError with "where: reason".
[[noreturn]] void RefuseImport(const std::string& strWhere, const std::string& strReason);

// Refuses a unit system other than 0 to 4.
void CheckUnitSystem(const std::string& strWhere, int nSystem);

// "~\Root\Name\" for names from the root down.
std::string ImportPathText(const std::vector<std::string>& path);
