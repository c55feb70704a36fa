#pragma once

#include "database/RecordStamp.h"
#include "document/HistoryStep.h"

#include <cstdint>
#include <string>
#include <vector>

// The values of a shared record as a property sheet's OK wrote them: only
// the eight-byte words of the block that changed, each before and after,
// and the record's stamp before and after. Undone and redone, a copy of
// the record with those values and the stamp it had then goes to the end of
// the data file, and the record's members move onto it.
class CValuesStep final : public CHistoryStep
{
public:
    struct Side
    {
        const unsigned char* pBlock; // DATA_BLOCK_SIZE bytes
        CRecordStamp stamp;
    };

    CValuesStep(const char* pszName, std::string type, const Side& before, const Side& after);

    // True when no value changed.
    bool IsEmpty() const { return m_words.empty(); }

    const char* Name() const override { return m_pszName; }
    Outcome Undo(CHistoryTarget& target) override { return Write(target, false); }
    Outcome Redo(CHistoryTarget& target) override { return Write(target, true); }
    std::size_t MemoryBytes() const override;

private:
    struct Word
    {
        std::uint32_t nOffset; // in the block
        std::uint64_t nBefore;
        std::uint64_t nAfter;
    };

    Outcome Write(CHistoryTarget& target, bool bAfter);

    const char* m_pszName;
    std::string m_strType; // the record's name
    std::vector<Word> m_words;
    CRecordStamp m_before;
    CRecordStamp m_after;
};
