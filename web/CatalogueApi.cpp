/*
 * Turns library summaries, version lists and the tree and materials of a pulled version into JSON
 * text. Each public function assembles a Json value and passes it to JsonText. The two material
 * functions take the unit system from the query and use one converter for labels and values, so
 * that both are in the same units. Category and material ids come from the version's numbering, so
 * an id in one answer can be looked up in another for the same version.
 */
#include "web/CatalogueApi.h"

#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "formats/CommandSupport.h"
#include "formats/ExportSource.h"
#include "formats/MaterialValues.h"
#include "web/CachedVersion.h"
#include "web/CatalogueQuery.h"
#include "web/ServerCatalogue.h"

#include <algorithm>

namespace
{
// Keyed by the same property keys as the values in MaterialJson, so a reader can match a value to
// its label.
Json Labels(const CValueConverter& converter)
{
    Json labels = Json::object();
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        labels[PROPERTIES[i].pszKey] = converter.Labels()[i];
    return labels;
}

// Converts the entry's stored values to the converter's target system; an entry without stored
// values goes through the conversion as zeros. The category appears twice, as a path to show and
// as the id that Tree lists.
Json MaterialJson(const CCachedVersion& version, const CMaterial& entry, const CValueConverter& converter)
{
    const CValues values = converter.Convert(version.ValuesOf(entry));
    Json valueObject = Json::object();
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        valueObject[PROPERTIES[i].pszKey] = values[i];
    return {{"id", version.IdOf(&entry)},
            {"type", entry.GetType()},
            {"path", version.PathOf(entry.GetCategory())},
            {"category", version.IdOf(entry.GetCategory())},
            {"description", entry.GetDescription()},
            {"updated", UpdatedText(entry)},
            {"check_in", CheckInText(entry)},
            {"values", std::move(valueObject)}};
}

// The members common to the list and the single material; the callers add their own to the object
// returned.
Json VersionJson(const CCachedVersion& version, int nSystem, const CValueConverter& converter)
{
    return {{"library", version.Name()},
            {"version", version.Number()},
            {"system", nSystem},
            {"system_name", converter.TargetName()},
            {"labels", Labels(converter)}};
}
}  // namespace

namespace CatalogueApi
{
std::string Libraries(const std::vector<CLibrarySummary>& libraries)
{
    // Begun as an array, so that having no libraries still gives an empty list.
    Json list = Json::array();
    for (const CLibrarySummary& library : libraries)
        list.push_back({{"name", library.strName},
                        {"latest",
                         {{"version", library.nLatest},
                          {"published_at", library.strPublished},
                          {"published_by", library.strPublishedBy},
                          {"materials", library.nMaterials}}}});
    const Json result = {{"libraries", std::move(list)}};
    return JsonText(result);
}

std::string Versions(const std::string& strName, const std::vector<CServerVersion>& versions)
{
    Json list = Json::array();
    for (const CServerVersion& version : versions)
        list.push_back({{"version", version.nNumber},
                        {"published_at", version.strPublished},
                        {"published_by", version.strPublishedBy},
                        {"unit_system", version.nUnitSystem},
                        {"categories", version.nCategories},
                        {"materials", version.nMaterials},
                        {"records", version.nRecords}});
    const Json result = {{"name", strName}, {"versions", std::move(list)}};
    return JsonText(result);
}

std::string Tree(const CCachedVersion& version)
{
    Json categories = Json::array();
    for (std::size_t n = 0; n < version.Categories().size(); ++n)
    {
        const CMatCategory* pCategory = version.Categories()[n];
        // Counts the category's own materials only; those of its subcategories are counted in
        // their own entries.
        int nMaterials = 0;
        for (const CMaterial* p = pCategory->GetFirstMaterial(); p; p = p->GetNext())
            ++nMaterials;
        // The root's parent is -1 in the version and becomes null here, so that it cannot be taken
        // for an id.
        const int nParent = version.ParentOf(static_cast<int>(n));
        categories.push_back({{"id", n},
                              {"parent", nParent < 0 ? Json(nullptr) : Json(nParent)},
                              {"name", pCategory->GetName()},
                              {"path", version.PathOf(pCategory)},
                              {"materials", nMaterials}});
    }
    const Json tree = {{"library", version.Name()},
                       {"version", version.Number()},
                       {"unit_system", version.Database().GetUnitSystem()},
                       {"categories", std::move(categories)}};
    return JsonText(tree);
}

std::string Materials(const CCachedVersion& version, const CCatalogueQuery& query)
{
    const int nSystem = query.SystemOf(version);
    const CValueConverter converter(STORAGE_SYSTEM, nSystem);
    const std::vector<CFoundMaterial> found = query.Materials(version);
    Json result = VersionJson(version, nSystem, converter);
    // The number of all matches, not of those on this page, so that a caller can tell whether more
    // follow.
    result["count"] = found.size();
    result["offset"] = query.m_nOffset;
    Json list = Json::array();
    // Both ends are cut to the number found. With 25 found and a limit of 10, offset 20 gives
    // entries 20 to 24, and offset 40 gives first and last 25, an empty list. The offset member
    // still repeats what was asked.
    const std::size_t nFirst = std::min(query.m_nOffset, found.size());
    const std::size_t nLast = std::min(found.size(), nFirst + query.m_nLimit);
    for (std::size_t n = nFirst; n < nLast; ++n)
        list.push_back(MaterialJson(version, *found[n].pEntry, converter));
    result["materials"] = std::move(list);
    return JsonText(result);
}

std::string Material(const CCachedVersion& version, int nId, const CCatalogueQuery& query)
{
    // Looked up first: an unknown id throws the 404 before any of the answer is built.
    const CMaterial& entry = version.MaterialAt(nId);
    const int nSystem = query.SystemOf(version);
    const CValueConverter converter(STORAGE_SYSTEM, nSystem);
    Json result = VersionJson(version, nSystem, converter);
    Json material = MaterialJson(version, entry, converter);
    Json members = Json::array();
    const CMatData* pRecord = entry.GetShared();
    // Follows the chain of entries that share this record; without a record the loop does not run
    // and shared_with stays empty. The entry itself is left out, and so is a member without an id
    // in this version, because PathOf needs a numbered category and the id would be -1.
    for (const CMaterial* pMember = pRecord ? pRecord->GetFirst() : nullptr; pMember; pMember = pMember->GetNextShared())
        if (pMember != &entry && version.IdOf(pMember) >= 0)
            members.push_back({{"id", version.IdOf(pMember)},
                               {"type", pMember->GetType()},
                               {"path", version.PathOf(pMember->GetCategory())}});
    material["shared_with"] = std::move(members);
    result["material"] = std::move(material);
    return JsonText(result);
}

// The status is repeated in the body, so the text explains itself without the response header.
std::string Error(int nStatus, const std::string& strMessage)
{
    const Json error = {{"error", strMessage}, {"status", nStatus}};
    return JsonText(error);
}
}  // namespace CatalogueApi
