/*
 * Encodes table rows as PostgreSQL binary COPY data and hands them on in pieces, either to a
 * server connection or to a sink. Callers open each row with its field count, then add that many
 * fields in column order; nothing here checks the count. The methods only append to one shared
 * buffer, which is passed on between rows once it is large enough. Finish must come last, since it
 * passes on what is still buffered.
 */
#include "server/CopyRowWriter.h"

#include "server/ServerConnection.h"

#include <bit>

namespace
{
constexpr std::size_t FLUSH_SIZE = 1 << 18;
constexpr char SIGNATURE[] = {'P', 'G', 'C', 'O', 'P', 'Y', '\n', '\377', '\r', '\n', '\0'};
constexpr std::uint32_t INT4_TYPE_OID = 23;
constexpr std::uint32_t BYTEA_TYPE_OID = 17;
// Must equal the five 32-bit words PutArrayShape writes, because PutArrayHeader adds it to the
// field length before they are written.
constexpr std::uint32_t ARRAY_HEADER_SIZE = 5 * 4;  // one dimension
}  // namespace

CCopyRowWriter::CCopyRowWriter(CServerConnection& connection, const char* pszCopySql)
    : m_pConnection(&connection)
{
    m_pConnection->BeginCopyIn(pszCopySql);
    Start(true);
}

// Leaves m_pConnection null, which is how Flush and Finish know to use the sink and not to end a
// copy.
CCopyRowWriter::CCopyRowWriter(Sink sink, bool bFirstStretch, bool bLastStretch)
    : m_bTrailer(bLastStretch), m_sink(std::move(sink))
{
    Start(bFirstStretch);
}

void CCopyRowWriter::Start(bool bHeader)
{
    // The extra 32 KiB takes the row that crosses FLUSH_SIZE, as a flush waits for the next row; a
    // longer row makes the buffer grow.
    m_buffer.reserve(FLUSH_SIZE + (1 << 15));
    if (!bHeader)
        return;
    m_buffer.append(SIGNATURE, sizeof SIGNATURE);
    Put32(0);  // flags
    Put32(0);  // header extension length
}

void CCopyRowWriter::Put16(std::uint16_t n)
{
    const char bytes[] = {static_cast<char>(n >> 8), static_cast<char>(n)};
    m_buffer.append(bytes, sizeof bytes);
}

void CCopyRowWriter::Put32(std::uint32_t n)
{
    const char bytes[] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                          static_cast<char>(n)};
    m_buffer.append(bytes, sizeof bytes);
}

void CCopyRowWriter::Put64(std::uint64_t n)
{
    Put32(static_cast<std::uint32_t>(n >> 32));
    Put32(static_cast<std::uint32_t>(n));
}

void CCopyRowWriter::FlushIfFull()
{
    if (m_buffer.size() >= FLUSH_SIZE)
        Flush();
}

void CCopyRowWriter::Flush()
{
    if (m_pConnection == nullptr)
        m_sink(m_buffer);
    else
        m_pConnection->PutCopyData(m_buffer);
    // A sink may have moved the string away, so clear gives it a known empty state and reserve
    // restores its capacity.
    m_buffer.clear();
    m_buffer.reserve(FLUSH_SIZE + (1 << 15));
}

void CCopyRowWriter::BeginRow(int nFields)
{
    // The only flush before Finish happens here, between rows, so offsets returned by BeginField
    // stay valid until their EndField.
    FlushIfFull();
    Put16(static_cast<std::uint16_t>(nFields));
}

void CCopyRowWriter::Null()
{
    // Length -1 marks a null and no bytes follow, unlike an empty value, whose length is 0.
    Put32(0xFFFFFFFFu);
}

void CCopyRowWriter::Int32(std::int32_t nValue)
{
    Put32(4);
    Put32(static_cast<std::uint32_t>(nValue));
}

void CCopyRowWriter::Int64(std::int64_t nValue)
{
    Put32(8);
    Put64(static_cast<std::uint64_t>(nValue));
}

void CCopyRowWriter::Double(double dValue)
{
    Put32(8);
    // The bit pattern is sent unchanged, so negative zero and NaN arrive as they are.
    Put64(std::bit_cast<std::uint64_t>(dValue));
}

void CCopyRowWriter::Bytes(std::string_view bytes)
{
    Put32(static_cast<std::uint32_t>(bytes.size()));
    m_buffer.append(bytes);
}

void CCopyRowWriter::Bytes(const void* pBytes, std::size_t nBytes)
{
    Bytes(std::string_view(static_cast<const char*>(pBytes), nBytes));
}

// An array's field: its length, then dimensions, null flag, element type,
// then length and lower bound of the one dimension; each element follows
// with its length (-1 for null).
void CCopyRowWriter::PutArrayHeader(std::size_t nElementBytes, bool bHasNulls, std::uint32_t nElementType,
                                    std::size_t nCount)
{
    Put32(static_cast<std::uint32_t>(ARRAY_HEADER_SIZE + nElementBytes));
    PutArrayShape(bHasNulls, nElementType, nCount);
}

void CCopyRowWriter::PutArrayShape(bool bHasNulls, std::uint32_t nElementType, std::size_t nCount)
{
    Put32(1);
    Put32(bHasNulls ? 1 : 0);
    Put32(nElementType);
    Put32(static_cast<std::uint32_t>(nCount));
    Put32(1);
}

std::size_t CCopyRowWriter::BeginField()
{
    const std::size_t nStart = m_buffer.size();
    Put32(0);
    return nStart;
}

void CCopyRowWriter::EndField(std::size_t nStart)
{
    // The length leaves out its own four bytes: a field begun at 100 with the buffer now at 130
    // gets 26. Nested fields must be ended first, inner before outer.
    const auto nLength = static_cast<std::uint32_t>(m_buffer.size() - nStart - 4);
    for (int i = 0; i < 4; ++i)
        m_buffer[nStart + i] = static_cast<char>(nLength >> (24 - 8 * i));
}

void CCopyRowWriter::ArrayHeader(std::uint32_t nElementType, std::size_t nCount)
{
    PutArrayShape(false, nElementType, nCount);
}

void CCopyRowWriter::RecordHeader(int nFields)
{
    Put32(static_cast<std::uint32_t>(nFields));
}

void CCopyRowWriter::FieldType(std::uint32_t nType)
{
    Put32(nType);
}

void CCopyRowWriter::Int32Array(const std::int32_t* pValues, int nCount)
{
    // Each element takes 8 bytes, a length and a value, so three values give a field length of 20
    // + 24 = 44.
    PutArrayHeader(static_cast<std::size_t>(nCount) * 8, false, INT4_TYPE_OID, static_cast<std::size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
    {
        Put32(4);
        Put32(static_cast<std::uint32_t>(pValues[i]));
    }
}

void CCopyRowWriter::ByteaArray(std::span<const std::optional<std::string_view>> elements)
{
    // The total length precedes the elements, so they are measured in a first pass. A null still
    // costs its 4 length bytes: "ab" and a null make 6 + 4 = 10, a field of 30.
    std::size_t nElementBytes = 0;
    bool bHasNulls = false;
    for (const std::optional<std::string_view>& element : elements)
    {
        nElementBytes += 4 + (element ? element->size() : 0);
        bHasNulls = bHasNulls || !element;
    }
    PutArrayHeader(nElementBytes, bHasNulls, BYTEA_TYPE_OID, elements.size());
    for (const std::optional<std::string_view>& element : elements)
    {
        if (element)
            Bytes(*element);
        else
            Null();
    }
}

void CCopyRowWriter::Finish()
{
    if (m_bTrailer)
        Put16(0xFFFF);
    Flush();
    if (m_pConnection != nullptr)
        m_pConnection->EndCopyIn();
}
