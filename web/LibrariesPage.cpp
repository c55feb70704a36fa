/*
 * Builds the start page: a table with one row for each library, linked to the library and to its
 * latest version. It works only from the summaries handed in and keeps their order; texts from the
 * server are escaped on the way into the page.
 */
#include "web/CataloguePages.h"

#include "web/CatalogueUrls.h"
#include "web/PageLayout.h"
#include "web/ServerCatalogue.h"
#include "web/WebText.h"

namespace CataloguePages
{
std::string Libraries(const std::vector<CLibrarySummary>& libraries)
{
    std::string out = PageLayout::Start("Libraries", {{"/", "Libraries"}});
    out += "<h1>Libraries on the team server</h1>\n";
    // Without libraries the page ends here, leaving out both the table and the JSON link.
    if (libraries.empty())
        return out + "<p>No library has been published to the server yet.</p>\n" + PageLayout::End();
    out += "<div class=\"table-wrap\"><table class=\"sortable\" id=\"libraries\">\n<thead><tr>"
           "<th scope=\"col\"><button type=\"button\">Library</button></th>"
           "<th scope=\"col\"><button type=\"button\">Latest version</button></th>"
           "<th scope=\"col\"><button type=\"button\">Published (UTC)</button></th>"
           "<th scope=\"col\"><button type=\"button\">By</button></th>"
           "<th scope=\"col\"><button type=\"button\">Materials</button></th></tr></thead>\n<tbody>\n";
    for (const CLibrarySummary& library : libraries)
    {
        out += "<tr><td>" + PageLayout::Link(CatalogueUrls::Library(library.strName), library.strName) + "</td>";
        // The cell's content is a link, so data-sort carries the bare number for sorting: as
        // numbers 9 comes before 10, as text after it.
        out += "<td class=\"number\" data-sort=\"" + std::to_string(library.nLatest) + "\">" +
               PageLayout::Link(CatalogueUrls::Version(library.strName, library.nLatest),
                                std::to_string(library.nLatest)) +
               "</td>";
        // The time is shown as the server gave it; the column heading says that it is UTC.
        out += "<td>" + HtmlText(library.strPublished) + "</td><td>" + HtmlText(library.strPublishedBy) + "</td>";
        out += "<td class=\"number\" data-sort=\"" + std::to_string(library.nMaterials) + "\">" +
               std::to_string(library.nMaterials) + "</td></tr>\n";
    }
    out += "</tbody></table></div>\n";
    out += "<p class=\"actions\"><a href=\"/api/libraries\">This list as JSON</a></p>\n";
    return out + PageLayout::End();
}
}  // namespace CataloguePages
