#pragma once

// Threads: one thread at a time for each reader, on its connection's thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CServerConnection;

// Rows of a COPY ... TO STDOUT (FORMAT binary), one at a time, whatever
// pieces the server sends them in. A row's fields stay valid until the
// next row is read. Anything malformed throws CServerError.
class CCopyRowReader
{
public:
    CCopyRowReader(CServerConnection& connection, const char* pszCopySql, int nFields);
    CCopyRowReader(const CCopyRowReader&) = delete;
    CCopyRowReader& operator=(const CCopyRowReader&) = delete;

    // False once every row has been read and the copy has completed.
    bool NextRow();

    bool IsNull(int nField) const { return m_fields[nField].second < 0; }
    std::string_view Bytes(int nField) const;
    std::int32_t Int32(int nField) const;
    // A float8, its bits exactly as they were sent.
    std::uint64_t DoubleBits(int nField) const;
    // A one-dimensional int4[] without nulls.
    std::vector<std::int32_t> Int32Array(int nField) const;
    // A one-dimensional bytea[]; a null element has no value.
    std::vector<std::optional<std::string_view>> ByteaArray(int nField) const;

private:
    [[noreturn]] static void Malformed();
    static std::optional<std::uint32_t> ArrayCount(std::string_view bytes);
    bool Have(std::size_t nBytes) const { return m_nPos + nBytes <= m_buffer.size(); }
    bool ReadMore();
    bool TryParseRow();
    std::uint32_t Get32(std::size_t nAt) const;

    CServerConnection& m_connection;
    int m_nFields;
    std::string m_buffer;
    std::size_t m_nPos = 0;
    bool m_bHeaderRead = false;
    bool m_bDone = false;
    // Start and length of each field in m_buffer; length -1 for null.
    std::vector<std::pair<std::size_t, std::int64_t>> m_fields;
};
