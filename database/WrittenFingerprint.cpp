/*
 * Hashes a stream of writes in words of eight bytes, so that the result does not depend on how the
 * bytes were split between calls: Add carries an unfinished word in m_tail to the next call, and
 * Result hashes that rest without changing the state, so more bytes may follow.
 */
#include "database/WrittenFingerprint.h"

#include <algorithm>
#include <cstring>

void CWrittenFingerprint::Add(std::int64_t nPosition, const unsigned char* pBytes, std::size_t nBytes)
{
    if (!m_bKept)
        return;
    if (nPosition != m_nSize)
    {
        m_bKept = false;
        return;
    }
    m_nSize += static_cast<std::int64_t>(nBytes);
    // Five bytes and then six: three complete the word, three stay as the new tail.
    if (m_nTail > 0)
    {
        const std::size_t nTaken = std::min(nBytes, sizeof m_tail - m_nTail);
        std::memcpy(m_tail + m_nTail, pBytes, nTaken);
        m_nTail += nTaken;
        pBytes += nTaken;
        nBytes -= nTaken;
        if (m_nTail < sizeof m_tail)
            return;
        m_nHash = CFileFingerprint::HashBytes(m_tail, sizeof m_tail, m_nHash);
        m_nTail = 0;
    }
    // Whole words hash the same whichever way the bytes were split.
    const std::size_t nWhole = nBytes - nBytes % sizeof m_tail;
    m_nHash = CFileFingerprint::HashBytes(pBytes, nWhole, m_nHash);
    m_nTail = nBytes - nWhole;
    std::memcpy(m_tail, pBytes + nWhole, m_nTail);
}

std::optional<CFileFingerprint> CWrittenFingerprint::Result() const
{
    if (!m_bKept)
        return std::nullopt;
    CFileFingerprint fingerprint;
    fingerprint.nSize = m_nSize;
    fingerprint.nHash = m_nTail > 0 ? CFileFingerprint::HashBytes(m_tail, m_nTail, m_nHash) : m_nHash;
    return fingerprint;
}
