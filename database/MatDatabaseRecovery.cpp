// Writes that a crash may interrupt, and what the next open makes of them.
//
// A rewrite (compaction, Save As) writes the new pair "<data>$" and
// "<index>$", each flushed, then a commit record "<index>$commit" naming
// both (size and hash), flushed, and flushes the folder. Its commit point is
// the rename of "<data>$" over the data file; the folder is flushed, the
// index renamed over the old one, the folder flushed again, and only then
// the commit record removed. A pending index "<index>$" holds the library
// only when the commit record is whole and both the pending index and the
// data file in place are the files it names: proof that the data file is
// the new one. Otherwise the pending pair is a rewrite that never reached
// its commit point, and the old pair is whole.
//
// A record rewritten where it stands (the property sheet's OK, a type's
// rename) first has its old bytes written to a journal "<data>$journal",
// flushed with its folder; then the new record is written and flushed, and
// the journal removed. A whole journal thus means the record may be torn:
// the writer's open puts the old bytes back, and readers read the old
// bytes through it (BinaryFile.h). A journal that is not whole was never
// flushed, so its record was never touched, and it is removed.
//
// An append (an import, or records put back as they were saved) writes
// "<data>$append" with the data file's length and the index in place,
// flushed with its folder, before the first record is appended; a save
// removes it once the new index is durable. While the named index still
// stands, the bytes beyond that length belong to no saved library and are
// cut off.
//
// Every change here is made only by a caller that allowed recovery (the
// library's one writer); any other open only decides which index to read.
// A name held by a link or anything but a plain file is never touched.

#include "database/MatDatabase.h"

#include "database/BinaryFile.h"
#include "database/CategoryWalk.h"
#include "database/FileFacts.h"
#include "database/FileFingerprint.h"
#include "database/FileSystem.h"
#include "database/IndexFormat.h"
#include "database/LibraryWorkFiles.h"
#include "database/LocationSnapshot.h"
#include "database/MatCategory.h"
#include "database/Material.h"
#include "database/MatData.h"
#include "database/RecordCopyMap.h"
#include "database/RecordJournal.h"
#include "database/RecoveryRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// True when a plain file was there and is gone.
bool RemoveLeftover(CFileSystem& fileSystem, const std::string& path)
{
    return FileFacts::IsPlainFile(fileSystem, path) && fileSystem.Remove(path.c_str());
}

// Puts back the record that an interrupted rewrite in place may have torn
// and removes its journal, or removes a journal that was never whole;
// false while a journal stays. A data file that is gone needs nothing put
// back.
bool ResolveJournal(CFileSystem& fileSystem, const std::string& journalPath, const std::string& dataFile,
                    std::string& note)
{
    if (!FileFacts::IsPlainFile(fileSystem, journalPath))
        return !FileFacts::Exists(fileSystem, journalPath);
    CRecordJournal journal;
    const bool bWhole = journal.Read(fileSystem, journalPath);
    if (bWhole && FileFacts::IsRegularFile(fileSystem, dataFile))
    {
        CBinaryFile file(fileSystem, dataFile.c_str(), CBinaryFile::Mode::Update);
        const bool bPutBack = file.IsOpen() && journal.RollBack(file);
        if (!file.Close() || !bPutBack)
            return false;
    }
    if (!fileSystem.Remove(journalPath.c_str()))
        return false;
    fileSystem.SyncFolderOf(journalPath);
    note = bWhole ? dataFile + ": the record at offset " + std::to_string(journal.GetOffset()) +
                        " was put back as it was before a rewrite that did not finish"
                  : journalPath + ": removed, a rewrite that never began";
    return true;
}

// What an entry's rewrite may change in memory, to be put back when the
// record on disk stays as it was: its values, time stamp and check-in name.
class CEntrySnapshot
{
public:
    explicit CEntrySnapshot(const CMaterial& entry)
        : m_nStoredSize(entry.m_nStoredSize),
          m_block(entry.HasData(), entry.HasData() + (entry.HasData() != nullptr ? DATA_BLOCK_SIZE : 0))
    {
        if (entry.m_pShared != nullptr)
        {
            m_time = entry.m_pShared->m_tmUpdated;
            std::copy(std::begin(entry.m_pShared->m_szCheckIn), std::end(entry.m_pShared->m_szCheckIn),
                      m_szCheckIn);
        }
    }

    void Restore(CMaterial& entry) const
    {
        if (entry.m_pShared != nullptr)
        {
            entry.m_pShared->m_tmUpdated = m_time;
            std::copy(std::begin(m_szCheckIn), std::end(m_szCheckIn), entry.m_pShared->m_szCheckIn);
            for (CMaterial* pMember = entry.m_pShared->GetFirst(); pMember; pMember = pMember->m_pNextShared)
                pMember->m_nStoredSize = m_nStoredSize;
        }
        entry.m_nStoredSize = m_nStoredSize;
        if (!entry.HasData() && !m_block.empty())
            entry.m_pData = AllocDataBlock();
        if (entry.HasData() && !m_block.empty())
            std::copy(m_block.begin(), m_block.end(), entry.m_pData.get());
    }

private:
    std::int32_t m_nStoredSize;
    std::vector<unsigned char> m_block;
    CMatTime m_time;
    char m_szCheckIn[DataFormat::NAME_SIZE] = {};
};

bool IsCommitProven(CFileSystem& fileSystem, const CLibraryWorkFiles& files)
{
    if (!FileFacts::IsPlainFile(fileSystem, files.tempIndex) || !FileFacts::IsPlainFile(fileSystem, files.commit))
        return false;
    CRecoveryRecord record;
    CFileFingerprint index;
    CFileFingerprint data;
    return record.Read(fileSystem, files.commit, CRecoveryRecord::Kind::Commit) &&
           CFileFingerprint::Of(fileSystem, files.tempIndex.c_str(), index) && index == record.GetIndex() &&
           CFileFingerprint::Of(fileSystem, files.data.c_str(), data) && data == record.GetData();
}

// Cuts the data file back to its length before the appends, durably.
bool CutBack(CFileSystem& fileSystem, const std::string& dataFile, std::int64_t nSize)
{
    CBinaryFile file(fileSystem, dataFile.c_str(), CBinaryFile::Mode::Update);
    if (!file.IsOpen())
        return false;
    const std::int64_t nNow = file.GetSize();
    const bool bCut = nNow >= 0 && (nNow <= nSize || (file.Truncate(nSize) && file.Sync()));
    return file.Close() && bCut;
}

// Resolves an append marker; false when it has to stay (nothing could be
// decided or the cut failed).
bool ResolveAppendMarker(CFileSystem& fileSystem, const CLibraryWorkFiles& files, bool& bIndexReplaced)
{
    bIndexReplaced = false;
    if (!FileFacts::IsPlainFile(fileSystem, files.append))
        return true;
    CRecoveryRecord marker;
    // A marker cut short was never flushed, so nothing was appended after it.
    if (marker.Read(fileSystem, files.append, CRecoveryRecord::Kind::Append))
    {
        CFileFingerprint index;
        if (!CFileFingerprint::Of(fileSystem, files.index.c_str(), index))
            return false;
        bIndexReplaced = !(index == marker.GetIndex());
        if (!bIndexReplaced && !CutBack(fileSystem, files.data, marker.GetData().nSize))
            return false;
    }
    return fileSystem.Remove(files.append.c_str());
}
}  // namespace

void CMatDatabase::RecoverLeftovers(bool bRepair, char* pszIndexToRead)
{
    m_recoveryNotes.clear();
    CLibraryWorkFiles files;
    if (!CLibraryWorkFiles::For(GetFileSystem(), m_szIndexFile, files))
        return;
    // A torn record first: the commit proof below holds the data file to
    // the bytes it had before the rewrite in place, as readers see them.
    std::string note;
    if (bRepair && ResolveJournal(GetFileSystem(), files.journal, files.data, note) && !note.empty())
        m_recoveryNotes.push_back(note);
    if (IsCommitProven(GetFileSystem(), files))
    {
        if (bRepair && GetFileSystem().Rename(files.tempIndex.c_str(), files.index.c_str()) &&
            GetFileSystem().SyncFolderOf(files.index))
        {
            RemoveLeftover(GetFileSystem(), files.commit);
            m_recoveryNotes.push_back(files.index + ": the rewrite interrupted after its commit point was completed");
        }
        else if (!bRepair || FileFacts::IsPlainFile(GetFileSystem(), files.tempIndex))
        {
            std::memcpy(pszIndexToRead, files.tempIndex.c_str(), files.tempIndex.size() + 1);
            return;  // the appends, if any, wait for the rename
        }
    }
    else if (bRepair)
    {
        // Never committed: the commit record goes first, then the pair.
        for (const std::string* pLeftover : {&files.commit, &files.tempIndex, &files.tempData})
            NoteRemoved(*pLeftover, RemoveLeftover(GetFileSystem(), *pLeftover));
    }
    if (!bRepair)
        return;
    // Index files whose writing a crash interrupted are never complete.
    for (const std::string* pLeftover : {&files.saving, &files.oldSaving})
        NoteRemoved(*pLeftover, RemoveLeftover(GetFileSystem(), *pLeftover));
    bool bIndexReplaced = false;
    const bool bHadMarker = FileFacts::IsPlainFile(GetFileSystem(), files.append);
    if (ResolveAppendMarker(GetFileSystem(), files, bIndexReplaced) && bHadMarker && !bIndexReplaced)
        m_recoveryNotes.push_back(files.data + ": records appended by a write that was never saved were cut off");
}

void CMatDatabase::NoteRemoved(const std::string& leftover, bool bRemoved)
{
    if (bRemoved)
        m_recoveryNotes.push_back(leftover + ": removed, left by a write that did not finish");
}

CResult CMatDatabase::StampedWrite(CMaterial& entry, CBinaryFile& file, const char* pszCheckIn)
{
    // A new record is appended: until an index names it nothing refers to it.
    if (!entry.HasData() || entry.m_nOffset < 0)
    {
        const CResult written = entry.WriteData(file, pszCheckIn);
        return written ? written : Fail(written);
    }
    if (CResult resolved = ResolveEarlierJournal(); !resolved)
        return resolved;
    const std::string journalPath = CRecordJournal::PathFor(GetFileSystem(), m_szDataFile);
    const std::int64_t nSize = file.GetSize();
    const std::int64_t nOffset = entry.m_nOffset;
    std::vector<unsigned char> old(
        static_cast<std::size_t>(std::clamp<std::int64_t>(nSize - nOffset, 0, DataFormat::DATA_RECORD_SIZE)));
    if (nSize < 0 || (!old.empty() && file.ReadAt(nOffset, old.data(), old.size()) != old.size()))
        return Fail(file, "read error");
    const CRecordJournal journal(nOffset, nSize, std::move(old));
    // The journal is on the disk, name and all, before the record changes.
    if (!journal.Write(GetFileSystem(), journalPath) || !GetFileSystem().SyncFolderOf(journalPath))
    {
        const CResult failed = FailWithErrno(journalPath, "cannot be written; the record is as it was");
        GetFileSystem().Remove(journalPath.c_str());
        return failed;
    }
    const CEntrySnapshot before(entry);
    if (entry.WriteData(file, pszCheckIn) && file.Sync() && GetFileSystem().Remove(journalPath.c_str()))
    {
        // Without this flush a crash could bring the journal back, and with
        // it the old record; the new one is whole either way.
        GetFileSystem().SyncFolderOf(journalPath);
        return CResult();
    }
    // Not written whole, or the journal cannot go: the old bytes go back.
    const int nSystemError = file.HasFailed() ? file.GetSystemError() : (errno != 0 ? errno : EIO);
    before.Restore(entry);
    if (journal.RollBack(file) && GetFileSystem().Remove(journalPath.c_str()))
        return Fail(m_szDataFile, "the record cannot be rewritten; it is as it was", nSystemError);
    return Fail(m_szDataFile,
                "the record cannot be rewritten; the next open for writing puts it back as it was, and readers see it so meanwhile",
                nSystemError);
}

CResult CMatDatabase::ResolveEarlierJournal()
{
    const std::string journalPath = CRecordJournal::PathFor(GetFileSystem(), m_szDataFile);
    if (!FileFacts::Exists(GetFileSystem(), journalPath))
        return CResult();
    if (FileFacts::IsTakenByOther(GetFileSystem(), journalPath))
        return Fail(journalPath, "the name of the temporary file is taken");
    // Only the library's writer may put back what another write left.
    std::string note;
    if (m_bRecoveryAllowed && ResolveJournal(GetFileSystem(), journalPath, FileFacts::ResolvedTarget(GetFileSystem(), m_szDataFile), note))
        return CResult();
    return Fail(journalPath, "a rewrite of a record did not finish; the library's writer puts it back "
                             "when it opens the library");
}

CResult CMatDatabase::BeginAppending()
{
    CLibraryWorkFiles files;
    if (!CLibraryWorkFiles::For(GetFileSystem(), m_szIndexFile, files))
        return Fail("", "the file names are too long");
    if (FileFacts::IsTakenByOther(GetFileSystem(), files.append))
        return Fail(files.append, "the name of the temporary file is taken");
    CFileFingerprint index;
    if (!CFileFingerprint::Of(GetFileSystem(), files.index.c_str(), index))
        return FailWithErrno(files.index, "read error");
    CFileFingerprint data;
    {
        CBinaryFile file(GetFileSystem(), files.data.c_str(), CBinaryFile::Mode::Read);
        data.nSize = file.GetSize();
        if (data.nSize < 0)
            return Fail(file, "cannot be opened");
    }
    // The marker is durable before the first record that it may cut off.
    if (!CRecoveryRecord(CRecoveryRecord::Kind::Append, data, index).Write(GetFileSystem(), files.append) ||
        !GetFileSystem().SyncFolderOf(files.append))
    {
        const CResult failed = FailWithErrno(files.append, "cannot be written");
        GetFileSystem().Remove(files.append.c_str());
        return failed;
    }
    m_bAppending = true;
    return CResult();
}

CMatDatabase::RollBack CMatDatabase::RollBackAppends()
{
    m_bAppending = false;
    CLibraryWorkFiles files;
    bool bIndexReplaced = false;
    if (!CLibraryWorkFiles::For(GetFileSystem(), m_szIndexFile, files) || !ResolveAppendMarker(GetFileSystem(), files, bIndexReplaced))
        return RollBack::Failed;
    return bIndexReplaced ? RollBack::IndexReplaced : RollBack::Restored;
}

void CMatDatabase::EndAppending()
{
    if (!m_bAppending)
        return;
    m_bAppending = false;
    CLibraryWorkFiles files;
    if (CLibraryWorkFiles::For(GetFileSystem(), m_szIndexFile, files))
        RemoveLeftover(GetFileSystem(), files.append);
}

CResult CMatDatabase::PutBackRecords(const std::map<std::int32_t, std::vector<unsigned char>>& records)
{
    m_lastResult = CResult();
    // Only the records the index names go back; the others are unused.
    std::map<std::int32_t, std::vector<CMaterial*>> users;
    WalkCategories(m_pRoot, [&](CMatCategory* pCategory) {
        for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry; pEntry = pEntry->m_pNext)
            if (records.contains(pEntry->m_nOffset))
                users[pEntry->m_nOffset].push_back(pEntry);
        return true;
    });
    if (users.empty())
        return CResult();
    if (CResult begun = BeginAppending(); !begun)
        return begun;
    const CLocationSnapshot before(m_pRoot);
    bool bWritten = false;
    CResult appended;
    {
        CBinaryFile file(GetFileSystem(), m_szDataFile, CBinaryFile::Mode::Update);
        bWritten = file.IsOpen() && file.SeekToEnd();
        for (const auto& [nOffset, entries] : users)
        {
            const std::vector<unsigned char>& bytes = records.at(nOffset);
            const std::int64_t nPosition = file.Tell();
            bWritten = bWritten && nPosition < DataFormat::RECORD_OFFSET_LIMIT &&
                       file.Write(bytes.data(), bytes.size());
            if (!bWritten)
                break;
            for (CMaterial* pEntry : entries)
                pEntry->m_nOffset = static_cast<std::int32_t>(nPosition);
        }
        bWritten = file.Close() && bWritten;
        if (!bWritten)
            appended = file.Failure("the saved records cannot be appended");
    }
    NoteDataWritten();
    // Saved as it was read: the records left behind wait for a compaction,
    // as an import's updated ones do, and closing never starts one.
    const CResult saved = appended ? Save() : appended;
    if (saved)
        return saved;
    before.Restore();
    RollBackAppends();
    return Fail(saved);
}

CResult CMatDatabase::RewriteAndCommit(const CLibraryWorkFiles& files, const CIndexHeader& header,
                                       bool& bCommitted, AfterFailedCommit afterFailedCommit)
{
    bCommitted = false;
    const std::string taken = files.FirstTaken(GetFileSystem());
    if (!taken.empty())
        return Fail(taken, "the name of the temporary file is taken");
    const CLocationSnapshot before(m_pRoot);
    m_rewriteNotes.clear();
    CRecordCopyMap copies;
    std::optional<CFileFingerprint> dataWritten;
    if (CResult copied = CopyRecordsTo(files.tempData.c_str(), files.data, copies, dataWritten); !copied)
    {
        GetFileSystem().Remove(files.tempData.c_str());
        return copied;
    }
    copies.Apply(m_pRoot);
    const CResult result = CommitPair(files, header, bCommitted, dataWritten);
    if (!result && (!bCommitted || afterFailedCommit == AfterFailedCommit::KeepOwnFiles))
        before.Restore();
    return result;
}

CResult CMatDatabase::CommitPair(const CLibraryWorkFiles& files, const CIndexHeader& header, bool& bCommitted,
                                 const std::optional<CFileFingerprint>& dataWritten)
{
    bCommitted = false;
    const auto abandon = [&](const CResult& failed) {
        // The commit record first: without it the pair is never taken.
        GetFileSystem().Remove(files.commit.c_str());
        GetFileSystem().Remove(files.tempIndex.c_str());
        GetFileSystem().Remove(files.tempData.c_str());
        return failed;
    };
    if (CResult written = WriteIndexBytes(files.tempIndex, header, files.index); !written)
        return abandon(written);
    CFileFingerprint data = dataWritten.value_or(CFileFingerprint{});
    CFileFingerprint index;
    if ((!dataWritten && !CFileFingerprint::Of(GetFileSystem(), files.tempData.c_str(), data)) ||
        !CFileFingerprint::Of(GetFileSystem(), files.tempIndex.c_str(), index) ||
        !CRecoveryRecord(CRecoveryRecord::Kind::Commit, data, index).Write(GetFileSystem(), files.commit))
        return abandon(FailWithErrno(files.commit, "the commit record cannot be written"));
    // A journal beside the data file replaced would be laid over the new
    // one: its record goes back into the old file first.
    std::string note;
    if (!ResolveJournal(GetFileSystem(), files.journal, files.data, note))
        return abandon(FailWithErrno(files.journal, "a rewrite of a record in " + files.data + " did not finish"));
    // The pair and the record are durable before the commit depends on them.
    if (!GetFileSystem().SyncFolderOf(files.commit))
        return abandon(FailWithErrno(files.commit, "the folder cannot be flushed to disk"));
    if (!GetFileSystem().Rename(files.tempData.c_str(), files.data.c_str()))
        return abandon(FailWithErrno(files.data, "the new data file cannot replace the old one"));
    bCommitted = true;
    // The commit is durable before the index rename, which relies on it.
    if (!GetFileSystem().SyncFolderOf(files.data) ||
        !GetFileSystem().Rename(files.tempIndex.c_str(), files.index.c_str()))
        return FailWithErrno(files.index, "the new index waits as " + files.tempIndex + "; the next open completes it");
    // The new index is durable before the record that proves it goes.
    if (GetFileSystem().SyncFolderOf(files.index))
        GetFileSystem().Remove(files.commit.c_str());
    return CResult();
}

CResult CMatDatabase::CommitNewLibrary(const char* pszBasePath, bool& bCommitted,
                                       const std::optional<CFileFingerprint>& dataWritten)
{
    m_lastResult = CResult();
    bCommitted = false;
    char szDataFile[DataFormat::PATH_SIZE];
    char szIndexFile[DataFormat::PATH_SIZE];
    CLibraryWorkFiles files;
    if (!MakeFileNames(pszBasePath, szDataFile, szIndexFile) || !CLibraryWorkFiles::For(GetFileSystem(), szIndexFile, files))
        return Fail("", "the file names are too long");
    if (files.tempData != m_szDataFile)
        return Fail(m_szDataFile, "not the pending data file of " + files.index);
    const std::string taken = files.FirstTaken(GetFileSystem());
    if (!taken.empty())
        return Fail(taken, "the name of the temporary file is taken");
    CIndexHeader header;
    FillIndexHeader(header);
    const CResult result = CommitPair(files, header, bCommitted, dataWritten);
    if (bCommitted)
    {
        std::memcpy(m_szDataFile, szDataFile, sizeof szDataFile);
        std::memcpy(m_szIndexFile, szIndexFile, sizeof szIndexFile);
    }
    return result;
}
