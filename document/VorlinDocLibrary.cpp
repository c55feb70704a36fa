// The library commands of a document: categories, adding and renaming
// materials, their values, the unit system and printing. Each change is
// made here, told to every view and recorded in the library's history.
#include "document/VorlinDoc.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/RecordStamp.h"
#include "dialogs/CategoryDlg.h"
#include "dialogs/DataShareDlg.h"
#include "dialogs/MatTypeDlg.h"
#include "dialogs/UnitSystemDlg.h"
#include "document/CategoryRenameStep.h"
#include "document/CategoryStep.h"
#include "document/DescriptionStep.h"
#include "document/LibraryHint.h"
#include "document/LibraryPrint.h"
#include "document/LibraryView.h"
#include "document/MaterialsStep.h"
#include "document/TypeRenameStep.h"
#include "document/UnitSystemStep.h"
#include "document/ValuesStep.h"
#include "framework/CommandTable.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "res/HistoryMessages.h"
#include "res/ListViewMessages.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"

#include <algorithm>
#include <memory>
#include <vector>

void CVorlinDoc::AddLibraryCommands()
{
    // The popup menus' commands have no rule: their items are always enabled.
    fw::CommandTable& commands = Commands();
    commands.Add(ID_TREE_INSERT_CATEGORY, [this] { OnInsertCategory(); });
    commands.Add(ID_TREE_RENAME_CATEGORY, [this] { OnRenameCategory(); });
    commands.Add(ID_TREE_DELETE_CATEGORIES, [this] { OnDeleteCategories(); });
    // One handler serves both ids: it adds to the active window's current category, whichever
    // view's menu the command came from.
    commands.Add({ID_TREE_ADD_MATERIAL, ID_LIST_ADD_MATERIAL}, [this] { OnAddMaterial(); });
    commands.Add({ID_EDIT_UNIT_SYSTEM, ID_UNIT_SYSTEM}, [this] { ChooseUnitSystem(); });
}

// The hint carries pointers to the entries themselves, so it has to go out while they are still
// alive.
void CVorlinDoc::TellMaterialsRemoving(const std::vector<CMaterial*>& going)
{
    CLibraryHint hint(CLibraryHint::Kind::MaterialsRemoving);
    hint.m_materials = going;
    Tell(hint);
}

void CVorlinDoc::TellMaterialsChanged(CMatCategory* pCategory)
{
    Tell(CLibraryHint(CLibraryHint::Kind::MaterialsChanged, pCategory));
}

void CVorlinDoc::ShowCategory(CMatCategory* pCategory)
{
    CLibraryHint hint(CLibraryHint::Kind::CategoryChosen, pCategory);
    // Naming the active frame limits the move to that window; the hints above name no window.
    hint.m_pWindow = ActiveFrame();
    Tell(hint);
}

// ---------------------------------------------------------------- categories

CMatCategory* CVorlinDoc::InsertCategory(CMatCategory* pParent, const std::string& name)
{
    // A missing parent is turned away without a message and before the changed flag is set.
    if (pParent == nullptr)
        return nullptr;
    SetChanged();
    if (name.empty())
    {
        fw::ShowMessageBox(msg::CATEGORY_EMPTY);
        return nullptr;
    }
    // Only direct children are compared, and letter for letter: a second "Steel" below the same
    // parent is refused here, while "steel" beside it, or "Steel" below another parent, passes
    // this check.
    for (const CMatCategory* child = pParent->m_pFirstChild; child != nullptr; child = child->m_pNext)
    {
        if (name == child->m_szName)
        {
            fw::ShowMessageBox(msg::CATEGORY_SIBLING);
            return nullptr;
        }
    }
    CMatCategory* category = m_pDatabase->AddCategory(pParent, name.c_str());
    if (category != nullptr)
    {
        Tell(CLibraryHint(CLibraryHint::Kind::CategoryAdded, category));
        // Recorded as Placed, the counterpart of the Removed step that DeleteCategory records. It
        // is built from the category already standing in the tree, so it can only follow a
        // successful AddCategory.
        RecordStep(std::make_unique<CCategoryStep>(msg::STEP_INSERT_CATEGORY, CCategoryStep::Change::Placed, *category));
    }
    return category;
}

bool CVorlinDoc::RenameCategory(CMatCategory* pCategory, const std::string& name)
{
    SetChanged();
    // Copied now because the rename replaces the text, and the history step needs the old name. A
    // null category gets this far without being dereferenced; the code after the rename relies on
    // the database call having failed for it.
    const std::string oldName = pCategory != nullptr ? pCategory->GetName() : "";
    if (!m_pDatabase->RenameCategory(pCategory, name.c_str()))
    {
        fw::ShowMessageBox(msg::CATEGORY_RENAME_EMPTY);
        return false;
    }
    Tell(CLibraryHint(CLibraryHint::Kind::CategoryRenamed, pCategory));
    // The comparison uses the name now stored, not the argument. Renaming "Steel" to "Steel" still
    // tells the views and returns true, but leaves no step that would undo nothing.
    if (oldName != pCategory->GetName())
        RecordStep(std::make_unique<CCategoryRenameStep>(msg::STEP_RENAME_CATEGORY, *pCategory, oldName));
    return true;
}

void CVorlinDoc::OnInsertCategory()
{
    CMatCategory* parent = ChosenCategory();
    if (parent == nullptr)
        return;
    CCategoryDlg dialog(ActiveView());
    // Leaving the dialog any other way than with OK ends here, before InsertCategory sets the
    // changed flag.
    if (dialog.DoModal() != ID_OK)
        return;
    // The new category becomes the window's current one, its list empty.
    if (CMatCategory* category = InsertCategory(parent, dialog.m_strName))
        ShowCategory(category);
}

void CVorlinDoc::OnRenameCategory()
{
    CMatCategory* category = ChosenCategory();
    if (category == nullptr)
        return;
    CCategoryDlg dialog(ActiveView());
    dialog.m_strName = category->m_szName;
    if (dialog.DoModal() != ID_OK)
        return;
    RenameCategory(category, dialog.m_strName);
}

void CVorlinDoc::OnDeleteCategories()
{
    SetChanged();
    CMatCategory* category = ChosenCategory();
    // 0 means nothing was taken out, as for the root, and the window stays where it is. After a
    // deletion the chosen category is no longer in the tree, so the window needs another one to
    // show.
    if (!DeleteCategory(category))
        return;
    // The window starts again at the root.
    ShowCategory(m_pDatabase->GetRoot());
}

// ---------------------------------------------------------------- materials

void CVorlinDoc::OnAddMaterial()
{
    // A new material's record is written to the data file, which a library never written anywhere
    // does not have yet.
    if (IsUntitled())
    {
        fw::ShowMessageBox(msg::ADD_MATERIAL_UNTITLED);
        return;
    }
    CMatTypeDlg dialog(ActiveView());
    if (dialog.DoModal() != ID_OK)
        return;
    SetChanged();
    CMatCategory* category = ChosenCategory();
    if (category == nullptr)
        return;
    // Two lookups with different reach: this one covers the chosen category, FindData the whole
    // library. A type already in this category is refused; one found only elsewhere leads to the
    // question whether to share its data; one found nowhere is simply added.
    if (m_pDatabase->FindMaterial(category, dialog.m_strType.c_str()) != nullptr)
    {
        fw::ShowMessageBox(msg::SAME_MATERIAL_TYPE);
        return;
    }
    if (m_pDatabase->FindData(dialog.m_strType.c_str()) != nullptr)
    {
        CDataShareDlg share(ActiveView());
        share.m_strType = dialog.m_strType;
        if (share.DoModal() != ID_OK)
            return;
    }
    // There is no return after the message: the views are told either way, and the lookup at the
    // end, not this result, decides whether a step is recorded.
    if (m_pDatabase->NewMaterial(category, dialog.m_strType.c_str(), dialog.m_strDescription.c_str()) == nullptr)
        fw::ShowMessageBox(msg::ADD_MATERIAL_FAILED + std::string(GetDataFileName()));
    TellMaterialsChanged(category);
    ShowCategory(category);
    // One whose record could not be written stays in the category all the same.
    if (CMaterial* added = m_pDatabase->FindMaterial(category, dialog.m_strType.c_str()))
        RecordStep(std::make_unique<CMaterialsStep>(msg::STEP_ADD_MATERIAL, CMaterialsStep::Change::Placed,
                                                    std::vector<CMaterial*>{added}));
}

namespace
{
// The block a record holds in the data file: zeros for an entry that has
// none yet, nothing when it cannot be read.
std::vector<unsigned char> StoredBlock(const CMatDatabase& database, const CMaterial& material)
{
    std::vector<unsigned char> block(DATA_BLOCK_SIZE, 0);
    // A negative offset or size marks an entry without a record. The zeros returned are a full
    // block, so StoreValues can still record a step for it, unlike the empty result of a failed
    // read.
    if (material.m_nOffset < 0 || material.m_nStoredSize < 0)
        return block;
    // A scratch entry pointing at the same record does the reading. Loading through the material
    // itself would replace the edited values that are about to be written.
    CMaterial stored;
    stored.m_nOffset = material.m_nOffset;
    stored.m_nStoredSize = material.m_nStoredSize;
    CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
    if (!file.IsOpen() || !stored.LoadData(file))
        return {};
    std::copy(stored.HasData(), stored.HasData() + DATA_BLOCK_SIZE, block.begin());
    return block;
}

// The block loaded into an entry (the values about to be written), or nothing.
std::vector<unsigned char> LoadedBlock(const CMaterial& material)
{
    // Despite its name, HasData returns the block's address, or null when no values are loaded.
    if (material.HasData() == nullptr)
        return {};
    return {material.HasData(), material.HasData() + DATA_BLOCK_SIZE};
}

CRecordStamp StampOf(const CMaterial& material)
{
    return material.GetShared() != nullptr ? CRecordStamp::Of(*material.GetShared()) : CRecordStamp();
}
} // namespace

void CVorlinDoc::StoreValues(CMaterial& material)
{
    SetChanged();
    // This must precede the write below, which replaces the record's bytes in the data file.
    KeepRecordOf(material);
    // The record before and after, for the history.
    const std::vector<unsigned char> after = LoadedBlock(material);
    // Both blocks are taken before the write: the new values from memory, the old ones from the
    // file, where they would soon be gone. With no block loaded, the file is not read and both
    // stay empty, so no step is recorded.
    const std::vector<unsigned char> before = after.empty() ? after : StoredBlock(*m_pDatabase, material);
    const CRecordStamp beforeStamp = StampOf(material);
    if (const CResult written = m_pDatabase->WriteMaterialData(&material); !written)
        fw::ShowMessageBox(written.Explain(msg::EDIT_WRITE_FAILED + std::string(m_pDatabase->GetDataFile()),
                                           m_pDatabase->GetDataFile()));
    else if (!before.empty() && material.GetShared() != nullptr)
    {
        // The second StampOf runs after the write, so each side pairs a block with the stamp that
        // belongs to it.
        auto step = std::make_unique<CValuesStep>(msg::STEP_EDIT_VALUES, material.GetType(),
                                                  CValuesStep::Side{before.data(), beforeStamp},
                                                  CValuesStep::Side{after.data(), StampOf(material)});
        if (!step->IsEmpty())
            RecordStep(std::move(step));
    }
    // The views are told after a failed write as well.
    CLibraryHint hint(CLibraryHint::Kind::ValuesChanged, material.GetCategory());
    hint.m_materials = {&material};
    Tell(hint);
}

void CVorlinDoc::DescribeMaterial(CMaterial& material, const std::string& description)
{
    SetChanged();
    const std::string before = material.GetDescription();
    material.SetDescription(description.c_str());
    if (before != material.GetDescription())
        RecordStep(std::make_unique<CDescriptionStep>(msg::STEP_RENAME, material, before));
    CLibraryHint hint(CLibraryHint::Kind::ValuesChanged, material.GetCategory());
    hint.m_materials = {&material};
    Tell(hint);
}

bool CVorlinDoc::RenameMaterial(CMaterial& material, const std::string& type, const std::string& description)
{
    SetChanged();
    KeepRecordOf(material);
    // Type, description and stamp are gathered before the rename changes them; this is the side
    // that Undo returns to.
    CTypeRenameStep::Side before{material.GetType(), material.GetDescription(), StampOf(material)};
    const bool renamed = m_pDatabase->RenameMaterial(&material, type.c_str(), description.c_str()) != nullptr;
    if (!renamed)
        fw::ShowMessageBox(m_pDatabase->GetLastResult().Explain(msg::RENAME_FAILED));
    // A rename whose record could not be rewritten has still renamed every sharer.
    if (before.strType != material.GetType())
        RecordStep(std::make_unique<CTypeRenameStep>(msg::STEP_RENAME, material, std::move(before)));
    // Every sharer of the record shows the new name.
    CLibraryHint hint(CLibraryHint::Kind::ValuesChanged, material.GetCategory());
    hint.m_materials = {&material};
    Tell(hint);
    // False can go together with a recorded step: the result reports whether the whole rename
    // succeeded, the step only that the type changed.
    return renamed;
}

// ---------------------------------------------------------------- unit system and print

void CVorlinDoc::ChooseUnitSystem()
{
    CUnitSystemDlg dialog(ActiveView());
    dialog.m_nSelection = m_pDatabase->GetUnitSystem();
    if (dialog.DoModal() != ID_OK)
        return;
    SetChanged();
    // Read before SetUnitSystem overwrites it. Going from 0 to 2 records a step holding both
    // numbers; confirming 2 when it is already 2 records none.
    const std::int32_t before = m_pDatabase->GetUnitSystem();
    m_pDatabase->SetUnitSystem(dialog.m_nSelection);
    if (before != dialog.m_nSelection)
        RecordStep(std::make_unique<CUnitSystemStep>(msg::STEP_UNIT_SYSTEM, before, dialog.m_nSelection));
    // The lists' property values follow the library's unit system.
    Tell(CLibraryHint(CLibraryHint::Kind::UnitSystemChanged));
}

void CVorlinDoc::Print(bool preview)
{
    // The values as the library shows them: stored in system 0, shown in its own.
    ReportUnits units;
    units.pStorage = GetUnitSystem(0);
    // If the library's own index yields no unit system, the values are displayed in the storage
    // system, that is, unconverted.
    units.pDisplay = GetUnitSystem(m_pDatabase->GetUnitSystem());
    if (units.pDisplay == nullptr)
        units.pDisplay = units.pStorage;
    fw::View* parent = ActiveView();
    // Both branches get the same library, title and units, so the preview matches what is printed.
    if (preview)
        PreviewLibrary(*m_pDatabase, GetTitle(), units, parent);
    else
        PrintLibrary(*m_pDatabase, GetTitle(), units, parent);
}
