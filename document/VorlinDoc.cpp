#include "document/VorlinDoc.h"

#include "document/LibraryHint.h"
#include "document/LibraryServices.h"
#include "document/LibraryView.h"
#include "document/MatClipboard.h"
#include "document/ServerPublish.h"
#include "document/WritingCommands.h"

#include "database/CategoryWalk.h"
#include "database/FileFacts.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "framework/Application.h"
#include "framework/ChildFrame.h"
#include "framework/CommandTable.h"
#include "framework/MdiFrame.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/MultiDocTemplate.h"
#include "res/KeepingMessages.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "dialogs/QuestionDlg.h"
#include "dialogs/UpdateConfirmDlg.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr const char* UNTITLED_BASE = "Untitled";
constexpr const char* UNTITLED_INDEX = "Untitled.idx";
constexpr const char* UNTITLED_DATA = "Untitled.mat";
constexpr const char* ROOT_CATEGORY = "Material Category";

std::unique_ptr<char[]> NameBuffer(const char* text)
{
    auto buffer = std::make_unique<char[]>(CVorlinDoc::NAME_SIZE);
    std::strncpy(buffer.get(), text, CVorlinDoc::NAME_SIZE - 1);
    return buffer;
}

// True when some entry of the library has a record in the data file.
bool HasRecords(const CMatDatabase& database)
{
    bool found = false;
    WalkCategories(database.GetRoot(), [&found](CMatCategory* pCategory) {
        for (const CMaterial* entry = pCategory->GetFirstMaterial(); entry != nullptr && !found; entry = entry->GetNext())
            found = entry->m_nOffset != -1;
        return !found;
    });
    return found;
}

} // namespace

CVorlinDoc::CVorlinDoc(CLibraryServices* pServices)
    : m_pServices(pServices), m_pDatabase(std::make_unique<CMatDatabase>(UNTITLED_BASE, ROOT_CATEGORY)),
      m_pszIndexFile(NameBuffer(UNTITLED_INDEX)), m_pszDataFile(NameBuffer(UNTITLED_DATA))
{
    AddFileCommands();
    AddEditCommands();
    AddLibraryCommands();
    AddSelectionCommands();
    AddHistoryCommands();
}

CVorlinDoc::~CVorlinDoc()
{
    ForgetClipboardOrigin();
}

CMatClipboard* CVorlinDoc::Clipboard() const
{
    return m_pServices != nullptr ? &m_pServices->Clipboard() : nullptr;
}

CUnitSystem* CVorlinDoc::GetUnitSystem(int index) const
{
    return m_pServices != nullptr ? m_pServices->GetUnitSystem(index) : nullptr;
}

std::string CVorlinDoc::GetDisplayTitle() const
{
    return GetTitle() + (IsChanged() ? "*" : "");
}

std::vector<CLibraryView*> CVorlinDoc::ActiveWindowViews() const
{
    const fw::ChildFrame* window = ActiveFrame();
    std::vector<CLibraryView*> views;
    for (fw::View* view : Views())
    {
        auto* library = dynamic_cast<CLibraryView*>(view);
        if (library != nullptr && (window == nullptr || view->GetParentFrame() == window))
            views.push_back(library);
    }
    return views;
}

CMatCategory* CVorlinDoc::ChosenCategory() const
{
    for (const CLibraryView* view : ActiveWindowViews())
    {
        if (CMatCategory* category = view->ChosenCategory())
            return category;
    }
    return nullptr;
}

std::vector<CMaterial*> CVorlinDoc::ChosenMaterials() const
{
    std::vector<CMaterial*> chosen;
    for (const CLibraryView* view : ActiveWindowViews())
    {
        std::vector<CMaterial*> rows = view->ChosenMaterials();
        chosen.insert(chosen.end(), rows.begin(), rows.end());
    }
    return chosen;
}

bool CVorlinDoc::HasSelectedRow() const
{
    const std::vector<CLibraryView*> views = ActiveWindowViews();
    return std::any_of(views.begin(), views.end(), [](const CLibraryView* view) { return view->HasChosenMaterials(); });
}

fw::View* CVorlinDoc::ActiveView() const
{
    const fw::ChildFrame* window = ActiveFrame();
    if (window != nullptr && window->GetActiveView() != nullptr)
        return window->GetActiveView();
    const std::vector<CLibraryView*> views = ActiveWindowViews();
    return views.empty() ? nullptr : views.front();
}

void CVorlinDoc::Tell(const CLibraryHint& hint)
{
    // The edit buffer never names a category that is gone.
    if (hint.m_kind == CLibraryHint::Kind::CategoryRemoving)
    {
        if (CMatClipboard* clipboard = Clipboard())
            clipboard->ForgetCategory(hint.m_pCategory);
    }
    UpdateAllViews(nullptr, hint);
}

bool CVorlinDoc::IsUntitled() const
{
    return std::strcmp(m_pszIndexFile.get(), UNTITLED_INDEX) == 0;
}

bool CVorlinDoc::LoadDatabase(const std::string& path)
{
    if (!ReadDatabase(path))
        return false;
    m_history.Clear(true); // a library read from its files starts a history
    return true;
}

bool CVorlinDoc::ReadBack(const std::string& path)
{
    const bool bRead = ReadDatabase(path);
    m_history.MarkSaved();
    return bRead;
}

bool CVorlinDoc::ReadDatabase(const std::string& path)
{
    auto data = std::make_unique<char[]>(NAME_SIZE);
    auto index = std::make_unique<char[]>(NAME_SIZE);
    auto database = std::make_unique<CMatDatabase>(path.c_str());
    const bool named = CMatDatabase::MakeFileNames(path.c_str(), data.get(), index.get()) != 0;
    // A library opened for editing is locked from here to its closing; one
    // that another holds is opened read-only, changing nothing on disk.
    CLibraryLock lock;
    const bool keepLock = named && m_lock.Holds(index.get());
    const bool editing = keepLock || (named && lock.Take(index.get()));
    database->SetRecoveryAllowed(editing);  // only the library's one writer recovers it
    const auto mode = editing ? CMatDatabase::OpenMode::Upgrade : CMatDatabase::OpenMode::ReadOnly;
    const CResult opened = named ? database->Open(index.get(), mode) : CResult();
    if (!named || !opened || database->GetRoot() == nullptr)
    {
        // The document keeps what it held; nothing is shown from a library
        // that has no tree.
        const std::string file = named ? index.get() : path;
        const std::string reason = opened.DescribeFor(file);
        fw::ShowMessageBox(msg::OPEN_FAILED + file + (reason.empty() ? std::string() : "\n(" + reason + ")"));
        return false;
    }
    ForgetClipboardOrigin(); // the categories of the last edit go with the library
    m_keptRecords.Forget();
    m_bChanged = 0;
    m_pszDataFile = std::move(data);
    m_pszIndexFile = std::move(index);
    if (!keepLock)
        m_lock.Adopt(lock);
    SetPathName(m_pszIndexFile.get());
    if (m_lock.IsReadOnly())
        SetTitle(GetTitle() + msg::READ_ONLY_TITLE);
    // The old library is kept until every view shows the new one.
    std::swap(database, m_pDatabase);
    Tell(CLibraryHint(CLibraryHint::Kind::LibraryLoaded));
    database.reset();
    if (m_lock.IsReadOnly())
        fw::ShowMessageBox(m_lock.GetReason() + msg::OPENED_READ_ONLY);
    TellOpenFacts();
    return true;
}

void CVorlinDoc::KeepRecordOf(const CMaterial& material)
{
    m_keptRecords.Keep(m_pDatabase->GetDataFile(), material.m_nOffset);
}

void CVorlinDoc::TellOpenFacts()
{
    // Damage the lenient reading let through is never opened silently.
    const COpenFacts& facts = m_pDatabase->GetOpenFacts();
    m_bIndexCutShort = facts.bIndexCutShort;
    if (facts.bIndexCutShort)
        fw::ShowMessageBox(msg::CUT_SHORT_OPENED + std::string(m_pszIndexFile.get()) + msg::CUT_SHORT_READ +
                           std::to_string(facts.nCategoriesRead) + msg::CUT_SHORT_CATEGORIES +
                           std::to_string(facts.nMaterialsRead) + msg::CUT_SHORT_MATERIALS);
    if (facts.bDataFileMissing)
        fw::ShowMessageBox(msg::DATA_FILE_MISSING_OPENED + std::string(m_pszDataFile.get()));
}

bool CVorlinDoc::IsCurrentIndexFile(const std::string& path) const
{
    char data[NAME_SIZE];
    char index[NAME_SIZE];
    return CMatDatabase::MakeFileNames(path.c_str(), data, index) && fw::IsSameFile(index, m_pszIndexFile.get());
}

bool CVorlinDoc::RefuseMissingDataFile() const
{
    // An index whose records point into a file that is gone would be written
    // as if nothing were wrong.
    const char* data = m_pDatabase->GetDataFile();
    if (FileFacts::Exists(data) || !HasRecords(*m_pDatabase))
        return false;
    fw::ShowMessageBox(msg::SAVE_DATA_FILE_MISSING + std::string(data));
    return true;
}

const CVorlinDoc* CVorlinDoc::OtherLibraryAt(const std::string& path) const
{
    char data[NAME_SIZE];
    char index[NAME_SIZE];
    if (GetDocTemplate() == nullptr || !CMatDatabase::MakeFileNames(path.c_str(), data, index))
        return nullptr;
    for (const auto& document : GetDocTemplate()->Documents())
    {
        const auto* library = dynamic_cast<const CVorlinDoc*>(document.get());
        if (library != nullptr && library != this && !library->IsUntitled() &&
            fw::IsSameFile(index, library->GetIndexFileName()))
            return library;
    }
    return nullptr;
}

int CVorlinDoc::SaveDatabaseAs()
{
    fw::FileDialog dialog(fw::FileDialog::Save, INDEX_EXT, INDEX_PATTERN, INDEX_FILTER);
    if (dialog.DoModal() != ID_OK)
        return 0;
    std::string path = dialog.GetPathName();
    // Two documents on one pair of files would overwrite each other's records.
    if (const CVorlinDoc* other = OtherLibraryAt(path))
    {
        fw::ShowMessageBox(msg::SAVE_AS_OPEN_LIBRARY + std::string(other->GetIndexFileName()));
        return 0;
    }
    if (!IsUntitled() && !IsCurrentIndexFile(path) && RefuseMissingDataFile())
        return 0;
    // The new name's lock first, so that no library another is editing is
    // written over; on success it replaces the old name's. Where no lock
    // can be made at all, the write itself fails or succeeds as it would.
    CLibraryLock target;
    const bool sameLibrary = !IsUntitled() && IsCurrentIndexFile(path);
    char data[NAME_SIZE];
    char index[NAME_SIZE];
    if (!sameLibrary && CMatDatabase::MakeFileNames(path.c_str(), data, index) && !target.Take(index) &&
        !target.IsUnlockable())
    {
        fw::ShowMessageBox(msg::SAVE_AS_IN_USE + target.GetReason() + ".");
        return 0;
    }
    if (IsUntitled())
    {
        if (const CResult created = m_pDatabase->CreateFiles(path.c_str()); !created)
        {
            fw::ShowMessageBox(created.Explain(msg::CREATE_FILES_FAILED));
            return 0;
        }
    }
    else if (IsCurrentIndexFile(path))
    {
        // The same file under another spelling: a copy of a library onto
        // itself would truncate the data file it copies from.
        if (!SaveDatabase())
            return 0;
        // Read back under the library's own names: another spelling (a link)
        // need not have a data file beside it.
        path = m_pszIndexFile.get();
    }
    else
    {
        KeepHistoryRecords(); // the records go into another data file
        if (const CResult saved = m_pDatabase->SaveAs(path.c_str()); !saved)
        {
            // Past its commit point the copy is whole at the new name, and the
            // database, like this window, stays with its own files and lock.
            if (m_pDatabase->IsLastRewriteCommitted())
                fw::ShowMessageBox(saved.Explain(msg::SAVE_AS_FAILED) + msg::SAVE_AS_KEPT_OLD + m_pszIndexFile.get());
            else
                fw::ShowMessageBox(saved.Explain(msg::SAVE_AS_FAILED));
            return 0;
        }
    }
    m_bChanged = 0;
    if (!sameLibrary)
        m_lock.Adopt(target);
    if (!ReadBack(path))
        AdoptNames(path); // written, but not readable again: the library in memory goes on under its new names
    return 1;
}

void CVorlinDoc::AdoptNames(const std::string& path)
{
    if (!CMatDatabase::MakeFileNames(path.c_str(), m_pszDataFile.get(), m_pszIndexFile.get()))
        return;
    SetPathName(m_pszIndexFile.get());
}

bool CVorlinDoc::SaveDatabase()
{
    if (IsReadOnly())
        return false; // its commands are held back; nothing here writes it either
    if (IsUntitled())
        return SaveDatabaseAs() != 0;
    if (RefuseMissingDataFile())
        return false;
    if (m_bIndexCutShort)
    {
        // What was read replaces the whole library only when the user says so.
        CQuestionDlg question(msg::CUT_SHORT_SAVE_QUESTION + std::string(m_pszIndexFile.get()));
        if (question.DoModal() != ID_OK)
            return false;
    }
    if (m_pDatabase->SaveCompacts())
        KeepHistoryRecords();
    if (const CResult saved = m_pDatabase->Save(); !saved)
    {
        // The changes are still only in memory: closing must still ask.
        fw::ShowMessageBox(saved.Explain(msg::SAVE_FAILED));
        return false;
    }
    m_bChanged = 0;
    m_history.MarkSaved();
    m_bIndexCutShort = false; // the file now holds what is in memory
    m_keptRecords.Forget();
    return true;
}

void CVorlinDoc::UpdateDatabase()
{
    if (IsReadOnly())
        return;
    // The content stays as it is, and so does its history.
    KeepHistoryRecords();
    if (const CResult compacted = m_pDatabase->Compact(); !compacted)
    {
        fw::ShowMessageBox(compacted.Explain(msg::UPDATE_FAILED));
        return;
    }
    const std::string index = m_pDatabase->GetIndexFile();
    ReadBack(index);
    m_bChanged = 0;
}

bool CVorlinDoc::SaveModified()
{
    if (m_bChanged == 0 || m_bDiscardOnClose)
        return true;
    CUpdateConfirmDlg dialog;
    dialog.m_strIndexFile = m_pszIndexFile.get();
    switch (dialog.DoModal())
    {
    case ID_OK:
        // A save that was cancelled or failed keeps the window open: the
        // user asked for the changes to be kept.
        return dialog.m_strIndexFile == UNTITLED_INDEX ? SaveDatabaseAs() != 0 : SaveDatabase();
    case CUpdateConfirmDlg::RESULT_NO:
        m_bDiscardOnClose = true;
        return true;
    default:
        return false; // Escape or the close box: the close is abandoned
    }
}

void CVorlinDoc::OnCloseAbandoned()
{
    m_bDiscardOnClose = false;
}

void CVorlinDoc::OnCloseDocument()
{
    // A close that nothing asked about (the program going away) still asks,
    // but can no longer be refused.
    if (m_bChanged != 0 && !m_bDiscardOnClose && !m_bForcedCloseAsked)
    {
        m_bForcedCloseAsked = true;
        SaveModified();
    }
    m_bForcedCloseAsked = true;
    // "No": the records rewritten since the last save go back as they were.
    if (m_bDiscardOnClose && !m_keptRecords.Restore(m_pDatabase->GetIndexFile()))
        fw::ShowMessageBox(msg::RESTORE_FAILED + std::string(m_pDatabase->GetDataFile()));
    Tell(CLibraryHint(CLibraryHint::Kind::Closing));
    fw::Document::OnCloseDocument(); // may delete this document
}

bool CVorlinDoc::RefusesCommand(int id) const
{
    return IsReadOnly() && IsWritingCommand(id);
}

void CVorlinDoc::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    if (readOnly)
        m_lock.Release(); // a window that cannot write holds nobody off
}

void CVorlinDoc::AddFileCommands()
{
    fw::CommandTable& commands = Commands();
    // A library is published as it is on disk: saved, and saved since its last change.
    commands.Add(ID_FILE_PUBLISH, [this] { PublishToServer(*this); }, [this] { return !IsUntitled() && !IsChanged(); });
    commands.Add({ID_FILE_SAVE, ID_TREE_SAVE, ID_LIST_SAVE}, [this] { SaveDatabase(); });
    commands.Add({ID_FILE_SAVE_AS, ID_TREE_SAVE_AS, ID_LIST_SAVE_AS}, [this] { SaveDatabaseAs(); });
    commands.Add({ID_FILE_DATABASE_UPDATE, ID_TREE_DATABASE_UPDATE, ID_LIST_DATABASE_UPDATE},
                 [this] { UpdateDatabase(); });
    // Print (Ctrl+P) prints the selected rows' library; the other two need a window.
    commands.Add(ID_FILE_PRINT, [this] { Print(false); }, [this] { return HasSelectedRow(); });
    commands.Add(ID_FILE_PRINT_DIRECT, [this] { Print(false); }, [this] { return !Views().empty(); });
    commands.Add(ID_FILE_PRINT_PREVIEW, [this] { Print(true); }, [this] { return !Views().empty(); });
}
