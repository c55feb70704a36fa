#include "document/KeptRecords.h"

#include "database/BinaryFile.h"
#include "database/DataFormat.h"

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

bool CKeptRecords::Restore(const char* pszDataFile) const
{
    if (m_records.empty())
        return true;
    CBinaryFile file(pszDataFile, CBinaryFile::Mode::Update);
    bool ok = file.IsOpen();
    for (const auto& [nOffset, bytes] : m_records)
        ok = ok && file.Seek(nOffset) && file.Write(bytes.data(), bytes.size());
    ok = ok && file.Sync();
    return file.Close() && ok;
}
