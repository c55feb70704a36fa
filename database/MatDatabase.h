#pragma once

#include "database/DataFormat.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryFile;
class CMatCategory;
struct CIndexHeader;
class CMatData;
class CMatDataList;
class CMaterial;
class CLocationSnapshot;
class CRecordCopyMap;

constexpr std::int32_t DATABASE_VERSION = 300;
constexpr std::int32_t COMPACT_THRESHOLD = 10;
// Deletion counts read from a file are kept within this.
constexpr std::int32_t MAX_DELETED_COUNT = 1 << 30;

// One open material library: the paths of its index and data files, its
// category tree and its shared data records.
class CMatDatabase
{
public:
    // A new database with a root category of the given name; nothing on disk.
    CMatDatabase(const char* pszBasePath, const char* pszRootName);
    // An empty database, to be filled by Open.
    explicit CMatDatabase(const char* pszBasePath);
    ~CMatDatabase();
    CMatDatabase(const CMatDatabase&) = delete;
    CMatDatabase& operator=(const CMatDatabase&) = delete;

    // Derives "<base>.mat" and "<base>.idx" from a path, replacing any
    // extension. 0 when a derived name would not fit its 256-byte field.
    static int MakeFileNames(const char* pszBasePath, char* pszDataFile, char* pszIndexFile);

    // Lifecycle. Each returns 1 on success and 0 on failure.
    enum class OpenMode { Upgrade, ReadOnly };
    int Open(const char* pszBasePath, OpenMode mode = OpenMode::Upgrade);
    // Whether Open may change files to recover from an interrupted write:
    // remove its leftovers, finish a committed compaction, cut the data file
    // back. Only the library's one writer (the holder of its writer lock)
    // may allow it, since another's running write leaves the same files.
    // Off by default: Open then only decides which index holds the library
    // and changes nothing on disk. An upgrading open writes too.
    void SetRecoveryAllowed(bool bAllowed) { m_bRecoveryAllowed = bAllowed; }
    bool IsRecoveryAllowed() const { return m_bRecoveryAllowed; }
    int CreateFiles(const char* pszBasePath);
    int SaveAs(const char* pszBasePath);
    int Save();
    int Compact();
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

    // Why the last operation that returned 0 failed, when it knows more
    // than its result; empty otherwise.
    const std::string& GetLastFailure() const { return m_strLastFailure; }
    // Records that the last Save As or compaction found without any bytes
    // in the data file: their entries were carried on without values.
    const std::vector<std::string>& GetRewriteNotes() const { return m_rewriteNotes; }

    // Category tree.
    CMatCategory* AddCategory(CMatCategory* pParent, const char* pszName);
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
    void BuildPath(CMaterial* pEntry) const;
    // The path that the materials of a category share, kept by the category.
    static void BuildCategoryPath(CMatCategory* pCategory);

    // Data records.
    int WriteMaterialData(CMaterial* pEntry, const char* pszCheckIn = nullptr);
    CMatData* FindData(const char* pszType) const;
    CMaterial* RenameMaterial(CMaterial* pEntry, const char* pszType, const char* pszDescription,
                              const char* pszCheckIn = nullptr);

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
    std::string m_strLastFailure;
    bool m_bDataUnsynced = false;
    bool m_bRecoveryAllowed = false;
    std::vector<std::string> m_rewriteNotes;

private:
    bool Owns(const CMatCategory* pCategory) const;
    int Fail(const std::string& strReason);
    int ReadFiles(const char* pszIndexFile);
    void TakeOver(CMatDatabase& other);
    // Finishes a compaction that was interrupted after its commit point, or
    // discards one that was interrupted before it. With bRepair false
    // nothing is changed; pszIndexToRead then names the index that holds
    // the library (the pending one after the commit point).
    void RecoverCompaction(bool bRepair, char* pszIndexToRead);
    int SyncDataFile();
    // 0 when an existing index may not be replaced (protected, hard-linked).
    int CheckReplaceable(const std::string& indexFile);
    int WriteIndexFile(const char* pszIndexFile, const CIndexHeader& header);
    int CommitCompaction(const std::string& tempData, const std::string& tempIndex,
                         const CLocationSnapshot& before);
    int CopyRecordsTo(const char* pszNewDataFile, CRecordCopyMap& copies);
    // Copies the records into a new data file and writes the index beside
    // it. On success the entries point into the new file; on failure they
    // are put back where the snapshot found them.
    int RewriteFiles(const char* pszDataFile, const char* pszIndexFile, const CIndexHeader& header,
                     const CLocationSnapshot& before);
};
