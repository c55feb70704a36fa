#pragma once

#include "database/DataFormat.h"

#include <cstdint>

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
    int CreateFiles(const char* pszBasePath);
    int SaveAs(const char* pszBasePath);
    int Save();
    int Compact();
    void Reset();
    void DeleteContents();

    void FillIndexHeader(CIndexHeader& header) const;
    void ApplyIndexHeader(const CIndexHeader& header);
    // The pair of names a compaction writes before renaming them into place.
    static int MakeTempFileNames(const char* pszIndexFile, char* pszDataFile, char* pszIndexFileOut);

    // Category tree.
    CMatCategory* AddCategory(CMatCategory* pParent, const char* pszName);
    int DeleteCategory(CMatCategory* pCategory);
    int RenameCategory(CMatCategory* pCategory, const char* pszName);
    CMaterial* FindMaterial(CMatCategory* pCategory, const char* pszType) const;
    CMaterial* NewMaterial(CMatCategory* pCategory, const char* pszType,
                           const char* pszDescription, const char* pszCheckIn = nullptr);
    CMaterial* AddMaterial(CMatCategory* pCategory, CMaterial* pEntry,
                           const char* pszCheckIn = nullptr);
    int DeleteMaterial(CMaterial* pEntry);
    void BuildPath(CMaterial* pEntry) const;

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
    bool Owns(const CMatCategory* pCategory) const;
    int WriteIndexFile(const char* pszIndexFile, const CIndexHeader& header) const;
    int CopyRecordsTo(const char* pszNewDataFile, CRecordCopyMap& copies);
    // Copies the records into a new data file and writes the index beside
    // it. On success the entries point into the new file; on failure they
    // are put back where the snapshot found them.
    int RewriteFiles(const char* pszDataFile, const char* pszIndexFile, const CIndexHeader& header,
                     const CLocationSnapshot& before);
};
