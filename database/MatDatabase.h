#pragma once

#include "database/DataFormat.h"
#include "database/FileFingerprint.h"
#include "database/FileSystem.h"
#include "database/OpenFacts.h"
#include "database/Result.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CBinaryFile;
class CMatCategory;
struct CIndexHeader;
struct CIndexReadCounts;
class CMatData;
class CMatDataList;
class CMaterial;
class CLocationSnapshot;
class CRecordCopyMap;
struct CLibraryWorkFiles;
struct CRecordStamp;

constexpr std::int32_t DATABASE_VERSION = 300;
constexpr std::int32_t COMPACT_THRESHOLD = 10;
// Deletion counts read from a file are kept within this.
constexpr std::int32_t MAX_DELETED_COUNT = 1 << 30;

// One open material library: the paths of its index and data files, its
// category tree and its shared data records. Every file it touches goes
// through the file system it was given, which outlives it; one made without
// uses the program's default one (CFileSystem::Current) at each call.
// Threads: one thread at a time makes, changes or destroys the objects of
// any library of the process (databases, categories, entries, records),
// since all libraries share the pools of their entries and texts; a library
// that nothing changes may be read through its const members from several
// threads. The threads an open or a rewrite starts end before it returns.
class CMatDatabase
{
public:
    // A new database with a root category of the given name; nothing on disk.
    CMatDatabase(const char* pszBasePath, const char* pszRootName);
    CMatDatabase(const char* pszBasePath, const char* pszRootName, CFileSystem& fileSystem);
    // An empty database, to be filled by Open.
    explicit CMatDatabase(const char* pszBasePath);
    CMatDatabase(const char* pszBasePath, CFileSystem& fileSystem);
    ~CMatDatabase();
    CMatDatabase(const CMatDatabase&) = delete;
    CMatDatabase& operator=(const CMatDatabase&) = delete;

    // Derives "<base>.mat" and "<base>.idx" from a path, replacing any
    // extension. 0 when a derived name would not fit its 256-byte field.
    static int MakeFileNames(const char* pszBasePath, char* pszDataFile, char* pszIndexFile);

    // Lifecycle. Each returns what it came to: on failure, what failed, on
    // which file, and the system's reason.
    enum class OpenMode { Upgrade, ReadOnly };
    CResult Open(const char* pszBasePath, OpenMode mode = OpenMode::Upgrade);
    // Whether Open may change files to recover from an interrupted write:
    // remove its leftovers, finish a committed compaction, cut the data file
    // back. Only the library's one writer (the holder of its writer lock)
    // may allow it, since another's running write leaves the same files.
    // Off by default: Open then only decides which index holds the library
    // and changes nothing on disk. An upgrading open writes too.
    void SetRecoveryAllowed(bool bAllowed) { m_bRecoveryAllowed = bAllowed; }
    bool IsRecoveryAllowed() const { return m_bRecoveryAllowed; }
    // The index file the last successful Open read: the library's own, or
    // the pending index of a rewrite whose commit it proved.
    const std::string& GetOpenedIndexFile() const { return m_strOpenedIndexFile; }

    // Records appended from here on belong to no saved library until the
    // next Save has replaced the index: a flushed marker keeps the data
    // file's length, and a rollback (or the next recovering open, after a
    // crash) cuts the file back to it while the old index stands.
    CResult BeginAppending();
    enum class RollBack { Restored, IndexReplaced, Failed };
    // Puts the data file back as it was before BeginAppending, unless the
    // index was replaced since; ends the appending either way.
    RollBack RollBackAppends();
    // For a database read from its saved files: puts back the bytes that
    // records had when it was saved, each given by the offset its index
    // names (records since rewritten in place). Each is appended anew and
    // its entries point at the copy; the index is then saved. Appended under
    // the marker, so a crash or a failure before the index is replaced
    // leaves the files as they were, and never a record half old, half new.
    // The bytes left at the old offsets are unused until a compaction.
    CResult PutBackRecords(const std::map<std::int32_t, std::vector<unsigned char>>& records);
    // For a new library whose records the caller wrote, flushed, to the
    // pending data file "<data>$" of the base path, the file this database
    // names as its data file: writes the index beside it and commits the
    // pair as a rewrite does, so that a crash leaves no library or the
    // whole one. bCommitted tells whether the data file is in place (the
    // database then names the library's own files).
    // dataWritten: the data file's fingerprint as it was written, if known.
    CResult CommitNewLibrary(const char* pszBasePath, bool& bCommitted,
                             const std::optional<CFileFingerprint>& dataWritten = std::nullopt);
    CResult CreateFiles(const char* pszBasePath);
    CResult SaveAs(const char* pszBasePath);
    CResult Save();
    CResult Compact();
    void Reset();
    void DeleteContents();

    void FillIndexHeader(CIndexHeader& header) const;
    void ApplyIndexHeader(const CIndexHeader& header);
    // The pair of names a compaction writes before renaming them into place:
    // each file (a link's target) with "$" appended, a name that no
    // library's own file can have.
    static int MakeTempFileNames(const char* pszIndexFile, char* pszDataFile, char* pszIndexFileOut);

    // Records written in place or appended since the data file was last
    // flushed; the next save flushes it before the index.
    void NoteDataWritten() { m_bDataUnsynced = true; }

    // The failure of the last operation that failed since the last one
    // began ("FILE: WHAT", without the system's reason; "" when none); the
    // result it returned says more.
    std::string GetLastFailure() const { return m_lastResult.GetFailure(); }
    const CResult& GetLastResult() const { return m_lastResult; }
    // What the last successful Open found wrong without refusing the library.
    const COpenFacts& GetOpenFacts() const { return m_openFacts; }
    // What the last Open repaired of an interrupted write, one line each
    // (only with recovery allowed).
    const std::vector<std::string>& GetRecoveryNotes() const { return m_recoveryNotes; }
    // Whether the last Save As or compaction reached its commit point: the
    // new data file replaced the old one at its name. After a Save As that
    // failed past it, the copy is whole at the new name (completed by the
    // next open there) and this database is still on its own files.
    bool IsLastRewriteCommitted() const { return m_bLastRewriteCommitted; }
    // Records that the last Save As or compaction found without any bytes
    // in the data file: their entries were carried on without values.
    const std::vector<std::string>& GetRewriteNotes() const { return m_rewriteNotes; }

    // Category tree.
    CMatCategory* AddCategory(CMatCategory* pParent, const char* pszName);
    // A child placed after a sibling (none: first), as an undo puts back
    // one that was deleted; nullptr when the sibling is not the parent's.
    CMatCategory* AddCategory(CMatCategory* pParent, const char* pszName, CMatCategory* pAfter);
    int DeleteCategory(CMatCategory* pCategory);
    int RenameCategory(CMatCategory* pCategory, const char* pszName);
    CMaterial* FindMaterial(CMatCategory* pCategory, const char* pszType) const;
    CMaterial* NewMaterial(CMatCategory* pCategory, const char* pszType,
                           const char* pszDescription, const char* pszCheckIn = nullptr);
    CMaterial* AddMaterial(CMatCategory* pCategory, CMaterial* pEntry,
                           const char* pszCheckIn = nullptr);
    // The same, writing through a data file the caller keeps open for many.
    CMaterial* AddMaterial(CMatCategory* pCategory, CMaterial* pEntry, CBinaryFile& dataFile,
                           const char* pszCheckIn = nullptr);
    int DeleteMaterial(CMaterial* pEntry);
    // Puts an unplaced entry back into a category after pAfter (none:
    // first), as an undo does: it joins the shared record of its type name
    // when there is one, else founds one on the record its offset names,
    // with the stamp given (nothing is read or written). An entry that
    // carries its block and no record (a record kept in memory while the
    // data file was rewritten) has it appended with that stamp. nullptr when
    // the category or pAfter is not this database's, or the append failed
    // (the entry then stays placed, without a record).
    CMaterial* PutBackMaterial(CMatCategory* pCategory, CMaterial* pAfter, CMaterial* pEntry,
                               const CRecordStamp& stamp, CBinaryFile& dataFile);
    void BuildPath(CMaterial* pEntry) const;
    // The path that the materials of a category share, kept by the category.
    static void BuildCategoryPath(CMatCategory* pCategory);

    // Data records.
    CResult WriteMaterialData(CMaterial* pEntry, const char* pszCheckIn = nullptr);
    // Writes an entry's loaded block as a new record at the end of the data
    // file with the stamp given instead of a fresh one, and moves every
    // member of its shared record onto it, as an undo puts values back as
    // they were: the record left behind is never written over (it stays,
    // unused), so a crash leaves the library as saved, or as saved after.
    // A failure without a block or a shared record; nothing changes then.
    CResult AppendMaterialData(CMaterial* pEntry, const CRecordStamp& stamp);
    CMatData* FindData(const char* pszType) const;
    CMaterial* RenameMaterial(CMaterial* pEntry, const char* pszType, const char* pszDescription,
                              const char* pszCheckIn = nullptr);
    // The same as an undo renames: the record goes to the end of the file
    // with the stamp given, as AppendMaterialData writes it.
    CMaterial* RenameMaterial(CMaterial* pEntry, const char* pszType, const char* pszDescription,
                              const CRecordStamp& stamp);
    // Whether the next Save compacts both files instead of writing the index.
    bool SaveCompacts() const { return m_nDeleted > COMPACT_THRESHOLD; }

    CFileSystem& GetFileSystem() const { return m_pFileSystem != nullptr ? *m_pFileSystem : CFileSystem::Current(); }
    const char* GetDataFile() const { return m_szDataFile; }
    const char* GetIndexFile() const { return m_szIndexFile; }
    CMatCategory* GetRoot() const { return m_pRoot; }
    CMatDataList* GetDataList() const { return m_pDataList; }
    std::int32_t GetUnitSystem() const { return m_nUnitSystem; }
    void SetUnitSystem(std::int32_t nIndex) { m_nUnitSystem = nIndex; }

    char m_szDataFile[DataFormat::PATH_SIZE] = {};
    char m_szIndexFile[DataFormat::PATH_SIZE] = {};
    char m_szRootName[DataFormat::PATH_SIZE] = {};
    std::int32_t m_nDeleted = 0;
    std::int32_t m_nUnitSystem = 0;
    std::int32_t m_nVersion = DATABASE_VERSION;
    CMatCategory* m_pRoot = nullptr;      // owned
    CMatDataList* m_pDataList = nullptr;  // owned

private:
    CFileSystem* m_pFileSystem = nullptr;  // none: the default one
    CResult m_lastResult;
    COpenFacts m_openFacts;
    bool m_bDataUnsynced = false;
    bool m_bRecoveryAllowed = false;
    bool m_bAppending = false;
    bool m_bLastRewriteCommitted = false;
    std::string m_strOpenedIndexFile;
    std::vector<std::string> m_rewriteNotes;
    std::vector<std::string> m_recoveryNotes;

private:
    bool Owns(const CMatCategory* pCategory) const;
    // The entry's loaded block appended with a kept stamp (AppendMaterialData).
    CResult AppendRecord(CMaterial& entry, CBinaryFile& file, const CRecordStamp& stamp);
    // RenameMaterial with a fresh stamp in place, or a kept one appended.
    CMaterial* Rename(CMaterial* pEntry, const char* pszType, const char* pszDescription,
                      const char* pszCheckIn, const CRecordStamp* pKept);
    // Each keeps the failure as the last result and returns it.
    CResult Fail(std::string file, std::string what, int nSystemError = 0);
    // With the reason errno gives now (EIO where it gives none).
    CResult FailWithErrno(std::string file, std::string what);
    CResult Fail(const CBinaryFile& file, std::string what);
    CResult Fail(const CResult& result);
    CResult ReadFiles(const char* pszIndexFile);
    void NoteOpenFacts(bool bIndexCutShort, const CIndexReadCounts& counts);
    void TakeOver(CMatDatabase& other);
    // Finishes a rewrite that was interrupted after its commit point,
    // discards one that was interrupted before it, and cuts back records
    // appended for a save that never came. With bRepair false nothing is
    // changed; pszIndexToRead then names the index that holds the library
    // (the pending one after a proven commit point).
    void RecoverLeftovers(bool bRepair, char* pszIndexToRead);
    void NoteRemoved(const std::string& leftover, bool bRemoved);
    // Removes the append marker once the appended records are saved.
    void EndAppending();
    // The stamped write of an entry: a new record is appended; a record
    // that exists is rewritten in place through its journal, all or
    // nothing: on failure both the record and the entry's values, time
    // stamp and check-in name stay as they were.
    CResult StampedWrite(CMaterial& entry, CBinaryFile& file, const char* pszCheckIn);
    // 0 while the journal of an earlier rewrite in place stays beside the
    // data file; the library's writer puts its record back first.
    CResult ResolveEarlierJournal();
    // What the entries point at after a rewrite that failed past its
    // commit point: the new data file (a compaction replaced the old one)
    // or the old one (a Save As left it as it was).
    enum class AfterFailedCommit { StayOnNewFiles, KeepOwnFiles };
    // Writes the records and the index as a pending pair beside the files
    // named, with a commit record, and renames them into place. bCommitted
    // tells whether the new data file replaced the one at its name.
    CResult RewriteAndCommit(const CLibraryWorkFiles& files, const CIndexHeader& header,
                         bool& bCommitted, AfterFailedCommit afterFailedCommit);
    // The part of a rewrite after its data file "<data>$" is complete: the
    // index and the commit record beside it, the renames, the folder
    // flushes. Before the commit point it removes the pending files.
    // dataWritten: the new data file's fingerprint as it was written, when
    // known; otherwise the file is read to work it out.
    CResult CommitPair(const CLibraryWorkFiles& files, const CIndexHeader& header, bool& bCommitted,
                   const std::optional<CFileFingerprint>& dataWritten = std::nullopt);
    // Writes a whole index to a path and flushes it; attributes from the model.
    CResult WriteIndexBytes(const std::string& path, const CIndexHeader& header,
                        const std::string& modelPath);
    CResult SyncDataFile();
    // 0 when an existing index may not be replaced (protected, hard-linked).
    CResult CheckReplaceable(const std::string& indexFile);
    CResult WriteIndexFile(const char* pszIndexFile, const CIndexHeader& header);
    // modelPath: the data file the copy is to replace, whose owner, group
    // and permissions it takes when it exists.
    CResult CopyRecordsTo(const char* pszNewDataFile, const std::string& modelPath, CRecordCopyMap& copies,
                      std::optional<CFileFingerprint>& written);
};
