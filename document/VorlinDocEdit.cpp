// The edit commands of a library document: copy, cut, paste and delete
// through the program's edit buffer.
#include "document/VorlinDoc.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "dialogs/DataShareDlg.h"
#include "dialogs/DeleteConfirmDlg.h"
#include "document/MatClipboard.h"
#include "document/EditSupport.h"
#include "document/LibraryHint.h"
#include "document/CategoryStep.h"
#include "document/MaterialsStep.h"
#include "framework/CommandTable.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "res/EditMessages.h"
#include "res/HistoryMessages.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{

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

} // namespace

// ---------------------------------------------------------------- commands

void CVorlinDoc::AddEditCommands()
{
    // The popup menus' commands have no rule: their items are always enabled.
    fw::CommandTable& commands = Commands();
    const auto titledWithSelection = [this] { return !IsUntitled() && HasSelectedRow(); };
    commands.Add(ID_EDIT_COPY, [this] { CopyMaterials(); }, titledWithSelection);
    commands.Add(ID_EDIT_CUT, [this] { CutMaterials(); }, titledWithSelection);
    commands.Add(ID_EDIT_PASTE, [this] { PasteMaterials(); }, [this] {
        const CMatClipboard* clipboard = Clipboard();
        return !IsUntitled() && clipboard != nullptr && clipboard->GetKind() != CMatClipboard::KIND_DELETE &&
               !clipboard->IsEmpty();
    });
    commands.Add(ID_EDIT_DELETE_MATERIALS, [this] { DeleteMaterials(); }, [this] { return HasSelectedRow(); });
    commands.Add(ID_LIST_COPY, [this] { CopyMaterials(); });
    commands.Add(ID_LIST_CUT, [this] { CutMaterials(); });
    commands.Add({ID_LIST_PASTE, ID_TREE_PASTE}, [this] { PasteMaterials(); });
    commands.Add(ID_LIST_DELETE, [this] { DeleteMaterials(); });
}

// ---------------------------------------------------------------- copy, cut, delete

bool CVorlinDoc::FillClipboard(int nKind)
{
    CMatClipboard* clipboard = Clipboard();
    const std::vector<CMaterial*> selected = ChosenMaterials();
    if (clipboard == nullptr || selected.empty())
        return false;
    // Every copy is made before the buffer changes: a selection that cannot
    // be copied whole leaves the buffer, its kind and origin as they were.
    std::vector<std::unique_ptr<CMaterial>> copies;
    CMatCategory* pLastCategory = nullptr;
    for (CMaterial* material : selected)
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
    for (auto& copy : copies)
        clipboard->AddFront(std::move(copy));
    SetClipboardOrigin(nKind, this, pLastCategory);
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
    RemoveSelectedMaterials(msg::STEP_CUT);
    m_bChanged = 1;
}

void CVorlinDoc::DeleteMaterials()
{
    if (!HasSelectedRow())
        return;
    CDeleteConfirmDlg dialog(ActiveView());
    if (dialog.DoModal() != ID_OK)
        return;
    m_bChanged = 1;
    if (!FillClipboard(CMatClipboard::KIND_DELETE))
        return; // nothing is removed that the buffer does not hold
    RemoveSelectedMaterials(msg::STEP_DELETE_MATERIALS);
}

void CVorlinDoc::RemoveSelectedMaterials(const char* pszChange)
{
    std::vector<CMaterial*> going = ChosenMaterials();
    going.erase(std::find(going.begin(), going.end(), nullptr), going.end()); // up to a row without one
    if (going.empty())
        return;
    // Taken out as the history takes them out again on Redo.
    auto step = std::make_unique<CMaterialsStep>(pszChange != nullptr ? pszChange : msg::STEP_DELETE_MATERIALS,
                                                 CMaterialsStep::Change::Removed, going);
    if (step->TakeOut(*this) == CHistoryStep::Outcome::Done)
        RecordStep(std::move(step));
}

int CVorlinDoc::DeleteCategory(CMatCategory* pCategory)
{
    if (pCategory == nullptr || pCategory->GetParent() == nullptr || pCategory->GetDatabase() != m_pDatabase.get())
        return m_pDatabase->DeleteCategory(pCategory);
    auto step = std::make_unique<CCategoryStep>(msg::STEP_DELETE_CATEGORIES, CCategoryStep::Change::Removed, *pCategory);
    if (step->TakeOut(*this) != CHistoryStep::Outcome::Done)
        return 0;
    RecordStep(std::move(step));
    return 1;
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
    CMatCategory* pTarget = ChosenCategory();
    if (pTarget == nullptr || clipboard->IsEmpty())
        return;

    // The names the target holds, looked up once for each copy: a paste of
    // many copies into a large category stays linear in their number.
    std::unordered_set<std::string> inTarget;
    for (const CMaterial* entry = pTarget->GetFirstMaterial(); entry != nullptr; entry = entry->GetNext())
        inTarget.insert(entry->GetType());
    // Several questions in one paste may be answered for all at once.
    int questions = 0;
    for (CMaterial* copy = clipboard->First(); copy != nullptr && questions < 2; copy = clipboard->Next())
    {
        if (!inTarget.contains(copy->GetType()) && m_pDatabase->FindData(copy->GetType()) != nullptr)
            ++questions;
    }
    int answerForAll = 0; // ID_OK or ID_CANCEL once "Yes to All" or "No to All" was chosen

    std::vector<CMaterial*> pasted;
    std::vector<std::string> failed;
    // One opening of the data file for every record the paste appends.
    CBinaryFile dataFile(m_pDatabase->GetDataFile(), CBinaryFile::Mode::Update);
    for (CMaterial* copy = clipboard->First(); copy != nullptr; copy = clipboard->Next())
    {
        // A copy of the copy: the buffer keeps its own for later pastes.
        std::unique_ptr<CMaterial> entry(copy->CloneMaterial());
        if (!entry)
            continue;
        if (inTarget.contains(entry->GetType()))
        {
            edit::ReportDuplicate(entry->GetType());
            continue;
        }
        if (m_pDatabase->FindData(entry->GetType()) != nullptr)
        {
            int answer = answerForAll;
            if (answer == 0)
            {
                CDataShareDlg share(ActiveView(), questions > 1);
                share.m_strType = entry->GetType();
                answer = share.DoModal();
                if (answer == CDataShareDlg::RESULT_YES_TO_ALL || answer == CDataShareDlg::RESULT_NO_TO_ALL)
                    answerForAll = answer = answer == CDataShareDlg::RESULT_YES_TO_ALL ? ID_OK : ID_CANCEL;
            }
            if (answer != ID_OK)
                continue;
        }
        if (CMaterial* placed = edit::Place(*m_pDatabase, pTarget, std::move(entry), dataFile, failed))
        {
            pasted.push_back(placed);
            inTarget.insert(placed->GetType());
        }
    }
    dataFile.Close();
    TellMaterialsChanged(pTarget);
    ShowCategory(pTarget);
    // A paste that added nothing is no change: the buffer stays as it was.
    if (!pasted.empty())
    {
        m_bChanged = 1;
        SetClipboardOrigin(CMatClipboard::KIND_PASTE, this, pTarget);
        RecordStep(std::make_unique<CMaterialsStep>(msg::STEP_PASTE, CMaterialsStep::Change::Placed, pasted));
    }
    edit::ReportFailedAdditions(*m_pDatabase, failed);
}
