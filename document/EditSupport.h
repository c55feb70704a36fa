#pragma once

// What the edit commands share: placing copies in a category and telling
// the user what could not be placed.

#include <memory>
#include <string>
#include <vector>

class CBinaryFile;
class CMatCategory;
class CMatDatabase;
class CMaterial;

namespace edit
{

// Adds an entry to a category, writing its record through the data file
// opened for update. One whose values could not be written leaves the
// category again (it would stay there without a record), and its name
// joins `failed`.
CMaterial* Place(CMatDatabase& database, CMatCategory* pCategory, std::unique_ptr<CMaterial> pEntry,
                 CBinaryFile& dataFile, std::vector<std::string>& failed);
// The category holds the type name already: the copy is skipped.
void ReportDuplicate(const char* pszType);
// Names the entries that could not be added, when there are any.
void ReportFailedAdditions(const CMatDatabase& database, const std::vector<std::string>& failed);

} // namespace edit
