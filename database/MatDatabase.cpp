/*
 * Edits a library in memory and writes single data records to its data file. Tree operations
 * relink categories and keep the path text that a category's materials share. The record writes
 * open the data file, note it as unflushed, write, and then close it, because an appended record
 * counts as written only once the close succeeds. AppendMaterialData and Rename first settle the
 * journal of an earlier rewrite. Failures of these writes are kept as the last result.
 */
#include "database/MatDatabase.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"
#include "database/RecordStamp.h"

#include <algorithm>
#include <cstring>
#include <string>

CMatDatabase::CMatDatabase(const char* pszBasePath, const char* pszRootName)
    : CMatDatabase(pszBasePath)
{
    ByteCodec::CopyText(m_szRootName, pszRootName);
    AddCategory(nullptr, m_szRootName);
}

CMatDatabase::CMatDatabase(const char* pszBasePath, const char* pszRootName, CFileSystem& fileSystem)
    : CMatDatabase(pszBasePath, pszRootName)
{
    m_pFileSystem = &fileSystem;
}

CMatDatabase::CMatDatabase(const char* pszBasePath, CFileSystem& fileSystem)
    : CMatDatabase(pszBasePath)
{
    m_pFileSystem = &fileSystem;
}

CMatDatabase::CMatDatabase(const char* pszBasePath)
{
    const char* pszBase = (pszBasePath && *pszBasePath) ? pszBasePath : "Untitled";
    MakeFileNames(pszBase, m_szDataFile, m_szIndexFile);
    m_pDataList = new CMatDataList;
}

CMatDatabase::~CMatDatabase()
{
    DeleteContents();
}

// Both names are built and measured before either buffer is touched, so a refusal leaves the
// buffers as they were. A null path counts as an empty one.
int CMatDatabase::MakeFileNames(const char* pszBasePath, char* pszDataFile, char* pszIndexFile)
{
    std::string base = pszBasePath ? pszBasePath : "";
    // An extension is a dot with no folder separator after it.
    const std::size_t nDot = base.find_last_of('.');
    // "steel.idx" is cut to "steel", while "libs.v2/steel" keeps its dot because a separator
    // follows it.
    if (nDot != std::string::npos && base.find_first_of("\\/", nDot) == std::string::npos)
        base.resize(nDot);
    const std::string data = base + ".mat";
    const std::string index = base + ".idx";
    // Equality is refused too, which leaves room for the terminator: with 256-byte fields a base
    // of 251 characters gives 255 and fits, one of 252 does not.
    if (data.size() >= DataFormat::PATH_SIZE || index.size() >= DataFormat::PATH_SIZE)
        return 0;
    std::memcpy(pszDataFile, data.c_str(), data.size() + 1);
    std::memcpy(pszIndexFile, index.c_str(), index.size() + 1);
    return 1;
}

void CMatDatabase::DeleteContents()
{
    // The tree goes first: its entries leave their records as they go.
    delete m_pRoot;
    // Cleared so that the destructor can run after an explicit call without deleting anything
    // twice.
    m_pRoot = nullptr;
    delete m_pDataList;
    m_pDataList = nullptr;
}

bool CMatDatabase::Owns(const CMatCategory* pCategory) const
{
    return pCategory != nullptr && pCategory->m_pDatabase == this;
}

// Puts the new category before its siblings. With no parent it becomes the root instead. A parent
// given here must belong to this database, which is not checked.
CMatCategory* CMatDatabase::AddCategory(CMatCategory* pParent, const char* pszName)
{
    auto* pCategory = new CMatCategory(this, pszName);  // owned by its parent or as root
    if (pParent != nullptr)
    {
        pCategory->m_pParent = pParent;
        pCategory->m_pNext = pParent->m_pFirstChild;
        if (pParent->m_pFirstChild != nullptr)
            pParent->m_pFirstChild->m_pPrev = pCategory;
        pParent->m_pFirstChild = pCategory;
    }
    else
    {
        // The former root goes with everything below it, so pointers into the old tree are invalid
        // after this.
        delete m_pRoot;
        m_pRoot = pCategory;
    }
    return pCategory;
}

// Unlike the overload above, this one cannot replace the root: a null parent is not owned and
// gives nullptr.
CMatCategory* CMatDatabase::AddCategory(CMatCategory* pParent, const char* pszName, CMatCategory* pAfter)
{
    if (pAfter == nullptr)
        return Owns(pParent) ? AddCategory(pParent, pszName) : nullptr;
    // A sibling under an owned parent is itself part of this database, so it needs no ownership
    // test of its own.
    if (!Owns(pParent) || pAfter->m_pParent != pParent)
        return nullptr;
    auto* pCategory = new CMatCategory(this, pszName);  // owned by its previous sibling
    pCategory->m_pParent = pParent;
    pCategory->m_pPrev = pAfter;
    // Taken over before pAfter is pointed at the new category, or the rest of the chain would be
    // lost.
    pCategory->m_pNext = pAfter->m_pNext;
    if (pAfter->m_pNext != nullptr)
        pAfter->m_pNext->m_pPrev = pCategory;
    pAfter->m_pNext = pCategory;
    return pCategory;
}

// Refuses the root and a category without a parent. Children and materials are destroyed with the
// category.
int CMatDatabase::DeleteCategory(CMatCategory* pCategory)
{
    if (pCategory == nullptr || pCategory == m_pRoot || pCategory->m_pParent == nullptr)
        return 0;
    // A category without a previous sibling is its parent's first child, so there the parent's
    // link moves on instead.
    if (pCategory->m_pPrev != nullptr)
        pCategory->m_pPrev->m_pNext = pCategory->m_pNext;
    else
        pCategory->m_pParent->m_pFirstChild = pCategory->m_pNext;
    if (pCategory->m_pNext != nullptr)
        pCategory->m_pNext->m_pPrev = pCategory->m_pPrev;
    // Cleared so that destroying it spares the siblings that follow it.
    pCategory->m_pNext = nullptr;
    pCategory->m_pPrev = nullptr;
    delete pCategory;
    return 1;
}

// Only the text held by each category is rebuilt; its materials share that text and need no visit
// of their own. An empty name is refused.
int CMatDatabase::RenameCategory(CMatCategory* pCategory, const char* pszName)
{
    if (pszName == nullptr || *pszName == '\0' || !Owns(pCategory))
        return 0;
    pCategory->SetName(pszName);
    // The paths of the materials below it name it too.
    WalkCategories(pCategory->m_pFirstChild, [](CMatCategory* pBelow) {
        // A category without materials is passed over, since BuildPath makes its path when an
        // entry is placed there.
        if (pBelow->m_pFirstMaterial != nullptr)
            BuildCategoryPath(pBelow);
        return true;
    });
    if (pCategory->m_pFirstMaterial != nullptr)
        BuildCategoryPath(pCategory);
    return 1;
}

// Searches this category alone, not its children, from the first material on and with an exact
// comparison.
CMaterial* CMatDatabase::FindMaterial(CMatCategory* pCategory, const char* pszType) const
{
    if (!Owns(pCategory) || pszType == nullptr)
        return nullptr;
    for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry; pEntry = pEntry->m_pNext)
        if (std::strcmp(pEntry->m_szType, pszType) == 0)
            return pEntry;
    return nullptr;
}

CMaterial* CMatDatabase::NewMaterial(CMatCategory* pCategory, const char* pszType,
                                     const char* pszDescription, const char* pszCheckIn)
{
    if (pCategory == nullptr)
        return nullptr;
    auto* pEntry = new CMaterial(pszType, pszDescription);  // owned by the category
    if (pCategory->AttachMaterial(pEntry, pszCheckIn) == nullptr)
        return nullptr;
    // Has to follow the attaching, because the path is taken from the category the entry is now
    // in.
    BuildPath(pEntry);
    return pEntry;
}

CMaterial* CMatDatabase::AddMaterial(CMatCategory* pCategory, CMaterial* pEntry,
                                     const char* pszCheckIn)
{
    if (pCategory == nullptr || pEntry == nullptr)
        return nullptr;
    if (pCategory->AttachMaterial(pEntry, pszCheckIn) == nullptr)
        return nullptr;
    BuildPath(pEntry);
    return pEntry;
}

CMaterial* CMatDatabase::AddMaterial(CMatCategory* pCategory, CMaterial* pEntry,
                                     CBinaryFile& dataFile, const char* pszCheckIn)
{
    if (pCategory == nullptr || pEntry == nullptr)
        return nullptr;
    if (pCategory->AttachMaterial(pEntry, dataFile, pszCheckIn) == nullptr)
        return nullptr;
    BuildPath(pEntry);
    return pEntry;
}

int CMatDatabase::DeleteMaterial(CMaterial* pEntry)
{
    if (pEntry == nullptr || !Owns(pEntry->m_pCategory))
        return 0;
    pEntry->m_pCategory->RemoveMaterial(pEntry);
    // The count decides whether the next Save compacts: with a threshold of 10, the eleventh
    // deletion brings that about. The upper limit keeps the addition from overflowing.
    m_nDeleted = std::min(m_nDeleted + 1, MAX_DELETED_COUNT);
    return 1;
}

CMaterial* CMatDatabase::PutBackMaterial(CMatCategory* pCategory, CMaterial* pAfter, CMaterial* pEntry,
                                         const CRecordStamp& stamp, CBinaryFile& dataFile)
{
    // Everything is checked before the tree is touched, so a refusal here leaves the entry
    // unplaced. Failure of the append further down is different, as the entry is in its category
    // by then.
    if (pEntry == nullptr || !Owns(pCategory) || (pAfter != nullptr && pAfter->m_pCategory != pCategory))
        return nullptr;
    pCategory->PutBack(pEntry, pAfter, stamp);
    BuildPath(pEntry);
    // A record that waited in memory goes back to the end of the file.
    if (pEntry->HasData() != nullptr && pEntry->m_nOffset == -1)
    {
        // Noted ahead of the write, so that even an attempt that fails halfway makes the next save
        // flush the file.
        NoteDataWritten();
        if (!dataFile.IsOpen() || !pEntry->WriteDataTo(dataFile))
            return nullptr;
    }
    return pEntry;
}

void CMatDatabase::BuildPath(CMaterial* pEntry) const
{
    if (pEntry == nullptr)
        return;
    if (pEntry->m_pCategory == nullptr)
    {
        // An entry outside the tree has an empty path.
        pEntry->m_szPath = "";
        return;
    }
    BuildCategoryPath(pEntry->m_pCategory);
    pEntry->m_szPath = pEntry->m_pCategory->m_szPath;
}

// Builds "~\" followed by the names from the root down to the category, each ending in a
// backslash. The tree can only be climbed upwards, so one pass measures and a second one fills the
// buffer from the right.
void CMatDatabase::BuildCategoryPath(CMatCategory* pOwner)
{
    if (pOwner == nullptr)
        return;
    constexpr std::size_t nPrefix = 2;  // "~\"
    // First the length: names from the category up, stopping at the first
    // one that no longer fits with the prefix and the terminator.
    std::size_t nLength = 0;
    std::size_t nLevels = 0;
    for (const CMatCategory* pCategory = pOwner; pCategory; pCategory = pCategory->m_pParent, ++nLevels)
    {
        // The extra one is for the backslash after the name.
        const std::size_t nPiece = std::strlen(pCategory->m_szName) + 1;
        // With 256 bytes, the prefix and the terminator leave 253 for the names. A path that is
        // too long loses its outermost levels and keeps those nearest the category.
        if (nPrefix + nLength + nPiece + 1 > DataFormat::PATH_SIZE)
            break;
        nLength += nPiece;
    }
    // Then the names, written from the right end towards the prefix.
    char pszPath[DataFormat::PATH_SIZE] = {};
    pszPath[0] = '~';
    pszPath[1] = '\\';
    // For "Steel" below a root "Metals" the pieces are 6 and 7 long, so the end is 15. "Steel"
    // goes to position 9 and "Metals" to position 2, giving "~\Metals\Steel\".
    std::size_t nEnd = nPrefix + nLength;
    const CMatCategory* pCategory = pOwner;
    for (std::size_t i = 0; i < nLevels; ++i, pCategory = pCategory->m_pParent)
    {
        const std::size_t nName = std::strlen(pCategory->m_szName);
        nEnd -= nName + 1;
        std::memcpy(pszPath + nEnd, pCategory->m_szName, nName);
        pszPath[nEnd + nName] = '\\';
    }
    // The whole buffer is copied, zeros included, which terminates the text and clears what a
    // longer earlier path left behind.
    std::memcpy(pOwner->m_szPath, pszPath, sizeof pszPath);
}

CResult CMatDatabase::WriteMaterialData(CMaterial* pEntry, const char* pszCheckIn)
{
    if (pEntry == nullptr || !Owns(pEntry->m_pCategory))
        return Fail("", "the material is not in this library");
    m_lastResult = CResult();
    CBinaryFile file(GetFileSystem(), m_szDataFile, CBinaryFile::Mode::Update);
    // Set even before the open is checked; at worst the next save flushes once without need.
    NoteDataWritten();
    if (!file.IsOpen())
        return Fail(file, "cannot be opened for writing");
    // A record rewritten in place is flushed already; an appended one is
    // written only once the file closes.
    const bool bInPlace = pEntry->HasData() != nullptr && pEntry->m_nOffset >= 0;
    // Whether the record is in place was settled before this call, because an append gives the
    // entry a new offset.
    if (CResult written = StampedWrite(*pEntry, file, pszCheckIn); !written)
        return written;
    // A failed close matters only for an appended record; one rewritten in place has been flushed
    // by then.
    return file.Close() || bInPlace ? CResult() : Fail(file, "cannot be written");
}

// Needs the entry's values in memory and a shared record. Success is reported only after the file
// has closed, and until then the old offset and stamp are held ready to be restored.
CResult CMatDatabase::AppendMaterialData(CMaterial* pEntry, const CRecordStamp& stamp)
{
    if (pEntry == nullptr || !Owns(pEntry->m_pCategory) || pEntry->HasData() == nullptr || pEntry->m_pShared == nullptr)
        return Fail("", "the material has no values to write");
    m_lastResult = CResult();
    // A record an earlier rewrite may have torn is put back first, so that
    // putting it back later cannot cut off what is appended now.
    if (CResult resolved = ResolveEarlierJournal(); !resolved)
        return resolved;
    CBinaryFile file(GetFileSystem(), m_szDataFile, CBinaryFile::Mode::Update);
    NoteDataWritten();
    if (!file.IsOpen())
        return Fail(file, "cannot be opened for writing");
    // Offset and stamp are both kept here because AppendRecord replaces them, and a failing close
    // comes after it has returned successfully.
    const std::int32_t nOffset = pEntry->m_nOffset;
    const CRecordStamp before = CRecordStamp::Of(*pEntry->m_pShared);
    CResult written = AppendRecord(*pEntry, file, stamp);
    if (written && file.Close())
        return written;
    // Not on the disk: the members stay on the record they had.
    before.ApplyTo(*pEntry->m_pShared);
    // The append may have moved the whole membership to the new offset, so each member is set
    // back, not just the entry that was passed in.
    for (CMaterial* pMember = pEntry->m_pShared->m_pFirst; pMember; pMember = pMember->m_pNextShared)
        pMember->m_nOffset = nOffset;
    // A write that succeeded means the close failed, which still has to be reported; otherwise the
    // write's own failure is handed on.
    return written ? Fail(file, "cannot be written") : written;
}

// Expects an entry with a shared record, which both callers check. It leaves closing the file, and
// so the final verdict, to them.
CResult CMatDatabase::AppendRecord(CMaterial& entry, CBinaryFile& file, const CRecordStamp& stamp)
{
    const CRecordStamp before = CRecordStamp::Of(*entry.m_pShared);
    const std::int32_t nOffset = entry.m_nOffset;
    // Applied before the write so that the new record goes out with this stamp and not the current
    // one.
    stamp.ApplyTo(*entry.m_pShared);
    entry.m_nOffset = -1; // written at the end, as a new record is
    const CResult written = entry.WriteDataTo(file);
    if (written)
        return written;
    // Takes back the two changes made above, so that a failed write leaves the entry on its old
    // record with its old stamp.
    entry.m_nOffset = nOffset;
    before.ApplyTo(*entry.m_pShared);
    return Fail(written);
}

// The list is absent once DeleteContents has run, and the answer is then nullptr, as for an empty
// name.
CMatData* CMatDatabase::FindData(const char* pszType) const
{
    if (pszType == nullptr || *pszType == '\0' || m_pDataList == nullptr)
        return nullptr;
    return m_pDataList->Find(pszType);
}

CMaterial* CMatDatabase::RenameMaterial(CMaterial* pEntry, const char* pszType,
                                        const char* pszDescription, const char* pszCheckIn)
{
    return Rename(pEntry, pszType, pszDescription, pszCheckIn, nullptr);
}

CMaterial* CMatDatabase::RenameMaterial(CMaterial* pEntry, const char* pszType, const char* pszDescription,
                                        const CRecordStamp& stamp)
{
    return Rename(pEntry, pszType, pszDescription, stamp.m_szCheckIn, &stamp);
}

// Renames the shared record, so every entry registered with it changes its name, not only the one
// given. Without a kept stamp an existing record is rewritten in place; with one, a new record is
// appended.
CMaterial* CMatDatabase::Rename(CMaterial* pEntry, const char* pszType, const char* pszDescription,
                                const char* pszCheckIn, const CRecordStamp* pKept)
{
    if (pEntry == nullptr || !Owns(pEntry->m_pCategory))
    {
        m_lastResult = CResult::Failure("", "the material is not in this library");
        return nullptr;
    }
    char szNewType[DataFormat::NAME_SIZE];
    ByteCodec::CopyText(szNewType, pszType);
    // An unchanged name ends the call here: no file is opened and the description stays as it is.
    if (std::strcmp(szNewType, pEntry->m_szType) == 0)
        return pEntry;

    m_lastResult = CResult();
    // A record an earlier rewrite may have torn is put back before it is read.
    if (!ResolveEarlierJournal())
        return nullptr;
    CBinaryFile file(GetFileSystem(), m_szDataFile, CBinaryFile::Mode::Update);
    NoteDataWritten();
    // The values are loaded while the record still has its old name, so a failure here leaves name
    // and description unchanged. The writes below need the block in memory.
    const CResult loaded = file.IsOpen() ? pEntry->LoadData(file) : file.Failure("cannot be opened for writing");
    if (!loaded || pEntry->m_pShared == nullptr)
    {
        m_lastResult = loaded ? CResult::Failure(m_szDataFile, "the entry has no shared record") : loaded;
        return nullptr;
    }
    // The description may be the entry's own, which the rename replaces.
    const std::string description = pszDescription != nullptr ? pszDescription : "";
    // Comes before the write, so that the record is written under the new name.
    pEntry->m_pShared->Rename(szNewType, pszCheckIn);
    // Applies to this entry alone; the other members keep their descriptions.
    pEntry->SetDescription(description.c_str());
    // A rename whose record could not be rewritten is reported as a failure.
    // A record rewritten in place is flushed already; an appended one is
    // written only once the file closes.
    const bool bInPlace = pKept == nullptr && pEntry->m_nOffset >= 0;
    const CResult written = pKept != nullptr ? AppendRecord(*pEntry, file, *pKept) : StampedWrite(*pEntry, file, pszCheckIn);
    if (!written)
        return nullptr;
    // As in WriteMaterialData, the close decides only for an appended record. That includes each
    // rename with a kept stamp, for which bInPlace is false whatever the offset.
    if (!file.Close() && !bInPlace)
    {
        m_lastResult = file.Failure("cannot be written");
        return nullptr;
    }
    return pEntry;
}
