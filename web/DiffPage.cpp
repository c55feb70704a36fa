/*
 * Builds the page that compares two versions of a library. Diff writes the title, a form to pick
 * two other versions and a unit system, and then either a note that nothing differs or the list
 * from Changes. The comparison itself arrives ready made in a CLibraryDiff; the code here only
 * words it, converts its values from the storage system to the chosen one and escapes its texts
 * for HTML.
 */
#include "web/CataloguePages.h"

#include "formats/MaterialValues.h"
#include "selection/LibraryDiff.h"
#include "server/ServerVersions.h"
#include "web/CatalogueUrls.h"
#include "web/PageLayout.h"
#include "web/PageParts.h"
#include "web/WebText.h"

namespace
{
// If nChosen is not among the versions, no option is marked and the browser falls back on its own
// choice. The name and label go in unescaped, so they must be fixed texts such as "from" and "From
// version".
std::string VersionSelect(const char* pszName, const char* pszLabel, const std::vector<CServerVersion>& versions,
                          int nChosen)
{
    std::string out = std::string("<label>") + pszLabel + " <select name=\"" + pszName + "\">";
    for (const CServerVersion& version : versions)
        out += "<option value=\"" + std::to_string(version.nNumber) + "\"" +
               (version.nNumber == nChosen ? " selected" : "") + ">" + std::to_string(version.nNumber) + "</option>";
    return out + "</select></label>";
}

// Escapes the whole text, so callers pass plain text and no markup.
std::string Item(const std::string& strText)
{
    return "<li>" + HtmlText(strText) + "</li>\n";
}

// Writes the changes by kind: categories added and removed, materials added and removed, moves,
// and last the changed records with a nested list each. Stored values are shown in nSystem.
std::string Changes(const CLibraryDiff& diff, int nSystem)
{
    const CValueConverter converter(STORAGE_SYSTEM, nSystem);
    // The converter works on a full set of values, so the one value is put in its own place among
    // zeros and only that place is read back. The index matters, as it decides which conversion
    // applies.
    const auto shown = [&](std::size_t nProperty, double dStored) {
        CValues values{};
        values[nProperty] = dStored;
        return PageParts::ValueText(converter.Convert(values)[nProperty]);
    };
    std::string out = "<ul class=\"changes\" id=\"changes\">\n";
    for (const CLibraryDiff::CCategoryChange& category : diff.m_addedCategories)
        out += Item("added category " + category.strPath);
    for (const CLibraryDiff::CCategoryChange& category : diff.m_removedCategories)
        out += Item("removed category " + category.strPath);
    for (const CLibraryDiff::CEntryChange& entry : diff.m_addedMaterials)
        out += Item("added " + entry.strType + " in " + entry.strPath);
    for (const CLibraryDiff::CEntryChange& entry : diff.m_removedMaterials)
        out += Item("removed " + entry.strType + " in " + entry.strPath);
    for (const CLibraryDiff::CMove& move : diff.m_moved)
        out += Item("moved " + move.strType + " from " + move.strFrom + " to " + move.strTo);
    for (const CLibraryDiff::CRecordChange& change : diff.m_changed)
    {
        // One changed record can have several members; their paths are joined so that the change
        // is told once. Paths A and B give "A, B".
        std::string strMembers;
        for (std::size_t i = 0; i < change.memberPaths.size(); ++i)
            strMembers += (i > 0 ? ", " : "") + change.memberPaths[i];
        // This item stays open so that the nested list of details falls inside it; both are closed
        // after the values.
        out += "<li>" + HtmlText("changed " + change.strType + " in " + strMembers) + "\n<ul>\n";
        for (const CLibraryDiff::CDescriptionChange& description : change.descriptions)
            out += Item("description in " + description.strPath + ": \"" + description.strOld + "\" -> \"" +
                        description.strNew + "\"");
        for (const CLibraryDiff::CValueChange& value : change.values)
        {
            // A property without a unit has an empty label, and then no blank is added after the
            // new value.
            const std::string& strLabel = converter.Labels()[value.nProperty];
            out += Item(std::string(PROPERTIES[value.nProperty].pszTitle) + ": " + shown(value.nProperty, value.dOld) +
                        " -> " + shown(value.nProperty, value.dNew) + (strLabel.empty() ? "" : " " + strLabel));
        }
        out += "</ul></li>\n";
    }
    return out + "</ul>\n";
}
}  // namespace

namespace CataloguePages
{
std::string Diff(const std::string& strName, const std::vector<CServerVersion>& versions, int nFrom, int nTo,
                 const CLibraryDiff& diff, int nSystem)
{
    const std::string strTitle = "Changes from version " + std::to_string(nFrom) + " to version " + std::to_string(nTo);
    std::string out = PageLayout::Start(strTitle + " - " + strName, {{"/", "Libraries"},
                                                                      {CatalogueUrls::Library(strName), strName},
                                                                      {"", "Changes"}});
    out += "<h1>" + HtmlText(strName) + ": " + HtmlText(strTitle) + "</h1>\n";
    // The form is sent with GET, so the chosen versions and system end up in the address and a
    // comparison can be bookmarked. VersionSelect marks the two versions now shown.
    out += "<form class=\"controls\" method=\"get\" action=\"" + HtmlText(CatalogueUrls::Diff(strName)) + "\">" +
           VersionSelect("from", "From version", versions, nFrom) + VersionSelect("to", "To version", versions, nTo) +
           PageLayout::SystemSelect(nSystem) + "<button type=\"submit\">Compare</button></form>\n";
    // Both outcomes carry the id "changes", so it is found on the page whether or not anything
    // differs.
    out += diff.IsEmpty() ? "<p id=\"changes\">The two versions hold the same content.</p>\n" : Changes(diff, nSystem);
    out += "<p class=\"actions\">" + PageLayout::Link(CatalogueUrls::Version(strName, nFrom), "version " + std::to_string(nFrom)) +
           " " + PageLayout::Link(CatalogueUrls::Version(strName, nTo), "version " + std::to_string(nTo)) + "</p>\n";
    return out + PageLayout::End();
}
}  // namespace CataloguePages
