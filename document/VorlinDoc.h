#pragma once

#include "document/ChangedFlag.h"
#include "document/KeptRecords.h"
#include "document/LibraryLock.h"
#include "framework/Document.h"

#include <cstdint>
#include <memory>
#include <string>

class CMatCategory;
class CMatDatabase;
class CMatListView;
class CMaterial;
class CMatTreeView;

// One open library: owns its database, remembers the names of its two
// files and its own changed flag, and carries out loading, saving,
// updating and the question asked when a changed library closes.
class CVorlinDoc : public fw::Document
{
public:
    static constexpr std::size_t NAME_SIZE = 256;
    // What the file dialogs of Open and Save As ask for.
    static constexpr const char* INDEX_EXT = "idx";
    static constexpr const char* INDEX_PATTERN = "*.idx";
    static constexpr const char* INDEX_FILTER = "Index File (*.idx)|*.idx||";

    CVorlinDoc();
    ~CVorlinDoc() override;

    CMatDatabase* GetDatabase() const { return m_pDatabase.get(); }
    const char* GetIndexFileName() const { return m_pszIndexFile.get(); }
    const char* GetDataFileName() const { return m_pszDataFile.get(); }

    // The first and second view of the document (the first window's tree
    // and list); nullptr when there are fewer views.
    CMatTreeView* GetTreeView() const;
    CMatListView* GetListView() const;
    // The views of the document's window that is active in the main frame
    // (where the user gives a command); the first window's otherwise.
    CMatTreeView* ActiveTreeView() const;
    CMatListView* ActiveListView() const;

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
    // is replaced by ".idx"), rebuilds the tree and empties the list. False
    // after telling the user that the file could not be read; the document
    // then holds an empty library again.
    bool LoadDatabase(const std::string& path);
    // 1 once the library was written under the chosen name, 0 when the user
    // cancelled or writing failed.
    int SaveDatabaseAs();
    // False when the library could not be written (or Save As was cancelled).
    bool SaveDatabase();
    void UpdateDatabase();

    // Edit commands on the list's selected rows, through the program's
    // edit buffer (their definitions: VorlinDocEdit.cpp).
    void CopyMaterials();
    void CutMaterials();
    void DeleteMaterials();
    void PasteMaterials();
    void UndoEdit();
    void ShowHelp();
    // Replaces the buffer's copies by copies of every selected row; false,
    // after telling the user, when one could not be made (the buffer is
    // then as it was).
    bool FillClipboard(int nKind);
    void RemoveSelectedMaterials();
    void SetClipboardOrigin(int nKind, CVorlinDoc* pDoc, CMatCategory* pCategory);
    // Deletes a category with everything below it; an edit made there can
    // no longer be undone.
    int DeleteCategory(CMatCategory* pCategory);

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
    // while the list has a selected row) and the edit commands.
    void AddFileCommands();
    void AddEditCommands();
    // Find by Property and the property chart (VorlinDocSelection.cpp).
    void AddSelectionCommands();
    bool HasSelectedRow() const;
    void ForgetClipboardOrigin();

    void AdoptNames(const std::string& path);
    // Tells the user what the open found wrong without refusing the library.
    void TellOpenFacts();
    // True, after telling the user, when the data file the records live in is gone.
    bool RefuseMissingDataFile() const;
    // The other open library whose index file the path names, if any.
    const CVorlinDoc* OtherLibraryAt(const std::string& path) const;
    bool IsCurrentIndexFile(const std::string& path) const;

    std::unique_ptr<CMatDatabase> m_pDatabase;
    std::unique_ptr<char[]> m_pszIndexFile;
    std::unique_ptr<char[]> m_pszDataFile;
    CChangedFlag m_bChanged{[this] { UpdateFrameTitles(); }};
    CKeptRecords m_keptRecords;
    bool m_bIndexCutShort = false;  // only part of the index could be read
    bool m_bDiscardOnClose = false; // "No" was the answer to the close
    bool m_bForcedCloseAsked = false;
    bool m_bReadOnly = false;
    CLibraryLock m_lock; // held from loading to closing, when editing
};
