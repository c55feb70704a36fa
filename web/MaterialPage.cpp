/*
 * Builds the HTML page of one material in one cached version. The material is looked up by its id,
 * and the unit system to show is settled once from the query and the version; the selector, the
 * heading, the value table and the JSON link all use that number. Links to other pages carry the
 * view's settings as the query gave them. The parts are appended to one string in page order,
 * between the frame's start and end.
 */
#include "web/CataloguePages.h"

#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/Material.h"
#include "formats/ExportSource.h"
#include "formats/MaterialValues.h"
#include "web/CachedVersion.h"
#include "web/CatalogueQuery.h"
#include "web/CatalogueUrls.h"
#include "web/PageLayout.h"
#include "web/PageParts.h"
#include "web/WebText.h"

namespace
{
// Converts from the storage system to nSystem in one call, then walks PROPERTIES. The index i ties
// key, title, converted value and unit label together, so all four must keep the same property
// order.
std::string ValuesTable(const CPropertyValues& stored, int nSystem)
{
    const CValueConverter converter(STORAGE_SYSTEM, nSystem);
    const CValues values = converter.Convert(stored);
    std::string out = "<div class=\"table-wrap\"><table id=\"values\">\n<thead><tr><th scope=\"col\">Property</th>"
                      "<th scope=\"col\">Value</th><th scope=\"col\">Unit</th></tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        out += "<tr data-property=\"" + std::string(PROPERTIES[i].pszKey) + "\"><th scope=\"row\">" +
               HtmlText(PROPERTIES[i].pszTitle) + "</th><td class=\"number\">" + PageParts::ValueText(values[i]) +
               "</td><td>" + HtmlText(converter.Labels()[i]) + "</td></tr>\n";
    return out + "</tbody></table></div>\n";
}

// Follows the chain of materials that share one record, from the record's first member through
// GetNextShared to null. A material without a shared record leaves the loop unentered and gets the
// same sentence as one with no other member to list.
std::string Members(const CCachedVersion& version, const CMaterial& entry, const CCatalogueQuery& query)
{
    CQueryText view;
    PageParts::AddView(view, query);
    std::string out;
    const CMatData* pRecord = entry.GetShared();
    for (const CMaterial* pMember = pRecord ? pRecord->GetFirst() : nullptr; pMember; pMember = pMember->GetNextShared())
    {
        // The chain holds the shown material too, which must not link to itself. A negative id
        // means that the version has no page number for the member, so no URL could be built for
        // it.
        if (pMember == &entry || version.IdOf(pMember) < 0)
            continue;
        out += "<li>" +
               PageLayout::Link(CatalogueUrls::Material(version.Name(), version.Number(), version.IdOf(pMember)) +
                                    view.Text(),
                                version.PathOf(pMember->GetCategory()) + pMember->GetType()) +
               "</li>\n";
    }
    // Emptiness is tested after the walk because a record may exist and still yield no line, for
    // example when its only member is the shown material.
    if (out.empty())
        return "<p>No other material shares its record.</p>\n";
    return "<ul id=\"members\">\n" + out + "</ul>\n";
}
}  // namespace

namespace CataloguePages
{
// Takes nId as an id of this version and hands it to MaterialAt without checking it here. The
// finished page is returned as one string.
std::string Material(const CCachedVersion& version, int nId, const CCatalogueQuery& query)
{
    const CMaterial& entry = version.MaterialAt(nId);
    // The query's own system may be unset (negative); SystemOf supplies the number used for
    // display.
    const int nSystem = query.SystemOf(version);
    const std::string strVersionUrl = CatalogueUrls::Version(version.Name(), version.Number());
    // One query text serves both the trail's category step and the Path link, so the two lead to
    // the same list in the same view.
    CQueryText category;
    category.Add("category", version.IdOf(entry.GetCategory()));
    PageParts::AddView(category, query);
    std::string out = PageLayout::Start(std::string(entry.GetType()) + " - " + version.Name(),
                                        {{"/", "Libraries"},
                                         {CatalogueUrls::Library(version.Name()), version.Name()},
                                         {strVersionUrl, PageParts::VersionTitle(version)},
                                         {strVersionUrl + category.Text(), entry.GetCategory()->GetName()},
                                         {"", entry.GetType()}});
    out += "<h1>" + HtmlText(entry.GetType()) + "</h1>\n<dl class=\"facts-list\">\n";
    out += "<dt>Path</dt><dd>" + PageLayout::Link(strVersionUrl + category.Text(), version.PathOf(entry.GetCategory())) +
           "</dd>\n";
    out += "<dt>Description</dt><dd>" + HtmlText(entry.GetDescription()) + "</dd>\n";
    out += "<dt>Last Updated</dt><dd>" + HtmlText(UpdatedText(entry)) + "</dd>\n";
    out += "<dt>Check-in name</dt><dd>" + HtmlText(CheckInText(entry)) + "</dd>\n</dl>\n";
    out += "<form class=\"controls\" method=\"get\" action=\"" +
           HtmlText(CatalogueUrls::Material(version.Name(), version.Number(), nId)) + "\">" +
           PageLayout::SystemSelect(nSystem) + "<button type=\"submit\">Show</button></form>\n";
    out += "<h2>Values in " + HtmlText(PageLayout::SystemName(nSystem)) + "</h2>\n";
    out += ValuesTable(version.ValuesOf(entry), nSystem);
    out += "<h2>Sharing its record</h2>\n" + Members(version, entry, query);
    // The JSON link names the resolved system rather than the query's setting, so it states a
    // system even when the page's URL had none.
    CQueryText api;
    api.Add("system", nSystem);
    out += "<p class=\"actions\">" +
           PageLayout::Link(CatalogueUrls::ApiLibrary(version.Name()) + "/versions/" + std::to_string(version.Number()) +
                                "/materials/" + std::to_string(nId) + api.Text(),
                            "This material as JSON") +
           "</p>\n";
    return out + PageLayout::End();
}
}  // namespace CataloguePages
