#pragma once

#include <cstdint>
#include <memory>

class CMatCategory;
class CMatClipNode;
class CMaterial;
class CVorlinDoc;

// The program's edit buffer, shared by every open library: independent
// copies of the materials last copied, cut or deleted (never references into
// a library), and what the last edit was and where it happened. Undoing an
// edit is its library's history's (CLibraryHistory), not the buffer's.
class CMatClipboard
{
public:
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

    // Deletes every copy; the kind becomes 0 and the document none. The
    // category stays.
    void Clear();
    // Puts a copy in front of the others; the buffer owns it from now on.
    void AddFront(std::unique_ptr<CMaterial> pCopy);
    // The first copy (nullptr when empty); Next then returns the second.
    CMaterial* First();
    // The copy at the cursor (nullptr at the end); the cursor moves on.
    CMaterial* Next();
    bool IsEmpty() const { return m_pHead == nullptr; }

    std::int32_t GetKind() const { return m_nKind; }
    void SetKind(std::int32_t nKind) { m_nKind = nKind; }
    CVorlinDoc* GetDocument() const { return m_pDoc; }
    void SetDocument(CVorlinDoc* pDoc) { m_pDoc = pDoc; }
    CMatCategory* GetCategory() const { return m_pCategory; }
    void SetCategory(CMatCategory* pCategory) { m_pCategory = pCategory; }

    // The document of the last edit is closing or drops its library, or the
    // category of the last edit (or one above it) is being deleted: the
    // buffer forgets where the edit happened, never to name what is gone.
    // The copies stay and can still be pasted.
    void ForgetDocument(const CVorlinDoc* pDoc);
    void ForgetCategory(const CMatCategory* pCategory);

private:
    void ForgetOrigin();

    std::int32_t m_nKind = KIND_START;
    CVorlinDoc* m_pDoc = nullptr;
    CMatCategory* m_pCategory = nullptr;
    CMatClipNode* m_pCursor = nullptr;
    CMatClipNode* m_pHead = nullptr; // owned, with the nodes after it
    CMatClipNode* m_pTail = nullptr;
};
