#include "document/UndoActions.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/EditSupport.h"
#include "document/MatClipboard.h"
#include "document/VorlinDoc.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

void ForgetCopy(CVorlinDoc*, CMatCategory*)
{
    if (CMatClipboard* clipboard = edit::Clipboard())
    {
        clipboard->Clear();
        clipboard->SetUndo(nullptr);
    }
}

void UndoRemove(CVorlinDoc* pDoc, CMatCategory* pCategory)
{
    CMatClipboard* clipboard = edit::Clipboard();
    if (clipboard == nullptr || clipboard->IsEmpty() || pDoc == nullptr || pCategory == nullptr)
        return;
    CMatDatabase& database = *pCategory->GetDatabase();
    std::vector<std::string> failed;
    std::vector<std::pair<std::unique_ptr<CMaterial>, CMatCategory*>> entries;
    for (CMaterial* copy = clipboard->First(); copy != nullptr; copy = clipboard->Next())
    {
        // Each copy goes back where it was taken from.
        if (std::unique_ptr<CMaterial> entry{copy->CloneMaterial()})
            entries.emplace_back(std::move(entry), clipboard->OriginOfLast());
    }
    for (auto& [entry, origin] : entries)
    {
        // A name the category holds again since would be there twice.
        if (database.FindMaterial(origin, entry->GetType()) != nullptr)
            edit::ReportDuplicate(entry->GetType());
        else
            edit::Place(database, origin, std::move(entry), failed);
    }
    pDoc->SetChanged(); // an undo changes the library as much as the edit it undoes
    edit::RefreshList(*pDoc, pCategory);
    clipboard->SetUndo(nullptr);
    edit::ReportFailedAdditions(database, failed);
}

void UndoPaste(CVorlinDoc* pDoc, CMatCategory* pCategory)
{
    CMatClipboard* clipboard = edit::Clipboard();
    if (clipboard == nullptr || clipboard->IsEmpty() || pDoc == nullptr || pCategory == nullptr)
        return;
    // Only what the paste added goes, never an entry of the same name that
    // was there before; and only while it is still in the category.
    std::unordered_set<const CMaterial*> present;
    for (CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry != nullptr; pEntry = pEntry->GetNext())
        present.insert(pEntry);
    std::vector<CMaterial*> going;
    for (CMaterial* pEntry : clipboard->GetPasted())
    {
        if (present.contains(pEntry))
            going.push_back(pEntry);
    }
    edit::EmptyOtherListsShowing(*pDoc, pDoc->GetListView(), going);
    for (CMaterial* pEntry : going)
        pCategory->GetDatabase()->DeleteMaterial(pEntry);
    pDoc->SetChanged(); // an undo changes the library as much as the edit it undoes
    edit::RefreshList(*pDoc, pCategory);
    clipboard->SetUndo(nullptr);
    clipboard->SetPasted({});
}
