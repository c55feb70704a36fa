/*
 * Searches a document's database by conditions entered in a dialog and puts the matches in its
 * list, or opens a chart for that list. The search runs from the dialog through a filter built
 * from its answers to the list. A missing database, root or list, a cancelled dialog, a failed
 * read or an empty result ends it before the list is refilled.
 */
#include "views/SelectionCommands.h"

#include "app/VorlinApp.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "selection/MaterialFilter.h"
#include "document/VorlinDoc.h"
#include "framework/MessageBox.h"
#include "res/SelectionMessages.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"
#include "views/PropertyChartWnd.h"
#include "views/PropertyFindDlg.h"

#include <vector>

namespace
{
CUnitSystem* ApplicationUnitSystem(int index)
{
    auto* app = dynamic_cast<CVorlinApp*>(fw::Application::Instance());
    return app != nullptr ? app->GetUnitSystem(index) : nullptr;
}

// "~\Root\Metals\" from the root down, as the program shows paths.
std::string PathOf(const CMatCategory* pCategory)
{
    // The walk goes from the category up to the root, so the names are appended in reverse: a
    // chain of Metals, Root gives "~\Root\Metals\". A null category gives "~\" alone.
    std::vector<const CMatCategory*> chain;
    for (; pCategory != nullptr; pCategory = pCategory->GetParent())
        chain.push_back(pCategory);
    std::string strPath = "~\\";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        strPath.append((*it)->GetName()).append("\\");
    return strPath;
}

const CMatCategory* CurrentCategory(CVorlinDoc& document)
{
    CMatTreeView* tree = document.GetTreeView();
    return tree != nullptr && tree->CurrentItem() != nullptr ? CMatTreeView::CategoryOf(tree->CurrentItem()) : nullptr;
}
}  // namespace

void FindByProperty(CVorlinDoc& document)
{
    CMatDatabase* database = document.GetDatabase();
    CMatListView* list = document.GetListView();
    if (database == nullptr || database->GetRoot() == nullptr || list == nullptr)
        return;
    int nSystem = database->GetUnitSystem();
    CUnitSystem* display = ApplicationUnitSystem(nSystem);
    // nSystem is reset along with the pointer, because the dialog takes both and they must
    // describe the same system.
    if (display == nullptr)
        display = ApplicationUnitSystem(nSystem = 0);  // an index outside the five shows SI

    CPropertyFindDlg dialog(display, nSystem, list);
    dialog.m_scopes = {msg::FIND_WHOLE_LIBRARY};
    // The root would only repeat the whole library, so a second scope is offered just for a
    // category below it. Scope 1, tested after the dialog, therefore stands for current.
    const CMatCategory* current = CurrentCategory(document);
    if (current != nullptr && current != database->GetRoot())
        dialog.m_scopes.push_back(PathOf(current));
    if (dialog.DoModal() != ID_OK)
        return;

    CMaterialFilter filter;
    for (const CPropertyCondition& condition : dialog.Conditions())
        filter.AddCondition(condition);
    filter.LimitToNames(dialog.m_strName);
    if (dialog.m_nScope == 1)
        filter.LimitToCategory(current);
    std::vector<CFoundMaterial> found;
    if (!filter.Run(*database, found))
    {
        fw::ShowMessageBox(msg::FIND_READ_FAILED + filter.GetFailure());
        return;
    }
    if (found.empty())
    {
        fw::ShowMessageBox(msg::FIND_NOTHING_FOUND);
        return;
    }
    std::vector<CMaterial*> rows;
    rows.reserve(found.size());
    for (const CFoundMaterial& material : found)
        rows.push_back(material.pEntry);
    list->FillFindResult(std::move(rows));
}

void ShowPropertyChart(CVorlinDoc& document)
{
    if (CMatListView* list = document.GetListView())
        CPropertyChartWnd::ShowFor(*list);
}
