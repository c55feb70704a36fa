/*
 * Draws a version's materials as a property chart, either as a bare SVG or inside a page with a
 * form and links. Both ways first run MakeChart, which picks the materials and places them, and
 * then MakeGuide, which needs the finished chart to check and place its line. Bad input is thrown
 * as a CHttpError from these steps, before any text is put together. The page's form and links
 * carry the query on, so that a redrawn or downloaded chart shows the same selection.
 */
#include "web/CataloguePages.h"

#include "database/MatCategory.h"
#include "database/Material.h"
#include "formats/MaterialValues.h"
#include "selection/ChartSvg.h"
#include "selection/GuideLine.h"
#include "selection/PropertyChart.h"
#include "web/CachedVersion.h"
#include "web/CatalogueQuery.h"
#include "web/CatalogueUrls.h"
#include "web/HttpError.h"
#include "web/PageLayout.h"
#include "web/PageParts.h"
#include "web/WebText.h"

#include <memory>

namespace
{
// A category's chart holds it and everything below it, as `vorlin-tool
// chart --in` draws it; a find's, what the find turned up.
CPropertyChart MakeChart(const CCachedVersion& version, const CCatalogueQuery& query)
{
    // Only pointers are gathered; the materials stay with the version, which must outlive their
    // use.
    std::vector<const CMaterial*> entries;
    if (query.IsFind())
        for (const CFoundMaterial& found : query.Materials(version))
            entries.push_back(found.pEntry);
    else
        for (const CMaterial* pEntry : MaterialsInTreeOrder(query.CategoryOf(version)))
            entries.push_back(pEntry);
    // The last argument is the opposite of the query's flag: linear=1 passes false, and a query
    // without it passes true.
    CPropertyChart chart(query.m_nX, query.m_nY, query.SystemOf(version), !query.m_bLinear);
    chart.Build(entries, version.Values());
    return chart;
}

// The classic indices of a light design, offered beside the guide's box.
constexpr const char* CLASSIC_INDICES[] = {"E/rho", "sy/rho", "E^0.5/rho", "sy^(2/3)/rho", "E^(1/3)/rho", "sy^0.5/rho"};

// The guide line the query asks for, as `vorlin-tool chart --guide` draws
// it; none without one. What does not fit the chart is CHttpError 400.
std::unique_ptr<CGuideLine> MakeGuide(const CPropertyChart& chart, const CCatalogueQuery& query)
{
    if (query.m_strGuide.empty())
        return nullptr;
    CMaterialIndex index;
    double dValue = 0.0;
    std::string strError;
    // Fits is asked only about an index that parsed. Whichever of the two fails leaves its reason
    // in strError for the message.
    if (!CGuideLine::ParseSpec(query.m_strGuide, index, dValue, strError) ||
        !CGuideLine::Fits(index, chart, strError))
        throw CHttpError(400, "guide=" + query.m_strGuide + ": " + strError);
    // The index is moved into the guide and must not be used after this.
    auto pGuide = std::make_unique<CGuideLine>(std::move(index), chart);
    // dValue starts at 0, so only a value above 0 counts as given and places the line. Otherwise
    // the guide must have found a value from the chart's materials; on an empty chart there is
    // none, and the request is refused.
    if (dValue > 0.0)
        pGuide->SetValue(dValue);
    else if (!pGuide->HasValue())
        throw CHttpError(400, "guide=" + query.m_strGuide +
                                  ": no material on the chart to draw the line through; give a value (INDEX=VALUE)");
    return pGuide;
}

std::string AxisSelect(const char* pszName, const char* pszLabel, std::size_t nChosen)
{
    std::string out = std::string("<label>") + pszLabel + " <select name=\"" + pszName + "\">";
    // The option's value is the key that CCatalogueQuery turns back into this same index, so the
    // axis chosen survives the round trip through the form.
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
    const CPropertyChart chart = MakeChart(version, query);
    const std::unique_ptr<CGuideLine> pGuide = MakeGuide(chart, query);
    // The leading :: names the drawing function outside this namespace, not the one being defined.
    // Without a guide, get gives a null pointer.
    return ::ChartSvg(chart, pGuide.get());
}

std::string Chart(const CCachedVersion& version, const CCatalogueQuery& query)
{
    const CPropertyChart chart = MakeChart(version, query);
    const std::unique_ptr<CGuideLine> pGuide = MakeGuide(chart, query);
    const std::string strVersionUrl = CatalogueUrls::Version(version.Name(), version.Number());
    // The way back to the list, used both in the trail at the top and in the link at the bottom.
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
    // The form sends its fields as a GET query to the chart's own address. An unticked checkbox
    // sends nothing, which the query reads as linear being off.
    out += "<form class=\"controls\" method=\"get\" action=\"" + HtmlText(CatalogueUrls::Chart(version.Name(), version.Number())) +
           "\">" + PageParts::ListFields(query) + AxisSelect("x", "Across", query.m_nX) +
           AxisSelect("y", "Up", query.m_nY) + PageLayout::SystemSelect(query.SystemOf(version)) +
           "<label class=\"check\"><input type=\"checkbox\" name=\"linear\" value=\"1\"" +
           (query.m_bLinear ? " checked" : "") + "> Linear axes</label>" +
           "<label>Guide line <input name=\"guide\" list=\"indices\" placeholder=\"E^0.5/rho\" value=\"" +
           HtmlText(query.m_strGuide) + "\"></label><datalist id=\"indices\">";
    for (const char* pszIndex : CLASSIC_INDICES)
        out += "<option value=\"" + HtmlText(pszIndex) + "\">";
    out += "</datalist><button type=\"submit\">Draw</button></form>\n";
    if (pGuide)
    {
        const std::size_t nCandidates = pGuide->Candidates().size();
        out += "<p class=\"facts\" id=\"guide\">" + HtmlText(pGuide->Label()) + ": " + std::to_string(nCandidates) +
               (nCandidates == 1 ? " material" : " materials") + " on or above the line</p>\n";
    }
    // Up to and including the first line break is cut off. If there were none, npos + 1 would wrap
    // to 0 and nothing would be erased.
    std::string strSvg = ::ChartSvg(chart, pGuide.get());
    // Inside the page the SVG needs no XML declaration of its own.
    if (strSvg.starts_with("<?xml"))
        strSvg.erase(0, strSvg.find('\n') + 1);
    out += "<figure class=\"chart\" id=\"chart\">" + strSvg + "</figure>\n";
    CQueryText svg;
    PageParts::AddList(svg, query);
    // Axes and unit system are written out even when the query left them to their defaults, so the
    // link states in full what the page shows. "linear" and "guide" follow only when set, as
    // leaving them out already means none.
    svg.Add("x", PROPERTIES[query.m_nX].pszKey).Add("y", PROPERTIES[query.m_nY].pszKey).Add("system", query.SystemOf(version));
    if (query.m_bLinear)
        svg.Add("linear", "1");
    if (!query.m_strGuide.empty())
        svg.Add("guide", query.m_strGuide);
    out += "<p class=\"actions\">" +
           PageLayout::Link(CatalogueUrls::ChartSvg(version.Name(), version.Number()) + svg.Text(), "Download the chart (SVG)") +
           " " + PageLayout::Link(strVersionUrl + list.Text(), "Back to the list") + "</p>\n";
    return out + PageLayout::End();
}
}  // namespace CataloguePages
