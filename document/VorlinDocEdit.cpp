// The edit commands of a library document: copy, cut, paste, delete and
// undo through the program's edit buffer, and Help.
#include "document/VorlinDoc.h"

#include "app/VorlinApp.h"
#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/MatClipboard.h"
#include "document/UndoActions.h"
#include "framework/CommandState.h"
#include "framework/MessageBox.h"
#include "res/EditMessages.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "views/DataShareDlg.h"
#include "views/DeleteConfirmDlg.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{

CMatClipboard* Clipboard()
{
    auto* app = dynamic_cast<CVorlinApp*>(fw::Application::Instance());
    return app != nullptr ? &app->m_clipboard : nullptr;
}

// A copy of a placed material with its own values; nullptr, after telling
// the user, when none can be made. The values are read here rather than by
// the copy itself, which would take zeros for values it cannot read.
std::unique_ptr<CMaterial> CopyWithValues(CMaterial& material, const CMatDatabase& database)
{
    const bool loadedHere = material.HasData() == nullptr && material.m_nOffset != -1;
    if (loadedHere)
    {
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        if (!file.IsOpen() || !material.LoadData(file))
        {
            material.FreeData();
            fw::ShowMessageBox(msg::CLIP_READ_FAILED + std::string(database.GetDataFile()) + ":\n" +
                               material.GetType());
            return nullptr;
        }
    }
    std::unique_ptr<CMaterial> copy(material.CloneMaterial());
    if (loadedHere)
        material.FreeData();
    if (!copy)
        fw::ShowMessageBox(msg::CLIP_NO_COPY + std::string(material.GetType()));
    return copy;
}

// Adds an entry to a category. One whose values could not be written leaves
// the category again (it would stay there without a record), and its name
// joins `failed`.
CMaterial* Place(CMatDatabase& database, CMatCategory* pCategory, std::unique_ptr<CMaterial> pEntry,
                 std::vector<std::string>& failed)
{
    CMaterial* pPlaced = pEntry.release(); // owned by the category once placed
    if (database.AddMaterial(pCategory, pPlaced) != nullptr)
        return pPlaced;
    failed.emplace_back(pPlaced->GetType());
    if (pPlaced->GetCategory() == pCategory)
        pCategory->RemoveMaterial(pPlaced);
    else
        delete pPlaced;
    return nullptr;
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

// The document's other windows may list entries that are about to go: such
// a list is emptied, so that no row outlives its entry.
void EmptyOtherListsShowing(const CVorlinDoc& document, const std::vector<CMaterial*>& going)
{
    const std::unordered_set<const CMaterial*> gone(going.begin(), going.end());
    for (fw::View* view : document.Views())
    {
        auto* list = dynamic_cast<CMatListView*>(view);
        if (list == nullptr || list == document.GetListView())
            continue;
        for (int row = 0; row < list->GetItemCount(); ++row)
        {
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

} // namespace

// ---------------------------------------------------------------- commands

bool CVorlinDoc::HandlesEditCommand(int id)
{
    switch (id)
    {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
    case ID_EDIT_DELETE_MATERIALS:
    case ID_EDIT_UNDO:
    case ID_HELP_SHOW:
    case ID_LIST_COPY:
    case ID_LIST_CUT:
    case ID_LIST_PASTE:
    case ID_LIST_DELETE:
    case ID_TREE_PASTE:
        return true;
    default:
        return false;
    }
}

bool CVorlinDoc::OnEditCommand(int id)
{
    switch (id)
    {
    case ID_EDIT_COPY:
    case ID_LIST_COPY:
        CopyMaterials();
        return true;
    case ID_EDIT_CUT:
    case ID_LIST_CUT:
        CutMaterials();
        return true;
    case ID_EDIT_PASTE:
    case ID_LIST_PASTE:
    case ID_TREE_PASTE:
        PasteMaterials();
        return true;
    case ID_EDIT_DELETE_MATERIALS:
    case ID_LIST_DELETE:
        DeleteMaterials();
        return true;
    case ID_EDIT_UNDO:
        UndoEdit();
        return true;
    case ID_HELP_SHOW:
        ShowHelp();
        return true;
    default:
        return false;
    }
}

// The popup menus' commands have no rule here: their items are always enabled.
bool CVorlinDoc::OnUpdateEditCommand(int id, fw::CommandState& state)
{
    const CMatClipboard* clipboard = Clipboard();
    switch (id)
    {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
        state.Enable(!IsUntitled() && HasSelectedRow());
        return true;
    case ID_EDIT_PASTE:
        state.Enable(!IsUntitled() && clipboard != nullptr && clipboard->GetKind() != CMatClipboard::KIND_DELETE &&
                     !clipboard->IsEmpty());
        return true;
    case ID_EDIT_DELETE_MATERIALS:
        state.Enable(HasSelectedRow());
        return true;
    case ID_EDIT_UNDO:
        state.Enable(clipboard != nullptr && clipboard->GetUndo() != nullptr && !clipboard->IsEmpty());
        return true;
    case ID_HELP_SHOW:
        state.Enable();
        return true;
    default:
        return false;
    }
}

bool CVorlinDoc::HasSelectedRow() const
{
    const CMatListView* list = GetListView();
    return list != nullptr && list->GetItemCount() > 0 && list->ListCtrl()->selectionModel()->hasSelection();
}

// ---------------------------------------------------------------- copy, cut, delete

bool CVorlinDoc::FillClipboard(int nKind)
{
    CMatListView* list = GetListView();
    CMatClipboard* clipboard = Clipboard();
    if (list == nullptr || clipboard == nullptr || !HasSelectedRow())
        return false;
    // Every copy is made before the buffer changes: a selection that cannot
    // be copied whole leaves the buffer, its kind, origin and undo as they were.
    std::vector<std::unique_ptr<CMaterial>> copies;
    CMatCategory* pLastCategory = nullptr;
    for (CMaterial* material : list->GetSelectedMaterials())
    {
        if (material == nullptr)
        {
            fw::ShowMessageBox(msg::CLIP_NO_MATERIAL);
            return false;
        }
        std::unique_ptr<CMaterial> copy = CopyWithValues(*material, *m_pDatabase);
        if (!copy)
            return false;
        copies.push_back(std::move(copy));
        pLastCategory = material->GetCategory();
    }
    clipboard->Clear();
    for (std::unique_ptr<CMaterial>& copy : copies)
        clipboard->AddFront(std::move(copy));
    SetClipboardOrigin(nKind, this, pLastCategory);
    clipboard->SetUndo(nKind == CMatClipboard::KIND_COPY ? ForgetCopy : UndoRemove);
    return true;
}

void CVorlinDoc::SetClipboardOrigin(int nKind, CVorlinDoc* pDoc, CMatCategory* pCategory)
{
    if (CMatClipboard* clipboard = Clipboard())
    {
        clipboard->SetKind(nKind);
        clipboard->SetDocument(pDoc);
        clipboard->SetCategory(pCategory);
    }
}

void CVorlinDoc::CopyMaterials()
{
    FillClipboard(CMatClipboard::KIND_COPY);
}

void CVorlinDoc::CutMaterials()
{
    if (!FillClipboard(CMatClipboard::KIND_CUT))
        return; // nothing is removed that was not copied
    RemoveSelectedMaterials();
    m_bChanged = 1;
}

void CVorlinDoc::DeleteMaterials()
{
    if (!HasSelectedRow())
        return;
    CDeleteConfirmDlg dialog(GetListView());
    if (dialog.DoModal() != ID_OK)
        return;
    m_bChanged = 1;
    if (!FillClipboard(CMatClipboard::KIND_DELETE))
        return; // nothing is removed that could not be put back
    RemoveSelectedMaterials();
    if (CMatClipboard* clipboard = Clipboard())
        clipboard->SetUndo(UndoRemove);
}

void CVorlinDoc::RemoveSelectedMaterials()
{
    CMatListView* list = GetListView();
    if (list == nullptr || !HasSelectedRow())
        return;
    std::vector<CMaterial*> going = list->GetSelectedMaterials();
    going.erase(std::find(going.begin(), going.end(), nullptr), going.end()); // up to a row without one
    EmptyOtherListsShowing(*this, going);
    CMatCategory* pLastCategory = nullptr;
    for (CMaterial* material : going)
    {
        pLastCategory = material->GetCategory();
        m_pDatabase->DeleteMaterial(material);
    }
    // The rows showed the entries just deleted: the list is filled again
    // whenever one went.
    if (pLastCategory != nullptr)
        list->FillList(pLastCategory);
}

int CVorlinDoc::DeleteCategory(CMatCategory* pCategory)
{
    if (pCategory != nullptr && pCategory->GetParent() != nullptr)
    {
        if (CMatClipboard* clipboard = Clipboard())
            clipboard->ForgetCategory(pCategory);
    }
    return m_pDatabase->DeleteCategory(pCategory);
}

void CVorlinDoc::ForgetClipboardOrigin()
{
    if (CMatClipboard* clipboard = Clipboard())
        clipboard->ForgetDocument(this);
}

// ---------------------------------------------------------------- paste

void CVorlinDoc::PasteMaterials()
{
    CMatClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return;
    if (IsUntitled())
    {
        fw::ShowMessageBox(msg::ADD_MATERIAL_UNTITLED);
        return;
    }
    CMatTreeView* tree = GetTreeView();
    CMatCategory* pTarget = tree != nullptr ? CMatTreeView::CategoryOf(tree->CurrentItem()) : nullptr;
    if (pTarget == nullptr || clipboard->IsEmpty())
        return;

    std::vector<CMaterial*> pasted;
    std::vector<std::string> failed;
    for (CMaterial* copy = clipboard->First(); copy != nullptr; copy = clipboard->Next())
    {
        // A copy of the copy: the buffer keeps its own for later pastes.
        std::unique_ptr<CMaterial> entry(copy->CloneMaterial());
        if (!entry)
            continue;
        if (m_pDatabase->FindMaterial(pTarget, entry->GetType()) != nullptr)
        {
            fw::ShowMessageBox(msg::SAME_MATERIAL_TYPE);
            continue;
        }
        if (m_pDatabase->FindData(entry->GetType()) != nullptr)
        {
            CDataShareDlg share(tree);
            share.m_strType = entry->GetType();
            if (share.DoModal() != ID_OK)
                continue;
        }
        m_bChanged = 1;
        if (CMaterial* placed = Place(*m_pDatabase, pTarget, std::move(entry), failed))
            pasted.push_back(placed);
    }
    RefreshList(*this, pTarget);
    SetClipboardOrigin(CMatClipboard::KIND_PASTE, this, pTarget);
    clipboard->SetUndo(UndoPaste);
    clipboard->SetPasted(std::move(pasted));
    ReportFailedAdditions(*m_pDatabase, failed);
}

// ---------------------------------------------------------------- undo and help

void CVorlinDoc::UndoEdit()
{
    // The edit is undone where it happened, whichever window is active.
    CMatClipboard* clipboard = Clipboard();
    if (clipboard == nullptr || clipboard->GetUndo() == nullptr || clipboard->GetDocument() == nullptr)
        return;
    clipboard->GetUndo()(clipboard->GetDocument(), clipboard->GetCategory());
}

void CVorlinDoc::ShowHelp()
{
    if (auto* app = dynamic_cast<CVorlinApp*>(fw::Application::Instance()))
        app->ShowHelp();
}

void ForgetCopy(CVorlinDoc*, CMatCategory*)
{
    if (CMatClipboard* clipboard = Clipboard())
    {
        clipboard->Clear();
        clipboard->SetUndo(nullptr);
    }
}

void UndoRemove(CVorlinDoc* pDoc, CMatCategory* pCategory)
{
    CMatClipboard* clipboard = Clipboard();
    if (clipboard == nullptr || clipboard->IsEmpty() || pDoc == nullptr || pCategory == nullptr)
        return;
    CMatDatabase& database = *pCategory->GetDatabase();
    std::vector<std::string> failed;
    for (CMaterial* copy = clipboard->First(); copy != nullptr; copy = clipboard->Next())
    {
        if (std::unique_ptr<CMaterial> entry{copy->CloneMaterial()})
            Place(database, pCategory, std::move(entry), failed);
    }
    pDoc->SetChanged(); // an undo changes the library as much as the edit it undoes
    RefreshList(*pDoc, pCategory);
    clipboard->SetUndo(nullptr);
    ReportFailedAdditions(database, failed);
}

void UndoPaste(CVorlinDoc* pDoc, CMatCategory* pCategory)
{
    CMatClipboard* clipboard = Clipboard();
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
    EmptyOtherListsShowing(*pDoc, going);
    for (CMaterial* pEntry : going)
        pCategory->GetDatabase()->DeleteMaterial(pEntry);
    pDoc->SetChanged(); // an undo changes the library as much as the edit it undoes
    RefreshList(*pDoc, pCategory);
    clipboard->SetUndo(nullptr);
    clipboard->SetPasted({});
}
