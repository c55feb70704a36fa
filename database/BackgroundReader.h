#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Reads a file ahead on a thread of its own, one buffer at a time, while the
// caller takes the last one apart: for a file read once from start to end
// (an index being opened) the system's copying of the next buffer then
// overlaps the work on this one. Made and used by one thread (the file's),
// apart from its own.
class CBackgroundReader
{
public:
    // Reads up to nBytes at a position: the bytes read (fewer only at the
    // end of the file), or -1 on an error.
    using ReadFunction = std::function<std::int64_t(unsigned char*, std::size_t, std::int64_t)>;

    // Throws std::system_error when no thread can be started.
    explicit CBackgroundReader(ReadFunction read);
    // Waits for the read under way.
    ~CBackgroundReader();
    CBackgroundReader(const CBackgroundReader&) = delete;
    CBackgroundReader& operator=(const CBackgroundReader&) = delete;

    // Begins reading nBytes at a position, in place of what was read ahead.
    void Begin(std::int64_t nPosition, std::size_t nBytes);
    // When what was begun is for this position: waits for it and hands it
    // over in the buffer given (whose storage it keeps for the next), with
    // the count read or -1; false, and nothing handed, otherwise.
    bool Take(std::int64_t nPosition, std::vector<unsigned char>& buffer, std::int64_t& nRead);

private:
    void Run();

    ReadFunction m_read;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<unsigned char> m_buffer;  // guarded by m_mutex unless m_bBusy
    std::int64_t m_nPosition = -1;        // guarded by m_mutex: what was begun; -1 none
    std::size_t m_nBytes = 0;             // guarded by m_mutex
    std::int64_t m_nRead = 0;             // guarded by m_mutex
    bool m_bBusy = false;                 // guarded by m_mutex: the thread is reading
    bool m_bStopping = false;             // guarded by m_mutex
    std::thread m_thread;
};
