/*
 * Builds, changes, saves and frees a library's category tree, where a category owns its materials,
 * its first child and its next sibling. ReadIndex rebuilds the tree from the records WriteIndex
 * puts out, so both must keep one order: a category, its materials, the next sibling with
 * everything under it, then the children. Link and PutBack splice an entry into a material list
 * and also register it with the database's data list when there is one.
 */
#include "database/MatCategory.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/CategoryWalk.h"
#include "database/IndexFormat.h"
#include "database/IndexReadCounts.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

#include <utility>
#include <vector>

CMatCategory::CMatCategory(CMatDatabase* pDatabase, const char* pszName)
    : m_pDatabase(pDatabase)
{
    SetName(pszName);
}

CMatCategory::~CMatCategory()
{
    // Materials first, then the following siblings, then the children, each
    // subtree taken apart without recursion.
    CMatCategory* pNext = m_pNext;
    CMatCategory* pChild = m_pFirstChild;
    m_pNext = m_pFirstChild = nullptr;
    DestroyMaterials();
    for (CMatCategory* pSubtree : {pNext, pChild})
    {
        WalkCategories(pSubtree, [](CMatCategory* pCategory) {
            pCategory->DestroyMaterials();
            // With both links cleared, the destructor run by the delete finds no sibling or child
            // and frees this category alone. The walk must have read the links before this call,
            // as the category is gone afterwards.
            pCategory->m_pNext = pCategory->m_pFirstChild = nullptr;
            delete pCategory;
            return true;
        });
    }
}

void CMatCategory::DestroyMaterials()
{
    CMaterial* pEntry = m_pFirstMaterial;
    m_pFirstMaterial = nullptr;
    while (pEntry != nullptr)
    {
        // Read before the delete frees the entry that holds it.
        CMaterial* pNext = pEntry->m_pNext;
        delete pEntry;
        pEntry = pNext;
    }
}

void CMatCategory::SetName(const char* pszName)
{
    ByteCodec::CopyText(m_szName, pszName);
}

// Links the entry first, then writes its record through a handle opened for this call. Null after
// that point means the record was not written in full, not that the entry was left out: this
// method does not unlink it.
CMaterial* CMatCategory::AttachMaterial(CMaterial* pEntry, const char* pszCheckIn)
{
    if (pEntry == nullptr || m_pDatabase == nullptr)
        return nullptr;
    Link(pEntry);
    const char* pszDataFile = m_pDatabase->GetDataFile();
    if (*pszDataFile == '\0')
        return nullptr;
    CBinaryFile file(m_pDatabase->GetFileSystem(), pszDataFile, CBinaryFile::Mode::Update);
    // Noted whatever the outcome, because a write that fails halfway may already have changed the
    // file.
    m_pDatabase->NoteDataWritten();
    if (!file.IsOpen() || !pEntry->WriteData(file, pszCheckIn))
        return nullptr;
    // A failed close counts as a failed write, since buffered bytes may be lost in it.
    return file.Close() ? pEntry : nullptr;
}

// Writes through a file the caller keeps open, so several entries can share one handle; closing it
// and checking the close stay with the caller.
CMaterial* CMatCategory::AttachMaterial(CMaterial* pEntry, CBinaryFile& dataFile, const char* pszCheckIn)
{
    if (pEntry == nullptr || m_pDatabase == nullptr)
        return nullptr;
    Link(pEntry);
    m_pDatabase->NoteDataWritten();
    return dataFile.IsOpen() && pEntry->WriteData(dataFile, pszCheckIn) ? pEntry : nullptr;
}

// Entries go in at the head: linking A, B and C in turn leaves the list as C, B, A. The database
// must not be null, which both callers check.
void CMatCategory::Link(CMaterial* pEntry)
{
    pEntry->m_pCategory = this;
    pEntry->m_pPrev = nullptr;
    pEntry->m_pNext = m_pFirstMaterial;
    if (m_pFirstMaterial != nullptr)
        m_pFirstMaterial->m_pPrev = pEntry;
    m_pFirstMaterial = pEntry;
    if (m_pDatabase->GetDataList() != nullptr)
        m_pDatabase->GetDataList()->Register(pEntry);
}

// Inserts an entry right after pAfter, which must be in this category's list, or at the head when
// pAfter is null. With A and C listed, putting B back after A gives A, B, C.
void CMatCategory::PutBack(CMaterial* pEntry, CMaterial* pAfter, const CRecordStamp& stamp)
{
    pEntry->m_pCategory = this;
    pEntry->m_pPrev = pAfter;
    // A reference to the link itself, so the head and the middle of the list need no separate
    // code. It still names the following entry until it is overwritten below.
    CMaterial*& pFollowing = pAfter != nullptr ? pAfter->m_pNext : m_pFirstMaterial;
    pEntry->m_pNext = pFollowing;
    if (pFollowing != nullptr)
        pFollowing->m_pPrev = pEntry;
    pFollowing = pEntry;
    if (m_pDatabase->GetDataList() != nullptr)
        m_pDatabase->GetDataList()->Register(pEntry, stamp);
}

// Unlinks and deletes the entry, so the caller's pointer is dead after a 1. Null or an entry of
// another category gives 0 and changes nothing.
int CMatCategory::RemoveMaterial(CMaterial* pEntry)
{
    if (pEntry == nullptr || pEntry->m_pCategory != this)
        return 0;
    if (pEntry->m_pPrev != nullptr)
        pEntry->m_pPrev->m_pNext = pEntry->m_pNext;
    else
        m_pFirstMaterial = pEntry->m_pNext;
    if (pEntry->m_pNext != nullptr)
        pEntry->m_pNext->m_pPrev = pEntry->m_pPrev;
    delete pEntry;
    return 1;
}

CResult CMatCategory::WriteDataTo(CBinaryFile& file)
{
    CResult result;
    WalkCategories(this, [&](CMatCategory* pCategory) {
        // The result is tested before each entry, so the first failure stops the writing and is
        // the one returned.
        for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry && result; pEntry = pEntry->m_pNext)
            result = pEntry->WriteDataTo(file);
        return static_cast<bool>(result);
    });
    return result;
}

// One map serves the whole walk, so what is noted there for one entry is available to later
// entries in other categories.
CResult CMatCategory::CopyData(CBinaryFile& oldFile, CBinaryFile& newFile, CRecordCopyMap& copies)
{
    CResult result;
    WalkCategories(this, [&](CMatCategory* pCategory) {
        for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry && result; pEntry = pEntry->m_pNext)
            result = pEntry->CopyData(oldFile, newFile, copies);
        return static_cast<bool>(result);
    });
    return result;
}

CResult CMatCategory::WriteIndex(CBinaryFile& file) const
{
    using namespace IndexFormat;
    CResult result;
    WalkCategories(const_cast<CMatCategory*>(this), [&](CMatCategory* pCategory) {
        unsigned char record[CATEGORY_RECORD_SIZE];
        ByteCodec::PutText(record, CATEGORY_NAME_SIZE, pCategory->m_szName);
        // These flags are all that tells ReadIndex which records follow. A category with a child
        // but no sibling or materials stores 0, 1, 0.
        ByteCodec::PutInt32(record + OFFSET_HAS_NEXT, pCategory->m_pNext != nullptr);
        ByteCodec::PutInt32(record + OFFSET_HAS_CHILD, pCategory->m_pFirstChild != nullptr);
        ByteCodec::PutInt32(record + OFFSET_HAS_MATERIALS, pCategory->m_pFirstMaterial != nullptr);
        if (!file.Write(record, sizeof record))
            result = file.Failure("cannot be written");
        else if (pCategory->m_pFirstMaterial != nullptr)
            result = pCategory->m_pFirstMaterial->WriteIndex(file);
        return static_cast<bool>(result);
    });
    return result;
}

// Gives 0 only when this category's own record is cut short; a shortfall further down ends that
// branch and still gives 1. Categories made here are counted, this one is not.
int CMatCategory::ReadIndex(CBinaryFile& file, CMatCategory* pParent, CIndexReadCounts& counts)
{
    using namespace IndexFormat;
    // Categories still to be read, each already linked into the tree. The
    // next sibling is read before the first child, as the file stores them.
    std::vector<std::pair<CMatCategory*, CMatCategory*>> pending{{this, pParent}};
    int nResult = 1;
    while (!pending.empty())
    {
        // Copied out of the vector, because the pushes below may move its storage.
        auto [pCategory, pCategoryParent] = pending.back();
        pending.pop_back();
        // The parent is known from the structure even when the record is missing.
        pCategory->m_pParent = pCategoryParent;
        unsigned char record[CATEGORY_RECORD_SIZE];
        if (file.Read(record, sizeof record) != sizeof record)
        {
            if (pCategory == this)
                nResult = 0;
            continue;  // this branch ends; the category keeps an empty name
        }
        ByteCodec::GetText(pCategory->m_szName, sizeof pCategory->m_szName, record,
                           CATEGORY_NAME_SIZE);
        if (pCategory->m_szName[0] != '\0')
            ++counts.nNamedCategories;

        // Read at once, since the material records come directly after their category's record in
        // the file.
        if (ByteCodec::GetInt32(record + OFFSET_HAS_MATERIALS) != 0)
        {
            auto* pEntry = new CMaterial;  // owned by the category
            pEntry->m_pCategory = pCategory;
            pCategory->m_pFirstMaterial = pEntry;
            pEntry->ReadIndex(file, counts);
        }
        // The child is pushed before the sibling because the last one pushed is read first. If A
        // has child B and sibling C, C and its whole subtree are read before B; swapping the two
        // blocks would load records into the wrong categories.
        if (ByteCodec::GetInt32(record + OFFSET_HAS_CHILD) != 0)
        {
            auto* pChild = new CMatCategory(pCategory->m_pDatabase);  // owned by its parent
            pCategory->m_pFirstChild = pChild;
            ++counts.nCategories;
            pending.emplace_back(pChild, pCategory);
        }
        if (ByteCodec::GetInt32(record + OFFSET_HAS_NEXT) != 0)
        {
            auto* pSibling = new CMatCategory(pCategory->m_pDatabase);  // owned by its sibling
            pSibling->m_pPrev = pCategory;
            pCategory->m_pNext = pSibling;
            ++counts.nCategories;
            pending.emplace_back(pSibling, pCategoryParent);
        }
    }
    return nResult;
}
