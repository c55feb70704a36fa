/*
 * Keeps the copied materials in a doubly linked list that owns its nodes, with one shared cursor
 * that First sets and Next advances. Beside the list it holds pointers to the document and
 * category of the last edit, which it does not own and which are dropped when their target goes.
 */
#include "document/MatClipboard.h"

#include "database/MatCategory.h"
#include "database/Material.h"
#include "document/MatClipNode.h"

CMatClipboard::CMatClipboard() = default;

CMatClipboard::~CMatClipboard()
{
    Clear();
}

void CMatClipboard::Clear()
{
    while (m_pHead != nullptr)
    {
        CMatClipNode* pNode = m_pHead;
        m_pHead = pNode->m_pNext;
        delete pNode; // with its copy
    }
    // The cursor may point at a deleted node, so it is reset with the list.
    m_pTail = m_pCursor = nullptr;
    m_nKind = KIND_CLEARED;
    m_pDoc = nullptr;
}

// Each copy goes to the front: adding A, B, C lists C, B, A, so a caller that wants the original
// order adds from the last to the first.
void CMatClipboard::AddFront(std::unique_ptr<CMaterial> pCopy)
{
    if (!pCopy)
        return;
    auto* pNode = new CMatClipNode(std::move(pCopy)); // owned by the list
    pNode->m_pNext = m_pHead;
    if (m_pHead != nullptr)
        m_pHead->m_pPrev = pNode;
    else
        m_pTail = pNode;
    m_pHead = pNode;
}

CMaterial* CMatClipboard::First()
{
    m_pCursor = m_pHead;
    return Next();
}

CMaterial* CMatClipboard::Next()
{
    if (m_pCursor == nullptr)
        return nullptr;
    CMaterial* pCopy = m_pCursor->GetMaterial();
    m_pCursor = m_pCursor->m_pNext;
    return pCopy;
}

void CMatClipboard::ForgetDocument(const CVorlinDoc* pDoc)
{
    if (pDoc != nullptr && pDoc == m_pDoc)
        ForgetOrigin();
}

void CMatClipboard::ForgetCategory(const CMatCategory* pCategory)
{
    // Without its document the category is never looked at again: it may
    // have gone with a library that closed since.
    if (pCategory == nullptr || m_pDoc == nullptr)
        return;
    // Deleting a category takes its subtree along, so the ancestors of the remembered category are
    // compared too.
    for (const CMatCategory* pAbove = m_pCategory; pAbove != nullptr; pAbove = pAbove->GetParent())
    {
        if (pAbove == pCategory)
        {
            ForgetOrigin();
            return;
        }
    }
}

void CMatClipboard::ForgetOrigin()
{
    m_pDoc = nullptr;
    m_pCategory = nullptr;
}
