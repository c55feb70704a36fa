/*
 * Carries the reads and writes of one file to a CFileSystem handle. Read and Write share m_buffer,
 * which holds either bytes read or bytes not yet written, as m_bBufferDirty tells; ReadAt has its
 * own cache, m_readAhead. Reading, cutting, syncing and closing therefore begin with FlushWrites.
 * Data leaves through WriteThrough and comes in through ReadShared, which also applies the
 * journal.
 */
#include "database/BinaryFile.h"

#include "database/BackgroundReader.h"
#include "database/FileFacts.h"
#include "database/RecordJournal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string_view>

namespace
{
// Written bytes are sent on to the disk in steps of this size: large enough
// for few calls, small enough to keep the disk busy while the writing goes on.
constexpr std::int64_t WRITE_BACK_STEP = std::int64_t{8} << 20;

CFileSystem::Access AccessOf(CBinaryFile::Mode mode)
{
    switch (mode)
    {
    case CBinaryFile::Mode::Read: return CFileSystem::Access::Read;
    case CBinaryFile::Mode::Update: return CFileSystem::Access::Update;
    case CBinaryFile::Mode::Write: return CFileSystem::Access::Write;
    }
    // Reached only by a value outside the enumeration, which gets the access that cannot change
    // the file.
    return CFileSystem::Access::Read;
}
}  // namespace

CBinaryFile::CBinaryFile() = default;

CBinaryFile::CBinaryFile(const char* pszPath, Mode mode)
{
    Open(pszPath, mode);
}

CBinaryFile::CBinaryFile(CFileSystem& fileSystem, const char* pszPath, Mode mode)
{
    Open(fileSystem, pszPath, mode);
}

CBinaryFile::~CBinaryFile()
{
    Close();
}

bool CBinaryFile::Open(const char* pszPath, Mode mode)
{
    return Open(CFileSystem::Current(), pszPath, mode);
}

bool CBinaryFile::Open(CFileSystem& fileSystem, const char* pszPath, Mode mode)
{
    Close();
    m_path = pszPath != nullptr ? pszPath : "";
    m_nSystemError = 0;
    if (m_path.empty())
    {
        m_nSystemError = ENOENT;
        return false;
    }
    m_pFileSystem = &fileSystem;
    // Cleared so that a number left by an earlier call is not taken for the reason of this open;
    // EIO stands in when the open sets none.
    errno = 0;
    m_hFile = m_pFileSystem->Open(pszPath, AccessOf(mode));
    if (m_hFile == CFileSystem::NO_HANDLE)
        m_nSystemError = errno != 0 ? errno : EIO;
    m_mode = mode;
    m_nPosition = 0;
    m_bFailed = false;
    m_bSoleWriter = false;
    m_nKnownSize = -1;
    m_bEndReached = false;
    m_nWriteBackFrom = -1;
    m_nReservedEnd = -1;
    m_nWrittenEnd = -1;
    m_pJournal.reset();
    m_nVisibleSize = -1;
    // Only Read mode looks through the journal; a file opened for Update shows the bytes it really
    // holds.
    if (IsOpen() && mode == Mode::Read)
        ReadThroughJournal(pszPath);
    return IsOpen();
}

void CBinaryFile::ReadThroughJournal(const char* pszPath)
{
    // Only a data file has a journal: its name ends in ".mat".
    if (!std::string_view(pszPath).ends_with(".mat"))
        return;
    const std::string journalPath = CRecordJournal::PathFor(*m_pFileSystem, pszPath);
    if (!FileFacts::IsPlainFile(*m_pFileSystem, journalPath))
        return;
    auto pJournal = std::make_shared<CRecordJournal>();
    if (!pJournal->Read(*m_pFileSystem, journalPath))
        return;  // never flushed whole: the record was never touched
    const std::int64_t nSize = m_pFileSystem->Size(m_hFile);
    // Left at -1 when the sizes agree, so that GetSize and ReadShared do no clamping.
    if (nSize >= 0 && pJournal->VisibleSize(nSize) != nSize)
        m_nVisibleSize = pJournal->VisibleSize(nSize);
    m_pJournal = std::move(pJournal);
}

bool CBinaryFile::Close()
{
    if (!IsOpen())
        return true;
    // The order matters: the flush comes first so that the reserve is cut at the final size, and
    // the reader goes before the handle because its destructor waits for a read that still uses
    // the handle. A failed flush does not stop the close; it only makes the result false.
    const bool bFlushed = FlushWrites();
    m_pReader.reset();
    GiveBackReserve();
    const bool bClosed = m_pFileSystem->Close(m_hFile);
    if (!bClosed)
        NoteFailure();
    m_hFile = CFileSystem::NO_HANDLE;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_nBufferSize = 0;
    m_readAhead.clear();
    m_nReadAheadSize = 0;
    m_nLastReadEnd = -1;
    return bFlushed && bClosed && !m_bFailed;
}

void CBinaryFile::NoteFailure()
{
    // The first failure's reason is kept; one the system gave no number for
    // is an input or output error.
    if (m_nSystemError == 0)
        m_nSystemError = errno != 0 ? errno : EIO;
    m_bFailed = true;
}

bool CBinaryFile::SetBuffer(std::size_t nBytes)
{
    if (!IsOpen() || !FlushWrites())
        return false;
    // Dropping bytes that were read but not handed out loses nothing: m_nPosition counts only what
    // the caller received, so the next Read fetches them again.
    m_buffer.clear();
    m_nBufferSize = nBytes;
    return true;
}

bool CBinaryFile::Seek(std::int64_t nPosition)
{
    if (!IsOpen() || nPosition < 0)
        return false;
    if (!m_pFileSystem->Seek(m_hFile, nPosition))
    {
        NoteFailure();
        return false;
    }
    // A dirty buffer needs no flush here. It keeps its own start, and the next Write flushes it if
    // the new position does not continue it.
    m_nPosition = nPosition;
    return true;
}

void CBinaryFile::ExpectWrites(std::int64_t nBytes)
{
    const std::int64_t nEnd = GetSize();
    if (nEnd < 0 || nBytes <= 0 || m_mode == Mode::Read)
        return;
    m_nWriteBackFrom = nEnd;
    // With a file of 1000 bytes and nBytes of 500 the reserve ends at 1500. If the space is
    // refused, write-back still goes on from 1000.
    m_nReservedEnd = m_pFileSystem->Reserve(m_hFile, nEnd, nBytes) ? nEnd + nBytes : -1;
}

void CBinaryFile::NoteWrittenForWriteBack(std::int64_t nEnd)
{
    m_nWrittenEnd = std::max(m_nWrittenEnd, nEnd);
    // With write-back starting at 0, a write ending at 5 MiB sends nothing; one ending at 10 MiB
    // sends all 10 and the next step counts from there. A write that ends before the start gives a
    // negative distance and sends nothing.
    if (m_nWriteBackFrom < 0 || nEnd - m_nWriteBackFrom < WRITE_BACK_STEP)
        return;
    m_pFileSystem->StartWriteBack(m_hFile, m_nWriteBackFrom, nEnd - m_nWriteBackFrom);
    m_nWriteBackFrom = nEnd;
}

// Call only after FlushWrites, as Sync and Close do: neither m_nWrittenEnd nor the file's size
// includes bytes still in m_buffer. The reserve is forgotten afterwards, so a Close following a
// Sync has nothing to cut.
void CBinaryFile::GiveBackReserve()
{
    // All written, as it mostly is: nothing to give back.
    if (m_nReservedEnd < 0 || m_nWrittenEnd >= m_nReservedEnd)
    {
        m_nReservedEnd = -1;
        return;
    }
    // Cutting a file to its own size keeps every byte and gives back the
    // space reserved past its end.
    const std::int64_t nSize = m_pFileSystem->Size(m_hFile);
    if (nSize >= 0 && nSize < m_nReservedEnd)
        m_pFileSystem->Truncate(m_hFile, nSize);
    m_nReservedEnd = -1;
}

void CBinaryFile::AssumeSoleWriter()
{
    m_bSoleWriter = true;
    m_nKnownSize = -1;
}

std::int64_t CBinaryFile::GetSize()
{
    if (!IsOpen())
        return -1;
    // Bytes still in the write buffer are counted without writing them.
    if (m_bSoleWriter && m_nKnownSize >= 0)
        return m_nKnownSize;
    if (!FlushWrites())
        return -1;
    std::int64_t nSize = m_pFileSystem->Size(m_hFile);
    if (nSize < 0)
        NoteFailure();
    else if (m_nVisibleSize >= 0)
        nSize = std::min(nSize, m_nVisibleSize);
    // After an error this stores -1, which means not known, so the next call asks the file again.
    if (m_bSoleWriter)
        m_nKnownSize = nSize;
    return nSize;
}

// The known size only grows here. With 1000 known, a write ending at 800 leaves it and one ending
// at 1100 makes it 1100.
void CBinaryFile::NoteWrittenUpTo(std::int64_t nEnd)
{
    if (m_bSoleWriter && m_nKnownSize >= 0 && nEnd > m_nKnownSize)
        m_nKnownSize = nEnd;
}

bool CBinaryFile::SeekToEnd()
{
    const std::int64_t nSize = GetSize();
    return nSize >= 0 && Seek(nSize);
}

// Turns the -1 of ReadShared into 0 bytes and a noted failure, so callers must look at m_bFailed
// to tell an error from the end of the file.
std::size_t CBinaryFile::ReadThrough(std::int64_t nPosition, void* pBuffer, std::size_t nBytes)
{
    const std::int64_t nRead = ReadShared(nPosition, pBuffer, nBytes);
    if (nRead < 0)
    {
        NoteFailure();
        return 0;
    }
    return static_cast<std::size_t>(nRead);
}

bool CBinaryFile::WriteThrough(std::int64_t nPosition, const void* pBuffer, std::size_t nBytes)
{
    const auto* pBytes = static_cast<const unsigned char*>(pBuffer);
    std::size_t nDone = 0;
    while (nDone < nBytes)
    {
        const std::int64_t nWritten = m_pFileSystem->WriteAt(
            m_hFile, pBytes + nDone, nBytes - nDone, nPosition + static_cast<std::int64_t>(nDone));
        // A short write is continued from where it stopped, but a count of 0 is taken as a
        // failure, since the loop would otherwise never end.
        if (nWritten <= 0)
        {
            NoteFailure();
            if (m_written)
                m_written->Lose();
            return false;
        }
        nDone += static_cast<std::size_t>(nWritten);
    }
    if (m_written)
        m_written->Add(nPosition, pBytes, nBytes);
    NoteWrittenForWriteBack(nPosition + static_cast<std::int64_t>(nBytes));
    return true;
}

bool CBinaryFile::FlushWrites()
{
    if (!m_bBufferDirty)
        return true;
    // Cleared before the write, so bytes whose write fails are dropped and not tried again;
    // m_bFailed then makes Close return false.
    m_bBufferDirty = false;
    const bool bWritten = WriteThrough(m_nBufferStart, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return bWritten;
}

void CBinaryFile::ReadAheadOnThread()
{
    if (!IsOpen() || m_mode != Mode::Read || m_nBufferSize == 0 || m_pReader ||
        !m_pFileSystem->AllowsConcurrentReads())
        return;
    // A file of one buffer or less has nothing to read ahead: no thread.
    const std::int64_t nSize = GetSize();
    if (nSize >= 0 && nSize <= static_cast<std::int64_t>(m_nBufferSize))
        return;
    try
    {
        m_pReader = std::make_unique<CBackgroundReader>(
            [this](unsigned char* pBytes, std::size_t nCount, std::int64_t nPosition) {
                // Runs on the reader's thread, hence ReadShared and not ReadThrough, which would
                // set m_bFailed and m_nSystemError from there. An error travels back as -1 and is
                // noted in FillBuffer.
                return ReadShared(nPosition, pBytes, nCount);
            });
    }
    catch (const std::exception&)
    {
        // No thread: each buffer is read here when it is needed.
    }
}

void CBinaryFile::FillBuffer()
{
    m_nBufferStart = m_nPosition;
    if (!m_pReader)
    {
        m_buffer.resize(m_nBufferSize);
        m_buffer.resize(ReadThrough(m_nPosition, m_buffer.data(), m_nBufferSize));
        return;
    }
    std::int64_t nRead = 0;
    if (!m_pReader->Take(m_nPosition, m_buffer, nRead))
    {
        // Nothing read ahead from here (the first buffer, or after a jump).
        m_buffer.resize(m_nBufferSize);
        // The reader may still be busy with another position while this read runs, which is why
        // ReadAheadOnThread asks for AllowsConcurrentReads.
        nRead = ReadShared(m_nPosition, m_buffer.data(), m_nBufferSize);
    }
    if (nRead < 0)
    {
        NoteFailure();
        m_buffer.clear();
        return;
    }
    m_buffer.resize(static_cast<std::size_t>(nRead));
    // A full buffer means more may follow: with a size of 100, a full read at 200 begins the next
    // at 300. A shorter one met the end of the file, so nothing is begun.
    if (static_cast<std::size_t>(nRead) == m_nBufferSize)
        m_pReader->Begin(m_nPosition + nRead, m_nBufferSize);
}

// Expects a buffer without unwritten bytes, which Read ensures by flushing. With a buffer of 100
// filled from 0 and the position at 30, a read of 150 copies 70, refills at 100 and copies 80. A
// read of 250 copies 70 and fetches the other 180 directly, as that is no less than a buffer.
std::size_t CBinaryFile::ReadBuffered(void* pBuffer, std::size_t nBytes)
{
    auto* pBytes = static_cast<unsigned char*>(pBuffer);
    std::size_t nDone = 0;
    while (nDone < nBytes)
    {
        const std::int64_t nBufferEnd = m_nBufferStart + static_cast<std::int64_t>(m_buffer.size());
        if (m_nPosition >= m_nBufferStart && m_nPosition < nBufferEnd)
        {
            const auto nOffset = static_cast<std::size_t>(m_nPosition - m_nBufferStart);
            const std::size_t nTaken = std::min(nBytes - nDone, m_buffer.size() - nOffset);
            std::memcpy(pBytes + nDone, m_buffer.data() + nOffset, nTaken);
            nDone += nTaken;
            m_nPosition += static_cast<std::int64_t>(nTaken);
            continue;
        }
        if (nBytes - nDone >= m_nBufferSize)
        {
            // A large read goes straight into the caller's memory.
            const std::size_t nRead = ReadThrough(m_nPosition, pBytes + nDone, nBytes - nDone);
            nDone += nRead;
            m_nPosition += static_cast<std::int64_t>(nRead);
            break;
        }
        FillBuffer();
        if (m_buffer.empty())
            break;
    }
    return nDone;
}

std::size_t CBinaryFile::Read(void* pBuffer, std::size_t nBytes)
{
    if (!IsOpen() || nBytes == 0 || !FlushWrites())
        return 0;
    std::size_t nRead = 0;
    if (m_nBufferSize > 0)
    {
        nRead = ReadBuffered(pBuffer, nBytes);
    }
    else
    {
        nRead = ReadThrough(m_nPosition, pBuffer, nBytes);
        m_nPosition += static_cast<std::int64_t>(nRead);
    }
    // A short count after a failure says nothing about the end of the file, so the flag is set
    // only while no error has been noted.
    if (nRead < nBytes && !m_bFailed)
        m_bEndReached = true;
    return nRead;
}

void CBinaryFile::EnableReadAhead(std::size_t nBytes)
{
    m_nReadAheadSize = nBytes;
    m_readAhead.clear();
    // No position is -1, so the first ReadAt after this never counts as continuing a run and goes
    // to the file.
    m_nLastReadEnd = -1;
}

bool CBinaryFile::FillReadAhead(std::int64_t nPosition, std::size_t nBytes)
{
    // At least nBytes, so that a request larger than the read-ahead size still fits in the cache;
    // the second resize cuts it to what was really read.
    m_readAhead.resize(std::max(m_nReadAheadSize, nBytes));
    m_nReadAheadStart = nPosition;
    m_readAhead.resize(ReadThrough(nPosition, m_readAhead.data(), m_readAhead.size()));
    return !m_bFailed;
}

// With a read-ahead size of 1000, a first read of 100 at 0 goes to the file. The next, at 100,
// continues it and fetches 100 to 1100, and one at 200 is then copied from memory.
std::size_t CBinaryFile::ReadAt(std::int64_t nPosition, void* pBuffer, std::size_t nBytes)
{
    if (!IsOpen() || nPosition < 0 || nBytes == 0 || !FlushWrites())
        return 0;
    if (m_nReadAheadSize == 0)
        return ReadThrough(nPosition, pBuffer, nBytes);

    const std::int64_t nEnd = nPosition + static_cast<std::int64_t>(nBytes);
    auto cached = [&] {
        return nPosition >= m_nReadAheadStart &&
               nEnd <= m_nReadAheadStart + static_cast<std::int64_t>(m_readAhead.size());
    };
    // The cache answers only a request that lies wholly inside it; a read
    // that continues the last one refills it, any other goes to the file.
    if (!cached() && nPosition == m_nLastReadEnd && !FillReadAhead(nPosition, nBytes))
        return 0;
    // Set for reads answered from memory too, so that a run which leaves the cache is still seen
    // as continuing and refills it.
    m_nLastReadEnd = nEnd;
    // Still not cached after a refill when the file ends inside the request; ReadThrough then
    // gives the short count.
    if (!cached())
        return ReadThrough(nPosition, pBuffer, nBytes);
    std::memcpy(pBuffer, m_readAhead.data() + (nPosition - m_nReadAheadStart), nBytes);
    return nBytes;
}

bool CBinaryFile::Write(const void* pBuffer, std::size_t nBytes)
{
    if (!IsOpen() || m_mode == Mode::Read)
        return false;
    if (nBytes == 0)
        return true;
    // Bytes read ahead may be about to change.
    m_readAhead.clear();
    // A buffer that is not dirty holds bytes read earlier, which this write may change.
    if (!m_bBufferDirty)
        m_buffer.clear();
    if (m_nBufferSize == 0 || nBytes >= m_nBufferSize)
    {
        // Older buffered bytes go out first, so that where the two overlap the newer ones stay.
        if (!FlushWrites() || !WriteThrough(m_nPosition, pBuffer, nBytes))
            return false;
        m_nPosition += static_cast<std::int64_t>(nBytes);
        NoteWrittenUpTo(m_nPosition);
        return true;
    }
    // Bytes join the buffer when they continue it; anything else flushes it.
    const bool bContinues = m_bBufferDirty &&
                            m_nPosition == m_nBufferStart + static_cast<std::int64_t>(m_buffer.size());
    // With a buffer of 100 holding 90, a write of 20 flushes the 90 and starts a new buffer.
    // Larger writes have already left above, so the bytes always fit after a flush.
    if (!bContinues || m_buffer.size() + nBytes > m_nBufferSize)
    {
        if (!FlushWrites())
            return false;
    }
    if (!m_bBufferDirty)
    {
        m_buffer.clear();
        m_buffer.reserve(m_nBufferSize);
        m_nBufferStart = m_nPosition;
        m_bBufferDirty = true;
    }
    const auto* pBytes = static_cast<const unsigned char*>(pBuffer);
    m_buffer.insert(m_buffer.end(), pBytes, pBytes + nBytes);
    m_nPosition += static_cast<std::int64_t>(nBytes);
    // Buffered bytes count at once, which lets GetSize answer a sole writer without a flush.
    NoteWrittenUpTo(m_nPosition);
    return true;
}

bool CBinaryFile::Sync()
{
    if (!IsOpen() || !FlushWrites())
        return false;
    // Before the sync, so that the cut is made by the time the disk is waited for.
    GiveBackReserve();
    if (!m_pFileSystem->Sync(m_hFile))
    {
        NoteFailure();
        return false;
    }
    return true;
}

bool CBinaryFile::Truncate(std::int64_t nSize)
{
    // Bytes flushed after the cut could lengthen the file again, so they are written first.
    if (!IsOpen() || !FlushWrites())
        return false;
    m_readAhead.clear();
    m_nLastReadEnd = -1;
    // The size kept for a sole writer no longer holds and is asked again; the fingerprint is given
    // up because it may cover bytes now cut off.
    m_nKnownSize = -1;
    if (m_written)
        m_written->Lose();
    if (!m_pFileSystem->Truncate(m_hFile, nSize))
    {
        NoteFailure();
        return false;
    }
    return true;
}

bool CBinaryFile::CopyAttributesFrom(const char* pszModelPath)
{
    // A refusal is only returned, not noted as a failure, so a later Close can still succeed.
    return IsOpen() && m_pFileSystem->CopyAttributes(m_hFile, pszModelPath);
}

std::int64_t CBinaryFile::ReadShared(std::int64_t nPosition, void* pBuffer, std::size_t nBytes) const
{
    if (!IsOpen() || nPosition < 0)
        return -1;
    auto* pBytes = static_cast<unsigned char*>(pBuffer);
    std::size_t nDone = 0;
    while (nDone < nBytes)
    {
        const std::int64_t nRead = m_pFileSystem->ReadAt(m_hFile, pBytes + nDone, nBytes - nDone,
                                                         nPosition + static_cast<std::int64_t>(nDone));
        // Bytes already read in earlier rounds are not reported once a later round fails.
        if (nRead < 0)
            return -1;
        if (nRead == 0)
            break;
        nDone += static_cast<std::size_t>(nRead);
    }
    if (m_pJournal)
    {
        if (m_nVisibleSize >= 0)
        {
            // Bytes the journaled write added are not there yet for a reader.
            const auto nVisible = static_cast<std::size_t>(
                std::clamp<std::int64_t>(m_nVisibleSize - nPosition, 0, static_cast<std::int64_t>(nDone)));
            std::fill(pBytes + nVisible, pBytes + nDone, 0);
            nDone = nVisible;
        }
        // Comes last, so that the journal's older bytes replace those just read, and only within
        // the visible part.
        m_pJournal->Overlay(nPosition, pBytes, nDone);
    }
    return static_cast<std::int64_t>(nDone);
}
