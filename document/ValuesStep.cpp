/*
 * Keeps a values edit as the block words that differ and writes them back for undo or redo. The
 * constructor compares the two blocks; Write loads the record, checks each word against the side
 * being left, patches it and appends the result with the matching stamp. The loaded block is freed
 * on each way out after loading, because a block left in memory would make the next Write refuse.
 */
#include "document/ValuesStep.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/HistoryTarget.h"
#include "document/LibraryHint.h"

#include <cstring>

namespace
{
std::uint64_t WordAt(const unsigned char* pBlock, std::uint32_t nOffset)
{
    std::uint64_t nWord = 0;
    // Copied rather than cast, so the block needs no eight-byte alignment.
    std::memcpy(&nWord, pBlock + nOffset, sizeof nWord);
    return nWord;
}
} // namespace

CValuesStep::CValuesStep(const char* pszName, std::string type, const Side& before, const Side& after)
    : m_pszName(pszName), m_strType(std::move(type)), m_before(before.stamp), m_after(after.stamp)
{
    // Without this the last WordAt would read past the end of the block.
    static_assert(DATA_BLOCK_SIZE % sizeof(std::uint64_t) == 0);
    for (std::uint32_t nOffset = 0; nOffset < DATA_BLOCK_SIZE; nOffset += sizeof(std::uint64_t))
    {
        const std::uint64_t nBefore = WordAt(before.pBlock, nOffset);
        const std::uint64_t nAfter = WordAt(after.pBlock, nOffset);
        // Compared as bits, not as doubles: 0.0 and -0.0 count as a change, and identical NaNs do
        // not.
        if (nBefore != nAfter)
            m_words.push_back({nOffset, nBefore, nAfter});
    }
}

CHistoryStep::Outcome CValuesStep::Write(CHistoryTarget& target, bool bAfter)
{
    CMatDatabase& database = target.Library();
    CMatData* pRecord = database.FindData(m_strType.c_str());
    CMaterial* pEntry = pRecord != nullptr ? pRecord->GetFirst() : nullptr;
    if (pEntry == nullptr || pEntry->HasData() != nullptr)
        return Outcome::Refused; // a block still loaded holds values not written yet
    {
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        if (!file.IsOpen() || !pEntry->LoadData(file))
        {
            pEntry->FreeData();
            return Outcome::Unwritten;
        }
    }
    // The record holds what the other side left, or something else has
    // changed it: then it is left alone.
    unsigned char* pBlock = pEntry->HasData();
    for (const Word& word : m_words)
    {
        // Redo expects the before word here, undo the after word. A mismatch halfway drops the
        // words already patched, as they are only in memory.
        if (WordAt(pBlock, word.nOffset) != (bAfter ? word.nBefore : word.nAfter))
        {
            pEntry->FreeData();
            return Outcome::Refused;
        }
        const std::uint64_t nValue = bAfter ? word.nAfter : word.nBefore;
        std::memcpy(pBlock + word.nOffset, &nValue, sizeof nValue);
    }
    // A copy goes to the end of the file: the record as saved stays whole.
    const bool bWritten(database.AppendMaterialData(pEntry, bAfter ? m_after : m_before));
    pEntry->FreeData();
    if (!bWritten)
        return Outcome::Unwritten;
    CLibraryHint hint(CLibraryHint::Kind::ValuesChanged, pEntry->GetCategory());
    hint.m_materials = {pEntry};
    target.Tell(hint);
    return Outcome::Done;
}

std::size_t CValuesStep::MemoryBytes() const
{
    // Counts capacity, not size, since that is what the vector really holds.
    return sizeof *this + m_strType.capacity() + m_words.capacity() * sizeof(Word);
}
