#pragma once

#include "selection/MaterialFilter.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class CCachedVersion;
class CMatCategory;

// A URL's query as the catalogue's pages, downloads and API read it:
//   category=ID   the category listed (0, the root, when not given)
//   q=TEXT        only type names that contain TEXT, letters without case
//   where=COND    a condition as `vorlin-tool find --where` takes it; any
//                 number up to MAX_CONDITIONS, all must hold; empty ones
//                 are skipped (a form's unused rows)
//   system=N      the unit system of values shown and of values given
//                 without a unit (the version's own when not given)
//   values=1      the list shows the eight property columns
//   page=N        the page of a long list, from 1
//   x=KEY, y=KEY, linear=1   the chart's axes
//   guide=INDEX[=VALUE]       a material index's guide line on the chart,
//                 as `vorlin-tool chart --guide` draws it
//   offset=N, limit=N         the API's stretch of a long list (limit at
//                 most MAX_LIMIT, DEFAULT_LIMIT when not given)
// With q or a condition the list is a find in the category and everything
// below it; without, the category's own materials, as the program lists a
// clicked category. Anything not understood is CHttpError 400, a category
// that does not exist 404.
class CCatalogueQuery
{
public:
    using Params = std::multimap<std::string, std::string>;

    static constexpr std::size_t MAX_CONDITIONS = 32;
    static constexpr std::size_t PAGE_ROWS = 500;
    static constexpr int DEFAULT_LIMIT = 1000;
    static constexpr int MAX_LIMIT = 10000;

    static CCatalogueQuery From(const Params& params);

    bool IsFind() const { return !m_strName.empty() || !m_conditions.empty(); }
    int SystemOf(const CCachedVersion& version) const;
    const CMatCategory* CategoryOf(const CCachedVersion& version) const;
    // The materials the query lists, in tree order, with their stored values.
    std::vector<CFoundMaterial> Materials(const CCachedVersion& version) const;

    int m_nSystem = -1;  // not given
    int m_nCategory = 0;
    std::string m_strName;
    std::vector<std::string> m_conditions;
    bool m_bValues = false;
    std::size_t m_nPage = 1;
    std::size_t m_nX = PROP_MASS_DENSITY;
    std::size_t m_nY = PROP_ELASTIC_MODULUS;
    bool m_bLinear = false;
    std::string m_strGuide;
    std::size_t m_nOffset = 0;
    std::size_t m_nLimit = DEFAULT_LIMIT;
};
