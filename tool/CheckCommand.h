#pragma once

#include <string>
#include <vector>

namespace CLI
{
class App;
}

// vorlin-tool check LIB [--json]: the integrity of the index against the data file.
void AddCheckCommand(CLI::App& app);

// The integrity findings of a library, one line each with what a compaction
// would do about it; empty for a sound library.
std::vector<std::string> DescribeFindingsForCompaction(const char* pszIndexFile, const char* pszDataFile);
