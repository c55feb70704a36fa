/*
 * Holds the steps that edit commands and undo actions have in common. Place settles who owns a new
 * entry on success and on failure, and gathers the names that failed so that the caller can report
 * them in one message at the end. EmptyOtherListsShowing works on entries that are still to be
 * deleted, and RefreshList fills the document's own list afterwards.
 */
#include "document/EditSupport.h"

#include "app/VorlinApp.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/VorlinDoc.h"
#include "framework/MessageBox.h"
#include "res/EditMessages.h"
#include "res/Messages.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"

#include <unordered_set>

namespace edit
{

CMatClipboard* Clipboard()
{
    auto* app = dynamic_cast<CVorlinApp*>(fw::Application::Instance());
    return app != nullptr ? &app->m_clipboard : nullptr;
}

CMaterial* Place(CMatDatabase& database, CMatCategory* pCategory, std::unique_ptr<CMaterial> pEntry,
                 std::vector<std::string>& failed)
{
    CMaterial* pPlaced = pEntry.release(); // owned by the category once placed
    if (database.AddMaterial(pCategory, pPlaced) != nullptr)
        return pPlaced;
    // The name is copied first, because the entry may be gone after the next step. An entry
    // already linked into the category has to be taken out through it; one that never got there
    // has no owner and is deleted here.
    failed.emplace_back(pPlaced->GetType());
    if (pPlaced->GetCategory() == pCategory)
        pCategory->RemoveMaterial(pPlaced);
    else
        delete pPlaced;
    return nullptr;
}

void ReportDuplicate(const char* pszType)
{
    fw::ShowMessageBox(msg::SAME_MATERIAL_TYPE + std::string("\n") + pszType);
}

void ReportFailedAdditions(const CMatDatabase& database, const std::vector<std::string>& failed)
{
    if (failed.empty())
        return;
    std::string text = msg::ADD_COPIES_FAILED + std::string(database.GetDataFile());
    for (const std::string& type : failed)
        text += "\n" + type;
    fw::ShowMessageBox(text);
}

void EmptyOtherListsShowing(const CVorlinDoc& document, const CMatListView* acting, const std::vector<CMaterial*>& going)
{
    const std::unordered_set<const CMaterial*> gone(going.begin(), going.end());
    for (fw::View* view : document.Views())
    {
        auto* list = dynamic_cast<CMatListView*>(view);
        if (list == nullptr || list == acting)
            continue;
        for (int row = 0; row < list->GetItemCount(); ++row)
        {
            // Rows are matched by pointer, not by name. One hit empties the whole list, so there
            // are no rows left to look at.
            if (gone.contains(list->Model().MaterialAt(row)))
            {
                list->DeleteAllItems();
                break;
            }
        }
    }
}

void RefreshList(CVorlinDoc& document, CMatCategory* pCategory)
{
    if (CMatListView* list = document.GetListView())
        list->FillList(pCategory);
}

} // namespace edit
