/*
 * Builds the page of one library version: its facts, links to other versions, the find form, the
 * category tree and the list of materials with its pages and downloads. Library runs the query
 * once and hands the result to the helpers that need it, so the title, the pager and the table
 * agree. The helpers return pieces of HTML that Library joins in page order. The state of the page
 * lives in the query, and links rebuild it through CQueryText, so a parameter left out of a link
 * is lost when the reader follows it.
 */
#include "web/CataloguePages.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "formats/ExportSource.h"
#include "formats/MaterialValues.h"
#include "web/CachedVersion.h"
#include "web/CatalogueQuery.h"
#include "web/CatalogueUrls.h"
#include "web/PageLayout.h"
#include "web/PageParts.h"
#include "web/ServerCatalogue.h"
#include "web/WebText.h"

#include <algorithm>

namespace
{
// The fewest condition rows the form shows; a query with more conditions gets a row for each.
constexpr std::size_t CONDITION_ROWS = 4;

// Needs at least one version in the list, as it reads the front one, which it takes for the
// oldest.
std::string VersionLinks(const CCachedVersion& version, const std::vector<CServerVersion>& versions)
{
    std::string out = "<nav class=\"versions\" aria-label=\"Versions\">Versions:";
    for (const CServerVersion& other : versions)
    {
        const std::string strUrl = CatalogueUrls::Version(version.Name(), other.nNumber);
        // The current version's link is written by hand because it needs aria-current, so its
        // address is escaped here.
        out += other.nNumber == version.Number()
                   ? " <a href=\"" + HtmlText(strUrl) + "\" aria-current=\"page\">" + std::to_string(other.nNumber) + "</a>"
                   : " " + PageLayout::Link(strUrl, std::to_string(other.nNumber));
    }
    // Number 0 in the address asks for whichever version is latest, so this link stays right after
    // a new one is published.
    out += " &middot; " + PageLayout::Link(CatalogueUrls::Version(version.Name(), 0), "latest");
    // The oldest version has nothing before it to compare with. With versions 1 to 3, page 3 links
    // to the changes from 2 to 3, and page 1 has no such link.
    if (version.Number() > versions.front().nNumber)
    {
        CQueryText query;
        query.Add("from", version.Number() - 1).Add("to", version.Number());
        out += " &middot; " + PageLayout::Link(CatalogueUrls::Diff(version.Name()) + query.Text(),
                                               "changes from version " + std::to_string(version.Number() - 1));
    }
    return out + "</nav>\n";
}

// Looks the version up by number in the list. If it is not there the result is empty and the page
// does without the paragraph.
std::string Facts(const CCachedVersion& version, const std::vector<CServerVersion>& versions)
{
    for (const CServerVersion& facts : versions)
        if (facts.nNumber == version.Number())
            return "<p class=\"facts\">Published " + HtmlText(facts.strPublished) + " by " +
                   HtmlText(facts.strPublishedBy) + " &middot; " + std::to_string(facts.nCategories) +
                   " categories, " + std::to_string(facts.nMaterials) + " materials &middot; stored in " +
                   HtmlText(PageLayout::SystemName(facts.nUnitSystem)) + "</p>\n";
    return "";
}

// Writes the find form with the query's present values filled in, so that a find can be refined.
// It sends no page number, since a place in the old list means nothing in a new one.
std::string Controls(const CCachedVersion& version, const CCatalogueQuery& query, int nSystem)
{
    std::string out = "<form class=\"controls\" method=\"get\" role=\"search\" action=\"" +
                      HtmlText(CatalogueUrls::Version(version.Name(), version.Number())) + "\">";
    // A browser replaces the query part of the action when it sends a GET form, so the category
    // has to travel as a field to survive.
    out += PageParts::Hidden("category", std::to_string(query.m_nCategory));
    out += "<label>Type name contains <input type=\"search\" name=\"q\" value=\"" + HtmlText(query.m_strName) +
           "\"></label>";
    out += "<fieldset><legend>Find by Property</legend>";
    // One condition gives one filled row and three empty ones; six conditions give six rows, so
    // none is dropped when the form is sent again. Empty rows are sent too, as empty "where"
    // values.
    const std::size_t nRows = std::max(CONDITION_ROWS, query.m_conditions.size());
    for (std::size_t i = 0; i < nRows; ++i)
    {
        const std::string strValue = i < query.m_conditions.size() ? query.m_conditions[i] : "";
        out += "<input name=\"where\" aria-label=\"Condition " + std::to_string(i + 1) + "\"" +
               (i == 0 ? " placeholder=\"elastic_modulus&gt;=100 GPa\"" : "") + " value=\"" + HtmlText(strValue) +
               "\">";
    }
    out += "</fieldset>";
    out += PageLayout::SystemSelect(nSystem);
    // A checkbox that is not ticked sends nothing, so a missing "values" means that the columns
    // are off.
    out += std::string("<label class=\"check\"><input type=\"checkbox\" name=\"values\" value=\"1\" data-autosubmit") +
           (query.m_bValues ? " checked" : "") + "> Property columns</label>";
    out += "<button type=\"submit\">Find</button>";
    // Clear keeps the category and the view but leaves out the name and the conditions, which ends
    // the find.
    CQueryText clear;
    clear.Add("category", query.m_nCategory);
    PageParts::AddView(clear, query);
    out += PageLayout::Link(CatalogueUrls::Version(version.Name(), version.Number()) + clear.Text(), "Clear");
    return out + "</form>\n";
}

// The tree as nested lists, the categories down to the one listed open.
std::string Tree(const CCachedVersion& version, const CCatalogueQuery& query)
{
    const auto& categories = version.Categories();
    // Marks the chosen category and its ancestors by walking up until ParentOf gives a negative
    // number, so that the chosen one is not hidden in a closed branch.
    std::vector<bool> open(categories.size(), false);
    for (int n = query.m_nCategory; n >= 0; n = version.ParentOf(n))
        open[static_cast<std::size_t>(n)] = true;
    // Counts the materials directly in each category; those in its subcategories are not added in.
    std::vector<int> counts(categories.size(), 0);
    for (std::size_t n = 0; n < categories.size(); ++n)
        for (const CMaterial* p = categories[n]->GetFirstMaterial(); p; p = p->GetNext())
            ++counts[n];

    std::string out = "<nav class=\"tree\" aria-label=\"Categories\"><ul>";
    // The loop relies on the categories standing depth first, each parent ahead of its children
    // and each branch in one run. Then this stack is enough to tell which lists to close.
    std::vector<int> openItems;  // categories whose children are being written
    for (std::size_t n = 0; n < categories.size(); ++n)
    {
        const int nParent = version.ParentOf(static_cast<int>(n));
        // Closes finished branches until the parent of this category is on top. If 0 holds 1 and
        // 3, and 1 holds 2, then at 3 the stack is 0, 1: category 1 is closed and 3 is written
        // inside 0. A category without a parent closes them all.
        while (!openItems.empty() && openItems.back() != nParent)
        {
            out += "</ul></details></li>";
            openItems.pop_back();
        }
        CQueryText link;
        link.Add("category", static_cast<long long>(n));
        PageParts::AddView(link, query);
        const std::string strUrl = CatalogueUrls::Version(version.Name(), version.Number()) + link.Text();
        const std::string strLink = "<a href=\"" + HtmlText(strUrl) + "\"" +
                                    (static_cast<int>(n) == query.m_nCategory ? " aria-current=\"page\"" : "") + ">" +
                                    HtmlText(categories[n]->GetName()) + "</a> <span class=\"count\">" +
                                    std::to_string(counts[n]) + "</span>";
        // A category without children is a plain item. It opens no list, so it must not go on the
        // stack.
        if (categories[n]->GetFirstChild() == nullptr)
        {
            out += "<li>" + strLink + "</li>";
            continue;
        }
        out += std::string("<li><details") + (open[n] ? " open" : "") + "><summary>" + strLink + "</summary><ul>";
        openItems.push_back(static_cast<int>(n));
    }
    // Closes the branches still open after the last category, one set of tags for each.
    for (std::size_t n = 0; n < openItems.size(); ++n)
        out += "</ul></details></li>";
    return out + "</ul></nav>\n";
}

// nFound is the size of the whole result, not of the page shown. The text returned is already
// HTML, with the path escaped, so the caller must not escape it again.
std::string ListTitle(const CCachedVersion& version, const CCatalogueQuery& query, std::size_t nFound)
{
    const std::string strPath = version.PathOf(query.CategoryOf(version));
    if (!query.IsFind())
        return HtmlText(strPath);
    return std::to_string(nFound) + (nFound == 1 ? " material" : " materials") + " found in " + HtmlText(strPath);
}

std::string Pager(const CCachedVersion& version, const CCatalogueQuery& query, std::size_t nFound)
{
    // Divides rounding up. If a page held 100 rows, 250 found would give (250 + 99) / 100 = 3
    // pages. Nothing found still counts as one page, which needs no pager.
    const std::size_t nPages = std::max<std::size_t>(1, (nFound + CCatalogueQuery::PAGE_ROWS - 1) / CCatalogueQuery::PAGE_ROWS);
    if (nPages == 1)
        return "";
    // Pages count from 1, while nFirst is an offset from 0, hence the 1 added for the reader. With
    // 100 rows to a page, page 3 of 250 reads "Rows 201 to 250", the end being cut to nFound.
    const std::size_t nFirst = (query.m_nPage - 1) * CCatalogueQuery::PAGE_ROWS;
    std::string out = "<nav class=\"pager\" aria-label=\"Pages\">Rows " + std::to_string(std::min(nFirst + 1, nFound)) +
                      " to " + std::to_string(std::min(nFirst + CCatalogueQuery::PAGE_ROWS, nFound)) + " of " +
                      std::to_string(nFound);
    // The link repeats both the list and the view parameters, so turning the page changes neither
    // what was found nor how it is shown.
    const auto pageLink = [&](std::size_t nPage, const std::string& strText) {
        CQueryText link;
        PageParts::AddList(link, query);
        PageParts::AddView(link, query);
        link.Add("page", static_cast<long long>(nPage));
        return PageLayout::Link(CatalogueUrls::Version(version.Name(), version.Number()) + link.Text(), strText);
    };
    if (query.m_nPage > 1)
        out += " " + pageLink(query.m_nPage - 1, "previous");
    if (query.m_nPage < nPages)
        out += " " + pageLink(query.m_nPage + 1, "next");
    return out + " (page " + std::to_string(query.m_nPage) + " of " + std::to_string(nPages) + ")</nav>\n";
}

// Writes only the rows of the current page, out of all that was found. The head and the rows test
// the same two conditions, IsFind for the Category column and m_bValues for the Property columns;
// change them together or the cells no longer stand under their headings.
std::string Table(const CCachedVersion& version, const CCatalogueQuery& query,
                  const std::vector<CFoundMaterial>& found, int nSystem)
{
    const CValueConverter converter(STORAGE_SYSTEM, nSystem);
    std::string out = "<div class=\"table-wrap\"><table class=\"sortable\" id=\"materials\">\n<thead><tr>";
    const auto header = [](const std::string& strText) {
        return "<th scope=\"col\"><button type=\"button\">" + HtmlText(strText) + "</button></th>";
    };
    out += header("Mat. Types") + (query.IsFind() ? header("Category") : "") + header("Descriptions") +
           header("Last Updated");
    // Units stand in the headings only, so the cells hold bare numbers. A property without a unit
    // has an empty label and gets no trailing blank.
    if (query.m_bValues)
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            out += header(std::string(PROPERTIES[i].pszTitle) +
                          (converter.Labels()[i].empty() ? "" : " " + converter.Labels()[i]));
    out += "</tr></thead>\n<tbody>\n";
    // Both ends are held to the size of the list, so a page number past the end gives a table
    // without rows instead of reading beyond it.
    const std::size_t nFirst = std::min(found.size(), (query.m_nPage - 1) * CCatalogueQuery::PAGE_ROWS);
    const std::size_t nLast = std::min(found.size(), nFirst + CCatalogueQuery::PAGE_ROWS);
    // The view is the same for each row, so it is built once and added to each material's link.
    CQueryText view;
    PageParts::AddView(view, query);
    for (std::size_t n = nFirst; n < nLast; ++n)
    {
        const CMaterial& entry = *found[n].pEntry;
        out += "<tr><td>" +
               PageLayout::Link(CatalogueUrls::Material(version.Name(), version.Number(), version.IdOf(&entry)) +
                                    view.Text(),
                                entry.GetType()) +
               "</td>";
        // A find can gather materials from several categories, so each row names its own; a plain
        // listing has the path in its title.
        if (query.IsFind())
            out += "<td>" + HtmlText(version.PathOf(entry.GetCategory())) + "</td>";
        out += "<td>" + HtmlText(entry.GetDescription()) + "</td>";
        // The date is shown as text but sorted by its key, so the order does not depend on how
        // dates are written.
        out += "<td data-sort=\"" + std::to_string(PageParts::TimeKey(entry)) + "\">" + HtmlText(UpdatedText(entry)) +
               "</td>";
        if (query.m_bValues)
        {
            // The values found are in the storage system and are converted here, for the rows of
            // this page only.
            const CValues values = converter.Convert(found[n].values);
            for (const double dValue : values)
                out += "<td class=\"number\" data-sort=\"" + PageParts::ValueText(dValue) + "\">" +
                       PageParts::ValueText(dValue) + "</td>";
        }
        out += "</tr>\n";
    }
    return out + "</tbody></table></div>\n";
}

// Links the chart and the downloads. The chart follows the list on the page, with its view,
// whereas the downloads cover the whole version unless the query is a find.
std::string Actions(const CCachedVersion& version, const CCatalogueQuery& query, int nSystem)
{
    CQueryText list;
    PageParts::AddList(list, query);
    CQueryText chart = list;
    PageParts::AddView(chart, query);
    const std::string strWhat = query.IsFind() ? "the materials found" : "this version";
    // A version's download is the whole version; a find's, what it found.
    const CQueryText source = query.IsFind() ? list : CQueryText();
    // Only the formats that are written in the reader's unit system get this parameter. The cards
    // and the decks use the plain source, as MakeDownload takes both from the storage system.
    CQueryText sourceWithSystem = source;
    sourceWithSystem.Add("system", nSystem);
    std::string out = "<p class=\"actions\">" +
                      PageLayout::Link(CatalogueUrls::Chart(version.Name(), version.Number()) + chart.Text(),
                                       "Property chart of this list") +
                      "</p>\n<p class=\"actions\">Download " + HtmlText(strWhat) + ": ";
    out += PageLayout::Link(CatalogueUrls::Download(version.Name(), version.Number(), "csv") + sourceWithSystem.Text(), "CSV");
    out += " " + PageLayout::Link(CatalogueUrls::Download(version.Name(), version.Number(), "json") + sourceWithSystem.Text(), "JSON");
    out += " " + PageLayout::Link(CatalogueUrls::Download(version.Name(), version.Number(), "xlsx") + sourceWithSystem.Text(), "Excel workbook");
    out += " " + PageLayout::Link(CatalogueUrls::Download(version.Name(), version.Number(), "matml") + sourceWithSystem.Text(), "MatML");
    out += " " + PageLayout::Link(CatalogueUrls::Download(version.Name(), version.Number(), "fcmat") + source.Text(),
                                  "FreeCAD cards (zip)");
    // These names must be ones that FindCalculixUnits knows, or the link is answered with 400.
    // Only calculix links may carry units, as MakeDownload refuses them for other formats.
    for (const char* pszUnits : {"SI", "N-mm-t", "lbf-in-s"})
    {
        // A fresh copy for each turn, so that units do not pile up in the address.
        CQueryText deck = source;
        deck.Add("units", pszUnits);
        out += " " + PageLayout::Link(CatalogueUrls::Download(version.Name(), version.Number(), "calculix") + deck.Text(),
                                      std::string("CalculiX deck (") + pszUnits + ")");
    }
    return out + "</p>\n";
}
}  // namespace

namespace CataloguePages
{
// Needs a list of versions that is not empty, because VersionLinks reads its front.
std::string Library(const CCachedVersion& version, const std::vector<CServerVersion>& versions,
                    const CCatalogueQuery& query)
{
    // Holds the whole result, not one page: the title and the pager need the full count, and Table
    // cuts out its own rows.
    const std::vector<CFoundMaterial> found = query.Materials(version);
    const int nSystem = query.SystemOf(version);
    std::string out = PageLayout::Start(version.Name() + " " + PageParts::VersionTitle(version),
                                        {{"/", "Libraries"},
                                         {CatalogueUrls::Library(version.Name()), version.Name()},
                                         {"", PageParts::VersionTitle(version)}});
    out += "<h1>" + HtmlText(version.Name()) + " <span class=\"count\">" + PageParts::VersionTitle(version) +
           "</span></h1>\n";
    out += Facts(version, versions) + VersionLinks(version, versions) + Controls(version, query, nSystem);
    // The layout block opened here holds the tree and the list side by side in the markup; it is
    // closed after Actions.
    out += "<div class=\"layout\">\n" + Tree(version, query);
    out += "<section class=\"list\" aria-labelledby=\"list-title\"><h2 id=\"list-title\">" +
           ListTitle(version, query, found.size()) + "</h2>\n";
    out += Pager(version, query, found.size());
    // An empty result is worded by its cause: conditions that nothing meets, or a category with no
    // materials of its own. The downloads below are offered in either case.
    out += found.empty() ? std::string(query.IsFind() ? "<p>No material meets the conditions.</p>\n"
                                                      : "<p>This category holds no materials.</p>\n")
                         : Table(version, query, found, nSystem);
    out += Actions(version, query, nSystem) + "</section>\n</div>\n";
    return out + PageLayout::End();
}
}  // namespace CataloguePages
