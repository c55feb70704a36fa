#pragma once

// Pieces the pages of a version share: the query carried from one view to
// the next, the value and time cells, the version's heading.

#include "database/MaterialProperty.h"

#include <string>
#include <vector>

class CCachedVersion;
class CCatalogueQuery;
class CMaterial;
class CQueryText;
struct CServerVersion;

namespace PageParts
{
// The view's settings (unit system, property columns) for a link.
void AddView(CQueryText& query, const CCatalogueQuery& from);
// What the list is (category, search, conditions) for a link.
void AddList(CQueryText& query, const CCatalogueQuery& from);

// A value as `vorlin-tool show` prints it, in the unit system shown.
std::string ValueText(double dValue);
// A number a header click sorts by: the time's fields in order.
long long TimeKey(const CMaterial& entry);

// A hidden form field.
std::string Hidden(const std::string& strName, const std::string& strValue);
// The list's form fields other than the view's (category, q, where).
std::string ListFields(const CCatalogueQuery& query);
// The trail to a version's page.
std::string VersionTitle(const CCachedVersion& version);
}  // namespace PageParts
