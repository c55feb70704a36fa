#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

// Pieces of a copy handed from the thread that makes them to the one that
// sends them, at most a few at a time.
class CChunkQueue
{
public:
    explicit CChunkQueue(std::size_t nMaxPieces) : m_nMaxPieces(nMaxPieces) {}

    // Waits for room; false once the queue was abandoned.
    bool Push(std::string&& piece)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_pieces.size() < m_nMaxPieces || m_bAbandoned; });
        if (m_bAbandoned)
            return false;
        m_pieces.push_back(std::move(piece));
        m_changed.notify_all();
        return true;
    }

    // Waits for a piece; none once the maker has finished and all were taken.
    std::optional<std::string> Pop()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_pieces.empty() || m_bFinished || m_bAbandoned; });
        if (m_pieces.empty() || m_bAbandoned)
            return std::nullopt;
        std::string piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        m_changed.notify_all();
        return piece;
    }

    // The maker has made its last piece.
    void Finish()
    {
        std::lock_guard lock(m_mutex);
        m_bFinished = true;
        m_changed.notify_all();
    }

    // The sender gives up: the maker's next Push returns false.
    void Abandon()
    {
        std::lock_guard lock(m_mutex);
        m_bAbandoned = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_pieces;
    std::size_t m_nMaxPieces;
    bool m_bFinished = false;
    bool m_bAbandoned = false;
};
