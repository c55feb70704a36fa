// The document's selection commands: Search Materials and Find by
// Property, whose results the active window's list shows.
#include "document/VorlinDoc.h"

#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "dialogs/MatSearchDlg.h"
#include "dialogs/PropertyFindDlg.h"
#include "document/LibraryHint.h"
#include "document/LibraryView.h"
#include "framework/Application.h"
#include "framework/CommandTable.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "res/SelectionMessages.h"
#include "selection/MaterialFilter.h"

#include <QString>

#include <vector>

namespace
{

// "~\Root\Metals\" from the root down, as the program shows paths.
std::string PathOf(const CMatCategory* pCategory)
{
    // The chain is gathered from the category up to the root, so it is read backwards to put the
    // root first: {Metals, Root} becomes "~\Root\Metals\". A null category leaves just "~\".
    std::vector<const CMatCategory*> chain;
    for (; pCategory != nullptr; pCategory = pCategory->GetParent())
        chain.push_back(pCategory);
    std::string strPath = "~\\";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        strPath.append((*it)->GetName()).append("\\");
    return strPath;
}

void SetStatusText(const std::string& text)
{
    // Both the application instance and its main frame may be absent; the text is then dropped
    // without notice.
    if (fw::MdiFrame* frame = fw::Application::Instance() != nullptr ? fw::Application::Instance()->MainFrame() : nullptr)
        frame->SetMessageText(text);
}

std::string FoundText(std::size_t count)
{
    // Only a count of exactly 1 takes the singular text; 0 goes through FOUND_MANY like any larger
    // number.
    return count == 1 ? std::string(msg::FOUND_ONE) : QString::fromUtf8(msg::FOUND_MANY).arg(count).toStdString();
}

// The type name of the row last clicked in the active window's list.
std::string ClickedType(const CVorlinDoc& document)
{
    // The first view that has a clicked row decides. With no clicked row the result is empty, and
    // the search dialog starts with a blank name.
    for (const CLibraryView* view : document.ActiveWindowViews())
    {
        if (const CMaterial* material = view->ClickedMaterial())
            return material->GetType();
    }
    return {};
}

} // namespace

void CVorlinDoc::AddSelectionCommands()
{
    fw::CommandTable& commands = Commands();
    // The condition tests for both a database and a root, while FindByProperty itself tests only
    // the root and counts on m_pDatabase being non-null.
    commands.Add(ID_EDIT_FIND_BY_PROPERTY, [this] { FindByProperty(); },
                 [this] { return GetDatabase() != nullptr && GetDatabase()->GetRoot() != nullptr; });
    commands.Add({ID_TREE_SEARCH_MATERIAL, ID_LIST_SEARCH_MATERIAL}, [this] { SearchMaterials({}); });
    // Edit > Search Materials offers the clicked row's type name, as the list's own command does.
    commands.Add({ID_EDIT_SEARCH_MATERIALS, ID_LIST_SEARCH_CLICKED}, [this] { SearchMaterials(ClickedType(*this)); });
}

void CVorlinDoc::ShowResult(std::vector<CMaterial*> rows, bool bFind)
{
    // Taken before the move below, which gives the rows to the hint and leaves nothing dependable
    // to count.
    const std::size_t count = rows.size();
    CLibraryHint hint(CLibraryHint::Kind::ResultFound);
    hint.m_materials = std::move(rows);
    hint.m_pWindow = ActiveFrame();
    hint.m_bFindResult = bFind;
    Tell(hint);
    SetStatusText(FoundText(count));
}

void CVorlinDoc::SearchMaterials(const std::string& initialText)
{
    CMatSearchDlg dialog(ActiveView());
    dialog.m_strName = initialText;
    if (dialog.DoModal() != ID_OK)
        return;
    // An exact name wins: the materials linked to that one data record are the whole result, and
    // the wider text search is not run.
    if (CMatData* data = m_pDatabase->FindData(dialog.m_strName.c_str()))
    {
        std::vector<CMaterial*> sharers;
        for (CMaterial* material = data->GetFirst(); material != nullptr; material = material->GetNextShared())
            sharers.push_back(material);
        ShowResult(std::move(sharers), false);
        return;
    }
    // Nothing of that exact name: the materials whose type names hold the
    // text, letters compared without regard to case.
    const QString typed = QString::fromStdString(dialog.m_strName);
    std::vector<CMaterial*> found;
    // An empty text is contained in every string, so without this test a blank name would list the
    // entire library.
    if (!typed.isEmpty())
    {
        WalkCategories(m_pDatabase->GetRoot(), [&](CMatCategory* pCategory) {
            for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry != nullptr; pEntry = pEntry->m_pNext)
            {
                if (QString::fromUtf8(pEntry->m_szType).contains(typed, Qt::CaseInsensitive))
                    found.push_back(pEntry);
            }
            return true;
        });
    }
    if (found.empty() || Views().empty())
    {
        fw::ShowMessageBox(msg::SEARCH_NOT_FOUND);
        return;
    }
    // Counted before the vector is moved away, because the status text below still needs the
    // number.
    const std::size_t count = found.size();
    ShowResult(std::move(found), false);
    // Must follow ShowResult, which sets its own status text; this one replaces it to tell that
    // the rows matched by containing the typed text.
    SetStatusText(QString::fromUtf8(msg::SEARCH_CONTAINS).arg(typed).arg(count).toStdString());
}

void CVorlinDoc::FindByProperty()
{
    if (m_pDatabase->GetRoot() == nullptr || Views().empty())
        return;
    int nSystem = m_pDatabase->GetUnitSystem();
    CUnitSystem* display = GetUnitSystem(nSystem);
    // The index is reset inside the call so that the dialog gets a unit system and an index that
    // agree.
    if (display == nullptr)
        display = GetUnitSystem(nSystem = 0); // an index outside the five shows SI

    CPropertyFindDlg dialog(display, nSystem, ActiveView());
    dialog.m_scopes = {msg::FIND_WHOLE_LIBRARY};
    // The chosen category becomes the second scope only when it is not the root, since the root
    // would repeat the whole library.
    const CMatCategory* current = ChosenCategory();
    if (current != nullptr && current != m_pDatabase->GetRoot())
        dialog.m_scopes.push_back(PathOf(current));
    if (dialog.DoModal() != ID_OK)
        return;

    CMaterialFilter filter;
    for (const CPropertyCondition& condition : dialog.Conditions())
        filter.AddCondition(condition);
    filter.LimitToNames(dialog.m_strName);
    // Scope 0 is the whole library and needs no limit. Scope 1 exists only if the category was
    // added above, so current is non-null for it.
    if (dialog.m_nScope == 1)
        filter.LimitToCategory(current);
    std::vector<CFoundMaterial> found;
    // A failed run is kept apart from an empty result: the first reports the filter's reason, the
    // second only that nothing matched.
    if (!filter.Run(*m_pDatabase, found))
    {
        fw::ShowMessageBox(msg::FIND_READ_FAILED + filter.GetFailure());
        return;
    }
    if (found.empty())
    {
        fw::ShowMessageBox(msg::FIND_NOTHING_FOUND);
        return;
    }
    // The list takes plain material pointers, so only each match's entry goes on, in the order the
    // filter found them.
    std::vector<CMaterial*> rows;
    rows.reserve(found.size());
    for (const CFoundMaterial& material : found)
        rows.push_back(material.pEntry);
    ShowResult(std::move(rows), true);
}
