#pragma once

// The catalogue's HTML pages, each made whole from what it shows.

#include <string>
#include <vector>

class CCachedVersion;
class CCatalogueQuery;
class CLibraryDiff;
struct CLibrarySummary;
struct CServerVersion;

namespace CataloguePages
{
// "/": the libraries with their latest versions.
std::string Libraries(const std::vector<CLibrarySummary>& libraries);

// A version: the tree, the list the query asks for, search and Find by
// Property, the downloads.
std::string Library(const CCachedVersion& version, const std::vector<CServerVersion>& versions,
                    const CCatalogueQuery& query);

// One material: path, texts, time, check-in name, the eight values in the
// query's unit system, the other members of its shared record.
std::string Material(const CCachedVersion& version, int nId, const CCatalogueQuery& query);

// The property chart of the list the query asks for, and the SVG itself.
std::string Chart(const CCachedVersion& version, const CCatalogueQuery& query);
std::string ChartSvg(const CCachedVersion& version, const CCatalogueQuery& query);

// What changed from one version to another, as `vorlin-tool diff` says it.
std::string Diff(const std::string& strName, const std::vector<CServerVersion>& versions, int nFrom, int nTo,
                 const CLibraryDiff& diff, int nSystem);
}  // namespace CataloguePages
