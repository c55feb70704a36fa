/*
 * Builds the catalogue's paths in layers: Library encodes the name, Version extends it, and the
 * material, chart and download paths extend Version, so a change to a prefix reaches all that
 * build on it. The results have to match the segments that CCatalogueServer::Route takes apart.
 */
#include "web/CatalogueUrls.h"

#include "web/WebText.h"

CQueryText& CQueryText::Add(std::string_view key, std::string_view value)
{
    // The first parameter opens with '?', later ones with '&'. With none added the text stays
    // empty and can follow a path as it is.
    m_strText += m_strText.empty() ? '?' : '&';
    m_strText.append(UrlComponent(key)).append("=").append(UrlComponent(value));
    return *this;
}

namespace CatalogueUrls
{
std::string Library(const std::string& strName)
{
    return "/libraries/" + UrlComponent(strName);
}

std::string Version(const std::string& strName, int nVersion)
{
    return Library(strName) + "/versions/" + (nVersion > 0 ? std::to_string(nVersion) : "latest");
}

std::string Material(const std::string& strName, int nVersion, int nId)
{
    return Version(strName, nVersion) + "/materials/" + std::to_string(nId);
}

std::string Chart(const std::string& strName, int nVersion)
{
    return Version(strName, nVersion) + "/chart";
}

std::string ChartSvg(const std::string& strName, int nVersion)
{
    return Version(strName, nVersion) + "/chart.svg";
}

std::string Download(const std::string& strName, int nVersion, const std::string& strFormat)
{
    return Version(strName, nVersion) + "/download/" + strFormat;
}

std::string Diff(const std::string& strName)
{
    return Library(strName) + "/diff";
}

std::string ApiLibrary(const std::string& strName)
{
    return "/api/libraries/" + UrlComponent(strName);
}
}  // namespace CatalogueUrls
