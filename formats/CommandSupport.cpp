/*
 * Shared groundwork for commands that work on a library: opening it for reading or writing, taking
 * the writer lock, measuring how much of the data file is in use, and printing JSON. Opening and
 * locking both derive the two file names from the library name first. Failures leave as
 * exceptions: CCommandError carries its text, while a lock held by someone else is reported on
 * standard error and leaves as an exit code. The record counts work from a file size that the
 * caller passes in.
 */
#include "formats/CommandSupport.h"

#include "database/DataFormat.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/WriterLock.h"
#include "formats/CommandError.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

// The outputs are assigned only after both names have fitted their buffers, so a throw leaves the
// caller's strings as they were.
void LibraryFileNames(const std::string& strLibrary, std::string& strDataFile,
                      std::string& strIndexFile)
{
    char szDataFile[DataFormat::PATH_SIZE];
    char szIndexFile[DataFormat::PATH_SIZE];
    if (!CMatDatabase::MakeFileNames(strLibrary.c_str(), szDataFile, szIndexFile))
        throw CCommandError(strLibrary + ": the library's file names would be longer than " +
                            std::to_string(DataFormat::PATH_SIZE - 1) + " characters");
    strDataFile = szDataFile;
    strIndexFile = szIndexFile;
}

namespace
{
std::unique_ptr<CMatDatabase> OpenLibrary(const std::string& strLibrary, bool bRecover)
{
    std::string strDataFile;
    std::string strIndexFile;
    LibraryFileNames(strLibrary, strDataFile, strIndexFile);
    std::error_code error;
    // The error_code form keeps file system errors from throwing; a path that cannot be examined
    // is reported like a missing one.
    if (!std::filesystem::is_regular_file(strIndexFile, error))
        throw CCommandError(strIndexFile + ": no such library index file");

    auto pDatabase = std::make_unique<CMatDatabase>(strLibrary.c_str());
    // Has to be set before Open, since recovery is part of opening.
    pDatabase->SetRecoveryAllowed(bRecover);
    if (const CResult opened = pDatabase->Open(strLibrary.c_str(), CMatDatabase::OpenMode::ReadOnly); !opened)
    {
        // The version is looked at first, so that a library from a newer program is named as such
        // and not as a damaged index.
        if (pDatabase->m_nVersion > DATABASE_VERSION)
            throw CCommandError(strIndexFile + ": format version " +
                                std::to_string(pDatabase->m_nVersion) +
                                " is newer than this program's " +
                                std::to_string(DATABASE_VERSION));
        // A file the system would not open says why; it may well be an index.
        const bool bNotAnIndex = opened.GetWhat().ends_with("not a library index file");
        throw CCommandError(opened.EndWithReason(bNotAnIndex ? strIndexFile + ": not a library index (its header cannot be read)"
                                                             : opened.GetFailure()));
    }
    // What the writer's open repaired of an interrupted write.
    for (const std::string& strNote : pDatabase->GetRecoveryNotes())
        std::cerr << "note: " << strNote << '\n';
    return pDatabase;
}
}  // namespace

std::unique_ptr<CMatDatabase> OpenLibraryForReading(const std::string& strLibrary)
{
    return OpenLibrary(strLibrary, false);
}

std::unique_ptr<CMatDatabase> OpenLibraryForWriting(const std::string& strLibrary)
{
    // The caller is the library's one writer: it may recover leftovers.
    return OpenLibrary(strLibrary, true);
}

std::unique_ptr<CWriterLock> LockLibraryForWriting(const std::string& strLibrary, bool bBreakLock)
{
    std::string strDataFile;
    std::string strIndexFile;
    LibraryFileNames(strLibrary, strDataFile, strIndexFile);
    auto pLock = std::make_unique<CWriterLock>();
    // Only Acquired returns the lock, and the caller then owns it. Every other outcome throws, so
    // a returned pointer is never null.
    switch (pLock->Acquire(strIndexFile.c_str(), bBreakLock))
    {
    case CWriterLock::Result::Acquired:
        return pLock;
    case CWriterLock::Result::Held:
        std::cerr << strIndexFile << ": the library is in use by " << pLock->GetHolder().Describe()
                  << "; nothing was written\n";
        throw CLI::RuntimeError(EXIT_LIBRARY_LOCKED);
    case CWriterLock::Result::OtherHost:
        std::cerr << strIndexFile << ": the library was locked by " << pLock->GetHolder().Describe()
                  << ", which cannot be seen from this host; nothing was written (--break-lock "
                     "takes the lock over once that holder is known to be gone)\n";
        throw CLI::RuntimeError(EXIT_LIBRARY_LOCKED);
    default:
        throw CCommandError(pLock->GetLastFailure() + "; nothing was written");
    }
}

CMatDatabase* KeepUntilExit(std::unique_ptr<CMatDatabase> pDatabase)
{
    // Reachable from here until the end, never destroyed.
    static auto* pKept = new std::vector<CMatDatabase*>;
    // Ownership is given up here for good: the caller gets a plain pointer that stays valid until
    // the program ends and must not be deleted.
    pKept->push_back(pDatabase.release());
    return pKept->back();
}

std::int64_t FileSizeOrZero(const char* pszPath)
{
    // A missing or unreadable file counts as size 0, which the record functions below take as a
    // file without records.
    std::error_code error;
    const auto nSize = std::filesystem::file_size(pszPath, error);
    return error ? 0 : static_cast<std::int64_t>(nSize);
}

std::int64_t CountUnusedRecords(std::int64_t nDataFileSize, std::size_t nUsedRecords)
{
    // The division drops an incomplete record at the file's end. More used records than places
    // would give a negative number, which is returned as 0.
    const std::int64_t nUnused =
        nDataFileSize / DataFormat::DATA_RECORD_SIZE - static_cast<std::int64_t>(nUsedRecords);
    return nUnused > 0 ? nUnused : 0;
}

bool RecordInsideDataFile(std::int32_t nOffset, std::int64_t nDataFileSize)
{
    // The sum is made in 64 bits, since an offset near the 32-bit limit plus a record's size would
    // overflow. The record must fit entirely, not just begin inside the file.
    return nOffset >= 0 &&
           std::int64_t{nOffset} + DataFormat::DATA_RECORD_SIZE <= nDataFileSize;
}

std::size_t CountUsedRecords(const CMatDatabase& database, std::int64_t nDataFileSize)
{
    // Records that lie where the file's records lie end to end take one bit
    // of a map over those places; a record anywhere else (another writer's)
    // is counted apart.
    std::vector<bool> used(static_cast<std::size_t>(nDataFileSize / DataFormat::DATA_RECORD_SIZE));
    std::vector<std::int32_t> elsewhere;
    std::size_t nUsed = 0;
    for (const CMatData* pRecord = database.GetDataList()->GetHead(); pRecord;
         pRecord = pRecord->m_pNext)
    {
        // The first material's offset stands for the whole data record. Records without a
        // material, or lying outside the file, are not counted.
        const CMaterial* pMember = pRecord->GetFirst();
        if (pMember == nullptr || !RecordInsideDataFile(pMember->m_nOffset, nDataFileSize))
            continue;
        if (pMember->m_nOffset % DataFormat::DATA_RECORD_SIZE != 0)
        {
            elsewhere.push_back(pMember->m_nOffset);
            continue;
        }
        // The slot is within the map: the record was found to fit in the file and starts at a
        // multiple of the record size.
        const auto nSlot = static_cast<std::size_t>(pMember->m_nOffset / DataFormat::DATA_RECORD_SIZE);
        // Two list entries at the same offset occupy one place in the file and count once.
        if (!used[nSlot])
        {
            used[nSlot] = true;
            ++nUsed;
        }
    }
    // std::unique removes only neighbouring duplicates, hence the sort: offsets {700, 100, 700}
    // become {100, 700, 700} and count as 2.
    std::sort(elsewhere.begin(), elsewhere.end());
    return nUsed + static_cast<std::size_t>(std::unique(elsewhere.begin(), elsewhere.end()) - elsewhere.begin());
}

std::string JsonText(const Json& value)
{
    // Writes everything on one line and keeps UTF-8 letters unescaped. Bytes that are not valid
    // UTF-8 become the replacement character, where the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
