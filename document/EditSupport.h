#pragma once

// What the edit commands and their undo actions share: the program's edit
// buffer, placing copies in a category, and keeping the lists true.

#include <memory>
#include <string>
#include <vector>

class CMatCategory;
class CMatClipboard;
class CMatDatabase;
class CMatListView;
class CMaterial;
class CVorlinDoc;

namespace edit
{

// The application's edit buffer; nullptr outside the program.
CMatClipboard* Clipboard();

// Adds an entry to a category. One whose values could not be written leaves
// the category again (it would stay there without a record), and its name
// joins `failed`.
CMaterial* Place(CMatDatabase& database, CMatCategory* pCategory, std::unique_ptr<CMaterial> pEntry,
                 std::vector<std::string>& failed);
// The category holds the type name already: the copy is skipped.
void ReportDuplicate(const char* pszType);
// Names the entries that could not be added, when there are any.
void ReportFailedAdditions(const CMatDatabase& database, const std::vector<std::string>& failed);

// The document's other windows may list entries that are about to go: such
// a list is emptied, so that no row outlives its entry.
void EmptyOtherListsShowing(const CVorlinDoc& document, const CMatListView* acting, const std::vector<CMaterial*>& going);
// The document's list shows the category again.
void RefreshList(CVorlinDoc& document, CMatCategory* pCategory);

} // namespace edit
