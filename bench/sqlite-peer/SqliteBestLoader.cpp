/*
 * Loads the whole database into a Library using several threads, each with a connection of its
 * own. Load first sizes the arrays and reads the categories, then starts one LoadSlice thread per
 * range of material ids while the calling thread reads the shared records. The threads share the
 * Library without locks, because each writes only its own range of materials and its own CSlice.
 * Once all are joined and no error is held, JoinSlices merges the per-category id lists.
 */
#include "bench/sqlite-peer/SqliteBestLoader.h"

#include "bench/SqlitePeerConnection.h"
#include "bench/SqlitePeerRows.h"
#include "bench/SqlitePeerStatement.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>

namespace SqliteBestLoader
{
namespace
{
using namespace SqlitePeerRows;
using SqlitePeer::Library;

constexpr char kMmapSize[] = "PRAGMA mmap_size = 1073741824";  // 1 GiB, as far as SQLite allows
constexpr char kCacheSize[] = "PRAGMA cache_size = -262144";   // 256 MiB

// "file:" URI of a path, every byte that a URI gives meaning escaped.
std::string ImmutableUri(const std::string& path)
{
    std::string uri = "file:";
    // The byte is unsigned so that values above 127 print as two hex digits rather than as a
    // sign-extended int. A space becomes %20 and a question mark %3F, which would otherwise start
    // the URI's query.
    for (const unsigned char c : path)
    {
        const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
        if (bPlain)
        {
            uri += static_cast<char>(c);
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        uri += escaped;
    }
    return uri + "?immutable=1";
}

class CFastConnection : public CSqlitePeerConnection
{
public:
    explicit CFastConnection(const std::string& path)
        : CSqlitePeerConnection(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI)
    {
        Execute(kMmapSize);
        Execute(kCacheSize);
    }
};

// Materials [nBegin, nEnd) into their places, and the ids each category
// holds in id order.
struct CSlice
{
    int nBegin = 0;
    int nEnd = 0;
    std::vector<std::vector<int>> byCategory;
    // Set when the slice failed; byCategory may then be empty or partly filled.
    std::exception_ptr error;
};

void LoadSlice(const std::string& path, Library& library, int nRecords, CSlice& slice)
{
    // An exception leaving a thread's function would end the process, so it is kept in the slice
    // for Load to rethrow after joining.
    try
    {
        CFastConnection db(path);
        const int nCategories = static_cast<int>(library.categories.size());
        slice.byCategory.resize(static_cast<std::size_t>(nCategories));
        CSqlitePeerStatement rows(db,
            "SELECT id, category, position, type, description, record FROM materials "
            "WHERE id >= ?1 AND id < ?2 ORDER BY id");
        rows.Bind(1, slice.nBegin);
        rows.Bind(2, slice.nEnd);
        int nNext = slice.nBegin;
        while (rows.Step())
        {
            // Checked before indexing: a gap in the ids would put the following materials in the
            // wrong places. The check after the loop catches rows missing at the end of the range.
            Expect(rows.Int(0) == nNext, "material ids are not dense");
            SqlitePeer::Material& material = library.materials[static_cast<std::size_t>(nNext)];
            material = MaterialOf(rows, nCategories, nRecords);
            slice.byCategory[static_cast<std::size_t>(material.category)].push_back(nNext++);
        }
        Expect(nNext == slice.nEnd, "material ids are not dense");
    }
    catch (...)
    {
        slice.error = std::current_exception();
    }
}

// Each category's materials from the slices in id order, then by position.
void JoinSlices(Library& library, std::vector<CSlice>& slices)
{
    const auto& materials = library.materials;
    auto byPosition = [&materials](int a, int b) { return materials[a].position < materials[b].position; };
    for (std::size_t c = 0; c < library.categories.size(); ++c)
    {
        std::vector<int>& ids = library.categories[c].materials;
        std::size_t nCount = 0;
        for (const CSlice& slice : slices)
            nCount += slice.byCategory[c].size();
        ids.reserve(nCount);
        for (const CSlice& slice : slices)
            ids.insert(ids.end(), slice.byCategory[c].begin(), slice.byCategory[c].end());
        // Ids arrive in ascending order. Where positions rise with them, as in the generated
        // database, the check spares the sort.
        if (!std::is_sorted(ids.begin(), ids.end(), byPosition))
            std::sort(ids.begin(), ids.end(), byPosition);
    }
}
}  // namespace

Library Load(const std::string& path, int nConnections)
{
    CFastConnection db(path);
    Library library;
    library.categories.reserve(RowsOf(db, "SELECT max(id) FROM categories"));
    const std::size_t nRecords = RowsOf(db, "SELECT max(id) FROM shared_records");
    library.records.reserve(nRecords);
    const std::size_t nMaterials = RowsOf(db, "SELECT max(id) FROM materials");
    // Sized before the threads start, so that they assign to existing elements and the vector
    // never reallocates under them.
    library.materials.resize(nMaterials);
    LoadCategories(db, library);
    LinkCategories(library);

    // At least one slice, so that the division below has no zero divisor.
    std::vector<CSlice> slices(static_cast<std::size_t>(std::max(1, nConnections)));
    // Rounded up so that the slices cover all materials: 10 on 4 slices gives 3 each, as [0,3),
    // [3,6), [6,9) and [9,10). The min calls clamp the last ranges, which may be empty.
    const std::size_t nPerSlice = (nMaterials + slices.size() - 1) / slices.size();
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < slices.size(); ++i)
    {
        slices[i].nBegin = static_cast<int>(std::min(nMaterials, i * nPerSlice));
        slices[i].nEnd = static_cast<int>(std::min(nMaterials, (i + 1) * nPerSlice));
        // The record count is passed by value because library.records is still growing while the
        // slices run.
        threads.emplace_back(LoadSlice, std::cref(path), std::ref(library), static_cast<int>(nRecords),
                             std::ref(slices[i]));
    }
    std::exception_ptr recordError;
    // Destroying a joinable thread ends the process, and the threads refer to locals of this
    // function, so a failure here is held until all are joined.
    try
    {
        LoadRecords(db, library);
        Expect(library.records.size() == nRecords, "shared record ids are not dense");
    }
    catch (...)
    {
        recordError = std::current_exception();
    }
    for (std::thread& thread : threads)
        thread.join();
    if (recordError)
        std::rethrow_exception(recordError);
    for (const CSlice& slice : slices)
        if (slice.error)
            std::rethrow_exception(slice.error);
    // Runs only after the error checks, since it indexes byCategory for every category in each
    // slice.
    JoinSlices(library, slices);
    return library;
}
}  // namespace SqliteBestLoader
