// The lifecycle of a database on disk: open, first save, save as, save and
// compaction.

#include "database/MatDatabase.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/CategoryWalk.h"
#include "database/IndexFormat.h"
#include "database/LocationSnapshot.h"
#include "database/MatCategory.h"
#include "database/MatDataList.h"
#include "database/Material.h"
#include "database/RecordCopyMap.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace IndexFormat;

namespace
{
constexpr std::size_t INDEX_BUFFER_SIZE = 1 << 16;

// True when two paths name one existing file, however they are spelt.
bool SameFile(const char* pszA, const char* pszB)
{
    std::error_code error;
    return std::filesystem::equivalent(pszA, pszB, error) && !error;
}

// The file a path finally names, so that replacing it keeps a link a link.
std::filesystem::path ResolvedTarget(const char* pszPath)
{
    std::error_code error;
    std::filesystem::path target = std::filesystem::weakly_canonical(pszPath, error);
    return error ? std::filesystem::path(pszPath) : target;
}

void SyncFolder([[maybe_unused]] const std::filesystem::path& folder)
{
#ifndef _WIN32
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

}  // namespace

void CMatDatabase::FillIndexHeader(CIndexHeader& header) const
{
    header.m_nDeleted = m_nDeleted;
    header.m_nRootFlag = m_pRoot != nullptr ? 1 : 0;
    header.m_nUnitSystem = m_nUnitSystem;
    header.m_nVersion = m_nVersion;
}

void CMatDatabase::ApplyIndexHeader(const CIndexHeader& header)
{
    m_nDeleted = header.m_nDeleted;
    m_nUnitSystem = header.m_nUnitSystem;
    m_nVersion = header.m_nVersion;
}

int CMatDatabase::MakeTempFileNames(const char* pszIndexFile, char* pszDataFile,
                                    char* pszIndexFileOut)
{
    std::string base = pszIndexFile ? pszIndexFile : "";
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".idx") == 0)
        base.resize(base.size() - 4);
    if (base.empty() || base.back() == '/' || base.back() == '\\')
        return 0;
    base.back() = '$';
    // The "$" base is used as it stands: stripping an extension again would
    // turn "steel.v2" into "steel" and write over another library's files.
    const std::string data = base + ".mat";
    const std::string index = base + ".idx";
    if (index.size() >= DataFormat::PATH_SIZE)
        return 0;
    std::memcpy(pszDataFile, data.c_str(), data.size() + 1);
    std::memcpy(pszIndexFileOut, index.c_str(), index.size() + 1);
    return 1;
}

int CMatDatabase::WriteIndexFile(const char* pszIndexFile, const CIndexHeader& header) const
{
    // Written beside the target and renamed over it once complete and on
    // disk, so that an interrupted save leaves the previous index whole.
    const std::filesystem::path target = ResolvedTarget(pszIndexFile);
    const std::filesystem::path temporary = target.string() + ".saving";
    bool bWritten = false;
    {
        CBinaryFile file(temporary.string().c_str(), CBinaryFile::Mode::Write);
        if (!file.IsOpen())
            return 0;
        file.SetBuffer(INDEX_BUFFER_SIZE);
        std::vector<unsigned char> reserved(INDEX_RESERVED_SIZE, 0);
        unsigned char headerBytes[INDEX_HEADER_SIZE];
        header.Encode(headerBytes);
        bWritten = file.Write(reserved.data(), reserved.size()) &&
                   (m_pRoot == nullptr || m_pRoot->WriteIndex(file)) && file.Seek(0) &&
                   file.Write(headerBytes, sizeof headerBytes) && file.Sync();
        bWritten = file.Close() && bWritten;
    }
    std::error_code error;
    if (bWritten)
        std::filesystem::rename(temporary, target, error);
    if (!bWritten || error)
    {
        std::filesystem::remove(temporary, error);
        return 0;
    }
    SyncFolder(target.parent_path());
    return 1;
}

int CMatDatabase::Open(const char* pszBasePath, OpenMode mode)
{
    char szDataFile[DataFormat::PATH_SIZE];
    char szIndexFile[DataFormat::PATH_SIZE];
    if (!MakeFileNames(pszBasePath, szDataFile, szIndexFile))
        return 0;
    CBinaryFile file(szIndexFile, CBinaryFile::Mode::Read);
    if (!file.IsOpen())
        return 0;
    file.SetBuffer(INDEX_BUFFER_SIZE);
    unsigned char headerBytes[INDEX_HEADER_SIZE];
    if (file.Read(headerBytes, sizeof headerBytes) != sizeof headerBytes)
        return 0;
    CIndexHeader header;
    header.Decode(headerBytes);
    ApplyIndexHeader(header);
    std::memcpy(m_szDataFile, szDataFile, sizeof szDataFile);
    std::memcpy(m_szIndexFile, szIndexFile, sizeof szIndexFile);

    delete m_pRoot;
    m_pRoot = nullptr;
    if (m_pDataList == nullptr)
        m_pDataList = new CMatDataList;
    if (header.m_nRootFlag == 0)
        return 1;

    if (file.Seek(INDEX_RESERVED_SIZE))
    {
        // Every record header of the load is read through one open data file.
        CBinaryFile dataFile(m_szDataFile, CBinaryFile::Mode::Read);
        dataFile.SetBuffer(0);
        m_pDataList->SetHeaderSource(&dataFile);
        m_pRoot = new CMatCategory(this);
        m_pRoot->ReadIndex(file, nullptr);
        m_pDataList->SetHeaderSource(nullptr);
    }
    else
    {
        m_pRoot = new CMatCategory(this);
    }
    file.Close();

    if (m_nVersion < DATABASE_VERSION && mode == OpenMode::Upgrade)
    {
        const std::int32_t nReadVersion = m_nVersion;
        m_nVersion = DATABASE_VERSION;
        if (!Compact())
        {
            // The files stay as they were; the next open tries again.
            m_nVersion = nReadVersion;
            return 1;
        }
        Reset();
        Open(pszBasePath, OpenMode::ReadOnly);
        return 1;
    }
    return m_nVersion > DATABASE_VERSION ? 0 : 1;
}

int CMatDatabase::CreateFiles(const char* pszBasePath)
{
    if (pszBasePath == nullptr || *pszBasePath == '\0')
        return 0;
    char szDataFile[DataFormat::PATH_SIZE];
    char szIndexFile[DataFormat::PATH_SIZE];
    if (!MakeFileNames(pszBasePath, szDataFile, szIndexFile))
        return 0;

    const CLocationSnapshot before(m_pRoot);
    CBinaryFile file(szDataFile, CBinaryFile::Mode::Write);
    bool bOk = file.IsOpen() && (m_pRoot == nullptr || m_pRoot->WriteDataTo(file));
    bOk = file.Close() && bOk;
    CIndexHeader header;
    FillIndexHeader(header);
    if (!bOk || !WriteIndexFile(szIndexFile, header))
    {
        before.Restore();
        return 0;
    }
    // The names change only once both files are complete.
    std::memcpy(m_szDataFile, szDataFile, sizeof szDataFile);
    std::memcpy(m_szIndexFile, szIndexFile, sizeof szIndexFile);
    return 1;
}

int CMatDatabase::CopyRecordsTo(const char* pszNewDataFile, CRecordCopyMap& copies)
{
    {
        CBinaryFile newFile(pszNewDataFile, CBinaryFile::Mode::Write);
        if (!newFile.IsOpen())
            return 0;
        CBinaryFile oldFile(m_szDataFile, CBinaryFile::Mode::Read);
        if (!oldFile.IsOpen())
            return 0;
        newFile.SetBuffer(1 << 20);
        oldFile.SetBuffer(0);
        oldFile.EnableReadAhead(1 << 20);
        if (m_pRoot != nullptr && !m_pRoot->CopyData(oldFile, newFile, copies))
            return 0;
        if (!newFile.Sync() || !newFile.Close())
            return 0;
    }
    // The entries keep their offsets into the old file; the caller moves
    // them onto the new one once the whole operation has succeeded.
    return 1;
}

int CMatDatabase::RewriteFiles(const char* pszDataFile, const char* pszIndexFile,
                               const CIndexHeader& header, const CLocationSnapshot& before)
{
    CRecordCopyMap copies;
    if (!CopyRecordsTo(pszDataFile, copies))
        return 0;
    copies.Apply(m_pRoot);
    if (!WriteIndexFile(pszIndexFile, header))
    {
        before.Restore();
        return 0;
    }
    return 1;
}

int CMatDatabase::SaveAs(const char* pszBasePath)
{
    char szDataFile[DataFormat::PATH_SIZE];
    char szIndexFile[DataFormat::PATH_SIZE];
    if (!MakeFileNames(pszBasePath, szDataFile, szIndexFile))
        return 0;
    // The same pair under another spelling is saved in place: copying a
    // data file onto itself would truncate it first.
    if (SameFile(szDataFile, m_szDataFile) || SameFile(szIndexFile, m_szIndexFile))
        return Save();

    CIndexHeader header;
    FillIndexHeader(header);
    const CLocationSnapshot before(m_pRoot);
    if (!RewriteFiles(szDataFile, szIndexFile, header, before))
        return 0;
    std::memcpy(m_szDataFile, szDataFile, sizeof szDataFile);
    std::memcpy(m_szIndexFile, szIndexFile, sizeof szIndexFile);
    return 1;
}

int CMatDatabase::Compact()
{
    char szTempData[DataFormat::PATH_SIZE];
    char szTempIndex[DataFormat::PATH_SIZE];
    if (!MakeTempFileNames(m_szIndexFile, szTempData, szTempIndex))
        return 0;
    if (SameFile(szTempData, m_szDataFile) || SameFile(szTempIndex, m_szIndexFile))
        return 0;
    CIndexHeader header;
    FillIndexHeader(header);
    header.m_nDeleted = 0;
    const CLocationSnapshot before(m_pRoot);
    if (!RewriteFiles(szTempData, szTempIndex, header, before))
        return 0;
    if (std::remove(m_szIndexFile) != 0)
    {
        before.Restore();
        return 0;
    }
    // From here the complete temporary pair holds the database.
    if (std::remove(m_szDataFile) != 0 || std::rename(szTempIndex, m_szIndexFile) != 0 ||
        std::rename(szTempData, m_szDataFile) != 0)
        return 0;
    m_nDeleted = 0;
    return 1;
}

int CMatDatabase::Save()
{
    if (m_nDeleted > COMPACT_THRESHOLD)
        return Compact();
    CIndexHeader header;
    FillIndexHeader(header);
    return WriteIndexFile(m_szIndexFile, header);
}

void CMatDatabase::Reset()
{
    DeleteContents();
    m_nVersion = DATABASE_VERSION;
    m_pDataList = new CMatDataList;
    AddCategory(nullptr, m_szRootName);
}
