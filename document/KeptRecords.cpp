#include "document/KeptRecords.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatDatabase.h"

bool CKeptRecords::Keep(const char* pszDataFile, std::int32_t nOffset)
{
    if (nOffset < 0 || m_records.contains(nOffset))
        return true;
    std::vector<unsigned char> bytes(DataFormat::DATA_RECORD_SIZE);
    CBinaryFile file(pszDataFile, CBinaryFile::Mode::Read);
    if (!file.IsOpen() || file.ReadAt(nOffset, bytes.data(), bytes.size()) != bytes.size())
        return false;
    m_records.emplace(nOffset, std::move(bytes));
    return true;
}

bool CKeptRecords::Restore(const char* pszIndexFile) const
{
    if (m_records.empty())
        return true;
    // Written back in place, a record a crash interrupts would be half old,
    // half new, and open as if sound. The saved library, read again, takes
    // copies appended under the engine's append marker instead.
    CMatDatabase saved(pszIndexFile);
    saved.SetRecoveryAllowed(true);  // the document holds the writer lock
    return saved.Open(pszIndexFile, CMatDatabase::OpenMode::ReadOnly) && saved.GetRoot() != nullptr &&
           saved.PutBackRecords(m_records);
}
