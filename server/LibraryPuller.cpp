#include "server/LibraryPuller.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/FileFacts.h"
#include "database/FileSystem.h"
#include "database/LibraryWorkFiles.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/MaterialProperty.h"
#include "database/WriterLock.h"
#include "server/CopyRowReader.h"
#include "server/MaterialRunRow.h"
#include "server/RecordColumns.h"
#include "server/ServerConnection.h"
#include "server/ServerError.h"
#include "server/ServerSchema.h"
#include "server/ServerSql.h"
#include "server/VersionChoice.h"
#include "units/NumberText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
constexpr std::size_t WRITE_BUFFER_SIZE = 1 << 20;
// The record rows' fields: id, type, time fields, check-in name, block,
// block rows, then the eight value columns.
constexpr int FIRST_VALUE_FIELD = 6;

// A record whose block or type is not what its row's columns, or its
// materials, say: a value nobody published.
[[noreturn]] void Mismatch(const CServerConnection& connection, const std::string& strName, int nVersion,
                           std::size_t nRecord, const std::string& strWhat)
{
    throw CServerError("version " + std::to_string(nVersion) + " of \"" + strName + "\" on the server at " +
                       connection.Describe() + ": record " + std::to_string(nRecord) + " " + strWhat +
                       "; nothing was written");
}

// A name as a library's field holds it: no zero byte, within its width.
bool IsFieldText(std::string_view text, std::size_t nMaxBytes)
{
    return text.size() <= nMaxBytes && text.find('\0') == std::string_view::npos;
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// A text of the server's bytes, cut to its field as the files cut it.
template <std::size_t N>
void CopyField(char (&szField)[N], std::string_view bytes)
{
    // The view need not end in a zero, so it goes through a string. Taking at most N - 1 bytes
    // leaves room for the terminator: a field of 8 keeps 7 bytes of a longer text.
    const std::string text(bytes.substr(0, N - 1));
    ByteCodec::CopyText(szField, text.c_str());
}

// The pending pair a pull writes first ("<data>$", "<index>$" and the commit
// record beside them), removed again unless the pull completes.
class CScratchPair
{
public:
    // To be made only after the target and scratch names were found free: Discard removes files by
    // name and cannot tell who created them.
    explicit CScratchPair(const CLibraryWorkFiles& files) : m_files(files) {}
    ~CScratchPair()
    {
        if (!m_bKept)
            Discard();
    }
    CScratchPair(const CScratchPair&) = delete;
    CScratchPair& operator=(const CScratchPair&) = delete;

    const std::string& Data() const { return m_files.tempData; }
    const std::string& Index() const { return m_files.tempIndex; }
    void Keep() { m_bKept = true; }

    // Removes whatever of the library the pull has written, the commit
    // record first: a pending pair without it is never taken for a library,
    // and a data file in place without its index is none either.
    void Discard() const
    {
        CFileSystem& fileSystem = CFileSystem::Current();
        // A missing file is no error, since the pull may have failed before creating it.
        for (const std::string* pName : {&m_files.commit, &m_files.tempIndex, &m_files.tempData, &m_files.data})
            if (FileFacts::IsPlainFile(*pName))
                fileSystem.Remove(pName->c_str());
        // Syncing the folder makes the removals themselves last through a crash.
        fileSystem.SyncFolderOf(m_files.index);
    }

private:
    CLibraryWorkFiles m_files;
    bool m_bKept = false;
};

// Builds the library in memory from the server's rows, then writes it.
class CLibraryBuilder
{
public:
    CLibraryBuilder(CServerConnection& connection, const std::string& strName, const CVersionFacts& facts,
                    const CScratchPair& scratch)
        : m_connection(connection), m_strName(strName), m_facts(facts), m_database(scratch.Data().c_str())
    {
        // The scratch names are set as they stand, not derived from a base.
        ByteCodec::CopyText(m_database.m_szDataFile, scratch.Data().c_str());
        ByteCodec::CopyText(m_database.m_szIndexFile, scratch.Index().c_str());
        m_database.m_nUnitSystem = facts.nUnitSystem;
    }

    // Categories come in traversal order, so a parent before its children
    // and each parent's children in their order: each is linked at once.
    void ReadCategories()
    {
        // The columns are read as id, parent id (null for the root), position among the parent's
        // children, and name.
        CCopyRowReader copy(m_connection, ServerSql::COPY_CATEGORIES_OUT, 4);
        while (copy.NextRow())
        {
            // Ids must run 0, 1, 2 and so on with the rows, which is what lets an id serve as an
            // index into the tables below.
            const auto nId = static_cast<std::int32_t>(m_categories.size());
            const std::int32_t nParent = copy.IsNull(1) ? -1 : copy.Int32(1);
            // Only row 0 may lack a parent, and a later row must name one that has already come.
            // For row 3 a parent of 1 passes, while 3, 5 or null fails. This gives one root and no
            // cycles, and lets LinkChild index by parent without a test of its own.
            if (copy.Int32(0) != nId || (nParent < 0) != (nId == 0) || nParent >= nId)
                Fail();
            auto* pCategory = new CMatCategory(&m_database);  // owned by the tree
            CopyField(pCategory->m_szName, copy.Bytes(3));
            if (nParent < 0)
                m_database.m_pRoot = pCategory;
            else
                LinkChild(nParent, pCategory, copy.Int32(2));
            // The three tables grow together so that one id indexes them all.
            m_categories.push_back(pCategory);
            m_lastChild.push_back(nullptr);
            m_childCount.push_back(0);
        }
        // Catches rows missing at the end, which the id test cannot see: ids 0 to 4 have no gap
        // even when the version states 6 categories.
        if (static_cast<std::int64_t>(m_categories.size()) != m_facts.nCategories)
            Fail();
    }

    // The materials arrive as runs of one category each, in their order.
    void ReadMaterials()
    {
        m_lastMaterial.assign(m_categories.size(), nullptr);
        m_materialCount.assign(m_categories.size(), 0);
        m_records.assign(static_cast<std::size_t>(m_facts.nRecords), nullptr);
        m_writers.assign(static_cast<std::size_t>(m_facts.nRecords), nullptr);
        CCopyRowReader copy(m_connection,
                            m_facts.nSchema < 4 ? ServerSql::COPY_MATERIALS_OUT_3 : ServerSql::COPY_MATERIALS_OUT, 5);
        std::int64_t nMaterials = 0;
        while (copy.NextRow())
        {
            const std::optional<CMaterialRunRow> row = CMaterialRunRow::Read(copy);
            if (!row || row->nCategory < 0 || row->nCategory >= static_cast<std::int32_t>(m_categories.size()) ||
                row->nPosition != m_materialCount[row->nCategory])
                Fail();
            for (std::size_t i = 0; i < row->types.size(); ++i)
                AddMaterial(row->nCategory, row->types[i], row->descriptions[i], row->recordIds[i]);
            nMaterials += static_cast<std::int64_t>(row->types.size());
        }
        if (nMaterials != m_facts.nMaterials)
            Fail();
    }

    // The records arrive in the order of their first entries in the tree,
    // the order a Save As writes them in, and go to the data file at once.
    void WriteRecords(const std::function<void(std::size_t)>& onRecordWritten)
    {
        CBinaryFile dataFile(m_database.GetDataFile(), CBinaryFile::Mode::Write);
        if (!dataFile.IsOpen())
            throw CServerError(std::string(m_database.GetDataFile()) + ": cannot be created");
        dataFile.SetBuffer(WRITE_BUFFER_SIZE);
        // The records go end to end: the commit takes the file's
        // fingerprint from them instead of reading the file back.
        dataFile.KeepWrittenFingerprint();
        CCopyRowReader copy(m_connection,
                            m_facts.nSchema < 2 ? ServerSql::COPY_RECORDS_OUT_1 : ServerSql::COPY_RECORDS_OUT,
                            FIRST_VALUE_FIELD + static_cast<int>(RecordColumns::VALUE_ROWS.size()));
        std::size_t nWritten = 0;
        while (copy.NextRow())
        {
            if (copy.Int32(0) != static_cast<std::int32_t>(nWritten) || nWritten >= m_records.size())
                Fail();
            WriteRecord(dataFile, nWritten, copy);
            ++nWritten;
            if (onRecordWritten)
                onRecordWritten(nWritten);
        }
        if (nWritten != m_records.size())
            Fail();
        m_database.NoteDataWritten();
        if (!dataFile.Sync() || !dataFile.Close())
            throw CServerError(std::string(m_database.GetDataFile()) + ": cannot be written");
        m_dataWritten = dataFile.GetWrittenFingerprint();
    }

    // The index is written beside the records and both are committed as
    // the engine commits a rewrite: a crash leaves no library or the whole.
    void Commit(const std::string& strLibrary, const CLibraryWorkFiles& files)
    {
        bool bCommitted = false;
        const CResult committed = m_database.CommitNewLibrary(strLibrary.c_str(), bCommitted, m_dataWritten);
        if (committed)
            return;
        // Past the commit point the pull still removes what it wrote.
        if (bCommitted)
            throw CServerError(committed.EndWithReason(files.index + ": cannot be created"));
        throw CServerError(committed.Describe());
    }

private:
    [[noreturn]] void Fail() const
    {
        VersionNotWhole(m_connection, m_strName, m_facts.nVersion, "; nothing was written");
    }

    // Appends a category to its parent's children, which arrive in order.
    void LinkChild(std::int32_t nParent, CMatCategory* pChild, std::int32_t nPosition)
    {
        CMatCategory* pParent = m_categories[nParent];
        // A reference to the parent's slot, so that assigning it below moves the tail and no walk
        // along the siblings is needed. It stays valid because ReadCategories grows m_lastChild
        // only after this call.
        CMatCategory*& pLastChild = m_lastChild[nParent];
        pChild->m_pParent = pParent;
        pChild->m_pPrev = pLastChild;
        if (pLastChild != nullptr)
            pLastChild->m_pNext = pChild;
        else
            pParent->m_pFirstChild = pChild;
        pLastChild = pChild;
        // The stated position must equal the number of children linked before: 0 for the first, 1
        // for the second. The test follows the linking, so on failure the category already belongs
        // to the tree.
        if (nPosition != m_childCount[nParent]++)
            Fail();
    }

    void AddMaterial(std::int32_t nCategory, const std::optional<std::string_view>& type,
                     const std::optional<std::string_view>& description, std::int32_t nRecord)
    {
        if (!type || !description || nRecord < 0 || nRecord >= m_facts.nRecords ||
            !IsFieldText(*type, DataFormat::MAX_NAME_LENGTH) || !IsFieldText(*description, DataFormat::DESCRIPTION_SIZE - 1))
            Fail();
        auto* pEntry = new CMaterial;  // owned by its category once appended
        pEntry->SetTexts(*type, *description);
        Append(nCategory, pEntry);
        JoinRecord(pEntry, static_cast<std::size_t>(nRecord));
        ++m_materialCount[nCategory];
    }

    void Append(std::int32_t nCategory, CMaterial* pEntry)
    {
        CMatCategory* pCategory = m_categories[nCategory];
        // Also a reference to a slot, giving each category its own tail; ReadMaterials sized the
        // table and it does not grow while materials are appended.
        CMaterial*& pLast = m_lastMaterial[nCategory];
        pEntry->m_pCategory = pCategory;
        pEntry->m_pPrev = pLast;
        if (pLast != nullptr)
            pLast->m_pNext = pEntry;
        else
            pCategory->m_pFirstMaterial = pEntry;
        pLast = pEntry;
        m_database.BuildPath(pEntry);
    }

    // Every material of a record bears its type, and no two records bear
    // one, as in every library: a record named otherwise is not the one
    // that was published for the material.
    void JoinRecord(CMaterial* pEntry, std::size_t nRecord)
    {
        CMatData*& pRecord = m_records[nRecord];
        if (pRecord == nullptr)
        {
            if (m_database.FindData(pEntry->m_szType) != nullptr)
                Mismatch(m_connection, m_strName, m_facts.nVersion, nRecord,
                         "is named by materials of type " + Quoted(pEntry->m_szType) + ", which another record bears");
            pRecord = new CMatData(pEntry->m_szType, pEntry);  // owned by the list
            m_database.GetDataList()->Add(pRecord);
            m_writers[nRecord] = pEntry;
            return;
        }
        if (std::strcmp(pEntry->m_szType, pRecord->m_szType) != 0)
            Mismatch(m_connection, m_strName, m_facts.nVersion, nRecord,
                     "is named by materials of two types, " + Quoted(pRecord->m_szType) + " and " +
                         Quoted(pEntry->m_szType));
        pRecord->Attach(pEntry);
    }

    // The block's eight values are the row's value columns, bit for bit.
    void CheckValues(std::size_t nRecord, const unsigned char* pBlock, const CCopyRowReader& copy) const
    {
        for (std::size_t i = 0; i < RecordColumns::VALUE_ROWS.size(); ++i)
        {
            const double dInBlock = ByteCodec::GetDouble(pBlock + RecordColumns::VALUE_ROWS[i] * DATA_ROW_SIZE);
            const std::uint64_t nColumn = copy.DoubleBits(FIRST_VALUE_FIELD + static_cast<int>(i));
            if (std::bit_cast<std::uint64_t>(dInBlock) != nColumn)
                Mismatch(m_connection, m_strName, m_facts.nVersion, nRecord,
                         "does not hold what its columns say: " + std::string(MATERIAL_PROPERTIES[i].pszKey) +
                             " is " + ShortestText(dInBlock) + " in the block and " +
                             ShortestText(std::bit_cast<double>(nColumn)) + " in its column");
        }
    }

    void WriteRecord(CBinaryFile& dataFile, std::size_t nRecord, const CCopyRowReader& copy)
    {
        CMatData* pRecord = m_records[nRecord];
        CMaterial* pWriter = m_writers[nRecord];
        if (pRecord == nullptr)
            Fail();
        const std::vector<std::int32_t> fields = copy.Int32Array(2);
        if (fields.size() != 9)
            Fail();
        std::array<std::int32_t, 9> time{};
        std::copy(fields.begin(), fields.end(), time.begin());
        pRecord->m_tmUpdated = RecordColumns::TimeFrom(time);
        if (!IsFieldText(copy.Bytes(3), DataFormat::MAX_NAME_LENGTH))
            Fail();
        CopyField(pRecord->m_szCheckIn, copy.Bytes(3));
        if (copy.Bytes(1) != std::string_view(pRecord->m_szType))
            Mismatch(m_connection, m_strName, m_facts.nVersion, nRecord,
                     "bears the type " + Quoted(copy.Bytes(1)) + ", its materials the type " + Quoted(pRecord->m_szType));
        pWriter->m_pData = AllocDataBlock();
        const bool bRestored = copy.IsNull(5) ? RecordColumns::RestoreBlock(copy.Bytes(4), pWriter->m_pData.get())
                                              : RecordColumns::RestoreBlockFromRows(copy.ByteaArray(5),
                                                                                   pWriter->m_pData.get());
        if (!bRestored)
            Fail();
        CheckValues(nRecord, pWriter->m_pData.get(), copy);
        if (!pWriter->WriteDataTo(dataFile))
            throw CServerError(std::string(m_database.GetDataFile()) + ": cannot be written");
    }

    CServerConnection& m_connection;
    // This and m_facts are references: both must outlive the builder, and the facts must be filled
    // in before the first read.
    const std::string& m_strName;
    const CVersionFacts& m_facts;
    CMatDatabase m_database;
    // Borrowed pointers in id order; the tree owns the categories.
    std::vector<CMatCategory*> m_categories;
    std::vector<CMatCategory*> m_lastChild;
    std::vector<std::int32_t> m_childCount;
    std::vector<CMaterial*> m_lastMaterial;
    std::vector<std::int32_t> m_materialCount;
    // Indexed by record id, like m_writers. Neither table owns anything: the data list owns the
    // records and the categories own the entries.
    std::vector<CMatData*> m_records;
    std::vector<CMaterial*> m_writers;
    std::optional<CFileFingerprint> m_dataWritten;
};

// Plain files at the work names of a library that does not exist yet are
// what a write of that name left when it was killed before its commit
// point: nothing of them is a library. Removed, each named.
std::vector<std::string> ClearLeftovers(const CLibraryWorkFiles& files)
{
    std::vector<std::string> notes;
    CFileSystem& fileSystem = CFileSystem::Current();
    for (const std::string* pName : {&files.commit, &files.tempIndex, &files.tempData, &files.append, &files.journal,
                                     &files.saving, &files.oldSaving})
        if (FileFacts::IsPlainFile(*pName))
        {
            if (!fileSystem.Remove(pName->c_str()))
                throw CServerError(*pName + ": left by a write that did not finish, and cannot be removed");
            notes.push_back(*pName + ": removed, left by a write that did not finish");
        }
    if (!notes.empty())
        fileSystem.SyncFolderOf(files.index);
    return notes;
}

// Pull calls this twice: before any work, and again just before the commit, because a file may
// have appeared during the copy. Either name being taken is enough to refuse.
void CheckTargetFree(const std::string& strData, const std::string& strIndex)
{
    for (const std::string* pName : {&strIndex, &strData})
        if (FileFacts::Exists(*pName))
            throw CServerError(*pName + ": exists already; a pull writes a new library");
}

}  // namespace

CPulledVersion CLibraryPuller::Pull(const std::string& strName, int nVersion, const std::string& strLibrary)
{
    ServerSchema::CheckLibraryName(strName);
    char szData[DataFormat::PATH_SIZE];
    char szIndex[DataFormat::PATH_SIZE];
    if (!CMatDatabase::MakeFileNames(strLibrary.c_str(), szData, szIndex))
        throw CServerError(strLibrary + ": the library's file names would be longer than " +
                           std::to_string(DataFormat::PATH_SIZE - 1) + " characters");
    // The new library is written under its writer lock, as every writer does.
    CWriterLock lock;
    const CWriterLock::Result locked = lock.Acquire(szIndex);
    if (locked == CWriterLock::Result::Held || locked == CWriterLock::Result::OtherHost)
        throw CServerError(std::string(szIndex) + ": in use by " + lock.GetHolder().Describe());
    if (locked != CWriterLock::Result::Acquired)
        throw CServerError(lock.GetLastFailure().empty() ? std::string(szIndex) + ": cannot be locked"
                                                         : lock.GetLastFailure());
    CheckTargetFree(szData, szIndex);
    CLibraryWorkFiles files;
    if (!CLibraryWorkFiles::For(szIndex, files))
        throw CServerError(strLibrary + ": the library's file names are too long to be written beside it");
    const std::string taken = files.FirstTaken();
    if (!taken.empty())
        throw CServerError(taken + ": the name of the temporary file is taken");
    std::vector<std::string> notes = ClearLeftovers(files);
    CScratchPair scratch(files);
    CVersionFacts facts;
    try
    {
        m_connection.Exec(ServerSql::BEGIN_SNAPSHOT);
        facts = ChooseVersion(m_connection, strName, nVersion);
        CLibraryBuilder builder(m_connection, strName, facts, scratch);
        builder.ReadCategories();
        builder.ReadMaterials();
        builder.WriteRecords(m_onRecordWritten);
        m_connection.Exec(ServerSql::COMMIT);
        CheckTargetFree(szData, szIndex);
        builder.Commit(strLibrary, files);
    }
    catch (...)
    {
        m_connection.RollbackQuietly();
        throw;
    }
    scratch.Keep();
    return {facts.nVersion, static_cast<std::size_t>(facts.nCategories), static_cast<std::size_t>(facts.nMaterials),
            static_cast<std::size_t>(facts.nRecords), std::move(notes)};
}
