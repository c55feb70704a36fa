#include "selection/LibraryDiff.h"

#include "database/Prefetch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace
{
constexpr std::int32_t NONE = -1;

// The type names of entries this far ahead are fetched while the current
// ones are compared: the texts lie apart from the entries, and tree order
// is not the order they were kept in.
constexpr std::size_t TEXT_AHEAD = 8;

// A snapshot's categories and entries in tree order (a category, its
// entries, then its subcategories), with the paths of its categories.
struct CTreeOrder
{
    std::vector<std::int32_t> categories;
    std::vector<std::int32_t> entries;
    std::vector<std::string> paths;
    // Where each category's entries lie in entries, by category.
    std::vector<std::size_t> entriesBegin;
    std::vector<std::size_t> entriesEnd;
};

CTreeOrder TreeOrderOf(const CLibrarySnapshot& snapshot)
{
    const auto nCategories = static_cast<std::int32_t>(snapshot.m_categories.size());
    CTreeOrder order;
    order.paths = snapshot.CategoryPaths();
    // Children in their order, chained: first child and next sibling.
    std::vector<std::int32_t> firstChild(snapshot.m_categories.size(), NONE);
    std::vector<std::int32_t> nextSibling(snapshot.m_categories.size(), NONE);
    std::vector<std::int32_t> roots;
    for (std::int32_t c = nCategories - 1; c >= 0; --c)
    {
        const std::int32_t nParent = snapshot.m_categories[c].nParent;
        if (nParent < 0 || nParent >= c)
        {
            roots.push_back(c);
            continue;
        }
        nextSibling[c] = firstChild[nParent];
        firstChild[nParent] = c;
    }
    // An explicit stack: a deep tree must not run out of call stack.
    std::vector<std::int32_t> pending(roots.begin(), roots.end());
    while (!pending.empty())
    {
        const std::int32_t c = pending.back();
        pending.pop_back();
        order.categories.push_back(c);
        const std::size_t nBefore = pending.size();
        for (std::int32_t child = firstChild[c]; child != NONE; child = nextSibling[child])
            pending.push_back(child);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(nBefore), pending.end());
    }
    // The entries by the place of their category, each category's in
    // their order.
    std::vector<std::size_t> start(snapshot.m_categories.size() + 1, 0);
    std::vector<std::int32_t> rank(snapshot.m_categories.size(), 0);
    for (std::size_t n = 0; n < order.categories.size(); ++n)
        rank[order.categories[n]] = static_cast<std::int32_t>(n);
    for (const CLibrarySnapshot::CEntry& entry : snapshot.m_entries)
        ++start[rank[entry.nCategory] + 1];
    for (std::size_t n = 1; n < start.size(); ++n)
        start[n] += start[n - 1];
    order.entriesBegin.resize(snapshot.m_categories.size());
    order.entriesEnd.resize(snapshot.m_categories.size());
    for (std::size_t c = 0; c < snapshot.m_categories.size(); ++c)
    {
        order.entriesBegin[c] = start[rank[c]];
        order.entriesEnd[c] = start[rank[c] + 1];
    }
    order.entries.resize(snapshot.m_entries.size());
    for (std::size_t e = 0; e < snapshot.m_entries.size(); ++e)
        order.entries[start[rank[snapshot.m_entries[e].nCategory]]++] = static_cast<std::int32_t>(e);
    return order;
}

// A category is known by the names on its path (never holding a zero
// byte, which keeps them apart).
std::vector<std::string> CategoryKeys(const CLibrarySnapshot& snapshot)
{
    std::vector<std::string> keys(snapshot.m_categories.size());
    for (std::size_t c = 0; c < snapshot.m_categories.size(); ++c)
    {
        const CLibrarySnapshot::CCategory& category = snapshot.m_categories[c];
        std::string strKey = category.nParent >= 0 && static_cast<std::size_t>(category.nParent) < c
                                 ? keys[static_cast<std::size_t>(category.nParent)]
                                 : std::string();
        keys[c] = strKey.append(1, '\0').append(category.strName);
    }
    return keys;
}

struct CEntryKey
{
    std::string_view category;
    std::string_view type;
    bool operator==(const CEntryKey&) const = default;
};

struct CEntryKeyHash
{
    std::size_t operator()(const CEntryKey& key) const
    {
        const std::hash<std::string_view> hash;
        return hash(key.category) * 31 + hash(key.type);
    }
};

// Entries waiting for a partner under one key, first in tree order first:
// the head of each key in a map, the rest chained behind it.
template <typename Key, typename Hash = std::hash<Key>>
class CWaiting
{
public:
    explicit CWaiting(std::size_t nEntries) : m_next(nEntries, NONE) {}

    // Entries are added last in tree order first.
    void Add(const Key& key, std::int32_t nEntry)
    {
        const auto [head, bNew] = m_heads.try_emplace(key, nEntry);
        if (!bNew)
        {
            m_next[nEntry] = head->second;
            head->second = nEntry;
        }
    }

    // The first entry still waiting under the key, taken; NONE without one.
    std::int32_t Take(const Key& key)
    {
        const auto head = m_heads.find(key);
        if (head == m_heads.end() || head->second == NONE)
            return NONE;
        const std::int32_t nEntry = head->second;
        head->second = m_next[nEntry];
        return nEntry;
    }

private:
    std::unordered_map<Key, std::int32_t, Hash> m_heads;
    std::vector<std::int32_t> m_next;
};

bool SameValue(double dOld, double dNew)
{
    return dOld == dNew || (std::isnan(dOld) && std::isnan(dNew));
}

std::vector<CLibraryDiff::CValueChange> ValueChanges(const CPropertyValues& oldValues,
                                                     const CPropertyValues& newValues)
{
    std::vector<CLibraryDiff::CValueChange> changes;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        if (!SameValue(oldValues[i], newValues[i]))
            changes.push_back({i, oldValues[i], newValues[i]});
    return changes;
}

class CComparison
{
public:
    CComparison(const CLibrarySnapshot& oldLibrary, const CLibrarySnapshot& newLibrary)
        : m_old(oldLibrary), m_new(newLibrary), m_oldOrder(TreeOrderOf(oldLibrary)),
          m_newOrder(TreeOrderOf(newLibrary)), m_oldKeys(CategoryKeys(oldLibrary)), m_newKeys(CategoryKeys(newLibrary)),
          m_partnerOfNew(newLibrary.m_entries.size(), NONE)
    {
    }

    CLibraryDiff Run(const std::function<void()>& beforeValues)
    {
        CompareCategories();
        PairEntries();
        if (beforeValues)
            beforeValues();
        CompareContents();
        return std::move(m_diff);
    }

private:
    // Categories pair up by their paths; where siblings share a name, in
    // tree order.
    void CompareCategories()
    {
        CWaiting<std::string_view> waiting(m_new.m_categories.size());
        for (auto c = m_newOrder.categories.rbegin(); c != m_newOrder.categories.rend(); ++c)
            waiting.Add(m_newKeys[*c], *c);
        std::vector<bool> bNewMatched(m_new.m_categories.size(), false);
        m_categoryPartner.assign(m_old.m_categories.size(), NONE);
        for (const std::int32_t c : m_oldOrder.categories)
        {
            const std::int32_t nPartner = waiting.Take(m_oldKeys[c]);
            m_categoryPartner[c] = nPartner;
            if (nPartner == NONE)
                m_diff.m_removedCategories.push_back({c, m_oldOrder.paths[c]});
            else
                bNewMatched[nPartner] = true;
        }
        for (const std::int32_t c : m_newOrder.categories)
            if (!bNewMatched[c])
                m_diff.m_addedCategories.push_back({c, m_newOrder.paths[c]});
    }

    // Two categories that pair up mostly hold the same entries in the same
    // order: those pair at once, first to first, as the search by name
    // below would pair them, without it. The number of pairs.
    std::size_t PairEntriesInPlace(std::vector<bool>& bOldPaired)
    {
        std::size_t nPaired = 0;
        for (std::size_t c = 0; c < m_categoryPartner.size(); ++c)
        {
            const std::int32_t nPartner = m_categoryPartner[c];
            if (nPartner == NONE)
                continue;
            std::size_t nOld = m_oldOrder.entriesBegin[c];
            std::size_t nNew = m_newOrder.entriesBegin[nPartner];
            const std::size_t nOldEnd = m_oldOrder.entriesEnd[c];
            const std::size_t nNewEnd = m_newOrder.entriesEnd[nPartner];
            for (; nOld < nOldEnd && nNew < nNewEnd; ++nOld, ++nNew)
            {
                if (nOld + TEXT_AHEAD < nOldEnd)
                    Prefetch(m_old.m_entries[m_oldOrder.entries[nOld + TEXT_AHEAD]].strType.data());
                if (nNew + TEXT_AHEAD < nNewEnd)
                    Prefetch(m_new.m_entries[m_newOrder.entries[nNew + TEXT_AHEAD]].strType.data());
                const std::int32_t eOld = m_oldOrder.entries[nOld];
                const std::int32_t eNew = m_newOrder.entries[nNew];
                if (m_old.m_entries[eOld].strType != m_new.m_entries[eNew].strType)
                    break;
                m_partnerOfNew[eNew] = eOld;
                bOldPaired[eOld] = true;
                ++nPaired;
            }
        }
        return nPaired;
    }

    // Entries pair up by category path and type name; of the rest, one of
    // the old library and one of the new with the same type name have moved.
    void PairEntries()
    {
        std::vector<bool> bOldPaired(m_old.m_entries.size(), false);
        const std::size_t nPaired = PairEntriesInPlace(bOldPaired);
        // Nothing was added, removed or moved: the search by name would find nothing.
        if (nPaired == m_old.m_entries.size() && nPaired == m_new.m_entries.size())
            return;
        CWaiting<CEntryKey, CEntryKeyHash> placed(m_new.m_entries.size());
        for (auto e = m_newOrder.entries.rbegin(); e != m_newOrder.entries.rend(); ++e)
            if (m_partnerOfNew[*e] == NONE)
                placed.Add({m_newKeys[m_new.m_entries[*e].nCategory], m_new.m_entries[*e].strType}, *e);
        std::vector<std::int32_t> unplacedOld;
        for (const std::int32_t e : m_oldOrder.entries)
        {
            if (bOldPaired[e])
                continue;
            const CLibrarySnapshot::CEntry& entry = m_old.m_entries[e];
            const std::int32_t nPartner = placed.Take({m_oldKeys[entry.nCategory], entry.strType});
            if (nPartner == NONE)
                unplacedOld.push_back(e);
            else
                m_partnerOfNew[nPartner] = e;
        }
        CWaiting<std::string_view> unplacedNew(m_new.m_entries.size());
        for (auto e = m_newOrder.entries.rbegin(); e != m_newOrder.entries.rend(); ++e)
            if (m_partnerOfNew[*e] == NONE)
                unplacedNew.Add(m_new.m_entries[*e].strType, *e);
        std::vector<bool> bMovedTo(m_new.m_entries.size(), false);
        for (const std::int32_t e : unplacedOld)
        {
            const CLibrarySnapshot::CEntry& entry = m_old.m_entries[e];
            const std::int32_t nPartner = unplacedNew.Take(entry.strType);
            if (nPartner == NONE)
                m_diff.m_removedMaterials.push_back({e, std::string(entry.strType), m_oldOrder.paths[entry.nCategory]});
            else
            {
                m_partnerOfNew[nPartner] = e;
                bMovedTo[nPartner] = true;
            }
        }
        for (const std::int32_t e : m_newOrder.entries)
        {
            const CLibrarySnapshot::CEntry& entry = m_new.m_entries[e];
            if (bMovedTo[e])
            {
                const CLibrarySnapshot::CEntry& from = m_old.m_entries[m_partnerOfNew[e]];
                m_diff.m_moved.push_back({m_partnerOfNew[e], e, std::string(entry.strType), m_oldOrder.paths[from.nCategory],
                                          m_newOrder.paths[entry.nCategory]});
            }
            else if (m_partnerOfNew[e] == NONE)
                m_diff.m_addedMaterials.push_back({e, std::string(entry.strType), m_newOrder.paths[entry.nCategory]});
        }
    }

    // Each pair of records that paired entries stand on is compared once;
    // a change is told once for the new record, with its members.
    void CompareContents()
    {
        // A new record pairs with one old record, the record of its entries'
        // partners; only in an odd library with more than one.
        std::vector<std::int32_t> firstOldRecord(m_new.m_records.size(), NONE);
        std::vector<std::int32_t> firstChange(m_new.m_records.size(), NONE);
        std::unordered_map<std::uint64_t, std::int32_t> otherPairs;
        for (const std::int32_t e : m_newOrder.entries)
        {
            const std::int32_t nOld = m_partnerOfNew[e];
            if (nOld == NONE)
                continue;
            const CLibrarySnapshot::CEntry& oldEntry = m_old.m_entries[nOld];
            const CLibrarySnapshot::CEntry& newEntry = m_new.m_entries[e];
            std::int32_t* pChange = &firstChange[newEntry.nRecord];
            bool bFirstOfPair = false;
            if (firstOldRecord[newEntry.nRecord] == NONE)
            {
                firstOldRecord[newEntry.nRecord] = oldEntry.nRecord;
                bFirstOfPair = true;
            }
            else if (firstOldRecord[newEntry.nRecord] != oldEntry.nRecord)
            {
                const std::uint64_t nPair = (std::uint64_t{static_cast<std::uint32_t>(oldEntry.nRecord)} << 32) |
                                            static_cast<std::uint32_t>(newEntry.nRecord);
                const auto [other, bNew] = otherPairs.try_emplace(nPair, NONE);
                pChange = &other->second;
                bFirstOfPair = bNew;
            }
            if (bFirstOfPair)
            {
                std::vector<CLibraryDiff::CValueChange> values =
                    ValueChanges(m_old.m_records[oldEntry.nRecord], m_new.m_records[newEntry.nRecord]);
                if (!values.empty())
                    *pChange = AddChange(newEntry, std::move(values));
            }
            if (oldEntry.strDescription == newEntry.strDescription)
                continue;
            if (*pChange == NONE)
                *pChange = AddChange(newEntry, {});
            m_diff.m_changed[*pChange].descriptions.push_back(
                {nOld, e, m_newOrder.paths[newEntry.nCategory], std::string(oldEntry.strDescription),
                 std::string(newEntry.strDescription)});
        }
        ListMembers();
    }

    std::int32_t AddChange(const CLibrarySnapshot::CEntry& entry, std::vector<CLibraryDiff::CValueChange> values)
    {
        const auto nChange = static_cast<std::int32_t>(m_diff.m_changed.size());
        m_diff.m_changed.push_back({std::string(entry.strType), entry.nRecord, {}, {}, std::move(values), {}});
        m_changesOfRecord.emplace(entry.nRecord, nChange);
        return nChange;
    }

    void ListMembers()
    {
        if (m_changesOfRecord.empty())
            return;
        for (const std::int32_t e : m_newOrder.entries)
        {
            const CLibrarySnapshot::CEntry& entry = m_new.m_entries[e];
            // A record of an odd library may pair with two old ones: each
            // of its changes lists its members.
            const auto [first, last] = m_changesOfRecord.equal_range(entry.nRecord);
            for (auto change = first; change != last; ++change)
            {
                m_diff.m_changed[change->second].members.push_back(e);
                m_diff.m_changed[change->second].memberPaths.push_back(m_newOrder.paths[entry.nCategory]);
            }
        }
    }

    const CLibrarySnapshot& m_old;
    const CLibrarySnapshot& m_new;
    CTreeOrder m_oldOrder;
    CTreeOrder m_newOrder;
    std::vector<std::string> m_oldKeys;
    std::vector<std::string> m_newKeys;
    std::vector<std::int32_t> m_categoryPartner;  // the new category each old one pairs with
    std::vector<std::int32_t> m_partnerOfNew;     // the old entry each new one pairs with
    std::unordered_multimap<std::int32_t, std::int32_t> m_changesOfRecord;  // new record -> change
    CLibraryDiff m_diff;
};
}  // namespace

bool CLibraryDiff::IsEmpty() const
{
    return m_addedCategories.empty() && m_removedCategories.empty() && m_addedMaterials.empty() &&
           m_removedMaterials.empty() && m_moved.empty() && m_changed.empty();
}

CLibraryDiff CLibraryDiff::Compare(const CLibrarySnapshot& oldLibrary, const CLibrarySnapshot& newLibrary,
                                   const std::function<void()>& beforeValues)
{
    return CComparison(oldLibrary, newLibrary).Run(beforeValues);
}
