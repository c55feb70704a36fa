/*
 * Fills a per-row cache of property values from a library's data file. Reset sizes two parallel
 * vectors, values and states, to the row list. Read picks the rows still Unread, sorts them by
 * file offset and calls ReadValues, unless the row before shares the record; the values come from
 * a loaded block, from zeros or from at most two reads. Get and IsRead only look up the outcome,
 * so a row has to go through Read or ReadAll first. A failed row stays failed until the next
 * Reset.
 */
#include "document/PropertyValueCache.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/DataFormat.h"
#include "database/Material.h"
#include "document/PropertyColumns.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace
{

// Rows 0 to 18 lie in the first 6 KB of a block; row 26 is read apart.
constexpr int kFirstSpanRows = ROW_COMPRESSIVE_ULTIMATE + 1;
// Ends right after the double that opens the last of these rows: with 19 rows that is the prefix,
// 18 full rows and 8 bytes.
constexpr std::size_t kFirstSpan = DataFormat::RECORD_PREFIX_SIZE + (kFirstSpanRows - 1) * DATA_ROW_SIZE + 8;
constexpr int kSecondSpanRow = ROW_MASS_DENSITY;

// The double at a block offset of the bytes read, as LoadData leaves it: the
// part of the block past what was read or stored is zero.
double DoubleAt(const unsigned char* pBlock, std::int64_t nAvailable, std::int64_t nAt)
{
    unsigned char bytes[8] = {};
    // With 20 bytes available and nAt 16 this gives 4, and the other four bytes stay zero; an nAt
    // past the end gives a negative difference, clamped to 0.
    const std::int64_t n = std::clamp<std::int64_t>(nAvailable - nAt, 0, 8);
    if (n > 0)
        std::memcpy(bytes, pBlock + nAt, static_cast<std::size_t>(n));
    return ByteCodec::GetDouble(bytes);
}

} // namespace

void CPropertyValueCache::Reset(const std::vector<CMaterial*>* pRows, std::string dataFile)
{
    // Only the pointer is kept, so the list must outlive its use here and must not shrink before
    // the next Reset.
    m_pRows = pRows;
    m_strDataFile = std::move(dataFile);
    const std::size_t count = pRows != nullptr ? pRows->size() : 0;
    m_values.assign(count, Values{});
    m_state.assign(count, State::Unread);
}

bool CPropertyValueCache::IsRead(std::uint32_t row) const
{
    // True for a failed row too, which tells it from an unread one when Get returns nullptr.
    return row < m_state.size() && m_state[row] != State::Unread;
}

const CPropertyValueCache::Values* CPropertyValueCache::Get(std::uint32_t row) const
{
    return row < m_state.size() && m_state[row] == State::Read ? &m_values[row] : nullptr;
}

void CPropertyValueCache::ReadAll()
{
    std::vector<std::uint32_t> rows(m_state.size());
    std::iota(rows.begin(), rows.end(), std::uint32_t{0});
    Read(rows);
}

void CPropertyValueCache::Read(std::span<const std::uint32_t> rows)
{
    if (m_pRows == nullptr)
        return;
    std::vector<std::uint32_t> wanted;
    for (const std::uint32_t row : rows)
    {
        if (row < m_state.size() && m_state[row] == State::Unread)
            wanted.push_back(row);
    }
    if (wanted.empty())
        return;
    const std::vector<CMaterial*>& materials = *m_pRows;
    std::ranges::sort(wanted, [&materials](std::uint32_t left, std::uint32_t right) {
        return materials[left]->m_nOffset < materials[right]->m_nOffset;
    });
    CBinaryFile file(m_strDataFile.c_str(), CBinaryFile::Mode::Read);
    file.SetBuffer(0); // scattered reads
    for (std::size_t i = 0; i < wanted.size(); ++i)
    {
        const std::uint32_t row = wanted[i];
        const CMaterial* material = materials[row];
        // The members of one shared record come side by side in this order.
        const CMaterial* previous = i > 0 ? materials[wanted[i - 1]] : nullptr;
        // The state is copied along with the values, so a shared record that fails is tried once
        // in a batch. Loaded blocks are left out because their values come from memory.
        if (previous != nullptr && material->m_nOffset >= 0 && material->m_nOffset == previous->m_nOffset &&
            material->HasData() == nullptr && previous->HasData() == nullptr)
        {
            m_values[row] = m_values[wanted[i - 1]];
            m_state[row] = m_state[wanted[i - 1]];
            continue;
        }
        m_state[row] = ReadValues(file, *material, m_values[row]) ? State::Read : State::Failed;
    }
}

bool CPropertyValueCache::ReadValues(CBinaryFile& file, const CMaterial& material, Values& values)
{
    const std::span<const PropertyColumn> columns = PropertyColumns();
    if (material.HasData() != nullptr)
    {
        for (std::size_t i = 0; i < columns.size(); ++i)
            values[i] = material.GetValue(columns[i].nRow);
        return true;
    }
    if (material.m_nStoredSize < 0)
    {
        values.fill(0.0); // never written: a new block is zero
        return true;
    }
    if (material.m_nOffset < 0 || !file.IsOpen())
        return false;
    unsigned char first[kFirstSpan];
    const std::size_t got = file.ReadAt(material.m_nOffset, first, sizeof first);
    if (file.HasFailed() || got < static_cast<std::size_t>(DataFormat::RECORD_PREFIX_SIZE))
        return false;
    const std::int64_t stored = std::min<std::int64_t>(material.m_nStoredSize, DATA_BLOCK_SIZE);
    // Limited by both the stored size and the bytes that arrived: 400 stored and 100 read past the
    // prefix leave 100.
    const std::int64_t inFirst =
        std::min<std::int64_t>(stored, static_cast<std::int64_t>(got) - DataFormat::RECORD_PREFIX_SIZE);
    const unsigned char* block = first + DataFormat::RECORD_PREFIX_SIZE;

    const std::int64_t secondAt = std::int64_t{kSecondSpanRow} * DATA_ROW_SIZE;
    unsigned char second[8] = {};
    std::int64_t inSecond = 0;
    if (stored > secondAt)
    {
        const std::size_t n = file.ReadAt(material.m_nOffset + DataFormat::RECORD_PREFIX_SIZE + secondAt, second,
                                          sizeof second);
        if (file.HasFailed())
            return false;
        inSecond = std::min<std::int64_t>(static_cast<std::int64_t>(n), stored - secondAt);
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        const std::int64_t at = std::int64_t{columns[i].nRow} * DATA_ROW_SIZE;
        // The second buffer starts at its own row, hence offset 0; a column past the first span
        // must therefore lie in kSecondSpanRow.
        values[i] = columns[i].nRow < kFirstSpanRows ? DoubleAt(block, inFirst, at) : DoubleAt(second, inSecond, 0);
    }
    return true;
}
