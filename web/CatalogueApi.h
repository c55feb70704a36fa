#pragma once

// The JSON API beside the pages, with the same data: one compact JSON
// document a call. Texts from a library are made well-formed UTF-8 first.

#include <string>
#include <vector>

class CCachedVersion;
class CCatalogueQuery;
struct CLibrarySummary;
struct CServerVersion;

namespace CatalogueApi
{
// GET /api/libraries
std::string Libraries(const std::vector<CLibrarySummary>& libraries);
// GET /api/libraries/NAME: its versions, oldest first.
std::string Versions(const std::string& strName, const std::vector<CServerVersion>& versions);
// GET /api/libraries/NAME/versions/V/tree: the categories, each with its
// parent's id, in tree order.
std::string Tree(const CCachedVersion& version);
// GET /api/libraries/NAME/versions/V/materials
std::string Materials(const CCachedVersion& version, const CCatalogueQuery& query);
// GET /api/libraries/NAME/versions/V/materials/ID
std::string Material(const CCachedVersion& version, int nId, const CCatalogueQuery& query);
// {"error": ..., "status": ...}
std::string Error(int nStatus, const std::string& strMessage);
}  // namespace CatalogueApi
