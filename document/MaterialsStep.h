#pragma once

#include "document/CategoryAddress.h"
#include "document/HistoryStep.h"
#include "document/KeptEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CMatCategory;
class CMaterial;

// Materials that a command placed in their categories (Add a Material,
// Paste) or took out of them (Cut, Delete Materials), perhaps in several
// categories at once. Each is found by its place in its category's list
// while it is in the library; while it is out, the step keeps it (texts
// and, where its shared record left with it, the record).
class CMaterialsStep final : public CHistoryStep
{
public:
    enum class Change
    {
        Placed,
        Removed,
    };

    // The entries as they stand in the library now: just placed, or about
    // to be taken out by TakeOut.
    CMaterialsStep(const char* pszName, Change change, const std::vector<CMaterial*>& entries);

    const char* Name() const override { return m_pszName; }
    Outcome Undo(CHistoryTarget& target) override;
    Outcome Redo(CHistoryTarget& target) override;
    std::size_t MemoryBytes() const override;
    std::size_t BytesToKeepRecords() const override;
    bool KeepRecordsFrom(CBinaryFile& dataFile) override;

    // Takes the entries out of the library, telling the views; the command
    // that removes them does it this way too, and then (and on its Redo)
    // they count as deletions towards the next compaction.
    Outcome TakeOut(CHistoryTarget& target);
    // Puts them back where they were, each sharing or bringing back its record.
    Outcome PutBack(CHistoryTarget& target);

private:
    // The entries of one category, by ascending place.
    struct Group
    {
        CCategoryAddress category;
        std::vector<std::uint32_t> places;
        std::vector<std::string> types;
        std::vector<CKeptEntry> kept; // while they are out of the library
    };

    // The category of each group (nullptr where the library has none).
    std::vector<CMatCategory*> FindCategories(const CMatDatabase& database) const;
    void ShowFirst(CHistoryTarget& target) const;

    const char* m_pszName;
    Change m_change;
    std::vector<Group> m_groups;
};
