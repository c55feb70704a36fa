#pragma once

#include <filesystem>
#include <string>

class CCachedVersion;
class CCatalogueQuery;

// A file a browser saves: its bytes, type and name.
struct CDownload
{
    std::string strContentType;
    std::string strFileName;
    std::string strBytes;
};

// A version, or the materials a find of the query turns up, in one of the
// formats of `vorlin-tool export` and with the same bytes: csv, json,
// xlsx and matml in the query's unit system (a workbook's own time of
// writing aside); fcmat as a zip of the cards; calculix in the consistent
// units named by strUnits (SI when empty). Cards and workbooks are written
// in a scratch folder made inside scratchParent for the request. An unknown format or unit set is CHttpError 404 or 400.
CDownload MakeDownload(const CCachedVersion& version, const CCatalogueQuery& query, const std::string& strFormat,
                       const std::string& strUnits, const std::filesystem::path& scratchParent);
