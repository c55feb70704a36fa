/*
 * Turns the parameters of a URL into a checked CCatalogueQuery and applies it to one version of a
 * library. From runs first and knows no version, so it refuses only what is wrong in itself;
 * whether a category exists is settled later, when CategoryOf sees the version. SystemOf and
 * CategoryOf settle the unit system and the category, and Materials uses both to gather a find.
 * Refused input leaves as a CHttpError, so a caller gets either a whole query or none.
 */
#include "web/CatalogueQuery.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "units/UnitSystem.h"
#include "web/CachedVersion.h"
#include "web/HttpError.h"
#include "web/WebText.h"

#include <charconv>

namespace
{
// The one value of a parameter, or "" when not given.
std::string OneValue(const CCatalogueQuery::Params& params, const std::string& strKey)
{
    const auto [first, last] = params.equal_range(strKey);
    if (first == last)
        return "";
    // A second entry is refused even when both are alike, since taking one would silently ignore
    // the other.
    if (std::next(first) != last)
        throw CHttpError(400, "\"" + strKey + "\" is given more than once");
    return first->second;
}

int Number(const std::string& strKey, const std::string& strText, int nLowest, int nHighest)
{
    int nValue = 0;
    const char* pEnd = strText.data() + strText.size();
    const auto [pStop, error] = std::from_chars(strText.data(), pEnd, nValue);
    // The whole text must be the number. from_chars skips no leading space or '+', so " 5" fails
    // at once; "12x" leaves pStop short of pEnd; "99999999999" does not fit an int and sets error;
    // "0" fails on the range when nLowest is 1.
    if (error != std::errc() || pStop != pEnd || nValue < nLowest || nValue > nHighest)
        throw CHttpError(400, strKey + "=" + ValidText(strText) + ": give a number from " + std::to_string(nLowest) +
                                  " to " + std::to_string(nHighest));
    return nValue;
}

bool Flag(const CCatalogueQuery::Params& params, const std::string& strKey)
{
    const std::string strValue = OneValue(params, strKey);
    // A missing parameter and an empty one both mean off. "on" is what a browser sends for a
    // ticked checkbox that has no value of its own.
    if (strValue.empty() || strValue == "0")
        return false;
    if (strValue == "1" || strValue == "on")
        return true;
    throw CHttpError(400, strKey + "=" + ValidText(strValue) + ": give 1 or 0");
}

std::size_t Property(const CCatalogueQuery::Params& params, const std::string& strKey, std::size_t nDefault)
{
    const std::string strValue = OneValue(params, strKey);
    if (strValue.empty())
        return nDefault;
    const std::size_t nProperty = FindPropertyKey(strValue);
    // PROPERTY_COUNT, one past the last index, stands for an unknown key. It must not get out, as
    // the result is used to index PROPERTIES.
    if (nProperty == PROPERTY_COUNT)
        throw CHttpError(400, strKey + "=" + ValidText(strValue) + ": not a property (elastic_modulus, ...)");
    return nProperty;
}
}  // namespace

CCatalogueQuery CCatalogueQuery::From(const Params& params)
{
    CCatalogueQuery query;
    const auto [first, last] = params.equal_range("where");
    // Empty conditions count here too, as they are dropped only below: 33 are refused even if most
    // are empty.
    if (static_cast<std::size_t>(std::distance(first, last)) > MAX_CONDITIONS)
        throw CHttpError(400, "at most " + std::to_string(MAX_CONDITIONS) + " conditions (where=...) can be given");
    for (auto it = first; it != last; ++it)
        if (!it->second.empty())
            query.m_conditions.push_back(it->second);
    query.m_strName = OneValue(params, "q");
    query.m_strGuide = OneValue(params, "guide");
    if (const std::string strSystem = OneValue(params, "system"); !strSystem.empty())
        query.m_nSystem = Number("system", strSystem, 0, UNIT_SYSTEM_COUNT - 1);
    // No version is at hand yet, so only the sign and the range of int are checked.
    if (const std::string strCategory = OneValue(params, "category"); !strCategory.empty())
        query.m_nCategory = Number("category", strCategory, 0, INT32_MAX);
    if (const std::string strPage = OneValue(params, "page"); !strPage.empty())
        query.m_nPage = static_cast<std::size_t>(Number("page", strPage, 1, INT32_MAX));
    if (const std::string strOffset = OneValue(params, "offset"); !strOffset.empty())
        query.m_nOffset = static_cast<std::size_t>(Number("offset", strOffset, 0, INT32_MAX));
    if (const std::string strLimit = OneValue(params, "limit"); !strLimit.empty())
        query.m_nLimit = static_cast<std::size_t>(Number("limit", strLimit, 1, MAX_LIMIT));
    query.m_bValues = Flag(params, "values");
    query.m_bLinear = Flag(params, "linear");
    query.m_nX = Property(params, "x", PROP_MASS_DENSITY);
    query.m_nY = Property(params, "y", PROP_ELASTIC_MODULUS);
    return query;
}

int CCatalogueQuery::SystemOf(const CCachedVersion& version) const
{
    if (m_nSystem >= 0)
        return m_nSystem;
    const int nOwn = version.Database().GetUnitSystem();
    // A stored system outside the known range falls back to 0, so the result is a valid system
    // number.
    return nOwn >= 0 && nOwn < UNIT_SYSTEM_COUNT ? nOwn : 0;
}

const CMatCategory* CCatalogueQuery::CategoryOf(const CCachedVersion& version) const
{
    // The cast turns a negative number into a huge one, so one comparison covers both ends.
    if (static_cast<std::size_t>(m_nCategory) >= version.Categories().size())
        throw CHttpError(404, "the library \"" + version.Name() + "\" has no category " + std::to_string(m_nCategory) +
                                  " in version " + std::to_string(version.Number()));
    return version.Categories()[static_cast<std::size_t>(m_nCategory)];
}

std::vector<CFoundMaterial> CCatalogueQuery::Materials(const CCachedVersion& version) const
{
    // Looked up before the split, so that a find in a missing category is a 404 too. Page, offset
    // and limit play no part here: the list returned is complete.
    const CMatCategory* pCategory = CategoryOf(version);
    std::vector<CFoundMaterial> found;
    if (!IsFind())
    {
        for (CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry; pEntry = pEntry->GetNext())
            found.push_back({pEntry, version.ValuesOf(*pEntry)});
        return found;
    }
    CMaterialFilter filter;
    const int nSystem = SystemOf(version);
    for (const std::string& strText : m_conditions)
    {
        CPropertyCondition condition;
        std::string strError;
        // Parsing waits until here because it needs the version's unit system; a malformed
        // condition therefore passes From and fails only now.
        if (!CPropertyCondition::Parse(strText, nSystem, condition, strError))
            throw CHttpError(400, "where=" + strText + ": " + strError);
        filter.AddCondition(condition);
    }
    filter.LimitToCategory(pCategory);
    filter.LimitToNames(m_strName);
    filter.Select(version.Database(), version.Values(), found);
    return found;
}
