#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class CServerConnection;

// Rows in the binary COPY format, sent to the server in large pieces:
// a header, then for each row its field count and each field's length and
// bytes (network byte order), then the trailer.
class CCopyRowWriter
{
public:
    // Starts the copy with the given COPY ... FROM STDIN statement.
    CCopyRowWriter(CServerConnection& connection, const char* pszCopySql);
    // Rows made ahead of their copy (on a thread of their own, say): each
    // full piece goes to the sink, and the sink's owner sends them once the
    // copy has begun. The rows may be made in stretches, each by a writer
    // of its own: only the first carries the header and only the last the
    // trailer, so that the pieces sent one stretch after the other make one
    // copy.
    using Sink = std::function<void(std::string& piece)>;
    CCopyRowWriter(Sink sink, bool bFirstStretch, bool bLastStretch);
    CCopyRowWriter(const CCopyRowWriter&) = delete;
    CCopyRowWriter& operator=(const CCopyRowWriter&) = delete;

    void BeginRow(int nFields);
    void Null();
    void Int32(std::int32_t nValue);
    void Int64(std::int64_t nValue);
    void Double(double dValue);
    void Bytes(std::string_view bytes);
    void Bytes(const void* pBytes, std::size_t nBytes);
    // A one-dimensional int4[] without nulls.
    void Int32Array(const std::int32_t* pValues, int nCount);
    // A one-dimensional bytea[]; an element without a value is null.
    void ByteaArray(std::span<const std::optional<std::string_view>> elements);
    // A timestamp without time zone, in microseconds since 2000-01-01.
    void Timestamp(std::int64_t nMicroseconds) { Int64(nMicroseconds); }

    // A field whose length is known once it is written, such as an array
    // of records: BeginField leaves room for the length, which EndField
    // fills in. A row is sent whole, so the room stays in the buffer.
    std::size_t BeginField();
    void EndField(std::size_t nStart);
    // Inside such a field: a one-dimensional array without nulls, its
    // elements following, each with its length.
    void ArrayHeader(std::uint32_t nElementType, std::size_t nCount);
    // Inside such a field: a record of nFields, each field following as
    // its type, then its value.
    void RecordHeader(int nFields);
    void FieldType(std::uint32_t nType);

    static constexpr std::uint32_t TEXT_TYPE = 25;
    static constexpr std::uint32_t TIMESTAMP_TYPE = 1114;
    static constexpr std::uint32_t FLOAT8_TYPE = 701;

    // Sends the trailer; a copy of its own then waits for the server to
    // store the rows.
    void Finish();

private:
    void Put16(std::uint16_t n);
    void Put32(std::uint32_t n);
    void Put64(std::uint64_t n);
    void PutArrayHeader(std::size_t nElementBytes, bool bHasNulls, std::uint32_t nElementType, std::size_t nCount);
    void PutArrayShape(bool bHasNulls, std::uint32_t nElementType, std::size_t nCount);
    void Start(bool bHeader);
    void Flush();
    void FlushIfFull();

    CServerConnection* m_pConnection = nullptr;
    bool m_bTrailer = true;
    std::string m_buffer;
    Sink m_sink;
};
