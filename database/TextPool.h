#pragma once

#include <array>
#include <cstddef>
#include <vector>

// Exactly sized texts of up to MAX_TEXT_SIZE bytes for very many objects
// (the names and descriptions of a library's entries), cut from large
// chunks one after another. A freed text goes on a free list of its size and
// is handed out again for the next text of that size, so that edits do not
// make the pool grow without bound; once every text is freed the chunks go
// back to the system. For texts made and freed on one thread.
class CTextPool
{
public:
    static constexpr std::size_t MAX_TEXT_SIZE = 128;

    // The pool shared by all entries, never destroyed.
    static CTextPool& Shared();

    CTextPool() = default;
    ~CTextPool();
    CTextPool(const CTextPool&) = delete;
    CTextPool& operator=(const CTextPool&) = delete;

    // nBytes from 1 to MAX_TEXT_SIZE; Free takes the same count back.
    char* Allocate(std::size_t nBytes);
    void Free(char* pText, std::size_t nBytes) noexcept;

    // About this many texts are about to be made (a library being read).
    void Expect(std::size_t nTexts);

    // Chunks taken from the system (none in sanitizer builds, whose texts
    // come from the plain heap).
    std::size_t GetChunkCount() const { return m_chunks.size(); }

private:
    // A freed text holds the link of its free list; shorter texts take this much.
    static constexpr std::size_t MIN_BLOCK = sizeof(char*);
    static std::size_t BlockSize(std::size_t nBytes) { return nBytes < MIN_BLOCK ? MIN_BLOCK : nBytes; }
    // The bytes nTexts will take at the mean size of the texts of the plan so far.
    std::size_t BytesFor(std::size_t nTexts) const;
    void AddChunk(std::size_t nExpectedBytes);
    void ReleaseChunks() noexcept;

    std::array<char*, MAX_TEXT_SIZE + 1> m_free{};
    std::vector<void*> m_chunks;
    char* m_pNextFresh = nullptr;
    char* m_pChunkEnd = nullptr;
    std::size_t m_nLive = 0;
    std::size_t m_nExpected = 0;
    std::size_t m_nPlanTexts = 0;
    std::size_t m_nPlanBytes = 0;
};
