#pragma once

#include "document/CategoryAddress.h"
#include "document/HistoryStep.h"
#include "document/KeptEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CMatCategory;

// A category with everything below it that a command placed (Insert a
// Category) or took out (Delete Categories). While it is out the step keeps
// the whole subtree: each category's name and place and its materials.
class CCategoryStep final : public CHistoryStep
{
public:
    enum class Change
    {
        Placed,
        Removed,
    };

    // The category as it stands in the library now: just placed, or about
    // to be taken out by TakeOut.
    CCategoryStep(const char* pszName, Change change, const CMatCategory& category);

    const char* Name() const override { return m_pszName; }
    Outcome Undo(CHistoryTarget& target) override;
    Outcome Redo(CHistoryTarget& target) override;
    std::size_t MemoryBytes() const override;
    std::size_t BytesToKeepRecords() const override;
    bool KeepRecordsFrom(CBinaryFile& dataFile) override;

    // Takes the category out with everything below it, telling the views;
    // Delete Categories does it this way too. The deleted materials are not
    // counted as deletions.
    Outcome TakeOut(CHistoryTarget& target);
    // Builds it again where it stood.
    Outcome PutBack(CHistoryTarget& target);

private:
    // One category of the subtree, in traversal order (each before the
    // categories below it, siblings in their order).
    struct KeptCategory
    {
        std::size_t nParent = 0; // index of its parent here; the first has none
        std::string strName;
        std::vector<CKeptEntry> entries;
    };

    void Show(CHistoryTarget& target, bool bTop) const;

    const char* m_pszName;
    Change m_change;
    CCategoryAddress m_address; // where the subtree's top category stands
    std::vector<KeptCategory> m_kept; // while the subtree is out of the library
};
