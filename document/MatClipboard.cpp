/*
 * Keeps the copies in a doubly linked list that owns its nodes, and walks it with one shared
 * cursor: First resets it and Next moves it on. OriginOfLast refers to the copy returned last, so
 * it has to be asked before the next step. The Forget methods drop the pointers into a library and
 * leave the copies in place.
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
    m_pTail = m_pCursor = m_pLast = nullptr;
    m_nKind = KIND_CLEARED;
    m_pDoc = nullptr;
    m_pasted.clear();
}

void CMatClipboard::AddFront(std::unique_ptr<CMaterial> pCopy, CMatCategory* pOrigin)
{
    if (!pCopy)
        return;
    auto* pNode = new CMatClipNode(std::move(pCopy)); // owned by the list
    pNode->m_pOrigin = pOrigin;
    // Adding A and then B gives the order B, A; a caller that wants to keep an order adds the last
    // copy first.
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
    // At the end this becomes null, and OriginOfLast then falls back to the category of the last
    // edit.
    m_pLast = m_pCursor;
    if (m_pCursor == nullptr)
        return nullptr;
    CMaterial* pCopy = m_pCursor->GetMaterial();
    m_pCursor = m_pCursor->m_pNext;
    return pCopy;
}

CMatCategory* CMatClipboard::OriginOfLast() const
{
    return m_pLast != nullptr && m_pLast->m_pOrigin != nullptr ? m_pLast->m_pOrigin : m_pCategory;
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
    // Climbs from an origin to the root, so deleting a category also matches origins below it. A
    // null origin gives false.
    const auto isBelow = [pCategory](const CMatCategory* pOrigin) {
        for (const CMatCategory* pAbove = pOrigin; pAbove != nullptr; pAbove = pAbove->GetParent())
        {
            if (pAbove == pCategory)
                return true;
        }
        return false;
    };
    bool gone = isBelow(m_pCategory);
    // A copy can have its own origin outside m_pCategory, so one match among the nodes is enough
    // to give up the undo.
    for (const CMatClipNode* pNode = m_pHead; pNode != nullptr && !gone; pNode = pNode->m_pNext)
        gone = isBelow(pNode->m_pOrigin);
    if (gone)
        ForgetOrigin();
}

void CMatClipboard::ForgetOrigin()
{
    m_pfnUndo = nullptr;
    m_pDoc = nullptr;
    m_pCategory = nullptr;
    m_pasted.clear();
    for (CMatClipNode* pNode = m_pHead; pNode != nullptr; pNode = pNode->m_pNext)
        pNode->m_pOrigin = nullptr;
}
