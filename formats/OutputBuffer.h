#pragma once

#include <ostream>
#include <string>

// Threads: any; each object is used by one thread at a time.

// Collects output text and hands it to a stream in large pieces: an export
// writes hundreds of thousands of short lines.
class COutputBuffer
{
public:
    explicit COutputBuffer(std::ostream& out) : m_out(out) { m_text.reserve(FLUSH_SIZE + 4096); }
    ~COutputBuffer() { Flush(); }
    COutputBuffer(const COutputBuffer&) = delete;
    COutputBuffer& operator=(const COutputBuffer&) = delete;

    // The text to append to; call Written after appending.
    std::string& Text() { return m_text; }

    void Written()
    {
        if (m_text.size() >= FLUSH_SIZE)
            Flush();
    }

    void Flush()
    {
        m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

private:
    static constexpr std::size_t FLUSH_SIZE = 1 << 20;

    std::ostream& m_out;
    std::string m_text;
};
