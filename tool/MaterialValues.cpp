/*
 * Reads the property values of shared records from the data file and converts them between unit
 * systems. LoadRecordValues reads one record and throws if it can't; LoadAllRecordValues fetches
 * many with few reads and leaves out those it couldn't get, so that a caller can fall back to the
 * single read. Both decode the rows named in PROPERTIES, whose order is also the index order of
 * CValues and of the converter's labels. CValueConverter uses the same table to decide which
 * values have a unit.
 */
#include "tool/MaterialValues.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/DataFormat.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"
#include "tool/CommandError.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Key, display name, row in the block and quantity slot. The rows must not lie beyond
// ROW_MASS_DENSITY, as VALUE_BYTES, the size of the decoding buffers, is computed from it.
// NO_QUANTITY marks a value without a unit, which is neither labelled nor converted.
const std::array<CProperty, PROPERTY_COUNT> PROPERTIES = {{
    {"elastic_modulus", "modulus of elasticity", ROW_ELASTIC_MODULUS, QUANTITY_STRESS},
    {"thermal_expansion", "thermal expansion", ROW_THERMAL_EXPANSION, QUANTITY_THERMAL_EXPANSION},
    {"poisson_ratio", "Poisson's ratio", ROW_POISSON_RATIO, NO_QUANTITY},
    {"tensile_yield", "tensile yield", ROW_TENSILE_YIELD, QUANTITY_STRESS},
    {"compressive_yield", "compressive yield", ROW_COMPRESSIVE_YIELD, QUANTITY_STRESS},
    {"tensile_ultimate", "tensile ultimate", ROW_TENSILE_ULTIMATE, QUANTITY_STRESS},
    {"compressive_ultimate", "compressive ultimate", ROW_COMPRESSIVE_ULTIMATE, QUANTITY_STRESS},
    {"mass_density", "mass density", ROW_MASS_DENSITY, QUANTITY_DENSITY},
}};

namespace
{
// The rows in use all lie in the first part of the block: reading up to the
// last of them is enough.
constexpr std::size_t VALUE_BYTES = ROW_MASS_DENSITY * DATA_ROW_SIZE + sizeof(double);

// The offset is printed as -1 when the record has no material to take it from.
[[noreturn]] void RecordUnreadable(const char* pszDataFile, const CMatData& record)
{
    const CMaterial* pEntry = record.GetFirst();
    throw CCommandError(std::string(pszDataFile) + ": the record of \"" + record.GetType() +
                        "\" at offset " + std::to_string(pEntry ? pEntry->m_nOffset : -1) +
                        " cannot be read");
}

// Lets the material load its block, copies the values out and frees the block again, so the
// returned values don't depend on it.
CValues LoadThroughBlock(CBinaryFile& dataFile, const char* pszDataFile, const CMatData& record)
{
    CMaterial* pEntry = record.GetFirst();
    if (pEntry == nullptr || !pEntry->LoadData(dataFile))
        RecordUnreadable(pszDataFile, record);
    CValues values{};
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        values[i] = pEntry->GetValue(PROPERTIES[i].nRow);
    pEntry->FreeData();
    return values;
}
}  // namespace

CValues LoadRecordValues(CBinaryFile& dataFile, const char* pszDataFile, const CMatData& record)
{
    // One read of the rows in use straight into a buffer: a whole block per
    // record would double the bytes copied on a large export. The stored
    // size is honoured as loading a block honours it; anything unusual (no
    // record, or nothing after the header) takes the engine's own path.
    const CMaterial* pEntry = record.GetFirst();
    // Negative sizes are sorted out before the cast to an unsigned type, which would turn them
    // into huge ones.
    if (pEntry == nullptr || pEntry->m_nStoredSize < 0 || pEntry->m_nOffset < 0)
        return LoadThroughBlock(dataFile, pszDataFile, record);
    // Zeroed first: rows beyond the stored size, or beyond the end of a short read, come out as 0.
    unsigned char block[VALUE_BYTES] = {};
    const std::size_t nWanted =
        std::min<std::size_t>(static_cast<std::size_t>(pEntry->m_nStoredSize), VALUE_BYTES);
    const std::size_t nRead = dataFile.ReadAt(
        std::int64_t{pEntry->m_nOffset} + DataFormat::OFFSET_BLOCK, block, nWanted);
    if (dataFile.HasFailed())
        RecordUnreadable(pszDataFile, record);
    // Reading nothing where something was wanted goes to the slower path, which decides whether
    // the record is readable. A stored size of 0 wants nothing and gives zeros.
    if (nRead == 0 && nWanted > 0)
        return LoadThroughBlock(dataFile, pszDataFile, record);
    CValues values{};
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        values[i] = ByteCodec::GetDouble(block + PROPERTIES[i].nRow * DATA_ROW_SIZE);
    return values;
}

namespace
{
// Runs of records are read in one call when they lie close together.
constexpr std::int64_t RUN_BYTES = 4 << 20;
// The largest stretch of unneeded bytes read along to save a call: a gap of 65536 bytes is still
// bridged, one of 65537 starts a new run.
constexpr std::int64_t MAX_GAP = 64 << 10;

struct CPlacedRecord
{
    std::int64_t nStart;  // first block byte in the file
    std::size_t nWanted;  // block bytes to read
    const CMatData* pRecord;
};

// Copies the available bytes into a zeroed buffer, so that a block cut short decodes its absent
// rows as 0 instead of reading past the run.
CValues DecodeValues(const unsigned char* pBlock, std::size_t nAvailable)
{
    unsigned char block[VALUE_BYTES] = {};
    std::memcpy(block, pBlock, std::min(nAvailable, VALUE_BYTES));
    CValues values{};
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        values[i] = ByteCodec::GetDouble(block + PROPERTIES[i].nRow * DATA_ROW_SIZE);
    return values;
}
}  // namespace

// Records with no material, a negative size or a negative offset get no entry in values, and
// neither do those after a failed read; an absent entry means "not loaded", not "zero".
void LoadAllRecordValues(CBinaryFile& dataFile, const CMatDataList& records,
                         std::unordered_map<const CMatData*, CValues>& values)
{
    std::vector<CPlacedRecord> placed;
    for (const CMatData* pRecord = records.GetHead(); pRecord; pRecord = pRecord->m_pNext)
    {
        const CMaterial* pEntry = pRecord->GetFirst();
        if (pEntry == nullptr || pEntry->m_nStoredSize < 0 || pEntry->m_nOffset < 0)
            continue;
        placed.push_back({std::int64_t{pEntry->m_nOffset} + DataFormat::OFFSET_BLOCK,
                          std::min<std::size_t>(static_cast<std::size_t>(pEntry->m_nStoredSize),
                                                VALUE_BYTES),
                          pRecord});
    }
    // Sorted by position, not list order, since a run can only grow forwards.
    std::sort(placed.begin(), placed.end(),
              [](const CPlacedRecord& a, const CPlacedRecord& b) { return a.nStart < b.nStart; });
    std::vector<unsigned char> run;
    for (std::size_t nFirst = 0; nFirst < placed.size();)
    {
        // The run ends before a record that lies far off or would make it too long.
        const std::int64_t nRunStart = placed[nFirst].nStart;
        // With blocks at 0 to 200 and 1000 to 1200, the gap is 800, so one read of 1200 bytes
        // serves both, and the second is decoded from position 1000 of the buffer.
        std::int64_t nRunEnd = nRunStart + static_cast<std::int64_t>(placed[nFirst].nWanted);
        std::size_t nLast = nFirst + 1;
        for (; nLast < placed.size(); ++nLast)
        {
            const std::int64_t nEnd =
                placed[nLast].nStart + static_cast<std::int64_t>(placed[nLast].nWanted);
            if (placed[nLast].nStart - nRunEnd > MAX_GAP || nEnd - nRunStart > RUN_BYTES)
                break;
            // Blocks may overlap, and an earlier one can reach further than the latest; the end
            // must never move back.
            nRunEnd = std::max(nRunEnd, nEnd);
        }
        run.resize(static_cast<std::size_t>(nRunEnd - nRunStart));
        const std::size_t nRead = dataFile.ReadAt(nRunStart, run.data(), run.size());
        if (dataFile.HasFailed())
            return;  // each record is then read, or refused, on its own
        for (std::size_t n = nFirst; n < nLast; ++n)
        {
            const auto nAt = static_cast<std::size_t>(placed[n].nStart - nRunStart);
            // Nothing of the block in the file: the record's own read decides.
            if (nAt >= nRead)
                continue;
            // A read that stops inside this block passes on only the bytes that arrived. emplace
            // keeps an entry the map already has.
            values.emplace(placed[n].pRecord,
                           DecodeValues(run.data() + nAt,
                                        std::min(placed[n].nWanted, nRead - std::min(nAt, nRead))));
        }
        // nLast is at least nFirst + 1, so each pass moves on.
        nFirst = nLast;
    }
}

// Key and unit, as in "elastic_modulus [psi]" for the label "psi"; without a label just the key.
std::string ValueColumnHeader(std::size_t nProperty, const std::string& strLabel)
{
    std::string strHeader = PROPERTIES[nProperty].pszKey;
    if (!strLabel.empty())
        strHeader += " [" + strLabel + "]";
    return strHeader;
}

// The set is kept as a member because m_pFrom and m_pTo are obtained from it and used by later
// conversions. An unknown target system gives an empty name.
CValueConverter::CValueConverter(int nFromSystem, int nToSystem)
    : m_pSystems(std::make_unique<CUnitSystemSet>())
{
    m_pFrom = m_pSystems->Get(nFromSystem);
    CUnitSystem* pTo = m_pSystems->Get(nToSystem);
    m_pTo = pTo;
    m_strTargetName = pTo ? pTo->m_szName : "";
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        if (PROPERTIES[i].nSlot == NO_QUANTITY)
            continue;
        const char* pszLabel = GetQuantityLabel(pTo, PROPERTIES[i].nSlot);
        m_labels[i] = pszLabel ? pszLabel : "";
    }
}

// Defined here, where CUnitSystemSet is a complete type, as destroying the unique_ptr requires.
CValueConverter::~CValueConverter() = default;

// Starts from a copy, so Poisson's ratio passes through unchanged.
CValues CValueConverter::Convert(const CValues& values) const
{
    CValues converted = values;
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        if (PROPERTIES[i].nSlot != NO_QUANTITY)
            converted[i] =
                ConvertQuantityValue(m_pFrom, m_pTo, PROPERTIES[i].nSlot, values[i], nullptr);
    }
    return converted;
}
