#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CMatCategory;
class CMatClipNode;
class CMaterial;
class CVorlinDoc;

// The program's edit buffer, shared by every open library: independent
// copies of the materials last copied, cut or deleted (never references into
// a library), and what the last edit was, where it happened and how to undo
// it.
class CMatClipboard
{
public:
    using UndoAction = void (*)(CVorlinDoc*, CMatCategory*);

    static constexpr std::int32_t KIND_START = -1;
    static constexpr std::int32_t KIND_CLEARED = 0;
    static constexpr std::int32_t KIND_COPY = 1;
    static constexpr std::int32_t KIND_CUT = 2;
    static constexpr std::int32_t KIND_DELETE = 3;
    static constexpr std::int32_t KIND_PASTE = 4;

    CMatClipboard();
    ~CMatClipboard();
    CMatClipboard(const CMatClipboard&) = delete;
    CMatClipboard& operator=(const CMatClipboard&) = delete;

    // Deletes every copy; the kind becomes 0 and the document none. The undo
    // action and the category stay.
    void Clear();
    // Puts a copy in front of the others; the buffer owns it from now on.
    // The category it was taken from is where an undo puts it back.
    void AddFront(std::unique_ptr<CMaterial> pCopy, CMatCategory* pOrigin = nullptr);
    // The first copy (nullptr when empty); Next then returns the second.
    CMaterial* First();
    // The copy at the cursor (nullptr at the end); the cursor moves on.
    CMaterial* Next();
    // The category the copy First or Next returned last was taken from;
    // the category of the last edit when the copy does not know its own.
    CMatCategory* OriginOfLast() const;
    bool IsEmpty() const { return m_pHead == nullptr; }

    std::int32_t GetKind() const { return m_nKind; }
    void SetKind(std::int32_t nKind) { m_nKind = nKind; }
    CVorlinDoc* GetDocument() const { return m_pDoc; }
    void SetDocument(CVorlinDoc* pDoc) { m_pDoc = pDoc; }
    CMatCategory* GetCategory() const { return m_pCategory; }
    void SetCategory(CMatCategory* pCategory) { m_pCategory = pCategory; }
    UndoAction GetUndo() const { return m_pfnUndo; }
    void SetUndo(UndoAction pfnUndo) { m_pfnUndo = pfnUndo; }

    // The entries the last paste added, the only ones its undo removes.
    const std::vector<CMaterial*>& GetPasted() const { return m_pasted; }
    void SetPasted(std::vector<CMaterial*> pasted) { m_pasted = std::move(pasted); }

    // The document of the last edit is closing or drops its library, or the
    // category of the last edit (or one above it) is being deleted: the
    // buffer forgets where the edit happened and so can no longer undo it.
    // The copies stay and can still be pasted.
    void ForgetDocument(const CVorlinDoc* pDoc);
    void ForgetCategory(const CMatCategory* pCategory);

private:
    void ForgetOrigin();

    UndoAction m_pfnUndo = nullptr;
    std::int32_t m_nKind = KIND_START;
    CVorlinDoc* m_pDoc = nullptr;
    CMatCategory* m_pCategory = nullptr;
    CMatClipNode* m_pCursor = nullptr;
    CMatClipNode* m_pLast = nullptr; // the node Next returned last
    CMatClipNode* m_pHead = nullptr; // owned, with the nodes after it
    CMatClipNode* m_pTail = nullptr;
    std::vector<CMaterial*> m_pasted;
};
