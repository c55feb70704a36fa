#pragma once

#include "database/RecordStamp.h"
#include "document/EntryAddress.h"
#include "document/HistoryStep.h"

#include <string>

class CMaterial;

// A shared type renamed (every member bears the new name) and the renamed
// entry's description: the record was rewritten with the new name and a
// new stamp; undone and redone, a copy of it with the other name and the
// stamp it had then goes to the end of the data file.
class CTypeRenameStep final : public CHistoryStep
{
public:
    struct Side
    {
        std::string strType;
        std::string strDescription;
        CRecordStamp stamp;
    };

    // The entry already renamed, and what it was before.
    CTypeRenameStep(const char* pszName, const CMaterial& renamed, Side before);

    const char* Name() const override { return m_pszName; }
    Outcome Undo(CHistoryTarget& target) override { return Rename(target, m_after, m_before); }
    Outcome Redo(CHistoryTarget& target) override { return Rename(target, m_before, m_after); }
    std::size_t MemoryBytes() const override;

private:
    Outcome Rename(CHistoryTarget& target, const Side& from, const Side& to);

    const char* m_pszName;
    CEntryAddress m_address;
    Side m_before;
    Side m_after;
};
