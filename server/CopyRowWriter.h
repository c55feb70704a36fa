#pragma once

#include <cstdint>
#include <functional>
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
    // A timestamp without time zone, in microseconds since 2000-01-01.
    void Timestamp(std::int64_t nMicroseconds) { Int64(nMicroseconds); }

    // Where full pieces go instead of straight to the server (another
    // thread's queue, while this writer is filled on a thread of its own);
    // none sends them again. Flush hands on what is buffered.
    using Sink = std::function<void(std::string& piece)>;
    void SetSink(Sink sink) { m_sink = std::move(sink); }
    void Flush();

    // Sends the trailer and waits for the server to store the rows.
    void Finish();

private:
    void Put16(std::uint16_t n);
    void Put32(std::uint32_t n);
    void Put64(std::uint64_t n);
    void FlushIfFull();

    CServerConnection& m_connection;
    std::string m_buffer;
    Sink m_sink;
};
