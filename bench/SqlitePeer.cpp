/*
 * Loads the SQLite tables in id order into vectors, so that a row's id is also its index and
 * references between rows need no lookup. Parent and category columns are then turned into child
 * and material lists sorted by position. Rows are checked as they are read or linked, and the
 * first one that breaks a rule ends the load with an exception, so a caller gets a whole library
 * or none.
 */
#include "bench/SqlitePeer.h"

#include "bench/SqlitePeerConnection.h"
#include "bench/SqlitePeerRows.h"
#include "bench/SqlitePeerStatement.h"

#include <algorithm>
#include <stdexcept>

namespace SqlitePeerRows
{
using namespace SqlitePeer;

void Expect(bool bHolds, const char* pszWhat)
{
    if (!bHolds)
        throw std::runtime_error(pszWhat);
}

void LoadCategories(CSqlitePeerConnection& db, Library& library)
{
    CSqlitePeerStatement rows(db, "SELECT id, parent, name, position FROM categories ORDER BY id");
    while (rows.Step())
    {
        // The id is compared with the size before the row is appended: ids 0, 1, 3 fail at 3, when
        // the size is 2.
        Expect(rows.Int(0) == static_cast<int>(library.categories.size()), "category ids are not dense");
        Category& category = library.categories.emplace_back();
        // 0 is the root's own index, so a NULL parent needs a value outside the index range.
        category.parent = rows.IsNull(1) ? -1 : rows.Int(1);
        category.name = rows.Text(2);
        category.position = rows.Int(3);
    }
}

void LinkCategories(Library& library)
{
    auto& categories = library.categories;
    const int nCategories = static_cast<int>(categories.size());
    Expect(nCategories > 0 && categories[0].parent == -1, "the first category is not the root");
    for (int i = 1; i < nCategories; ++i)
    {
        const int nParent = categories[i].parent;
        // Requiring a smaller index rules out cycles and, since -1 fails too, a second root.
        Expect(nParent >= 0 && nParent < i, "a category's parent does not come before it");
        categories[nParent].children.push_back(i);
    }
    // The index lists are sorted, not the categories, whose places must keep matching their ids.
    // Categories with equal positions end up in no particular order.
    auto byPosition = [&categories](int a, int b) { return categories[a].position < categories[b].position; };
    for (Category& category : categories)
        std::sort(category.children.begin(), category.children.end(), byPosition);
}

void LoadRecords(CSqlitePeerConnection& db, Library& library)
{
    CSqlitePeerStatement rows(db,
        "SELECT id, type, time0, time1, time2, time3, time4, time5, time6, time7, time8, check_in, "
        "elastic_modulus, thermal_expansion, poisson_ratio, tensile_yield, compressive_yield, "
        "tensile_ultimate, compressive_ultimate, mass_density FROM shared_records ORDER BY id");
    while (rows.Step())
    {
        Expect(rows.Int(0) == static_cast<int>(library.records.size()), "shared record ids are not dense");
        SharedRecord& record = library.records.emplace_back();
        rows.Text(1, record.type);
        for (int i = 0; i < kTimeFields; ++i)
            record.time[i] = rows.Int(2 + i);
        // The nine times fill columns 2 to 10, so check_in is column 11 and the values are columns
        // 12 to 19. A change to the SELECT list has to keep these offsets.
        rows.Text(2 + kTimeFields, record.checkIn);
        for (int i = 0; i < kValues; ++i)
            record.values[i] = rows.Double(3 + kTimeFields + i);
    }
}

Material MaterialOf(const CSqlitePeerStatement& row, int nCategories, int nRecords)
{
    Material material;
    material.category = row.Int(1);
    material.position = row.Int(2);
    row.Text(3, material.type);
    row.Text(4, material.description);
    material.record = row.Int(5);
    // LoadMaterials indexes the categories with this number without a further check.
    Expect(material.category >= 0 && material.category < nCategories, "a material's category is missing");
    Expect(material.record >= 0 && material.record < nRecords, "a material's shared record is missing");
    return material;
}

// Turns the highest id into a row count for reserving, relying on dense ids: 99 gives 100. An
// empty table yields one row holding NULL, which gives 0.
std::size_t RowsOf(CSqlitePeerConnection& db, const char* pszSql)
{
    CSqlitePeerStatement last(db, pszSql);
    return last.Step() && !last.IsNull(0) && last.Int(0) >= 0 ? static_cast<std::size_t>(last.Int(0)) + 1 : 0;
}
}  // namespace SqlitePeerRows

namespace SqlitePeer
{
namespace
{
using namespace SqlitePeerRows;

void LoadMaterials(CSqlitePeerConnection& db, Library& library)
{
    const int nCategories = static_cast<int>(library.categories.size());
    const int nRecords = static_cast<int>(library.records.size());
    CSqlitePeerStatement rows(db,
        "SELECT id, category, position, type, description, record FROM materials ORDER BY id");
    while (rows.Step())
    {
        const int nIndex = static_cast<int>(library.materials.size());
        Expect(rows.Int(0) == nIndex, "material ids are not dense");
        // The reference holds only until the next append, so it is used at once.
        const Material& material = library.materials.emplace_back(MaterialOf(rows, nCategories, nRecords));
        library.categories[material.category].materials.push_back(nIndex);
    }
    const auto& materials = library.materials;
    auto byPosition = [&materials](int a, int b) { return materials[a].position < materials[b].position; };
    for (Category& category : library.categories)
        std::sort(category.materials.begin(), category.materials.end(), byPosition);
}
}  // namespace

Library Load(const std::string& path)
{
    // One connection on one thread: no need for SQLite's per-call locking.
    CSqlitePeerConnection db(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    Library library;
    library.categories.reserve(RowsOf(db, "SELECT max(id) FROM categories"));
    library.records.reserve(RowsOf(db, "SELECT max(id) FROM shared_records"));
    library.materials.reserve(RowsOf(db, "SELECT max(id) FROM materials"));
    // Linking needs every category in place, and LoadMaterials takes its bounds from the loaded
    // categories and records; run before LoadRecords, it would reject the first material.
    LoadCategories(db, library);
    LinkCategories(library);
    LoadRecords(db, library);
    LoadMaterials(db, library);
    return library;
}

std::string SummaryJson(const Library& library)
{
    // Only numbers are inserted, so nothing needs JSON escaping. No newline is added at the end.
    return "{\"categories\":" + std::to_string(library.categories.size()) +
           ",\"materials\":" + std::to_string(library.materials.size()) +
           ",\"shared_records\":" + std::to_string(library.records.size()) + "}";
}
}  // namespace SqlitePeer
