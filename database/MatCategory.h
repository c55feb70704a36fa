#pragma once

#include "database/DataFormat.h"
#include "database/Result.h"

class CBinaryFile;
struct CIndexReadCounts;
class CMatDatabase;
class CMaterial;
class CRecordCopyMap;
struct CRecordStamp;

// Threads: those of its library (see MatDatabase.h).

// A node of the first-child / next-sibling category tree with its ordered
// material list. Owns its materials, its following siblings and its children.
class CMatCategory
{
public:
    CMatCategory(CMatDatabase* pDatabase, const char* pszName = "");
    ~CMatCategory();
    CMatCategory(const CMatCategory&) = delete;
    CMatCategory& operator=(const CMatCategory&) = delete;

    CMaterial* AttachMaterial(CMaterial* pEntry, const char* pszCheckIn = nullptr);
    // The same, writing through a data file the caller keeps open (placing
    // many entries then costs one open of the file, not one for each).
    CMaterial* AttachMaterial(CMaterial* pEntry, CBinaryFile& dataFile, const char* pszCheckIn = nullptr);
    int RemoveMaterial(CMaterial* pEntry);
    // Puts an unplaced entry back after pAfter (none: first), as it was
    // before it left: it joins the record of its type name, or founds one
    // on the record its offset names, with the stamp given. Writes nothing.
    void PutBack(CMaterial* pEntry, CMaterial* pAfter, const CRecordStamp& stamp);

    // Data file walks over this category, its materials, its following
    // siblings and its descendants, in traversal order.
    CResult WriteDataTo(CBinaryFile& file);
    CResult CopyData(CBinaryFile& oldFile, CBinaryFile& newFile, CRecordCopyMap& copies);

    // Index file records of this category and everything it owns.
    CResult WriteIndex(CBinaryFile& file) const;
    // Reading adds what it made to the counts.
    int ReadIndex(CBinaryFile& file, CMatCategory* pParent, CIndexReadCounts& counts);

    const char* GetName() const { return m_szName; }
    void SetName(const char* pszName);
    CMaterial* GetFirstMaterial() const { return m_pFirstMaterial; }
    CMatCategory* GetFirstChild() const { return m_pFirstChild; }
    CMatCategory* GetNext() const { return m_pNext; }
    CMatCategory* GetParent() const { return m_pParent; }
    CMatDatabase* GetDatabase() const { return m_pDatabase; }

    char m_szName[DataFormat::NAME_SIZE] = {};
    // The category path of its materials (see CMatDatabase::BuildPath).
    char m_szPath[DataFormat::PATH_SIZE] = {};
    CMaterial* m_pFirstMaterial = nullptr;
    CMatCategory* m_pNext = nullptr;
    CMatCategory* m_pFirstChild = nullptr;
    CMatCategory* m_pPrev = nullptr;
    CMatCategory* m_pParent = nullptr;
    CMatDatabase* m_pDatabase = nullptr;

private:
    // Puts the entry first in this category and registers it with its record.
    void Link(CMaterial* pEntry);
    void DestroyMaterials();
};
