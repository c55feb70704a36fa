#include "server/LibraryPublisher.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "server/ChunkQueue.h"
#include "server/CopyRowWriter.h"
#include "server/RecordColumns.h"
#include "server/ServerConnection.h"
#include "server/ServerError.h"
#include "server/ServerSchema.h"
#include "server/ServerSql.h"
#include "units/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace
{
constexpr std::size_t READ_AHEAD_SIZE = 1 << 20;
// Pieces of record rows made ahead by each maker, while the materials are
// stored: a piece is about 256 KiB.
constexpr std::size_t QUEUED_PIECES = 64;
// Bounds memory as well as threads: four makers with 64 queued pieces of about 256 KiB each hold
// some 64 MiB.
constexpr std::size_t MAX_RECORD_MAKERS = 4;
constexpr std::size_t MIN_RECORDS_PER_STRETCH = 1024;

// The row's index in the list is the category's id, which children and materials refer to.
struct CCategoryRow
{
    const CMatCategory* pCategory;
    std::int32_t nParent;  // -1 for the root
    std::int32_t nPosition;
};

// Entries that share a record carry the same nRecord. Positions count from 0 within each category.
struct CMaterialRow
{
    CMaterial* pEntry;
    std::int32_t nCategory;
    std::int32_t nPosition;
    std::int32_t nRecord;
};

// The library as rows: categories in traversal order (the root is 0),
// materials in their categories' order, and each shared record once, in
// the order its first entry is met, read through that entry.
struct CLibraryRows
{
    std::vector<CCategoryRow> categories;
    std::vector<CMaterialRow> materials;
    std::vector<CMaterial*> recordReaders;
};

// What the views of values show of a shared record, kept from its block
// while the record rows are made: its values (0 when unset), its time and
// its check-in name as text.
struct CRecordFacts
{
    std::array<double, RecordColumns::VALUE_ROWS.size()> values{};
    std::optional<std::int64_t> nUpdated;
    std::string strCheckIn;
};

// The bound is one below the field's width, leaving out the last byte, the terminator's place.
std::size_t TextLength(const char* pszText, std::size_t nWidth)
{
    return ByteCodec::BoundedLength(pszText, nWidth - 1);
}

CLibraryRows CollectRows(CMatDatabase& database)
{
    CLibraryRows rows;
    std::unordered_map<const CMatCategory*, std::int32_t> categoryIds;
    std::unordered_map<const CMatData*, std::int32_t> recordIds;
    // Children met so far, indexed by category id, so it must grow in step with the categories.
    std::vector<std::int32_t> childCount;
    WalkCategories(database.GetRoot(), [&](CMatCategory* pCategory) {
        const auto nId = static_cast<std::int32_t>(rows.categories.size());
        std::int32_t nParent = -1;
        std::int32_t nPosition = 0;
        if (pCategory->GetParent() != nullptr)
        {
            // Relies on the walk reaching a parent before its children; at() would throw
            // otherwise. The root's first two children get parent 0 and positions 0 and 1.
            nParent = categoryIds.at(pCategory->GetParent());
            nPosition = childCount[nParent]++;
        }
        categoryIds.emplace(pCategory, nId);
        childCount.push_back(0);
        rows.categories.push_back({pCategory, nParent, nPosition});
        std::int32_t nMaterial = 0;
        for (CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry; pEntry = pEntry->GetNext())
        {
            // Found before the transaction begins, so nothing has to be undone on the server.
            if (pEntry->GetShared() == nullptr)
                throw CServerError(std::string("the material \"") + pEntry->GetType() +
                                   "\" has no data record; check the library with vorlin-tool check");
            // The next free id is offered, but a record already known keeps its own. Entries with
            // records A, B, A get ids 0, 1, 0, and A is read through the first entry.
            const auto [found, bNew] = recordIds.emplace(
                pEntry->GetShared(), static_cast<std::int32_t>(rows.recordReaders.size()));
            if (bNew)
                rows.recordReaders.push_back(pEntry);
            rows.materials.push_back({pEntry, nId, nMaterial++, found->second});
        }
        return true;
    });
    return rows;
}

void CopyCategories(CServerConnection& connection, const CLibraryRows& rows, std::int64_t nLibrary,
                    std::int32_t nVersion)
{
    CCopyRowWriter copy(connection, ServerSql::COPY_CATEGORIES_IN);
    for (std::size_t i = 0; i < rows.categories.size(); ++i)
    {
        const CCategoryRow& row = rows.categories[i];
        copy.BeginRow(6);
        copy.Int64(nLibrary);
        copy.Int32(nVersion);
        copy.Int32(static_cast<std::int32_t>(i));
        // The root's -1 is a marker of this code only; the server gets a null.
        if (row.nParent < 0)
            copy.Null();
        else
            copy.Int32(row.nParent);
        copy.Int32(row.nPosition);
        const char* pszName = row.pCategory->GetName();
        copy.Bytes(pszName, TextLength(pszName, DataFormat::NAME_SIZE));
    }
    // Ends this copy before the connection is used for the next one.
    copy.Finish();
}

// One row of a run: materials [nBegin, nEnd) of one category, in order.
void WriteMaterialRun(CCopyRowWriter& copy, const CLibraryRows& rows, std::size_t nBegin, std::size_t nEnd,
                      std::int64_t nLibrary, std::int32_t nVersion)
{
    // Three parallel arrays: element k of each belongs to the material k places after the run's
    // first. The views point into the entries, whose text is copied only when the arrays are
    // written.
    std::vector<std::optional<std::string_view>> types;
    std::vector<std::optional<std::string_view>> descriptions;
    std::vector<std::int32_t> recordIds;
    for (std::size_t i = nBegin; i < nEnd; ++i)
    {
        const CMaterial& entry = *rows.materials[i].pEntry;
        types.emplace_back(std::string_view(entry.m_szType, TextLength(entry.m_szType, DataFormat::NAME_SIZE)));
        descriptions.emplace_back(std::string_view(
            entry.m_szDescription, TextLength(entry.m_szDescription, DataFormat::DESCRIPTION_SIZE)));
        recordIds.push_back(rows.materials[i].nRecord);
    }
    copy.BeginRow(7);
    copy.Int64(nLibrary);
    copy.Int32(nVersion);
    copy.Int32(rows.materials[nBegin].nCategory);
    // Only the first position is stored and the others follow from it: a run of materials 40 to 42
    // stores 40 and three elements.
    copy.Int32(rows.materials[nBegin].nPosition);
    copy.ByteaArray(types);
    copy.ByteaArray(descriptions);
    copy.Int32Array(recordIds.data(), static_cast<int>(recordIds.size()));
}

// The materials, which come category by category, as runs [nBegin, nEnd)
// of at most MATERIALS_PER_RUN of one category.
template <typename WriteRun>
void ForEachRun(const CLibraryRows& rows, WriteRun writeRun)
{
    std::size_t nBegin = 0;
    while (nBegin < rows.materials.size())
    {
        std::size_t nEnd = nBegin + 1;
        while (nEnd < rows.materials.size() && nEnd - nBegin < ServerSql::MATERIALS_PER_RUN &&
               rows.materials[nEnd].nCategory == rows.materials[nBegin].nCategory)
            ++nEnd;
        writeRun(nBegin, nEnd);
        nBegin = nEnd;
    }
}

void CopyMaterials(CServerConnection& connection, const CLibraryRows& rows, std::int64_t nLibrary,
                   std::int32_t nVersion)
{
    CCopyRowWriter copy(connection, ServerSql::COPY_MATERIALS_IN);
    ForEachRun(rows, [&](std::size_t nBegin, std::size_t nEnd) {
        WriteMaterialRun(copy, rows, nBegin, nEnd, nLibrary, nVersion);
    });
    copy.Finish();
}

// Each category's path from the root, its names joined by '/', as text.
std::vector<std::string> CategoryPaths(const CLibraryRows& rows)
{
    std::vector<std::string> paths;
    paths.reserve(rows.categories.size());
    for (const CCategoryRow& row : rows.categories)
    {
        const char* pszName = row.pCategory->GetName();
        const std::string_view name(pszName, TextLength(pszName, DataFormat::NAME_SIZE));
        // A parent comes before its children, so its path is known.
        paths.push_back(row.nParent < 0 ? std::string(name) : paths[row.nParent] + '/' + std::string(name));
    }
    for (std::string& path : paths)
        path = WithValidUtf8(path);
    return paths;
}

void WriteTextField(CCopyRowWriter& copy, std::string_view text)
{
    copy.FieldType(CCopyRowWriter::TEXT_TYPE);
    copy.Bytes(text);
}

// One material as an element of type material_value: an unset value is
// null, as the views show it.
void WriteMaterialValue(CCopyRowWriter& copy, const CMaterial& entry, const CRecordFacts& facts)
{
    const std::size_t nElement = copy.BeginField();
    copy.RecordHeader(static_cast<int>(4 + facts.values.size()));
    WriteTextField(copy, WithValidUtf8(std::string_view(entry.m_szType, TextLength(entry.m_szType, DataFormat::NAME_SIZE))));
    WriteTextField(copy, WithValidUtf8(std::string_view(
                             entry.m_szDescription, TextLength(entry.m_szDescription, DataFormat::DESCRIPTION_SIZE))));
    copy.FieldType(CCopyRowWriter::TIMESTAMP_TYPE);
    if (facts.nUpdated)
        copy.Timestamp(*facts.nUpdated);
    else
        copy.Null();
    WriteTextField(copy, facts.strCheckIn);
    for (const double dValue : facts.values)
    {
        copy.FieldType(CCopyRowWriter::FLOAT8_TYPE);
        if (dValue == 0)
            copy.Null();
        else
            copy.Double(dValue);
    }
    copy.EndField(nElement);
}

// The rows the views of values read: the same runs as the materials', each
// with its category's path and its materials' texts and values.
void CopyValueRuns(CServerConnection& connection, const CLibraryRows& rows, const std::vector<CRecordFacts>& facts,
                   std::int64_t nLibrary, std::int32_t nVersion)
{
    const auto nElementType = static_cast<std::uint32_t>(
        connection.Exec(ServerSql::MATERIAL_VALUE_TYPE).Integer(0, 0));
    connection.Exec(ServerSql::TEXTS_IN_UTF8);
    const std::vector<std::string> paths = CategoryPaths(rows);
    CCopyRowWriter copy(connection, ServerSql::COPY_VALUE_RUNS_IN);
    ForEachRun(rows, [&](std::size_t nBegin, std::size_t nEnd) {
        copy.BeginRow(6);
        copy.Int64(nLibrary);
        copy.Int32(nVersion);
        copy.Int32(rows.materials[nBegin].nCategory);
        copy.Int32(rows.materials[nBegin].nPosition);
        copy.Bytes(paths[rows.materials[nBegin].nCategory]);
        const std::size_t nArray = copy.BeginField();
        copy.ArrayHeader(nElementType, nEnd - nBegin);
        for (std::size_t i = nBegin; i < nEnd; ++i)
            WriteMaterialValue(copy, *rows.materials[i].pEntry, facts[rows.materials[i].nRecord]);
        copy.EndField(nArray);
    });
    copy.Finish();
}

CRecordFacts FactsOf(const CMatData& record, const unsigned char* pBlock)
{
    CRecordFacts facts;
    for (std::size_t i = 0; i < facts.values.size(); ++i)
        facts.values[i] = ByteCodec::GetDouble(pBlock + RecordColumns::VALUE_ROWS[i] * DATA_ROW_SIZE);
    facts.nUpdated = RecordColumns::TimestampOf(record.GetTime());
    facts.strCheckIn = WithValidUtf8(std::string_view(record.m_szCheckIn, TextLength(record.m_szCheckIn, DataFormat::NAME_SIZE)));
    return facts;
}

void WriteRecordRow(CCopyRowWriter& copy, const CMatData& record, const unsigned char* pBlock, std::int64_t nLibrary,
                    std::int32_t nVersion, std::int32_t nId)
{
    // Seven fields come before the values and one after them, so VALUE_ROWS must hold eight
    // entries to match this count. A change there needs a change here.
    copy.BeginRow(16);
    copy.Int64(nLibrary);
    copy.Int32(nVersion);
    copy.Int32(nId);
    copy.Bytes(record.m_szType, TextLength(record.m_szType, DataFormat::NAME_SIZE));
    const auto nTimestamp = RecordColumns::TimestampOf(record.GetTime());
    // A time without a timestamp is stored as null; the array of its fields is written in either
    // case.
    if (nTimestamp)
        copy.Timestamp(*nTimestamp);
    else
        copy.Null();
    const auto fields = RecordColumns::FieldsOf(record.GetTime());
    copy.Int32Array(fields.data(), static_cast<int>(fields.size()));
    copy.Bytes(record.m_szCheckIn, TextLength(record.m_szCheckIn, DataFormat::NAME_SIZE));
    for (const int nRow : RecordColumns::VALUE_ROWS)
        copy.Double(ByteCodec::GetDouble(pBlock + nRow * DATA_ROW_SIZE));
    copy.ByteaArray(RecordColumns::StoredRowsOf(pBlock));
}

// Reads the blocks of records [nBegin, nEnd) through their reader entries,
// makes their rows and keeps their facts.
void MakeRecordRows(CCopyRowWriter& copy, CMatDatabase& database, const CLibraryRows& rows,
                    std::vector<CRecordFacts>& facts, std::size_t nBegin, std::size_t nEnd, std::int64_t nLibrary,
                    std::int32_t nVersion)
{
    CBinaryFile dataFile(database.GetDataFile(), CBinaryFile::Mode::Read);
    if (dataFile.IsOpen())
        dataFile.EnableReadAhead(READ_AHEAD_SIZE);
    for (std::size_t i = nBegin; i < nEnd; ++i)
    {
        CMaterial* pEntry = rows.recordReaders[i];
        // An entry without a record reads as zeros, as a Save As copies it;
        // one whose record cannot be read stops the publish.
        const bool bHasRecord = pEntry->m_nStoredSize >= 0;
        if ((bHasRecord && !dataFile.IsOpen()) || !pEntry->LoadData(dataFile))
            throw CServerError(std::string(database.GetDataFile()) + ": the record of \"" + pEntry->GetType() +
                               "\" cannot be read; nothing was published");
        WriteRecordRow(copy, *pEntry->GetShared(), pEntry->HasData(), nLibrary, nVersion, static_cast<std::int32_t>(i));
        facts[i] = FactsOf(*pEntry->GetShared(), pEntry->HasData());
        pEntry->FreeData();
    }
    copy.Finish();
}

// How many threads make the record rows: a stretch of records each, none
// shorter than MIN_RECORDS_PER_STRETCH.
std::size_t StretchCount(std::size_t nRecords)
{
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
    const std::size_t nThreads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, MAX_RECORD_MAKERS);
    // With four threads, 500 records make one stretch, 3000 make two and 100000 make four. No
    // records still make one, which supplies the header and trailer of an empty copy.
    return std::clamp<std::size_t>(nRecords / MIN_RECORDS_PER_STRETCH, 1, nThreads);
}

// The record rows, made from the moment the version is known on a few
// threads, each a stretch of the records in their order: reading the data
// file, most of a publish's own work, overlaps the copies of the
// categories and materials and the sending of the rows made so far. The
// stretches are sent one after the other and make one copy. The makers
// touch only the records (their blocks and headers) and their facts, each
// its own; the other threads read only names.
class CRecordRowMaker
{
public:
    CRecordRowMaker(CMatDatabase& database, const CLibraryRows& rows, std::int64_t nLibrary, std::int32_t nVersion)
        : m_facts(rows.recordReaders.size())
    {
        const std::size_t nRecords = rows.recordReaders.size();
        const std::size_t nStretches = StretchCount(nRecords);
        for (std::size_t i = 0; i < nStretches; ++i)
            m_stretches.push_back(std::make_unique<CStretch>(i == 0, i + 1 == nStretches));
        try
        {
            for (std::size_t i = 0; i < nStretches; ++i)
                Start(*m_stretches[i], [this, &database, &rows, i, nRecords, nStretches, nLibrary, nVersion](CCopyRowWriter& copy) {
                    MakeRecordRows(copy, database, rows, m_facts, nRecords * i / nStretches,
                                   nRecords * (i + 1) / nStretches, nLibrary, nVersion);
                });
        }
        catch (...)
        {
            Stop();
            throw;
        }
    }
    CRecordRowMaker(const CRecordRowMaker&) = delete;
    CRecordRowMaker& operator=(const CRecordRowMaker&) = delete;

    ~CRecordRowMaker() { Stop(); }

    // Sends the stretches in order while the later ones go on filling their queues, waiting when
    // these are full. It can be called once, as it takes the pieces and joins the threads.
    void SendTo(CServerConnection& connection)
    {
        connection.BeginCopyIn(ServerSql::COPY_RECORDS_IN);
        for (const std::unique_ptr<CStretch>& pStretch : m_stretches)
        {
            while (std::optional<std::string> piece = pStretch->queue.Pop())
                connection.PutCopyData(*piece);
            // The join comes before the look at failure: it guarantees that the maker's last write
            // to it is visible here.
            pStretch->maker.join();
            // A failed maker's queue ends like a finished one, so only this check keeps an
            // incomplete copy from reaching EndCopyIn.
            if (pStretch->failure)
                std::rethrow_exception(pStretch->failure);
        }
        connection.EndCopyIn();
    }

    // Each record's facts, once SendTo has sent them all.
    const std::vector<CRecordFacts>& Facts() const { return m_facts; }

private:
    struct CStretch
    {
        CStretch(bool bFirst, bool bLast)
            : copy(
                  [this](std::string& piece) {
                      // A refused piece means that the publish is being given up; the exception is
                      // the way out of the maker's loop over its records.
                      if (!queue.Push(std::move(piece)))
                          throw CServerError("the copy was abandoned");
                  },
                  bFirst, bLast)
        {
        }
        CChunkQueue queue{QUEUED_PIECES};
        CCopyRowWriter copy;
        std::exception_ptr failure;
        std::thread maker;
    };

    template <typename Make>
    static void Start(CStretch& stretch, Make make)
    {
        stretch.maker = std::thread([&stretch, make] {
            // An exception leaving a thread's function would terminate the process, so it is kept
            // for SendTo to rethrow.
            try
            {
                make(stretch.copy);
            }
            catch (...)
            {
                stretch.failure = std::current_exception();
            }
            // Reached after success and failure alike; without it SendTo would wait forever for
            // another piece.
            stretch.queue.Finish();
        });
    }

    // A publish that fails elsewhere stops each maker at its next piece.
    void Stop()
    {
        // All queues are abandoned before the first join, so the makers wind down together and one
        // blocked on a full queue wakes up. After a complete SendTo there is nothing left to join.
        for (const std::unique_ptr<CStretch>& pStretch : m_stretches)
            pStretch->queue.Abandon();
        for (const std::unique_ptr<CStretch>& pStretch : m_stretches)
            if (pStretch->maker.joinable())
                pStretch->maker.join();
    }

    std::vector<CRecordFacts> m_facts;
    std::vector<std::unique_ptr<CStretch>> m_stretches;
};

std::int64_t LockLibrary(CServerConnection& connection, const std::string& strName)
{
    // The add comes first, so that a library published for the first time can be found by the lock
    // that follows.
    connection.Exec(ServerSql::ADD_LIBRARY, {strName});
    const CPgResult result = connection.Exec(ServerSql::LOCK_LIBRARY, {strName});
    if (result.Rows() != 1)
        throw CServerError("the server at " + connection.Describe() + " lost the library \"" +
                           strName + "\" while it was published");
    return result.Integer(0, 0);
}
}  // namespace

CLibraryPublisher::CLibraryPublisher(CServerConnection& connection, CMatDatabase& database)
    : m_connection(connection), m_database(database)
{
}

void CLibraryPublisher::Commit(int nVersion)
{
    try
    {
        // Handled apart from the other statements: an error before this point means that nothing
        // was stored, while one here leaves that open, and the message has to say so.
        m_connection.Exec(ServerSql::COMMIT);
    }
    catch (const CServerError& error)
    {
        // A connection lost at the commit leaves its outcome unknown here.
        throw CServerError(std::string(error.what()) + "; version " + std::to_string(nVersion) +
                           " may or may not have been stored whole: vorlin-tool versions tells");
    }
}

CPublishedVersion CLibraryPublisher::Publish(const std::string& strName)
{
    ServerSchema::CheckLibraryName(strName);
    const CLibraryRows rows = CollectRows(m_database);
    CPublishedVersion published;
    published.nCategories = rows.categories.size();
    published.nMaterials = rows.materials.size();
    published.nRecords = rows.recordReaders.size();
    try
    {
        m_connection.Exec(ServerSql::BEGIN_PUBLISH);
        ServerSchema::Ensure(m_connection);
        const std::int64_t nLibrary = LockLibrary(m_connection, strName);
        published.nVersion = static_cast<int>(
            m_connection.Exec(ServerSql::NEXT_VERSION, {std::to_string(nLibrary)}).Integer(0, 0));
        m_connection.Exec(ServerSql::ADD_VERSION,
                          {std::to_string(nLibrary), std::to_string(published.nVersion),
                           std::to_string(m_database.GetUnitSystem()), std::to_string(m_database.m_nVersion),
                           std::to_string(published.nCategories), std::to_string(published.nMaterials),
                           std::to_string(published.nRecords)});
        CRecordRowMaker records(m_database, rows, nLibrary, published.nVersion);
        CopyCategories(m_connection, rows, nLibrary, published.nVersion);
        CopyMaterials(m_connection, rows, nLibrary, published.nVersion);
        records.SendTo(m_connection);
        CopyValueRuns(m_connection, rows, records.Facts(), nLibrary, published.nVersion);
        Commit(published.nVersion);
    }
    catch (...)
    {
        m_connection.RollbackQuietly();
        throw;
    }
    return published;
}
