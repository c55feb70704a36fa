#include "document/UndoActions.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/EditSupport.h"
#include "document/MatClipboard.h"
#include "document/VorlinDoc.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

void ForgetCopy(CVorlinDoc* pDoc, CMatCategory*)
{
    if (CMatClipboard* clipboard = pDoc != nullptr ? pDoc->Clipboard() : nullptr)
    {
        clipboard->Clear();
        clipboard->SetUndo(nullptr);
    }
}

void UndoRemove(CVorlinDoc* pDoc, CMatCategory* pCategory)
{
    CMatClipboard* clipboard = pDoc != nullptr ? pDoc->Clipboard() : nullptr;
    if (clipboard == nullptr || clipboard->IsEmpty() || pCategory == nullptr)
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
    std::vector<CMatCategory*> filled;
    for (auto& [entry, origin] : entries)
    {
        // A name the category holds again since would be there twice.
        if (database.FindMaterial(origin, entry->GetType()) != nullptr)
            edit::ReportDuplicate(entry->GetType());
        else if (edit::Place(database, origin, std::move(entry), failed) != nullptr &&
                 std::find(filled.begin(), filled.end(), origin) == filled.end())
            filled.push_back(origin);
    }
    pDoc->SetChanged(); // an undo changes the library as much as the edit it undoes
    for (CMatCategory* pFilled : filled)
        pDoc->TellMaterialsChanged(pFilled);
    pDoc->ShowCategory(pCategory);
    clipboard->SetUndo(nullptr);
    edit::ReportFailedAdditions(database, failed);
}

void UndoPaste(CVorlinDoc* pDoc, CMatCategory* pCategory)
{
    CMatClipboard* clipboard = pDoc != nullptr ? pDoc->Clipboard() : nullptr;
    if (clipboard == nullptr || clipboard->IsEmpty() || pCategory == nullptr)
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
    pDoc->TellMaterialsRemoving(going);
    for (CMaterial* pEntry : going)
        pCategory->GetDatabase()->DeleteMaterial(pEntry);
    pDoc->SetChanged(); // an undo changes the library as much as the edit it undoes
    pDoc->TellMaterialsChanged(pCategory);
    pDoc->ShowCategory(pCategory);
    clipboard->SetUndo(nullptr);
    clipboard->SetPasted({});
}
