#pragma once

#include "document/ChangedFlag.h"
#include "document/HistoryTarget.h"
#include "document/KeptRecords.h"
#include "document/LibraryHistory.h"
#include "document/LibraryLock.h"
#include "framework/Document.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CHistoryStep;
class CLibraryHint;
class CLibraryServices;
class CLibraryView;
class CMatCategory;
class CMatClipboard;
class CMatDatabase;
class CMaterial;
class CUnitSystem;

// One open library: owns its database, remembers the names of its two
// files and its own changed flag, and carries out every change to the
// library: loading, saving, updating, the category and material commands
// and the question asked when a changed library closes. Each change is told
// to the views (CLibraryHint) and recorded in the library's history, which
// takes it back and makes it again; the commands act on what the user
// chose in the active window.
class CVorlinDoc : public fw::Document, private CHistoryTarget
{
public:
    static constexpr std::size_t NAME_SIZE = 256;
    // What the file dialogs of Open and Save As ask for.
    static constexpr const char* INDEX_EXT = "idx";
    static constexpr const char* INDEX_PATTERN = "*.idx";
    static constexpr const char* INDEX_FILTER = "Index File (*.idx)|*.idx||";

    explicit CVorlinDoc(CLibraryServices* pServices = nullptr);
    ~CVorlinDoc() override;

    CMatDatabase* GetDatabase() const { return m_pDatabase.get(); }
    const char* GetIndexFileName() const { return m_pszIndexFile.get(); }
    const char* GetDataFileName() const { return m_pszDataFile.get(); }

    // What the program shares with the document and its views; nullptr
    // without a program, and then so are the edit buffer and unit systems.
    CLibraryServices* Services() const { return m_pServices; }
    CMatClipboard* Clipboard() const;
    CUnitSystem* GetUnitSystem(int index) const;

    // The views of the window where the user gives commands: the document's
    // window active in the main frame, else its first (every view when it
    // has no window).
    std::vector<CLibraryView*> ActiveWindowViews() const;
    // What the user chose there: the current category, the selected rows.
    CMatCategory* ChosenCategory() const;
    std::vector<CMaterial*> ChosenMaterials() const;
    bool HasSelectedRow() const;
    // The active window's active view, where the document's dialogs open.
    fw::View* ActiveView() const;

    // True while the library has never been written anywhere.
    bool IsUntitled() const;

    // Before a material's shared record is rewritten in place: its bytes
    // as last saved are kept, so that closing without saving restores them.
    void KeepRecordOf(const CMaterial& material);

    // Every command that changes the library marks it changed.
    bool IsChanged() const { return m_bChanged != 0; }
    // The file's name, with a "*" after it while the library holds changes not saved.
    std::string GetDisplayTitle() const override;
    void SetChanged(bool changed = true) { m_bChanged = changed ? 1 : 0; }

    // Reads the library from the index file the path names (any extension
    // is replaced by ".idx"), and every window shows it from its root. False
    // after telling the user that the file could not be read; the document
    // then holds what it held.
    bool LoadDatabase(const std::string& path);
    // 1 once the library was written under the chosen name, 0 when the user
    // cancelled or writing failed.
    int SaveDatabaseAs();
    // False when the library could not be written (or Save As was cancelled).
    bool SaveDatabase();
    void UpdateDatabase();

    // Edit commands on the active window's selected rows, through the
    // program's edit buffer (their definitions: VorlinDocEdit.cpp).
    void CopyMaterials();
    void CutMaterials();
    void DeleteMaterials();
    void PasteMaterials();
    // Takes back the library's last change, or makes again the last one
    // taken back (VorlinDocHistory.cpp).
    void UndoEdit();
    void RedoEdit();
    const CLibraryHistory& History() const { return m_history; }
    // Replaces the buffer's copies by copies of every selected row; false,
    // after telling the user, when one could not be made (the buffer is
    // then as it was).
    bool FillClipboard(int nKind);
    // Takes the selected rows' materials out of the library, a change the
    // history names (Delete Materials unless told).
    void RemoveSelectedMaterials(const char* pszChange = nullptr);
    void SetClipboardOrigin(int nKind, CVorlinDoc* pDoc, CMatCategory* pCategory);

    // The library's changes, each told to the views (VorlinDocLibrary.cpp).
    // A category below the parent; nullptr after telling the user why not.
    CMatCategory* InsertCategory(CMatCategory* pParent, const std::string& name);
    bool RenameCategory(CMatCategory* pCategory, const std::string& name);
    // Deletes a category with everything below it (the root: 0, nothing).
    int DeleteCategory(CMatCategory* pCategory);
    // Writes a material's values (its loaded block) where its record stands.
    void StoreValues(CMaterial& material);
    // A new description, or a new type name and description.
    void DescribeMaterial(CMaterial& material, const std::string& description);
    bool RenameMaterial(CMaterial& material, const std::string& type, const std::string& description);
    // Puts entries into categories or takes them out, telling the views.
    void TellMaterialsRemoving(const std::vector<CMaterial*>& going);
    void TellMaterialsChanged(CMatCategory* pCategory);
    // The active window's tree and list move to the category.
    void ShowCategory(CMatCategory* pCategory);

    // Asks "Update Confirm" for a changed library: false (the close is
    // abandoned) after Escape, or when the save asked for did not happen.
    bool SaveModified() override;
    void OnCloseAbandoned() override;
    void OnCloseDocument() override;
    // A library opened read-only (one pulled from a server, or one that
    // another process held when it was opened): every command that would
    // write it is refused, its views' too, and it holds no lock.
    bool IsReadOnly() const { return m_bReadOnly || m_lock.IsReadOnly(); }
    void SetReadOnly(bool readOnly = true);
    bool RefusesCommand(int id) const override;

private:
    // The document's command table: the file commands (Print is enabled
    // while the list has a selected row), the edit commands, the category
    // and material commands, and the selection commands.
    void AddFileCommands();
    void AddEditCommands();
    void AddLibraryCommands();
    void AddSelectionCommands();
    void AddHistoryCommands();
    void ForgetClipboardOrigin();
    void Tell(const CLibraryHint& hint) override;

    // What the history's steps change (CHistoryTarget).
    CMatDatabase& Library() override { return *m_pDatabase; }
    void Show(CMatCategory* pCategory) override { ShowCategory(pCategory); }
    void RecordStep(std::unique_ptr<CHistoryStep> step);
    void PlayHistory(bool bUndo);
    // Before the data file is rewritten, the history keeps what it needs of it.
    void KeepHistoryRecords();
    // Reads the library again after writing it (Save As, Database Update):
    // the history goes on, the library now as saved.
    bool ReadBack(const std::string& path);
    bool ReadDatabase(const std::string& path);

    // The commands' own steps (VorlinDocLibrary.cpp, VorlinDocSelection.cpp).
    void OnInsertCategory();
    void OnRenameCategory();
    void OnDeleteCategories();
    void OnAddMaterial();
    void ChooseUnitSystem();
    void Print(bool preview);
    void SearchMaterials(const std::string& initialText);
    void FindByProperty();
    void ShowResult(std::vector<CMaterial*> rows, bool bFind);

    void AdoptNames(const std::string& path);
    // Tells the user what the open found wrong without refusing the library.
    void TellOpenFacts();
    // True, after telling the user, when the data file the records live in is gone.
    bool RefuseMissingDataFile() const;
    // The other open library whose index file the path names, if any.
    const CVorlinDoc* OtherLibraryAt(const std::string& path) const;
    bool IsCurrentIndexFile(const std::string& path) const;

    CLibraryServices* m_pServices; // the program's, outliving every document
    std::unique_ptr<CMatDatabase> m_pDatabase;
    std::unique_ptr<char[]> m_pszIndexFile;
    std::unique_ptr<char[]> m_pszDataFile;
    CChangedFlag m_bChanged{[this] { UpdateFrameTitles(); }};
    CKeptRecords m_keptRecords;
    CLibraryHistory m_history;
    bool m_bIndexCutShort = false;  // only part of the index could be read
    bool m_bDiscardOnClose = false; // "No" was the answer to the close
    bool m_bForcedCloseAsked = false;
    bool m_bReadOnly = false;
    CLibraryLock m_lock; // held from loading to closing, when editing
};
