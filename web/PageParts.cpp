/*
 * Carries a catalogue query on into links and form fields, and formats small texts for the pages.
 * The query's settings fall into two groups, how the list is viewed and what it contains, so that
 * a page can pass on either one or both.
 */
#include "web/PageParts.h"

#include "database/Material.h"
#include "formats/ExportSource.h"
#include "units/NumberText.h"
#include "web/CachedVersion.h"
#include "web/CatalogueQuery.h"
#include "web/CatalogueUrls.h"
#include "web/WebText.h"

namespace PageParts
{
void AddView(CQueryText& query, const CCatalogueQuery& from)
{
    // System 0 is a real choice, so only a negative number counts as unset and stays out of the
    // link.
    if (from.m_nSystem >= 0)
        query.Add("system", from.m_nSystem);
    if (from.m_bValues)
        query.Add("values", "1");
}

void AddList(CQueryText& query, const CCatalogueQuery& from)
{
    if (from.m_nCategory != 0)
        query.Add("category", from.m_nCategory);
    if (!from.m_strName.empty())
        query.Add("q", from.m_strName);
    // Each condition becomes a "where" parameter of its own, in the order given.
    for (const std::string& strCondition : from.m_conditions)
        query.Add("where", strCondition);
}

std::string ValueText(double dValue)
{
    return ShortestText(dValue);
}

long long TimeKey(const CMaterial& entry)
{
    const CMatTime* pTime = entry.GetTime();
    if (pTime == nullptr)
        return 0;
    long long nKey = pTime->m_nYear;
    // Each field takes two decimal digits, so later times give larger numbers: 2026, 12, 21, 4,
    // 31, 0 becomes 20261221043100. That needs long long, and a material without a time sorts as
    // 0.
    for (const int nField : {pTime->m_nMonth, pTime->m_nDayOfMonth, pTime->m_nHour, pTime->m_nMinute, pTime->m_nSecond})
        nKey = nKey * 100 + nField;
    return nKey;
}

std::string Hidden(const std::string& strName, const std::string& strValue)
{
    return "<input type=\"hidden\" name=\"" + HtmlText(strName) + "\" value=\"" + HtmlText(strValue) + "\">";
}

std::string ListFields(const CCatalogueQuery& query)
{
    std::string out = Hidden("category", std::to_string(query.m_nCategory));
    if (!query.m_strName.empty())
        out += Hidden("q", query.m_strName);
    for (const std::string& strCondition : query.m_conditions)
        out += Hidden("where", strCondition);
    return out;
}

std::string VersionTitle(const CCachedVersion& version)
{
    return "version " + std::to_string(version.Number());
}
}  // namespace PageParts
