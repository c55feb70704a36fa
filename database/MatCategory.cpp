#include "database/MatCategory.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/CategoryWalk.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"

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
        CMaterial* pNext = pEntry->m_pNext;
        delete pEntry;
        pEntry = pNext;
    }
}

void CMatCategory::SetName(const char* pszName)
{
    ByteCodec::CopyText(m_szName, pszName);
}

CMaterial* CMatCategory::AttachMaterial(CMaterial* pEntry, const char* pszCheckIn)
{
    if (pEntry == nullptr || m_pDatabase == nullptr)
        return nullptr;
    pEntry->m_pCategory = this;
    pEntry->m_pPrev = nullptr;
    pEntry->m_pNext = m_pFirstMaterial;
    if (m_pFirstMaterial != nullptr)
        m_pFirstMaterial->m_pPrev = pEntry;
    m_pFirstMaterial = pEntry;
    if (m_pDatabase->GetDataList() != nullptr)
        m_pDatabase->GetDataList()->Register(pEntry);

    const char* pszDataFile = m_pDatabase->GetDataFile();
    if (*pszDataFile == '\0')
        return nullptr;
    CBinaryFile file(pszDataFile, CBinaryFile::Mode::Update);
    if (!file.IsOpen() || !pEntry->WriteData(file, pszCheckIn))
        return nullptr;
    return file.Close() ? pEntry : nullptr;
}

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

int CMatCategory::WriteDataTo(CBinaryFile& file)
{
    return WalkCategories(this, [&file](CMatCategory* pCategory) {
        for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry; pEntry = pEntry->m_pNext)
            if (!pEntry->WriteDataTo(file))
                return false;
        return true;
    });
}

int CMatCategory::CopyData(CBinaryFile& oldFile, CBinaryFile& newFile, CRecordCopyMap& copies)
{
    return WalkCategories(this, [&](CMatCategory* pCategory) {
        for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry; pEntry = pEntry->m_pNext)
            if (!pEntry->CopyData(oldFile, newFile, copies))
                return false;
        return true;
    });
}
