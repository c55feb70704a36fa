/*
 * Undoes and redoes the placing or removal of materials. While the entries are in the library a
 * step knows them by place and type; while they are out it holds them in each group's kept list.
 * TakeOut fills that list and PutBack empties it, and Undo and Redo choose between the two by the
 * kind of change. Both check all groups before they alter the library, so a refusal leaves it as
 * it was.
 */
#include "document/MaterialsStep.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/HistoryTarget.h"
#include "document/LibraryHint.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace
{

// The entries of a category in list order.
std::vector<CMaterial*> EntriesOf(const CMatCategory& category)
{
    std::vector<CMaterial*> entries;
    for (CMaterial* pEntry = category.GetFirstMaterial(); pEntry != nullptr; pEntry = pEntry->GetNext())
        entries.push_back(pEntry);
    return entries;
}

} // namespace

// The entries must still be in their categories, since the places are read from the lists as they
// stand. They may come in any order: for a list A, B, C, D and the entries C, A the group gets the
// places 0, 2 and the types A, C.
CMaterialsStep::CMaterialsStep(const char* pszName, Change change, const std::vector<CMaterial*>& entries)
    : m_pszName(pszName), m_change(change)
{
    // One walk of each category finds the places of its entries in it.
    std::vector<CMatCategory*> categories;
    std::unordered_set<const CMaterial*> given(entries.begin(), entries.end());
    for (const CMaterial* pEntry : entries)
    {
        // Categories keep the order in which the entries first name them, so the first group, the
        // one ShowFirst shows, is that of the first entry.
        if (std::find(categories.begin(), categories.end(), pEntry->GetCategory()) == categories.end())
            categories.push_back(pEntry->GetCategory());
    }
    for (CMatCategory* pCategory : categories)
    {
        Group group;
        group.category = CCategoryAddress::Of(pCategory);
        std::uint32_t nPlace = 0;
        for (const CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry != nullptr; pEntry = pEntry->GetNext(), ++nPlace)
        {
            if (given.contains(pEntry))
            {
                group.places.push_back(nPlace);
                group.types.emplace_back(pEntry->GetType());
            }
        }
        m_groups.push_back(std::move(group));
    }
}

CHistoryStep::Outcome CMaterialsStep::Undo(CHistoryTarget& target)
{
    // Undoing a placement takes the entries out, and undoing a removal puts them back; Redo is the
    // mirror image.
    const Outcome outcome = m_change == Change::Placed ? TakeOut(target) : PutBack(target);
    if (outcome == Outcome::Done)
        ShowFirst(target);
    return outcome;
}

CHistoryStep::Outcome CMaterialsStep::Redo(CHistoryTarget& target)
{
    const Outcome outcome = m_change == Change::Placed ? PutBack(target) : TakeOut(target);
    if (outcome == Outcome::Done)
        ShowFirst(target);
    return outcome;
}

void CMaterialsStep::ShowFirst(CHistoryTarget& target) const
{
    if (!m_groups.empty())
        target.Show(m_groups.front().category.Find(target.Library()));
}

// A category that is not found stays in the result as nullptr, so that index g means the same
// group here and in m_groups.
std::vector<CMatCategory*> CMaterialsStep::FindCategories(const CMatDatabase& database) const
{
    std::vector<CMatCategory*> categories;
    for (const Group& group : m_groups)
        categories.push_back(group.category.Find(database));
    return categories;
}

CHistoryStep::Outcome CMaterialsStep::TakeOut(CHistoryTarget& target)
{
    CMatDatabase& database = target.Library();
    const std::vector<CMatCategory*> categories = FindCategories(database);
    // Every entry is found before any leaves.
    std::vector<CMaterial*> going;
    // The places count in the list before any removal. Taking out place 0 first would move the
    // entry at place 2 to place 1.
    for (std::size_t g = 0; g < m_groups.size(); ++g)
    {
        if (categories[g] == nullptr)
            return Outcome::Refused;
        const std::vector<CMaterial*> entries = EntriesOf(*categories[g]);
        const Group& group = m_groups[g];
        for (std::size_t i = 0; i < group.places.size(); ++i)
        {
            const std::uint32_t nPlace = group.places[i];
            // A place alone does not prove it is the same entry, so the type recorded there must
            // match as well.
            if (nPlace >= entries.size() || group.types[i] != entries[nPlace]->GetType())
                return Outcome::Refused;
            going.push_back(entries[nPlace]);
        }
    }
    // The entries of all groups are handed over in one call, and the result is dealt out again by
    // the group sizes: groups of 2 and 3 entries take items 0 to 1 and 2 to 4. This relies on one
    // kept item for each entry, in the same order.
    std::vector<CKeptEntry> kept = CKeptEntry::KeepLeaving({going.begin(), going.end()});
    auto next = kept.begin();
    for (Group& group : m_groups)
    {
        group.kept.assign(std::make_move_iterator(next), std::make_move_iterator(next + static_cast<std::ptrdiff_t>(group.places.size())));
        next += static_cast<std::ptrdiff_t>(group.places.size());
    }

    // Sent before the removal, while the pointers in the hint still lead to entries in the
    // library.
    CLibraryHint removing(CLibraryHint::Kind::MaterialsRemoving);
    removing.m_materials = going;
    target.Tell(removing);
    // Counted as deletions when a command took them out, not when an undo
    // takes back their placing: the count comes back as it was either way.
    for (CMaterial* pEntry : going)
    {
        if (m_change == Change::Removed)
            database.DeleteMaterial(pEntry);
        else
            pEntry->GetCategory()->RemoveMaterial(pEntry);
    }
    for (CMatCategory* pCategory : categories)
        target.Tell(CLibraryHint(CLibraryHint::Kind::MaterialsChanged, pCategory));
    return Outcome::Done;
}

CHistoryStep::Outcome CMaterialsStep::PutBack(CHistoryTarget& target)
{
    CMatDatabase& database = target.Library();
    const std::vector<CMatCategory*> categories = FindCategories(database);
    // Nothing changes unless every entry can go back as it was.
    std::vector<const CKeptEntry*> all;
    bool bFromMemory = false;
    for (std::size_t g = 0; g < m_groups.size(); ++g)
    {
        const Group& group = m_groups[g];
        // The sizes differ when the entries are not out, as after an earlier PutBack has emptied
        // kept; putting them back twice is refused.
        if (categories[g] == nullptr || group.kept.size() != group.places.size())
            return Outcome::Refused;
        std::unordered_set<std::string_view> names;
        std::size_t nCount = 0;
        for (const CMaterial* pEntry = categories[g]->GetFirstMaterial(); pEntry != nullptr; pEntry = pEntry->GetNext(), ++nCount)
            names.insert(pEntry->GetType());
        for (std::size_t i = 0; i < group.kept.size(); ++i)
        {
            // When entry i goes in, the list has nCount + i entries, and a place equal to that
            // appends. With 2 entries present, places 0 and 3 fit, but 0 and 4 are refused. The
            // insert fails when the type is already in the category or comes twice among the kept
            // entries.
            if (group.places[i] > nCount + i || !names.insert(group.kept[i].Type()).second)
                return Outcome::Refused;
            all.push_back(&group.kept[i]);
            bFromMemory = bFromMemory || group.kept[i].HoldsRecordBytes();
        }
    }
    if (!CKeptEntry::FitLibrary(all, database))
        return Outcome::Refused;

    // Records kept in memory are appended; the others are named by offset.
    CBinaryFile dataFile;
    // Opened once for the whole step, and only if some record has to be written from memory.
    if (bFromMemory)
        dataFile.Open(database.GetDataFile(), CBinaryFile::Mode::Update);
    bool bWritten = true;
    for (std::size_t g = 0; g < m_groups.size(); ++g)
    {
        Group& group = m_groups[g];
        CMatCategory* pCategory = categories[g];
        // Ascending places: each goes after the entry now just before its place.
        CMaterial* pAfter = nullptr;
        std::int64_t nAfterPlace = -1;
        for (std::size_t i = 0; i < group.kept.size(); ++i)
        {
            // Continues from the last placed entry instead of the list's head. Putting X and Y at
            // places 1 and 2 of A, B steps to A, puts X after it, then Y after X, which gives A,
            // X, Y, B. For place 0 the loop does not run and pAfter stays nullptr, which means the
            // front.
            for (; nAfterPlace + 1 < group.places[i]; ++nAfterPlace)
                pAfter = pAfter != nullptr ? pAfter->GetNext() : pCategory->GetFirstMaterial();
            std::unique_ptr<CMaterial> entry = group.kept[i].MakeEntry();
            CMaterial* pEntry = entry.release(); // the category's once placed
            // The call stands left of the && so that it still runs after an earlier write has
            // failed: the remaining entries go back all the same, and the failure is remembered.
            bWritten = database.PutBackMaterial(pCategory, pAfter, pEntry, group.kept[i].Stamp(), dataFile) != nullptr &&
                       bWritten;
            pAfter = pEntry;
            nAfterPlace = group.places[i];
        }
        // The pointers in all end here for this group; after the loop only their number is used.
        group.kept.clear();
        group.kept.shrink_to_fit();
    }
    // Close comes first in the condition, so the file is closed even when a write has failed.
    if (bFromMemory)
        bWritten = dataFile.Close() && bWritten;
    // Their leaving was counted as deletions; being back, they are not.
    if (m_change == Change::Removed)
        database.m_nDeleted = std::max<std::int32_t>(0, database.m_nDeleted - static_cast<std::int32_t>(all.size()));
    for (CMatCategory* pCategory : categories)
        target.Tell(CLibraryHint(CLibraryHint::Kind::MaterialsChanged, pCategory));
    // Unlike Refused, Failed is returned after the library has already been changed.
    return bWritten ? Outcome::Done : Outcome::Failed;
}

std::size_t CMaterialsStep::MemoryBytes() const
{
    std::size_t nBytes = sizeof *this;
    for (const Group& group : m_groups)
    {
        nBytes += sizeof group + group.category.MemoryBytes() + group.places.capacity() * sizeof(std::uint32_t) +
                  group.types.capacity() * sizeof(std::string) + group.kept.capacity() * sizeof(CKeptEntry);
        // A short text lives inside the string object, which is already counted above. The
        // capacity of an empty string is the limit: if that is 15, a capacity of 15 adds nothing
        // and one of 30 adds 30.
        for (const std::string& type : group.types)
            nBytes += type.capacity() > std::string().capacity() ? type.capacity() : 0;
        // The object's own size is already in the capacity of kept, so only what it holds beyond
        // that is added.
        for (const CKeptEntry& kept : group.kept)
            nBytes += kept.MemoryBytes() - sizeof kept;
    }
    return nBytes;
}

std::size_t CMaterialsStep::BytesToKeepRecords() const
{
    std::size_t nBytes = 0;
    for (const Group& group : m_groups)
        nBytes += CKeptEntry::BytesToKeepRecords(group.kept);
    return nBytes;
}

bool CMaterialsStep::KeepRecordsFrom(CBinaryFile& dataFile)
{
    for (Group& group : m_groups)
    {
        // Stops at the first group that fails; groups before it have already been handled.
        if (!CKeptEntry::KeepRecordsFrom(group.kept, dataFile))
            return false;
    }
    return true;
}
