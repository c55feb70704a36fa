#pragma once

// The catalogue's URLs, every name percent-encoded: one URL for each view,
// so that every view can be bookmarked and shared.

#include <string>
#include <string_view>

// "?a=1&b=2": a query built a parameter at a time, each value encoded.
class CQueryText
{
public:
    CQueryText& Add(std::string_view key, std::string_view value);
    CQueryText& Add(std::string_view key, long long nValue) { return Add(key, std::to_string(nValue)); }
    const std::string& Text() const { return m_strText; }

private:
    std::string m_strText;
};

namespace CatalogueUrls
{
std::string Library(const std::string& strName);
// nVersion 0: "latest".
std::string Version(const std::string& strName, int nVersion);
std::string Material(const std::string& strName, int nVersion, int nId);
std::string Chart(const std::string& strName, int nVersion);
std::string ChartSvg(const std::string& strName, int nVersion);
std::string Download(const std::string& strName, int nVersion, const std::string& strFormat);
std::string Diff(const std::string& strName);
std::string ApiLibrary(const std::string& strName);
}  // namespace CatalogueUrls
