// The lifecycle of a database on disk: open, first save, save as, save and
// compaction. The recovery of an interrupted write is in
// MatDatabaseRecovery.cpp, with the rules it follows.

#include "database/MatDatabase.h"

#include "database/BinaryFile.h"
#include "database/BlockPool.h"
#include "database/ByteCodec.h"
#include "database/ChunkPrefill.h"
#include "database/CategoryWalk.h"
#include "database/FileFacts.h"
#include "database/FileSystem.h"
#include "database/HeaderBatch.h"
#include "database/IndexFormat.h"
#include "database/IndexReadCounts.h"
#include "database/LibraryWorkFiles.h"
#include "database/LocationSnapshot.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"
#include "database/RecordCopyMap.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace IndexFormat;

namespace
{
constexpr std::size_t INDEX_BUFFER_SIZE = 1 << 20;
// Reading needs less: the buffer is held while the whole library is built,
// and a larger one saves only a few calls.
constexpr std::size_t INDEX_READ_BUFFER_SIZE = 256 << 10;
// From an index of this size on (about 280,000 entries), reading it ahead on
// a thread of its own pays (13 % at 1,000,000 entries): below, its copying is
// too small a part of opening to measure, and the second buffer would add
// to the memory of a small library.
constexpr std::int64_t READ_AHEAD_MIN_INDEX_SIZE = std::int64_t{32} << 20;
// From this many pool chunks to fill on, putting them in place on a thread
// of their own pays (about 45,000 entries): fewer cost the reading thread
// less than starting another.
constexpr int PREFILL_MIN_CHUNKS = 2;
constexpr std::size_t COPY_BUFFER_SIZE = 1 << 20;
constexpr char NOT_AN_INDEX[] = "not a library index file";
constexpr char NAMES_TOO_LONG[] = "the file names are too long";
// No version of the format will be numbered this high; a header claiming
// more belongs to some other kind of file.
constexpr std::int32_t MAX_PLAUSIBLE_VERSION = 0xFFFF;

// A header this program's files, older and newer ones, can have: the root
// flag is written as 0 or 1, and a version is a small positive number.
bool LooksLikeIndexHeader(const CIndexHeader& header)
{
    if (header.m_nRootFlag != 0 && header.m_nRootFlag != 1)
        return false;
    return header.m_nRootFlag == 0 || (header.m_nVersion >= 0 && header.m_nVersion <= MAX_PLAUSIBLE_VERSION);
}

bool CopyName(const std::string& name, char* pszOut)
{
    if (name.size() >= DataFormat::PATH_SIZE)
        return false;
    std::memcpy(pszOut, name.c_str(), name.size() + 1);
    return true;
}

// An index of this size holds at most this many entries.
std::size_t ExpectedEntries(std::int64_t nIndexSize)
{
    return nIndexSize < INDEX_RESERVED_SIZE
               ? 0
               : static_cast<std::size_t>((nIndexSize - INDEX_RESERVED_SIZE) / MATERIAL_RECORD_SIZE);
}

// About how many shared records a library will hold, from the sizes of its
// files: no more than its materials (each takes a record of the index) nor
// than the records of its data file. 0 when either size is unknown.
std::size_t ExpectedRecords(std::int64_t nIndexSize, CBinaryFile& dataFile)
{
    const std::int64_t nDataSize = dataFile.IsOpen() ? dataFile.GetSize() : -1;
    if (nIndexSize < INDEX_RESERVED_SIZE || nDataSize < 0)
        return 0;
    const auto nMaterials = static_cast<std::int64_t>(ExpectedEntries(nIndexSize));
    return static_cast<std::size_t>(std::min(nMaterials, nDataSize / DataFormat::DATA_RECORD_SIZE + 1));
}

// The pool chunks that reading about this many entries and records fills
// whole; their texts are left out, since their sizes are not known ahead.
int ChunksFilledBy(std::size_t nEntries, std::size_t nRecords)
{
    return static_cast<int>(nEntries * sizeof(CMaterial) / POOL_CHUNK_SIZE +
                            nRecords * sizeof(CMatData) / POOL_CHUNK_SIZE);
}
}  // namespace

CResult CMatDatabase::Fail(std::string file, std::string what, int nSystemError)
{
    return Fail(CResult::Failure(std::move(file), std::move(what), nSystemError));
}

CResult CMatDatabase::FailWithErrno(std::string file, std::string what)
{
    return Fail(std::move(file), std::move(what), errno != 0 ? errno : EIO);
}

CResult CMatDatabase::Fail(const CBinaryFile& file, std::string what)
{
    return Fail(file.Failure(std::move(what)));
}

CResult CMatDatabase::Fail(const CResult& result)
{
    m_lastResult = result;
    return result;
}

void CMatDatabase::FillIndexHeader(CIndexHeader& header) const
{
    header.m_nDeleted = m_nDeleted;
    header.m_nRootFlag = m_pRoot != nullptr ? 1 : 0;
    header.m_nUnitSystem = m_nUnitSystem;
    header.m_nVersion = m_nVersion;
}

void CMatDatabase::ApplyIndexHeader(const CIndexHeader& header)
{
    m_nDeleted = std::clamp(header.m_nDeleted, 0, MAX_DELETED_COUNT);
    m_nUnitSystem = header.m_nUnitSystem;
    m_nVersion = header.m_nVersion;
}

int CMatDatabase::MakeTempFileNames(const char* pszIndexFile, char* pszDataFile,
                                    char* pszIndexFileOut)
{
    CLibraryWorkFiles files;
    return CLibraryWorkFiles::For(pszIndexFile, files) && CopyName(files.tempData, pszDataFile) &&
                   CopyName(files.tempIndex, pszIndexFileOut)
               ? 1
               : 0;
}

CResult CMatDatabase::SyncDataFile()
{
    // Records written while editing reach the disk before an index that
    // refers to them does.
    if (!m_bDataUnsynced || !FileFacts::Exists(GetFileSystem(), m_szDataFile))
        return CResult();
    CBinaryFile file(GetFileSystem(), m_szDataFile, CBinaryFile::Mode::Read);
    if (!file.IsOpen() || !file.Sync() || !file.Close())
        return Fail(file, "the data file cannot be flushed to disk");
    m_bDataUnsynced = false;
    return CResult();
}

CResult CMatDatabase::CheckReplaceable(const std::string& indexFile)
{
    if (FileFacts::IsWriteProtected(GetFileSystem(), indexFile))
        return Fail(indexFile, "the index file is write-protected");
    if (FileFacts::HasOtherLinks(GetFileSystem(), indexFile))
        return Fail(indexFile, "the index file has other hard links; saving would separate them");
    return CResult();
}

CResult CMatDatabase::WriteIndexBytes(const std::string& path, const CIndexHeader& header,
                                      const std::string& modelPath)
{
    CBinaryFile file(GetFileSystem(), path.c_str(), CBinaryFile::Mode::Write);
    if (!file.IsOpen())
        return Fail(file, "cannot be created");
    file.SetBuffer(INDEX_BUFFER_SIZE);
    std::vector<unsigned char> reserved(INDEX_RESERVED_SIZE, 0);
    unsigned char headerBytes[INDEX_HEADER_SIZE];
    header.Encode(headerBytes);
    bool bWritten = (!FileFacts::Exists(GetFileSystem(), modelPath) || file.CopyAttributesFrom(modelPath.c_str())) &&
                    file.Write(reserved.data(), reserved.size()) &&
                    (m_pRoot == nullptr || m_pRoot->WriteIndex(file)) && file.Seek(0) &&
                    file.Write(headerBytes, sizeof headerBytes) && file.Sync();
    bWritten = file.Close() && bWritten;
    return bWritten ? CResult() : Fail(file, "cannot be written");
}

CResult CMatDatabase::WriteIndexFile(const char* pszIndexFile, const CIndexHeader& header)
{
    // Written beside the target and renamed over it once complete and on
    // disk, so that an interrupted save leaves the previous index whole. The
    // new file takes the old one's permissions; a protected or hard-linked
    // index is refused, since replacing it would silently undo either.
    const std::string target = FileFacts::ResolvedTarget(GetFileSystem(), pszIndexFile);
    if (CResult replaceable = CheckReplaceable(target); !replaceable)
        return replaceable;
    const std::string temporary = target + ".saving";
    if (FileFacts::IsTakenByOther(GetFileSystem(), temporary))
        return Fail(temporary, "the name of the temporary file is taken");
    CResult written = WriteIndexBytes(temporary, header, target);
    if (written && !GetFileSystem().Rename(temporary.c_str(), target.c_str()))
        written = FailWithErrno(target, "the index file cannot be replaced by " + temporary);
    if (!written)
    {
        GetFileSystem().Remove(temporary.c_str());
        return written;
    }
    // The rename is durable before anything that relies on the new index.
    if (!GetFileSystem().SyncFolderOf(target))
        return FailWithErrno(target, "the folder cannot be flushed to disk");
    return CResult();
}

CResult CMatDatabase::ReadFiles(const char* pszIndexFile)
{
    if (FileFacts::IsSpecial(GetFileSystem(), pszIndexFile))
        return Fail(pszIndexFile, "not a regular file");
    CBinaryFile file(GetFileSystem(), pszIndexFile, CBinaryFile::Mode::Read);
    if (!file.IsOpen())
        return Fail(file, "cannot be opened");
    file.SetBuffer(INDEX_READ_BUFFER_SIZE);
    // The index is read once, front to back, while the tree is built.
    if (file.GetSize() >= READ_AHEAD_MIN_INDEX_SIZE)
        file.ReadAheadOnThread();
    unsigned char headerBytes[INDEX_HEADER_SIZE];
    if (file.Read(headerBytes, sizeof headerBytes) != sizeof headerBytes)
        return file.HasFailed() ? Fail(file, "read error") : Fail(pszIndexFile, "too short; " + std::string(NOT_AN_INDEX));
    CIndexHeader header;
    header.Decode(headerBytes);
    if (!LooksLikeIndexHeader(header))
        return Fail(pszIndexFile, NOT_AN_INDEX);
    ApplyIndexHeader(header);
    if (FileFacts::IsSpecial(GetFileSystem(), m_szDataFile))
        return Fail(m_szDataFile, "not a regular file");
    if (header.m_nRootFlag == 0)
        return CResult();

    CResult dataRead;
    m_pRoot = new CMatCategory(this);  // owned as the root
    CIndexReadCounts counts;
    counts.nCategories = 1;  // the root
    if (file.Seek(INDEX_RESERVED_SIZE))
    {
        // The record headers are read through one open data file, on
        // threads while the tree is still being read where the file allows.
        CBinaryFile dataFile(GetFileSystem(), m_szDataFile, CBinaryFile::Mode::Read);
        const std::int64_t nIndexSize = file.GetSize();
        const std::size_t nExpectedEntries = ExpectedEntries(nIndexSize);
        const std::size_t nExpectedRecords = ExpectedRecords(nIndexSize, dataFile);
        // The pools' chunks for the entries and records are put in place meanwhile.
        std::optional<CChunkPrefill> prefill;
        const int nChunksToFill = ChunksFilledBy(nExpectedEntries, nExpectedRecords);
        if (nChunksToFill >= PREFILL_MIN_CHUNKS)
            prefill.emplace(nChunksToFill);
        CMaterial::ExpectEntries(nExpectedEntries);
        m_pDataList->Reserve(nExpectedRecords);
        CHeaderBatch batch(dataFile, m_szDataFile, nExpectedRecords);
        m_pDataList->SetHeaderBatch(&batch);
        try
        {
            m_pRoot->ReadIndex(file, nullptr, counts);
        }
        catch (...)
        {
            m_pDataList->SetHeaderBatch(nullptr);
            throw;
        }
        m_pDataList->SetHeaderBatch(nullptr);
        // The headers are read on threads whose errno is their own.
        if (!batch.Finish())
            dataRead = CResult::Failure(m_szDataFile, "read error", dataFile.HasFailed() ? dataFile.GetSystemError() : EIO);
    }
    // Only a file that really ends early is read leniently; an error is not
    // taken for its end.
    if (file.HasFailed())
        return Fail(file, "read error");
    if (!dataRead)
        return Fail(dataRead);
    NoteOpenFacts(file.HasReachedEnd(), counts);
    return CResult();
}

void CMatDatabase::NoteOpenFacts(bool bIndexCutShort, const CIndexReadCounts& counts)
{
    m_openFacts = COpenFacts{};
    m_openFacts.bIndexCutShort = bIndexCutShort;
    // A record the file ended in left its object with an empty name, and so
    // is not counted as read.
    m_openFacts.nCategoriesRead = counts.nNamedCategories;
    m_openFacts.nMaterialsRead = counts.nNamedEntries;
    m_openFacts.nCategories = counts.nCategories;
    m_openFacts.nEntries = counts.nEntries;
    m_openFacts.bDataFileMissing = counts.bEntriesWithRecords && !FileFacts::Exists(GetFileSystem(), m_szDataFile);
}

void CMatDatabase::TakeOver(CMatDatabase& other)
{
    DeleteContents();
    m_pRoot = other.m_pRoot;
    m_pDataList = other.m_pDataList;
    other.m_pRoot = nullptr;
    other.m_pDataList = nullptr;
    m_nDeleted = other.m_nDeleted;
    m_nUnitSystem = other.m_nUnitSystem;
    m_nVersion = other.m_nVersion;
    m_openFacts = other.m_openFacts;
    WalkCategories(m_pRoot, [this](CMatCategory* pCategory) {
        pCategory->m_pDatabase = this;
        return true;
    });
}

CResult CMatDatabase::Open(const char* pszBasePath, OpenMode mode)
{
    m_lastResult = CResult();
    auto fresh = std::make_unique<CMatDatabase>(pszBasePath);
    fresh->m_pFileSystem = m_pFileSystem;
    if (!MakeFileNames(pszBasePath, fresh->m_szDataFile, fresh->m_szIndexFile))
        return Fail("", NAMES_TOO_LONG);
    char szIndexToRead[DataFormat::PATH_SIZE];
    std::memcpy(szIndexToRead, fresh->m_szIndexFile, sizeof szIndexToRead);
    fresh->RecoverLeftovers(m_bRecoveryAllowed, szIndexToRead);
    m_recoveryNotes = fresh->m_recoveryNotes;
    // Read into a fresh object: a failed read leaves this one as it was.
    if (CResult read = fresh->ReadFiles(szIndexToRead); !read)
        return Fail(read);
    std::memcpy(m_szDataFile, fresh->m_szDataFile, sizeof m_szDataFile);
    std::memcpy(m_szIndexFile, fresh->m_szIndexFile, sizeof m_szIndexFile);
    m_strOpenedIndexFile = szIndexToRead;
    TakeOver(*fresh);
    if (m_pRoot == nullptr)
        return CResult();  // no tree: whatever the version

    if (m_nVersion < DATABASE_VERSION && mode == OpenMode::Upgrade)
    {
        const std::int32_t nReadVersion = m_nVersion;
        m_nVersion = DATABASE_VERSION;
        if (!Compact())
        {
            // The files stay as they were; the next open tries again. The
            // library is open: the last result keeps why it was not upgraded.
            m_nVersion = nReadVersion;
            return CResult();
        }
        // Read back what was written; what is in memory already matches it
        // and is kept should the read fail.
        auto reread = std::make_unique<CMatDatabase>(pszBasePath);
        reread->m_pFileSystem = m_pFileSystem;
        std::memcpy(reread->m_szDataFile, m_szDataFile, sizeof m_szDataFile);
        std::memcpy(reread->m_szIndexFile, m_szIndexFile, sizeof m_szIndexFile);
        if (reread->ReadFiles(m_szIndexFile) && reread->m_pRoot != nullptr)
            TakeOver(*reread);
        return CResult();
    }
    return m_nVersion > DATABASE_VERSION ? Fail(m_szIndexFile, "the library was written by a newer version") : CResult();
}

CResult CMatDatabase::CreateFiles(const char* pszBasePath)
{
    m_lastResult = CResult();
    if (pszBasePath == nullptr || *pszBasePath == '\0')
        return Fail("", "no file name was given");
    char szDataFile[DataFormat::PATH_SIZE];
    char szIndexFile[DataFormat::PATH_SIZE];
    if (!MakeFileNames(pszBasePath, szDataFile, szIndexFile))
        return Fail("", NAMES_TOO_LONG);

    const CLocationSnapshot before(m_pRoot);
    const bool bDataExisted = FileFacts::Exists(GetFileSystem(), szDataFile);
    CResult created;
    {
        CBinaryFile file(GetFileSystem(), szDataFile, CBinaryFile::Mode::Write);
        bool bOk = file.IsOpen() && (m_pRoot == nullptr || m_pRoot->WriteDataTo(file)) && file.Sync();
        bOk = file.Close() && bOk;
        if (!bOk)
            created = Fail(file, file.GetSystemError() == 0 ? "cannot be written" : "cannot be created or written");
    }
    // The data file's name is durable before an index can name it.
    if (created && !GetFileSystem().SyncFolderOf(szDataFile))
        created = FailWithErrno(szDataFile, "the folder cannot be flushed to disk");
    CIndexHeader header;
    FillIndexHeader(header);
    if (created)
        created = WriteIndexFile(szIndexFile, header);
    if (!created)
    {
        before.Restore();
        // What this call created goes again, so that the names stay free.
        if (!bDataExisted && !FileFacts::Exists(GetFileSystem(), szIndexFile))
            GetFileSystem().Remove(szDataFile);
        return created;
    }
    // The names change only once both files are complete.
    std::memcpy(m_szDataFile, szDataFile, sizeof szDataFile);
    std::memcpy(m_szIndexFile, szIndexFile, sizeof szIndexFile);
    return CResult();
}

CResult CMatDatabase::CopyRecordsTo(const char* pszNewDataFile, const std::string& modelPath, CRecordCopyMap& copies,
                                    std::optional<CFileFingerprint>& written)
{
    written.reset();
    CBinaryFile newFile(GetFileSystem(), pszNewDataFile, CBinaryFile::Mode::Write);
    if (!newFile.IsOpen())
        return Fail(newFile, "cannot be created");
    // The file it replaces keeps its owner, group and permissions.
    if (FileFacts::Exists(GetFileSystem(), modelPath) && !newFile.CopyAttributesFrom(modelPath.c_str()))
        return FailWithErrno(pszNewDataFile, "cannot be given the permissions of " + modelPath);
    // The records go end to end from the start: the commit record's
    // fingerprint of the new file comes from the copy, not a second read.
    newFile.KeepWrittenFingerprint();
    CBinaryFile oldFile(GetFileSystem(), m_szDataFile, CBinaryFile::Mode::Read);
    if (!oldFile.IsOpen())
        return Fail(oldFile, "cannot be opened as a file");
    newFile.SetBuffer(COPY_BUFFER_SIZE);
    // At most one record for each shared record.
    newFile.ExpectWrites(static_cast<std::int64_t>(m_pDataList->GetCount()) * DataFormat::DATA_RECORD_SIZE);
    oldFile.EnableReadAhead(COPY_BUFFER_SIZE);
    if (m_pRoot != nullptr)
        if (CResult copied = m_pRoot->CopyData(oldFile, newFile, copies); !copied)
            return Fail(copied);
    if (!newFile.Sync() || !newFile.Close())
        return Fail(newFile, "cannot be written");
    written = newFile.GetWrittenFingerprint();
    // The entries keep their offsets into the old file; the caller moves
    // them onto the new one once the whole operation has succeeded.
    for (const auto& [pRecord, nOffset] : copies.GetMissing())
        m_rewriteNotes.push_back(std::string(pRecord->m_szType) + ": no record at offset " +
                                 std::to_string(nOffset) + " (outside the data file); " +
                                 "kept without values");
    return CResult();
}

CResult CMatDatabase::SaveAs(const char* pszBasePath)
{
    m_lastResult = CResult();
    char szDataFile[DataFormat::PATH_SIZE];
    char szIndexFile[DataFormat::PATH_SIZE];
    if (!MakeFileNames(pszBasePath, szDataFile, szIndexFile))
        return Fail("", NAMES_TOO_LONG);
    // The same pair under another spelling is saved in place: copying a
    // data file onto itself would truncate it first.
    if (FileFacts::SameFile(GetFileSystem(), szDataFile, m_szDataFile) || FileFacts::SameFile(GetFileSystem(), szIndexFile, m_szIndexFile))
        return Save();
    CLibraryWorkFiles files;
    if (!CLibraryWorkFiles::For(GetFileSystem(), szIndexFile, files))
        return Fail("", NAMES_TOO_LONG);
    if (CResult replaceable = CheckReplaceable(files.index); !replaceable)
        return replaceable;

    CIndexHeader header;
    FillIndexHeader(header);
    // The library goes on under the new names only once the whole copy is
    // in place. A failure after the commit point leaves the copy whole at
    // the new name (its index waiting for the next open there) while this
    // database goes on with its own files, which the copy left untouched.
    bool bCommitted = false;
    const CResult result = RewriteAndCommit(files, header, bCommitted, AfterFailedCommit::KeepOwnFiles);
    m_bLastRewriteCommitted = bCommitted;
    if (result)
    {
        std::memcpy(m_szDataFile, szDataFile, sizeof szDataFile);
        std::memcpy(m_szIndexFile, szIndexFile, sizeof szIndexFile);
    }
    return result;
}

CResult CMatDatabase::Compact()
{
    m_lastResult = CResult();
    CLibraryWorkFiles files;
    if (!CLibraryWorkFiles::For(GetFileSystem(), m_szIndexFile, files))
        return Fail("", NAMES_TOO_LONG);
    if (CResult replaceable = CheckReplaceable(files.index); !replaceable)
        return replaceable;
    CIndexHeader header;
    FillIndexHeader(header);
    header.m_nDeleted = 0;
    bool bCommitted = false;
    const CResult result = RewriteAndCommit(files, header, bCommitted, AfterFailedCommit::StayOnNewFiles);
    m_bLastRewriteCommitted = bCommitted;
    if (bCommitted)
        m_nDeleted = 0;
    return result;
}

CResult CMatDatabase::Save()
{
    m_lastResult = CResult();
    CResult result;
    if (m_nDeleted > COMPACT_THRESHOLD)
        result = Compact();
    else
    {
        CIndexHeader header;
        FillIndexHeader(header);
        result = SyncDataFile();
        if (result)
            result = WriteIndexFile(m_szIndexFile, header);
        // A rewrite that never finished is superseded by the index just
        // written, which matches the data file in place.
        CLibraryWorkFiles files;
        if (result && CLibraryWorkFiles::For(GetFileSystem(), m_szIndexFile, files))
            for (const std::string* pLeftover : {&files.commit, &files.tempIndex, &files.tempData})
                if (FileFacts::IsPlainFile(GetFileSystem(), *pLeftover))
                    GetFileSystem().Remove(pLeftover->c_str());
    }
    if (result)
        EndAppending();
    return result;
}

void CMatDatabase::Reset()
{
    DeleteContents();
    m_nVersion = DATABASE_VERSION;
    m_pDataList = new CMatDataList;
    AddCategory(nullptr, m_szRootName);
}
