/*
 * Reads one published version into a CLibrarySnapshot through three COPY streams inside a single
 * transaction. Categories have to be read before materials, because each run of materials is
 * checked against the categories already collected. Every stream must also end with exactly the
 * count that the version's facts announce. A row out of sequence or a wrong count ends the read
 * with an exception, so the caller gets a complete snapshot or none.
 */
#include "server/VersionSnapshot.h"

#include "database/DataFormat.h"
#include "database/IndexFormat.h"
#include "server/CopyRowReader.h"
#include "server/MaterialRunRow.h"
#include "server/ServerConnection.h"
#include "server/ServerSchema.h"
#include "server/ServerSql.h"
#include "server/VersionChoice.h"

#include <bit>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
// A category's name as a pull stores it: up to its first zero byte, cut to
// its field.
std::string_view FieldText(std::string_view bytes, std::size_t nFieldSize)
{
    // One byte of the field is left for the closing zero: a field of 32 bytes keeps at most 31
    // bytes of text. Without a zero byte, find gives npos and the second substr keeps the whole
    // text.
    bytes = bytes.substr(0, nFieldSize - 1);
    return bytes.substr(0, bytes.find('\0'));
}

// Material texts are refused when they do not fit, whereas FieldText cuts a category's name.
bool IsFieldText(std::string_view text, std::size_t nMaxBytes)
{
    return text.size() <= nMaxBytes && text.find('\0') == std::string_view::npos;
}

// Gathers the rows in m_snapshot, checking each against its expected place. The connection, the
// name and the facts are held by reference and must outlive the builder.
class CSnapshotBuilder
{
public:
    CSnapshotBuilder(CServerConnection& connection, const std::string& strName, const CVersionFacts& facts)
        : m_connection(connection), m_strName(strName), m_facts(facts)
    {
        m_snapshot.m_nUnitSystem = facts.nUnitSystem;
    }

    // Categories come in the order of the index file: each parent before
    // its children, and each parent's children in their order.
    void ReadCategories()
    {
        CCopyRowReader copy(m_connection, ServerSql::COPY_CATEGORIES_OUT, 4);
        // For each category the number of children seen so far, which is also the position its
        // next child must carry.
        std::vector<std::int32_t> childCount;
        while (copy.NextRow())
        {
            const auto nId = static_cast<std::int32_t>(m_snapshot.m_categories.size());
            const std::int32_t nParent = copy.IsNull(1) ? -1 : copy.Int32(1);
            // Ids count up from 0 without gaps, only category 0 is a root, and a parent's id is
            // smaller than its child's, so childCount already has an entry for it. If categories 1
            // and 2 both have parent 0, their positions must be 0 and 1.
            if (copy.Int32(0) != nId || (nParent < 0) != (nId == 0) || nParent >= nId ||
                (nParent >= 0 && copy.Int32(2) != childCount[nParent]++))
                Fail();
            m_snapshot.m_categories.push_back(
                {nParent, std::string(FieldText(copy.Bytes(3), IndexFormat::CATEGORY_NAME_SIZE))});
            childCount.push_back(0);
        }
        if (static_cast<std::int64_t>(m_snapshot.m_categories.size()) != m_facts.nCategories)
            Fail();
    }

    // The materials arrive as runs of one category each, in their order.
    void ReadMaterials()
    {
        // Schemas below 4 have a query of their own; both are read as the same five columns.
        CCopyRowReader copy(m_connection,
                            m_facts.nSchema < 4 ? ServerSql::COPY_MATERIALS_OUT_3 : ServerSql::COPY_MATERIALS_OUT, 5);
        m_snapshot.m_entries.reserve(static_cast<std::size_t>(m_facts.nMaterials));
        std::int32_t nCategory = -1;
        std::int32_t nPosition = 0;
        while (copy.NextRow())
        {
            const std::optional<CMaterialRunRow> row = CMaterialRunRow::Read(copy);
            if (!row)
                Fail();
            if (row->nCategory != nCategory)
            {
                // Categories without materials may be skipped, but going back to an earlier one
                // would break the grouping of the entries.
                if (row->nCategory < nCategory)
                    Fail();
                nCategory = row->nCategory;
                nPosition = 0;
            }
            // A category may be split over several runs, which must join without a gap: after a
            // run of 3 materials at position 0, the next run of that category must start at 3.
            if (nCategory >= static_cast<std::int32_t>(m_snapshot.m_categories.size()) || row->nPosition != nPosition)
                Fail();
            const auto& types = row->types;
            const auto& descriptions = row->descriptions;
            const auto& recordIds = row->recordIds;
            for (std::size_t i = 0; i < types.size(); ++i)
            {
                // Texts that no field holds are no library's, as a pull finds.
                if (!types[i] || !descriptions[i] || recordIds[i] < 0 || recordIds[i] >= m_facts.nRecords ||
                    !IsFieldText(*types[i], DataFormat::MAX_NAME_LENGTH) ||
                    !IsFieldText(*descriptions[i], DataFormat::DESCRIPTION_SIZE - 1))
                    Fail();
                m_snapshot.m_entries.push_back(
                    {nCategory, m_snapshot.KeepText(*types[i]), m_snapshot.KeepText(*descriptions[i]), recordIds[i],
                     nullptr});
            }
            nPosition += static_cast<std::int32_t>(types.size());
        }
        if (static_cast<std::int64_t>(m_snapshot.m_entries.size()) != m_facts.nMaterials)
            Fail();
    }

    // Each record's id must equal its index in m_records, so the order of the rows is part of the
    // check.
    void ReadRecords()
    {
        CCopyRowReader copy(m_connection, ServerSql::COPY_RECORD_VALUES_OUT, 1 + static_cast<int>(PROPERTY_COUNT));
        m_snapshot.m_records.reserve(static_cast<std::size_t>(m_facts.nRecords));
        while (copy.NextRow())
        {
            if (copy.Int32(0) != static_cast<std::int32_t>(m_snapshot.m_records.size()))
                Fail();
            CPropertyValues values{};
            // Column 0 holds the id, so property i is in column i + 1. The bits of each double are
            // taken over as they are, without rounding through text.
            for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
                values[i] = std::bit_cast<double>(copy.DoubleBits(1 + static_cast<int>(i)));
            m_snapshot.m_records.push_back(values);
        }
        if (static_cast<std::int64_t>(m_snapshot.m_records.size()) != m_facts.nRecords)
            Fail();
    }

    // Moves the snapshot out, so this has to be the last call on the builder.
    CLibrarySnapshot Take() { return std::move(m_snapshot); }

private:
    [[noreturn]] void Fail() const { VersionNotWhole(m_connection, m_strName, m_facts.nVersion, ""); }

    CServerConnection& m_connection;
    const std::string& m_strName;
    const CVersionFacts& m_facts;
    CLibrarySnapshot m_snapshot;
};
}  // namespace

CLibrarySnapshot ReadVersionSnapshot(CServerConnection& connection, const std::string& strName, int nVersion)
{
    // Checked before the transaction begins, so a refused name leaves nothing to roll back.
    ServerSchema::CheckLibraryName(strName);
    try
    {
        connection.Exec(ServerSql::BEGIN_SNAPSHOT);
        const CVersionFacts facts = ChooseVersion(connection, strName, nVersion);
        CSnapshotBuilder builder(connection, strName, facts);
        builder.ReadCategories();
        builder.ReadMaterials();
        builder.ReadRecords();
        connection.Exec(ServerSql::COMMIT);
        return builder.Take();
    }
    catch (...)
    {
        // Ends the transaction opened above, then passes on the exception that stopped the read.
        connection.RollbackQuietly();
        throw;
    }
}
