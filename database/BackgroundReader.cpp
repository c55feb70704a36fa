/*
 * Runs one read at a time on a second thread and hands the result over through m_bBusy, under one
 * mutex. Begin sets the flag, Run clears it when the read is done, and Take and the destructor
 * wait until it is clear. One condition variable wakes both sides.
 */
#include "database/BackgroundReader.h"

#include <utility>

CBackgroundReader::CBackgroundReader(ReadFunction read) : m_read(std::move(read))
{
    m_thread = std::thread([this] { Run(); });
}

CBackgroundReader::~CBackgroundReader()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_bBusy; });
        m_bStopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CBackgroundReader::Begin(std::int64_t nPosition, std::size_t nBytes)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_bBusy; });
        m_nPosition = nPosition;
        m_nBytes = nBytes;
        m_bBusy = true;
    }
    m_wake.notify_all();
}

bool CBackgroundReader::Take(std::int64_t nPosition, std::vector<unsigned char>& buffer, std::int64_t& nRead)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_nPosition < 0 || m_nPosition != nPosition)
        return false;
    m_wake.wait(lock, [this] { return !m_bBusy; });
    std::swap(buffer, m_buffer);
    nRead = m_nRead;
    // The result can be taken once: a second Take for the same position returns false instead of
    // swapping the caller's old bytes back.
    m_nPosition = -1;
    return true;
}

void CBackgroundReader::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_bBusy || m_bStopping; });
        if (!m_bBusy)
            return;
        // The buffer is this thread's until the read is done.
        const std::int64_t nPosition = m_nPosition;
        const std::size_t nBytes = m_nBytes;
        // Unlocked during the read, so a Take for another position can return false without
        // waiting.
        lock.unlock();
        m_buffer.resize(nBytes);
        const std::int64_t nRead = m_read(m_buffer.data(), nBytes, nPosition);
        lock.lock();
        m_nRead = nRead;
        m_bBusy = false;
        m_wake.notify_all();
    }
}
