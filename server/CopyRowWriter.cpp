#include "server/CopyRowWriter.h"

#include "server/ServerConnection.h"

#include <bit>

namespace
{
constexpr std::size_t FLUSH_SIZE = 1 << 18;
constexpr char SIGNATURE[] = {'P', 'G', 'C', 'O', 'P', 'Y', '\n', '\377', '\r', '\n', '\0'};
constexpr std::uint32_t INT4_TYPE_OID = 23;
}  // namespace

CCopyRowWriter::CCopyRowWriter(CServerConnection& connection, const char* pszCopySql)
    : m_connection(connection)
{
    m_buffer.reserve(FLUSH_SIZE + (1 << 15));
    m_connection.BeginCopyIn(pszCopySql);
    m_buffer.append(SIGNATURE, sizeof SIGNATURE);
    Put32(0);  // flags
    Put32(0);  // header extension length
}

void CCopyRowWriter::Put16(std::uint16_t n)
{
    m_buffer += static_cast<char>(n >> 8);
    m_buffer += static_cast<char>(n);
}

void CCopyRowWriter::Put32(std::uint32_t n)
{
    for (int nShift = 24; nShift >= 0; nShift -= 8)
        m_buffer += static_cast<char>(n >> nShift);
}

void CCopyRowWriter::Put64(std::uint64_t n)
{
    for (int nShift = 56; nShift >= 0; nShift -= 8)
        m_buffer += static_cast<char>(n >> nShift);
}

void CCopyRowWriter::FlushIfFull()
{
    if (m_buffer.size() >= FLUSH_SIZE)
        Flush();
}

void CCopyRowWriter::Flush()
{
    if (m_sink)
        m_sink(m_buffer);
    else
        m_connection.PutCopyData(m_buffer);
    m_buffer.clear();
    m_buffer.reserve(FLUSH_SIZE + (1 << 15));
}

void CCopyRowWriter::BeginRow(int nFields)
{
    FlushIfFull();
    Put16(static_cast<std::uint16_t>(nFields));
}

void CCopyRowWriter::Null()
{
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

void CCopyRowWriter::Int32Array(const std::int32_t* pValues, int nCount)
{
    // Dimensions, null flag, element type, then length and lower bound of
    // the one dimension, then each element with its length.
    Put32(static_cast<std::uint32_t>(5 * 4 + nCount * 8));
    Put32(1);
    Put32(0);
    Put32(INT4_TYPE_OID);
    Put32(static_cast<std::uint32_t>(nCount));
    Put32(1);
    for (int i = 0; i < nCount; ++i)
    {
        Put32(4);
        Put32(static_cast<std::uint32_t>(pValues[i]));
    }
}

void CCopyRowWriter::Finish()
{
    Put16(0xFFFF);
    m_connection.PutCopyData(m_buffer);
    m_buffer.clear();
    m_connection.EndCopyIn();
}
