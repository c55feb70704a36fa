#include "web/CataloguePages.h"

#include "database/MatCategory.h"
#include "database/Material.h"
#include "formats/MaterialValues.h"
#include "selection/ChartSvg.h"
#include "selection/PropertyChart.h"
#include "web/CachedVersion.h"
#include "web/CatalogueQuery.h"
#include "web/CatalogueUrls.h"
#include "web/PageLayout.h"
#include "web/PageParts.h"
#include "web/WebText.h"

namespace
{
// A category's chart holds it and everything below it, as `vorlin-tool
// chart --in` draws it; a find's, what the find turned up.
CPropertyChart MakeChart(const CCachedVersion& version, const CCatalogueQuery& query)
{
    std::vector<const CMaterial*> entries;
    if (query.IsFind())
        for (const CFoundMaterial& found : query.Materials(version))
            entries.push_back(found.pEntry);
    else
        for (const CMaterial* pEntry : MaterialsInTreeOrder(query.CategoryOf(version)))
            entries.push_back(pEntry);
    CPropertyChart chart(query.m_nX, query.m_nY, query.SystemOf(version), !query.m_bLinear);
    chart.Build(entries, version.Values());
    return chart;
}

std::string AxisSelect(const char* pszName, const char* pszLabel, std::size_t nChosen)
{
    std::string out = std::string("<label>") + pszLabel + " <select name=\"" + pszName + "\">";
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        out += "<option value=\"" + std::string(PROPERTIES[i].pszKey) + "\"" + (i == nChosen ? " selected" : "") + ">" +
               HtmlText(PROPERTIES[i].pszTitle) + "</option>";
    return out + "</select></label>";
}
}  // namespace

namespace CataloguePages
{
std::string ChartSvg(const CCachedVersion& version, const CCatalogueQuery& query)
{
    return ::ChartSvg(MakeChart(version, query));
}

std::string Chart(const CCachedVersion& version, const CCatalogueQuery& query)
{
    const CPropertyChart chart = MakeChart(version, query);
    const std::string strVersionUrl = CatalogueUrls::Version(version.Name(), version.Number());
    CQueryText list;
    PageParts::AddList(list, query);
    PageParts::AddView(list, query);
    const std::string strWhat = version.PathOf(query.CategoryOf(version)) + (query.IsFind() ? " (find)" : "");
    std::string out = PageLayout::Start("Property chart - " + version.Name(),
                                        {{"/", "Libraries"},
                                         {CatalogueUrls::Library(version.Name()), version.Name()},
                                         {strVersionUrl + list.Text(), PageParts::VersionTitle(version)},
                                         {"", "Property chart"}});
    out += "<h1>Property chart: " + HtmlText(version.Name()) + " " + PageParts::VersionTitle(version) + "</h1>\n";
    out += "<p class=\"facts\">" + HtmlText(strWhat) + " &middot; " + std::to_string(chart.Points().size()) +
           " materials shown</p>\n";
    out += "<form class=\"controls\" method=\"get\" action=\"" + HtmlText(CatalogueUrls::Chart(version.Name(), version.Number())) +
           "\">" + PageParts::ListFields(query) + AxisSelect("x", "Across", query.m_nX) +
           AxisSelect("y", "Up", query.m_nY) + PageLayout::SystemSelect(query.SystemOf(version)) +
           "<label class=\"check\"><input type=\"checkbox\" name=\"linear\" value=\"1\"" +
           (query.m_bLinear ? " checked" : "") + "> Linear axes</label><button type=\"submit\">Draw</button></form>\n";
    std::string strSvg = ::ChartSvg(chart);
    // Inside the page the SVG needs no XML declaration of its own.
    if (strSvg.starts_with("<?xml"))
        strSvg.erase(0, strSvg.find('\n') + 1);
    out += "<figure class=\"chart\" id=\"chart\">" + strSvg + "</figure>\n";
    CQueryText svg;
    PageParts::AddList(svg, query);
    svg.Add("x", PROPERTIES[query.m_nX].pszKey).Add("y", PROPERTIES[query.m_nY].pszKey).Add("system", query.SystemOf(version));
    if (query.m_bLinear)
        svg.Add("linear", "1");
    out += "<p class=\"actions\">" +
           PageLayout::Link(CatalogueUrls::ChartSvg(version.Name(), version.Number()) + svg.Text(), "Download the chart (SVG)") +
           " " + PageLayout::Link(strVersionUrl + list.Text(), "Back to the list") + "</p>\n";
    return out + PageLayout::End();
}
}  // namespace CataloguePages
