#include "database/BinaryFile.h"

#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace
{
// Bytes that writes may still put out; negative means no limit.
std::int64_t g_nWriteBudget = -1;

const char* ModeText(CBinaryFile::Mode mode)
{
    switch (mode)
    {
    case CBinaryFile::Mode::Read: return "rb";
    case CBinaryFile::Mode::Update: return "r+b";
    case CBinaryFile::Mode::Write: return "wb";
    }
    return "rb";
}
}  // namespace

CBinaryFile::CBinaryFile(const char* pszPath, Mode mode)
{
    Open(pszPath, mode);
}

CBinaryFile::~CBinaryFile()
{
    Close();
}

bool CBinaryFile::Open(const char* pszPath, Mode mode)
{
    Close();
    if (pszPath == nullptr || *pszPath == '\0')
        return false;
    m_pFile = std::fopen(pszPath, ModeText(mode));
    return m_pFile != nullptr;
}

bool CBinaryFile::Close()
{
    if (m_pFile == nullptr)
        return true;
    const bool bOk = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    m_pBuffer.reset();
    m_bUnbuffered = false;
    return bOk;
}

bool CBinaryFile::SetBuffer(std::size_t nBytes)
{
    if (m_pFile == nullptr)
        return false;
    m_bUnbuffered = nBytes == 0;
    if (nBytes == 0)
        return std::setvbuf(m_pFile, nullptr, _IONBF, 0) == 0;
    m_pBuffer = std::make_unique<char[]>(nBytes);
    return std::setvbuf(m_pFile, m_pBuffer.get(), _IOFBF, nBytes) == 0;
}

bool CBinaryFile::Seek(std::int64_t nPosition)
{
    if (m_pFile == nullptr || nPosition < 0)
        return false;
#ifdef _WIN32
    return _fseeki64(m_pFile, nPosition, SEEK_SET) == 0;
#else
    return fseeko(m_pFile, static_cast<off_t>(nPosition), SEEK_SET) == 0;
#endif
}

bool CBinaryFile::SeekToEnd()
{
    if (m_pFile == nullptr)
        return false;
#ifdef _WIN32
    return _fseeki64(m_pFile, 0, SEEK_END) == 0;
#else
    return fseeko(m_pFile, 0, SEEK_END) == 0;
#endif
}

std::int64_t CBinaryFile::Tell() const
{
    if (m_pFile == nullptr)
        return -1;
#ifdef _WIN32
    return _ftelli64(m_pFile);
#else
    return static_cast<std::int64_t>(ftello(m_pFile));
#endif
}

std::size_t CBinaryFile::Read(void* pBuffer, std::size_t nBytes)
{
    if (m_pFile == nullptr || nBytes == 0)
        return 0;
    return std::fread(pBuffer, 1, nBytes, m_pFile);
}

void CBinaryFile::EnableReadAhead(std::size_t nBytes)
{
    m_nReadAheadSize = nBytes;
    m_readAhead.clear();
    m_nLastReadEnd = -1;
}

std::size_t CBinaryFile::ReadAt(std::int64_t nPosition, void* pBuffer, std::size_t nBytes)
{
    if (m_pFile == nullptr || nPosition < 0)
        return 0;
#ifndef _WIN32
    if (m_bUnbuffered && m_nReadAheadSize > nBytes)
    {
        const std::int64_t nEnd = nPosition + static_cast<std::int64_t>(nBytes);
        const bool bCached = nPosition >= m_nReadAheadStart &&
                             nEnd <= m_nReadAheadStart + static_cast<std::int64_t>(m_readAhead.size());
        if (!bCached && nPosition == m_nLastReadEnd)
        {
            m_readAhead.resize(m_nReadAheadSize);
            const ssize_t nRead = ::pread(fileno(m_pFile), m_readAhead.data(), m_readAhead.size(),
                                          static_cast<off_t>(nPosition));
            m_readAhead.resize(nRead < 0 ? 0 : static_cast<std::size_t>(nRead));
            m_nReadAheadStart = nPosition;
        }
        m_nLastReadEnd = nEnd;
        const std::int64_t nCachedEnd = m_nReadAheadStart + static_cast<std::int64_t>(m_readAhead.size());
        if (nPosition >= m_nReadAheadStart && nPosition < nCachedEnd)
        {
            const auto nAvailable = static_cast<std::size_t>(nCachedEnd - nPosition);
            const std::size_t nTaken = nAvailable < nBytes ? nAvailable : nBytes;
            std::memcpy(pBuffer, m_readAhead.data() + (nPosition - m_nReadAheadStart), nTaken);
            return nTaken;  // a short answer only at the end of the file
        }
    }
    if (m_bUnbuffered)
    {
        const ssize_t nRead = ::pread(fileno(m_pFile), pBuffer, nBytes, static_cast<off_t>(nPosition));
        return nRead < 0 ? 0 : static_cast<std::size_t>(nRead);
    }
#endif
    return Seek(nPosition) ? Read(pBuffer, nBytes) : 0;
}

bool CBinaryFile::Write(const void* pBuffer, std::size_t nBytes)
{
    if (m_pFile == nullptr)
        return false;
    std::size_t nAllowed = nBytes;
    if (g_nWriteBudget >= 0 && static_cast<std::int64_t>(nBytes) > g_nWriteBudget)
        nAllowed = static_cast<std::size_t>(g_nWriteBudget);
    const std::size_t nWritten = nAllowed == 0 ? 0 : std::fwrite(pBuffer, 1, nAllowed, m_pFile);
    if (g_nWriteBudget >= 0)
        g_nWriteBudget -= static_cast<std::int64_t>(nWritten);
    return nWritten == nBytes;
}

bool CBinaryFile::Sync()
{
    if (m_pFile == nullptr || std::fflush(m_pFile) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(m_pFile)) == 0;
#else
    return fsync(fileno(m_pFile)) == 0;
#endif
}

CBinaryFile::ScopedWriteBudget::ScopedWriteBudget(std::int64_t nBytes)
{
    g_nWriteBudget = nBytes;
}

CBinaryFile::ScopedWriteBudget::~ScopedWriteBudget()
{
    g_nWriteBudget = -1;
}
