/*
 * Cuts the byte stream of a PostgreSQL binary COPY into rows and decodes their fields on request.
 * NextRow tries to parse a row from the buffer and, as long as bytes are missing, appends the next
 * piece and parses again from the row's start. Parsing only notes where each field lies; the
 * getters decode from there, so they need a preceding NextRow that returned true.
 */
#include "server/CopyRowReader.h"

#include "server/ServerConnection.h"
#include "server/ServerError.h"

#include <cstring>

namespace
{
constexpr char SIGNATURE[] = {'P', 'G', 'C', 'O', 'P', 'Y', '\n', '\377', '\r', '\n', '\0'};
// Eight bytes follow the 11 of the signature: four that are not looked at here, then the length of
// the header extension. That makes 19.
constexpr std::size_t HEADER_SIZE = sizeof SIGNATURE + 8;

// Most significant byte first, whatever the host's order: 0, 0, 1, 2 gives 258. The caller ensures
// that four bytes are there.
std::uint32_t Decode32(const unsigned char* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
}  // namespace

CCopyRowReader::CCopyRowReader(CServerConnection& connection, const char* pszCopySql, int nFields)
    : m_connection(connection), m_nFields(nFields)
{
    m_connection.BeginCopyOut(pszCopySql);
}

void CCopyRowReader::Malformed()
{
    throw CServerError("the server sent rows that cannot be read");
}

std::uint32_t CCopyRowReader::Get32(std::size_t nAt) const
{
    return Decode32(reinterpret_cast<const unsigned char*>(m_buffer.data()) + nAt);
}

bool CCopyRowReader::ReadMore()
{
    // What was read is dropped before more is appended.
    m_buffer.erase(0, m_nPos);
    // The erase moved the remaining bytes to the front, so offsets in m_fields no longer fit; the
    // row must be parsed anew.
    m_nPos = 0;
    std::string_view piece;
    if (!m_connection.NextCopyData(piece))
        return false;
    m_buffer.append(piece);
    return true;
}

// False means bytes are missing; m_nPos then still marks the start of the unfinished part, ready
// for another attempt. True means a row or, with m_bDone set, the trailer.
bool CCopyRowReader::TryParseRow()
{
    std::size_t nAt = m_nPos;
    if (!m_bHeaderRead)
    {
        if (!Have(HEADER_SIZE))
            return false;
        if (std::memcmp(m_buffer.data() + nAt, SIGNATURE, sizeof SIGNATURE) != 0)
            Malformed();
        const std::uint32_t nExtension = Get32(nAt + sizeof SIGNATURE + 4);
        if (!Have(HEADER_SIZE + nExtension))
            return false;
        // The header is consumed on its own, so a retry for an incomplete first row starts after
        // it.
        m_nPos = nAt = nAt + HEADER_SIZE + nExtension;
        m_bHeaderRead = true;
    }
    if (!Have(2))
        return false;
    const auto* pBytes = reinterpret_cast<const unsigned char*>(m_buffer.data());
    // The cast gives the count its sign: bytes FF FF become -1, the trailer.
    const auto nCount = static_cast<std::int16_t>(pBytes[nAt] << 8 | pBytes[nAt + 1]);
    nAt += 2;
    if (nCount == -1)
    {
        m_nPos = nAt;
        m_bDone = true;
        return true;
    }
    if (nCount != m_nFields)
        Malformed();
    // An earlier attempt at this row may have left some fields here.
    m_fields.clear();
    for (int i = 0; i < nCount; ++i)
    {
        if (nAt + 4 > m_buffer.size())
            return false;
        const auto nLength = static_cast<std::int32_t>(Get32(nAt));
        nAt += 4;
        if (nLength < -1)
            Malformed();
        // Null (-1) must not reach the cast, which would make it a huge size. A length of 0 is an
        // empty value, not a null.
        if (nLength > 0 && nAt + static_cast<std::size_t>(nLength) > m_buffer.size())
            return false;
        m_fields.emplace_back(nAt, nLength);
        nAt += nLength > 0 ? static_cast<std::size_t>(nLength) : 0;
    }
    m_nPos = nAt;
    return true;
}

bool CCopyRowReader::NextRow()
{
    while (!m_bDone)
    {
        if (TryParseRow())
        {
            if (!m_bDone)
                return true;
            break;
        }
        if (!ReadMore())
            Malformed();  // the copy ended inside a row or without its trailer
    }
    // After the trailer the copy's own end is awaited, which says whether
    // the server completed it.
    while (ReadMore())
        if (m_nPos < m_buffer.size())
            Malformed();
    return false;
}

// A null field throws, so ask IsNull first where nulls can occur.
std::string_view CCopyRowReader::Bytes(int nField) const
{
    const auto [nStart, nLength] = m_fields[nField];
    if (nLength < 0)
        Malformed();
    return std::string_view(m_buffer.data() + nStart, static_cast<std::size_t>(nLength));
}

std::int32_t CCopyRowReader::Int32(int nField) const
{
    const std::string_view bytes = Bytes(nField);
    if (bytes.size() != 4)
        Malformed();
    return static_cast<std::int32_t>(Decode32(reinterpret_cast<const unsigned char*>(bytes.data())));
}

std::uint64_t CCopyRowReader::DoubleBits(int nField) const
{
    const std::string_view bytes = Bytes(nField);
    if (bytes.size() != 8)
        Malformed();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The first four bytes are the upper half. Staying with integers keeps the exact bits, even of
    // a NaN.
    return std::uint64_t{Decode32(p)} << 32 | Decode32(p + 4);
}

// The element count of a one-dimensional array field, none for an empty
// array (which has no dimensions). Elements start at byte 20.
std::optional<std::uint32_t> CCopyRowReader::ArrayCount(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // An empty array ends after these 12 bytes; one dimension adds its count and lower bound, 8
    // more, hence the second check for 20.
    if (bytes.size() < 12)
        Malformed();
    const std::uint32_t nDimensions = Decode32(p);
    if (nDimensions == 0)
        return std::nullopt;
    if (nDimensions != 1 || bytes.size() < 20)
        Malformed();
    return Decode32(p + 12);
}

std::vector<std::int32_t> CCopyRowReader::Int32Array(int nField) const
{
    const std::string_view bytes = Bytes(nField);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::optional<std::uint32_t> count = ArrayCount(bytes);
    if (!count)
        return {};
    const std::uint32_t nCount = *count;
    // Each element takes a 4-byte length and a 4-byte value, so 3 elements need 44 bytes. Checking
    // first keeps a wrong count from sizing the vector.
    if (bytes.size() != 20 + std::size_t{nCount} * 8)
        Malformed();
    std::vector<std::int32_t> values(nCount);
    for (std::uint32_t i = 0; i < nCount; ++i)
    {
        if (Decode32(p + 20 + i * 8) != 4)
            Malformed();
        values[i] = static_cast<std::int32_t>(Decode32(p + 24 + i * 8));
    }
    return values;
}

// The elements are views into the row's bytes and expire with the row.
std::vector<std::optional<std::string_view>> CCopyRowReader::ByteaArray(int nField) const
{
    const std::string_view bytes = Bytes(nField);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::optional<std::uint32_t> count = ArrayCount(bytes);
    if (!count)
        return {};
    const std::uint32_t nCount = *count;
    std::vector<std::optional<std::string_view>> elements;
    std::size_t nAt = 20;
    for (std::uint32_t i = 0; i < nCount; ++i)
    {
        // nAt never passes the end, so the subtraction cannot wrap.
        if (bytes.size() - nAt < 4)
            Malformed();
        const std::uint32_t nLength = Decode32(p + nAt);
        nAt += 4;
        // This is -1 unsigned, the mark of a null; it must be caught before the length check,
        // which would refuse it.
        if (nLength == 0xFFFFFFFFu)
        {
            elements.emplace_back();
            continue;
        }
        if (bytes.size() - nAt < nLength)
            Malformed();
        elements.emplace_back(bytes.substr(nAt, nLength));
        nAt += nLength;
    }
    if (nAt != bytes.size())
        Malformed();
    return elements;
}
