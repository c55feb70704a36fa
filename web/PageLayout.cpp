/*
 * Writes the HTML frame around a page and the small pieces that pages put inside it. Start leaves
 * <main> open and End closes it, so a page calls Start, appends its content and finishes with End,
 * as ErrorPage does. Titles, trail steps, link parts and messages are escaped here, so callers
 * pass them raw.
 */
#include "web/PageLayout.h"

#include "units/UnitSystem.h"
#include "units/UnitSystemSet.h"
#include "web/WebAssets.h"
#include "web/WebText.h"

namespace PageLayout
{
std::string Start(const std::string& strTitle, const std::vector<CCrumb>& trail)
{
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    out += HtmlText(strTitle) + " - Vorlin</title>\n";
    out += "<link rel=\"stylesheet\" href=\"" + std::string(WebAssets::STYLE_SHEET_PATH) + "\">\n";
    out += "<link rel=\"icon\" type=\"image/svg+xml\" href=\"" + std::string(WebAssets::ICON_PATH) + "\">\n";
    out += "<script src=\"" + std::string(WebAssets::SCRIPT_PATH) + "\" defer></script>\n</head>\n<body>\n";
    out += "<header class=\"top\"><a class=\"home\" href=\"/\">Vorlin</a>";
    // Without steps there is no nav element at all, which is how ErrorPage calls it.
    if (!trail.empty())
    {
        out += "<nav class=\"trail\" aria-label=\"You are here\"><ol>";
        for (std::size_t i = 0; i < trail.size(); ++i)
        {
            // The last step is the page itself and becomes plain text marked as current. Its URL
            // is never read, so callers may leave it empty.
            const bool bLast = i + 1 == trail.size();
            out += "<li>";
            out += bLast ? "<span aria-current=\"page\">" + HtmlText(trail[i].strText) + "</span>"
                         : Link(trail[i].strUrl, trail[i].strText);
            out += "</li>";
        }
        out += "</ol></nav>";
    }
    out += "</header>\n<main id=\"main\">\n";
    return out;
}

std::string End()
{
    return "</main>\n</body>\n</html>\n";
}

std::string Link(const std::string& strUrl, const std::string& strText)
{
    return "<a href=\"" + HtmlText(strUrl) + "\">" + HtmlText(strText) + "</a>";
}

std::string SystemName(int nSystem)
{
    const CUnitSystemSet systems;
    const CUnitSystem* pSystem = systems.Get(nSystem);
    // A number that Get does not know gives an empty name instead of a null dereference.
    return pSystem ? pSystem->m_szName : "";
}

std::string SystemSelect(int nSystem)
{
    const CUnitSystemSet systems;
    std::string out = "<label>Unit system <select name=\"system\" data-autosubmit>";
    // The option values are the system numbers from 0 to UNIT_SYSTEM_COUNT - 1, sent back as
    // "system". If nSystem matches none of them, no option is marked and the browser shows the
    // first.
    for (int n = 0; n < UNIT_SYSTEM_COUNT; ++n)
        out += "<option value=\"" + std::to_string(n) + "\"" + (n == nSystem ? " selected" : "") + ">" +
               HtmlText(systems.Get(n)->m_szName) + "</option>";
    out += "</select></label>";
    return out;
}

std::string ErrorPage(int nStatus, const std::string& strMessage)
{
    // 404 is tested first because it is also below 500: 404 gives "Not found", 400 "Cannot be
    // shown" and 503 "Not available".
    const std::string strTitle = nStatus == 404 ? "Not found" : nStatus < 500 ? "Cannot be shown" : "Not available";
    return Start(strTitle, {}) + "<h1>" + HtmlText(strTitle) + "</h1>\n<p class=\"error\">" + HtmlText(strMessage) +
           "</p>\n<p><a href=\"/\">The libraries</a></p>\n" + End();
}
}  // namespace PageLayout
