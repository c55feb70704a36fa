/*
 * Finds the library entries that lie under a category, hold a text in their type name and meet the
 * conditions on their stored values. Both finds begin with the same candidate list, so the tests
 * that need no stored values come first. Run then has a reader fetch the candidates' records and
 * keeps the values that pass; Select looks them up in a map the caller already holds. Results are
 * added while walking the candidates, which gives tree order whatever order the records were read
 * in.
 */
#include "selection/MaterialFilter.h"

#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/RecordValueReader.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace
{
// A category and its subcategories in tree order: the category, then each
// child's subtree in turn, on an explicit stack.
template <typename Visitor>
void WalkSubtree(const CMatCategory* pTop, Visitor&& visit)
{
    std::vector<const CMatCategory*> pending;
    std::vector<const CMatCategory*> children;
    if (pTop != nullptr)
        pending.push_back(pTop);
    while (!pending.empty())
    {
        const CMatCategory* pCategory = pending.back();
        pending.pop_back();
        visit(*pCategory);
        children.clear();
        for (const CMatCategory* pChild = pCategory->m_pFirstChild; pChild; pChild = pChild->m_pNext)
            children.push_back(pChild);
        // Pushed in reverse so that the first child ends on top of the stack and is visited next.
        // With children A and B, and A1 under A, the visits run top, A, A1, B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

char Lower(char c)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast first.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

bool CMaterialFilter::NameMatches(const char* pszType) const
{
    // No text means no limit. The search below could not stand in for this: on an empty type its
    // result equals end(), which reads as no match.
    if (m_strName.empty())
        return true;
    const std::string_view type(pszType);
    return std::search(type.begin(), type.end(), m_strName.begin(), m_strName.end(),
                       [](char a, char b) { return Lower(a) == Lower(b); }) != type.end();
}

bool CMaterialFilter::ValuesMatch(const CPropertyValues& values) const
{
    // With no conditions this is true, so a find without any returns every candidate. nProperty
    // indexes the values directly and must be a valid property.
    return std::all_of(m_conditions.begin(), m_conditions.end(), [&](const CPropertyCondition& condition) {
        return condition.Holds(values[condition.nProperty]);
    });
}

std::vector<CMaterial*> CMaterialFilter::Candidates(const CMatDatabase& database) const
{
    std::vector<CMaterial*> candidates =
        MaterialsInTreeOrder(m_pCategory != nullptr ? m_pCategory : database.GetRoot());
    std::erase_if(candidates, [this](const CMaterial* pEntry) { return !NameMatches(pEntry->GetType()); });
    return candidates;
}

void CMaterialFilter::Select(const CMatDatabase& database, const CRecordValues& values,
                             std::vector<CFoundMaterial>& found) const
{
    found.clear();
    for (CMaterial* pEntry : Candidates(database))
    {
        // A record missing from the map is tested with all values 0.
        const auto known = values.find(pEntry->GetShared());
        const CPropertyValues stored = known != values.end() ? known->second : CPropertyValues{};
        if (ValuesMatch(stored))
            found.push_back({pEntry, stored});
    }
}

int CMaterialFilter::Run(const CMatDatabase& database, std::vector<CFoundMaterial>& found)
{
    // Cleared before anything can fail, so a failed run leaves no results of an earlier one.
    found.clear();
    m_strFailure.clear();
    // The entries in tree order whose names fit, and their records once each.
    std::vector<CMaterial*> candidates = Candidates(database);
    CRecordValueReader reader(database.GetFileSystem());
    for (const CMaterial* pEntry : candidates)
        reader.Add(pEntry->GetShared());
    // Only the records that match keep their values.
    std::unordered_map<const CMatData*, CPropertyValues> matching;
    // Matches are keyed by the record's address, the same pointer GetShared gives below; that is
    // what ties a record back to its entries.
    const int nRead = reader.Read(database.GetDataFile(), [&](const CMatData& record, const CPropertyValues& values) {
        if (ValuesMatch(values))
            matching.emplace(&record, values);
    });
    if (!nRead)
    {
        m_strFailure = reader.GetFailure();
        return 0;
    }
    for (CMaterial* pEntry : candidates)
    {
        // Several entries may share one record; each finds the same hit and gets its own result
        // with a copy of the values.
        const auto hit = matching.find(pEntry->GetShared());
        if (hit != matching.end())
            found.push_back({pEntry, hit->second});
    }
    return 1;
}

std::vector<CMaterial*> MaterialsInTreeOrder(const CMatCategory* pTop)
{
    std::vector<CMaterial*> materials;
    WalkSubtree(pTop, [&](const CMatCategory& category) {
        for (CMaterial* pEntry = category.m_pFirstMaterial; pEntry; pEntry = pEntry->m_pNext)
            materials.push_back(pEntry);
    });
    return materials;
}

const CMatCategory* FindCategoryPath(const CMatCategory* pRoot, const std::string& strPath)
{
    std::vector<std::string> names;
    std::string strName;
    for (const char c : strPath)
    {
        if (c == '\\' || c == '/')
        {
            // "~\Root\Metals\" splits into "~", "Root", "Metals" and "", which the steps below cut
            // down to "Root" and "Metals".
            names.push_back(strName);
            strName.clear();
        }
        else
            strName += c;
    }
    names.push_back(strName);
    // "~\" in front and the separator after the last name carry no name.
    if (!names.empty() && names.front() == "~")
        names.erase(names.begin());
    while (!names.empty() && names.back().empty())
        names.pop_back();
    // Names must agree exactly, case included, unlike the type names in NameMatches.
    if (pRoot == nullptr || names.empty() || names.front() != pRoot->GetName())
        return nullptr;
    const CMatCategory* pCategory = pRoot;
    // Starts at 1 because the root has matched the first name. A name with no matching child sets
    // pCategory to null, which ends the loop and is returned.
    for (std::size_t i = 1; i < names.size() && pCategory != nullptr; ++i)
    {
        const CMatCategory* pChild = pCategory->m_pFirstChild;
        while (pChild != nullptr && names[i] != pChild->GetName())
            pChild = pChild->m_pNext;
        pCategory = pChild;
    }
    return pCategory;
}
