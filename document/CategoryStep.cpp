/*
 * Undoes and redoes the placing or removal of a category together with everything below it. Both
 * directions use the same two routines: TakeOut copies the subtree's names and entries into m_kept
 * and deletes it, and PutBack rebuilds it from m_kept and empties that list. The two must
 * therefore alternate. No tree pointers are held between calls; the address finds the place again
 * each time.
 */
#include "document/CategoryStep.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/HistoryTarget.h"
#include "document/LibraryHint.h"

#include <utility>

namespace
{

// The categories of a subtree in traversal order, each with the index of
// its parent in the list; an explicit stack keeps deep trees off the call stack.
std::vector<std::pair<CMatCategory*, std::size_t>> SubtreeOf(CMatCategory* pTop)
{
    std::vector<std::pair<CMatCategory*, std::size_t>> order;
    std::vector<std::pair<CMatCategory*, std::size_t>> pending{{pTop, 0}};
    while (!pending.empty())
    {
        const auto [pCategory, nParent] = pending.back();
        pending.pop_back();
        const std::size_t nIndex = order.size();
        order.emplace_back(pCategory, nParent);
        std::vector<CMatCategory*> children;
        for (CMatCategory* pChild = pCategory->GetFirstChild(); pChild != nullptr; pChild = pChild->GetNext())
            children.push_back(pChild);
        // Pushed in reverse so that the first child is popped first. If A has children B and C,
        // and B has child D, the list is A, B, D, C with parents 0, 0, 1, 0; the top's own 0 has
        // no meaning.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, nIndex);
    }
    return order;
}

} // namespace

// The category must be in the tree now, since its address is read from it. m_kept starts empty, so
// a removal has nothing to put back until Redo has taken the category out.
CCategoryStep::CCategoryStep(const char* pszName, Change change, const CMatCategory& category)
    : m_pszName(pszName), m_change(change), m_address(CCategoryAddress::Of(&category))
{
}

CHistoryStep::Outcome CCategoryStep::Undo(CHistoryTarget& target)
{
    const bool bPlaced = m_change == Change::Placed;
    // Undoing a placement takes the category out; undoing a removal puts it back. Redo mirrors
    // this.
    const Outcome outcome = bPlaced ? TakeOut(target) : PutBack(target);
    if (outcome == Outcome::Done)
        Show(target, !bPlaced);
    return outcome;
}

CHistoryStep::Outcome CCategoryStep::Redo(CHistoryTarget& target)
{
    const bool bPlaced = m_change == Change::Placed;
    const Outcome outcome = bPlaced ? PutBack(target) : TakeOut(target);
    if (outcome == Outcome::Done)
        Show(target, bPlaced);
    return outcome;
}

void CCategoryStep::Show(CHistoryTarget& target, bool bTop) const
{
    // Back in the tree, the category itself; gone, the category above it.
    target.Show((bTop ? m_address : m_address.Parent()).Find(target.Library()));
}

CHistoryStep::Outcome CCategoryStep::TakeOut(CHistoryTarget& target)
{
    CMatDatabase& database = target.Library();
    // The root cannot be taken out: its empty address would otherwise find the whole tree.
    CMatCategory* pTop = m_address.IsRoot() ? nullptr : m_address.Find(database);
    if (pTop == nullptr)
        return Outcome::Refused;
    const auto subtree = SubtreeOf(pTop);
    std::vector<const CMaterial*> leaving;
    for (const auto& [pCategory, nParent] : subtree)
    {
        for (const CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry != nullptr; pEntry = pEntry->GetNext())
            leaving.push_back(pEntry);
    }
    // Entries of the whole subtree are kept in one call and dealt out again below. Both loops must
    // walk categories and entries in the same order, because the iterator runs on from one
    // category to the next.
    std::vector<CKeptEntry> entries = CKeptEntry::KeepLeaving(leaving);
    auto next = std::make_move_iterator(entries.begin());
    m_kept.clear();
    for (const auto& [pCategory, nParent] : subtree)
    {
        KeptCategory& kept = m_kept.emplace_back();
        kept.nParent = nParent;
        kept.strName = pCategory->GetName();
        for (const CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry != nullptr; pEntry = pEntry->GetNext())
            kept.entries.push_back(*next++);
    }
    // Told before the deletion, while pTop still points to a category.
    target.Tell(CLibraryHint(CLibraryHint::Kind::CategoryRemoving, pTop));
    database.DeleteCategory(pTop);
    return Outcome::Done;
}

CHistoryStep::Outcome CCategoryStep::PutBack(CHistoryTarget& target)
{
    CMatDatabase& database = target.Library();
    CMatCategory* pParent = m_address.IsRoot() ? nullptr : m_address.Parent().Find(database);
    if (pParent == nullptr || m_kept.empty())
        return Outcome::Refused;
    CMatCategory* pAfter = nullptr;
    // Finds the sibling to insert after: place 0 leaves pAfter null, place 2 stops at the second
    // child. A parent with too few children refuses.
    for (std::uint32_t n = 0; n < m_address.Place(); ++n)
    {
        pAfter = pAfter != nullptr ? pAfter->GetNext() : pParent->GetFirstChild();
        if (pAfter == nullptr)
            return Outcome::Refused;
    }
    std::vector<const CKeptEntry*> all;
    bool bFromMemory = false;
    for (const KeptCategory& kept : m_kept)
    {
        for (const CKeptEntry& entry : kept.entries)
        {
            all.push_back(&entry);
            bFromMemory = bFromMemory || entry.HoldsRecordBytes();
        }
    }
    // The last check that can refuse; no category has been added yet and m_kept is still complete.
    // Later trouble is reported as Failed instead.
    if (!CKeptEntry::FitLibrary(all, database))
        return Outcome::Refused;

    CBinaryFile dataFile;
    // Opened only when at least one entry carries its record's bytes.
    if (bFromMemory)
        dataFile.Open(database.GetDataFile(), CBinaryFile::Mode::Update);
    bool bWritten = true;
    // Each category goes after the last child made so far of its parent.
    std::vector<CMatCategory*> made;
    // One slot per kept category, holding its latest rebuilt child. In the order A, B, D, C, the
    // last goes under A and after B. Parents precede their children in m_kept, so
    // made[kept.nParent] already exists.
    std::vector<CMatCategory*> lastChild(m_kept.size(), nullptr);
    for (std::size_t i = 0; i < m_kept.size(); ++i)
    {
        const KeptCategory& kept = m_kept[i];
        CMatCategory* pUnder = i == 0 ? pParent : made[kept.nParent];
        CMatCategory* pBefore = i == 0 ? pAfter : lastChild[kept.nParent];
        CMatCategory* pCategory = database.AddCategory(pUnder, kept.strName.c_str(), pBefore);
        made.push_back(pCategory);
        if (i > 0)
            lastChild[kept.nParent] = pCategory;
        CMaterial* pAfterEntry = nullptr;
        for (const CKeptEntry& entry : kept.entries)
        {
            CMaterial* pEntry = entry.MakeEntry().release(); // the category's once placed
            // The call stands before the && so that it runs even after an earlier failure; the
            // remaining entries are still placed.
            bWritten = database.PutBackMaterial(pCategory, pAfterEntry, pEntry, entry.Stamp(), dataFile) != nullptr &&
                       bWritten;
            pAfterEntry = pEntry;
        }
    }
    if (bFromMemory)
        bWritten = dataFile.Close() && bWritten;
    m_kept.clear();
    // Clearing alone keeps the capacity, which MemoryBytes counts.
    m_kept.shrink_to_fit();
    // Told only when the whole subtree stands, parents before their children.
    for (CMatCategory* pCategory : made)
        target.Tell(CLibraryHint(CLibraryHint::Kind::CategoryAdded, pCategory));
    return bWritten ? Outcome::Done : Outcome::Failed;
}

std::size_t CCategoryStep::MemoryBytes() const
{
    std::size_t nBytes = sizeof *this + m_address.MemoryBytes() + m_kept.capacity() * sizeof(KeptCategory);
    for (const KeptCategory& kept : m_kept)
    {
        nBytes += kept.strName.capacity() + kept.entries.capacity() * sizeof(CKeptEntry);
        // The entry object itself is already counted in the capacity above, so its size is taken
        // off.
        for (const CKeptEntry& entry : kept.entries)
            nBytes += entry.MemoryBytes() - sizeof entry;
    }
    return nBytes;
}

std::size_t CCategoryStep::BytesToKeepRecords() const
{
    std::size_t nBytes = 0;
    for (const KeptCategory& kept : m_kept)
        nBytes += CKeptEntry::BytesToKeepRecords(kept.entries);
    return nBytes;
}

bool CCategoryStep::KeepRecordsFrom(CBinaryFile& dataFile)
{
    for (KeptCategory& kept : m_kept)
    {
        // Stops at the first category that fails; later ones are not tried.
        if (!CKeptEntry::KeepRecordsFrom(kept.entries, dataFile))
            return false;
    }
    return true;
}
