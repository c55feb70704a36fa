/*
 * Checks how material records are laid out in a library's data file and how they are appended,
 * rewritten, loaded and copied, down to single bytes and offsets. A record takes 10000 bytes: a
 * 256-byte header with name, time and check-in name, then 9744 bytes of values. Adding a material
 * writes its record and releases its value block, so a test that edits values loads the block
 * first, then sets them and writes. The last tests turn to the file class itself: buffered
 * appends, space asked for ahead, and reading ahead on a thread.
 */
#include "EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"
#include "database/RealFileSystem.h"
#include "database/RecordCopyMap.h"
#include "database/testing/FaultyFileSystem.h"

#include <algorithm>

#if defined(__unix__)
#include <sys/stat.h>
#endif

class DataFileTest : public EngineTest
{
protected:
    // ASSERT_TRUE needs a void function and returns from this helper alone, so after a failed load
    // the calling test still runs on.
    static void Load(CMatDatabase& db, CMaterial* pEntry)
    {
        CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pEntry->LoadData(file));
    }
};

TEST_F(DataFileTest, RecordIsEncodedFieldByField)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pEntry = db->NewMaterial(db->GetRoot(), "AISI 1020", "steel", "jdoe");
    ASSERT_TRUE(pEntry);
    Load(*db, pEntry);
    pEntry->SetValue(ROW_ELASTIC_MODULUS, 2.0e11);
    pEntry->SetValue(ROW_MASS_DENSITY, 7850.0);
    ASSERT_TRUE(db->WriteMaterialData(pEntry, "inspector"));

    const auto bytes = ReadBytes(db->GetDataFile());
    ASSERT_EQ(bytes.size(), 10000u);
    EXPECT_EQ(TextAt(bytes, 0), "AISI 1020");
    // The file is compared with the time the write left in memory, so the test does not depend on
    // the clock.
    const CMatTime& time = pEntry->m_pShared->m_tmUpdated;
    const std::int32_t expected[] = {time.m_nSecond,     time.m_nMinute, time.m_nHour,
                                     time.m_nDayOfMonth, time.m_nMonth,  time.m_nYear,
                                     time.m_nDayOfWeek,  time.m_nDayOfYear, time.m_nDaylight};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Int32At(bytes, 20 + 4 * i), expected[i]) << i;
    // The loop above would also pass if both sides held an unset time; these two lines demand a
    // real stamp.
    EXPECT_GT(time.m_nYear, 100);
    EXPECT_GE(time.m_nDayOfMonth, 1);
    EXPECT_EQ(TextAt(bytes, 56), "inspector");
    EXPECT_STREQ(pEntry->GetCheckIn(), "inspector");
    EXPECT_EQ(ByteCodec::GetDouble(bytes.data() + 256), 2.0e11);
    // Rows lie 336 bytes apart after the header, and a row's first value opens it. The elastic
    // modulus is at 256 with no row term because it is row 0.
    EXPECT_EQ(ByteCodec::GetDouble(bytes.data() + 256 + 336 * ROW_MASS_DENSITY), 7850.0);

    // Every byte that carries nothing is zero.
    auto zeroFrom = [&](std::size_t from, std::size_t to) {
        return std::all_of(bytes.begin() + from, bytes.begin() + to, [](unsigned char b) { return b == 0; });
    };
    // The name's 9 characters fill bytes 0 to 8 and the time starts at 20. The check-in name
    // likewise ends at 65, so neither "steel" nor "jdoe" is stored in the header.
    EXPECT_TRUE(zeroFrom(9, 20));
    EXPECT_TRUE(zeroFrom(56 + 9, 256));
    EXPECT_TRUE(zeroFrom(256 + 8, 256 + 336 * ROW_MASS_DENSITY));
}

TEST_F(DataFileTest, FirstWriteAppendsLaterWritesRewriteInPlace)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pA = db->NewMaterial(db->GetRoot(), "A", "");
    CMaterial* pB = db->NewMaterial(db->GetRoot(), "B", "");
    EXPECT_EQ(pA->m_nOffset, 0);
    EXPECT_EQ(pB->m_nOffset, 10000);
    // The stored size leaves out the header: 10000 - 256 = 9744.
    EXPECT_EQ(pA->m_nStoredSize, 9744);
    EXPECT_EQ(SizeOf(db->GetDataFile()), 20000);
    EXPECT_EQ(pA->HasData(), nullptr);  // released after the write

    Load(*db, pA);
    pA->SetValue(ROW_TENSILE_YIELD, 350.0e6);
    ASSERT_TRUE(db->WriteMaterialData(pA));
    EXPECT_EQ(pA->m_nOffset, 0);
    EXPECT_EQ(SizeOf(db->GetDataFile()), 20000);
    EXPECT_EQ(pA->HasData(), nullptr);

    // The block was released, so the value compared next can only come from the file.
    Load(*db, pA);
    EXPECT_EQ(pA->GetValue(ROW_TENSILE_YIELD), 350.0e6);
}

TEST_F(DataFileTest, WriteWithoutLoadedBlockChangesNothing)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pEntry = db->NewMaterial(db->GetRoot(), "A", "");
    // A recognisable time: had the write stamped the record, year 90 would be gone.
    pEntry->m_pShared->m_tmUpdated = CMatTime{1, 2, 3, 4, 5, 90, 6, 7, 0};
    const auto before = ReadBytes(db->GetDataFile());
    // Having no block to write counts as success, not as an error.
    EXPECT_TRUE(db->WriteMaterialData(pEntry));
    EXPECT_EQ(ReadBytes(db->GetDataFile()), before);
    EXPECT_EQ(pEntry->m_pShared->m_tmUpdated.m_nYear, 90);
}

TEST_F(DataFileTest, LoadWithoutRecordGivesZerosWithoutReading)
{
    // A material made on its own was not placed in any data file, so LoadData has to supply a
    // zeroed block without touching the handle.
    CMaterial entry("A", "");
    CBinaryFile closed;  // reading it would fail
    ASSERT_TRUE(entry.LoadData(closed));
    ASSERT_TRUE(entry.HasData());
    for (int nRow = 0; nRow < DATA_ROW_COUNT; ++nRow)
        EXPECT_EQ(entry.GetValue(nRow), 0.0);
}

TEST_F(DataFileTest, LoadDoesNotTrustStoredSizeOrOffset)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pEntry = db->NewMaterial(db->GetRoot(), "A", "");
    Load(*db, pEntry);
    // The last row is the first to be lost when too little is read, and it lies next to the
    // foreign bytes added below.
    pEntry->SetValue(DATA_ROW_COUNT - 1, 42.0);
    ASSERT_TRUE(db->WriteMaterialData(pEntry));
    // Bytes past the record, which a trusted oversized read would take in.
    auto bytes = ReadBytes(db->GetDataFile());
    bytes.resize(bytes.size() + 5000, 0xAB);
    WriteBytes(db->GetDataFile(), bytes);

    struct Case { std::int32_t nStoredSize; std::int32_t nOffset; int nResult; double dLastRow; };
    // The file is 15000 bytes long by now, so a header at 14900 would have to reach 15156. With a
    // stored size of 100 the read stops long before the last row, which stays 0.
    const Case cases[] = {
        {9744, 0, 1, 42.0},
        {1000000, 0, 1, 42.0},  // never more than the block holds
        {100, 0, 1, 0.0},       // a short record leaves zeros
        {9744, -1, 0, 0.0},     // a record without an offset is a failed seek
        {9744, -5000, 0, 0.0},
        {9744, 14900, 0, 0.0},  // header cut short by the end of the file
    };
    for (const auto& c : cases)
    {
        // Each case starts with nothing loaded, so HasData below speaks of this load alone.
        pEntry->FreeData();
        pEntry->m_nStoredSize = c.nStoredSize;
        pEntry->m_nOffset = c.nOffset;
        CBinaryFile file(db->GetDataFile(), CBinaryFile::Mode::Read);
        EXPECT_EQ(pEntry->LoadData(file) ? 1 : 0, c.nResult) << c.nStoredSize << " @ " << c.nOffset;
        // After a failed load there is no block, and GetValue then answers 0.
        EXPECT_EQ(pEntry->GetValue(DATA_ROW_COUNT - 1), c.dLastRow);
        EXPECT_EQ(pEntry->HasData() != nullptr, c.nResult == 1);
    }
}

TEST_F(DataFileTest, AppendPastTheInt32RangeFailsAndWritesNothing)
{
    auto db = NewDatabaseWithFiles();
    // A sparse data file whose end is where no further record may start.
    std::filesystem::resize_file(db->GetDataFile(),
                                 static_cast<std::uintmax_t>(DataFormat::RECORD_OFFSET_LIMIT));
    CMaterial* pEntry = db->NewMaterial(db->GetRoot(), "Late", "");
    EXPECT_EQ(pEntry, nullptr);
    EXPECT_EQ(SizeOf(db->GetDataFile()), DataFormat::RECORD_OFFSET_LIMIT);
    // The failed add returns null, yet the entry stays in its category with offset -1, which is
    // why it is fetched from there.
    CMaterial* pPlaced = db->GetRoot()->m_pFirstMaterial;
    EXPECT_EQ(pPlaced->m_nOffset, -1);

    // One byte earlier still fits.
    std::filesystem::resize_file(db->GetDataFile(),
                                 static_cast<std::uintmax_t>(DataFormat::RECORD_OFFSET_LIMIT - 1));
    // The entry kept its block when the first write failed; without one this call would succeed
    // but place nothing. The limit binds where a record starts, not where it ends: this one runs
    // 9999 bytes past it.
    ASSERT_TRUE(db->WriteMaterialData(pPlaced));
    EXPECT_EQ(pPlaced->m_nOffset, DataFormat::RECORD_OFFSET_LIMIT - 1);
    std::filesystem::remove(db->GetDataFile());
}

TEST_F(DataFileTest, CheckInNameOfAnotherWriterIsKept)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pEntry = db->NewMaterial(db->GetRoot(), "A", "");
    EXPECT_STREQ(pEntry->GetCheckIn(), "");
    auto bytes = ReadBytes(db->GetDataFile());
    EXPECT_EQ(bytes[56], 0);
    // The name goes straight into the file's 20-byte field, behind the engine's back, so the entry
    // in memory still holds the empty one.
    ByteCodec::PutText(bytes.data() + 56, 20, "qa-team");
    WriteBytes(db->GetDataFile(), bytes);

    CBinaryFile file(db->GetDataFile(), CBinaryFile::Mode::Read);
    // ReadRecordHeader reads from the current position, so the handle must first stand at the
    // record's start, here 0 for the first record.
    ASSERT_TRUE(file.Seek(0));
    ASSERT_TRUE(pEntry->ReadRecordHeader(file));
    EXPECT_STREQ(pEntry->GetCheckIn(), "qa-team");
}

TEST_F(DataFileTest, RecordHeaderRefusesMissingArgumentsAndShortFiles)
{
    CMaterial entry("A", "");
    CBinaryFile file(PathOf("h.mat").c_str(), CBinaryFile::Mode::Write);
    const CMatTime time;
    EXPECT_FALSE(entry.WriteRecordHeader(file, nullptr, &time));
    EXPECT_FALSE(entry.WriteRecordHeader(file, "", nullptr));
    EXPECT_TRUE(entry.WriteRecordHeader(file, "", &time));
    file.Close();
    // Exactly one header's length, which shows that the two refused calls wrote nothing.
    EXPECT_EQ(SizeOf(PathOf("h.mat")), 256);

    WriteBytes(PathOf("short.mat"), std::vector<unsigned char>(100, 0));
    CBinaryFile shortFile(PathOf("short.mat").c_str(), CBinaryFile::Mode::Read);
    EXPECT_FALSE(entry.ReadRecordHeader(shortFile));
}

// WriteDataTo takes the time and the check-in name from the shared record as they stand, where
// WriteMaterialData would stamp a new time. An entry without a shared record therefore cannot be
// written.
TEST_F(DataFileTest, UnstampedWriteKeepsTheRecordsTime)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pEntry = db->NewMaterial(db->GetRoot(), "A", "");
    Load(*db, pEntry);
    pEntry->m_pShared->m_tmUpdated = CMatTime{5, 6, 7, 8, 9, 80, 1, 2, 0};
    ByteCodec::CopyText(pEntry->m_pShared->m_szCheckIn, "keeper");

    CBinaryFile file(PathOf("copy.mat").c_str(), CBinaryFile::Mode::Write);
    pEntry->m_nOffset = -1;
    ASSERT_TRUE(pEntry->WriteDataTo(file));
    file.Close();
    const auto bytes = ReadBytes(PathOf("copy.mat"));
    // The year is the sixth of the nine integers that start at byte 20, so it lies at byte 40.
    EXPECT_EQ(Int32At(bytes, 20 + 4 * 5), 80);
    EXPECT_EQ(TextAt(bytes, 56), "keeper");

    CMaterial loose("L", "");
    CBinaryFile other(PathOf("other.mat").c_str(), CBinaryFile::Mode::Write);
    EXPECT_FALSE(loose.WriteDataTo(other));  // no shared record
}

TEST_F(DataFileTest, CopyWritesEachSharedRecordOnceInTraversalOrder)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pRoot = db->GetRoot();
    CMatCategory* pChild = db->AddCategory(pRoot, "Child");
    db->NewMaterial(pRoot, "Shared", "");
    db->NewMaterial(pRoot, "Dropped", "");
    db->DeleteMaterial(db->FindMaterial(pRoot, "Dropped"));  // leaves an unused record
    db->NewMaterial(pChild, "Only", "");
    // An entry of the same name in another category shares the existing record, so the file stays
    // at three records: Shared at 0, Dropped at 10000, Only at 20000.
    db->NewMaterial(pChild, "Shared", "");
    EXPECT_EQ(SizeOf(db->GetDataFile()), 30000);

    CBinaryFile oldFile(db->GetDataFile(), CBinaryFile::Mode::Read);
    CBinaryFile newFile(PathOf("new.mat").c_str(), CBinaryFile::Mode::Write);
    CRecordCopyMap copies;
    ASSERT_TRUE(pRoot->CopyData(oldFile, newFile, copies));
    newFile.Close();
    // Two records are left of three: the unused one is not reached from the tree, and the second
    // "Shared" finds its record already copied.
    EXPECT_EQ(SizeOf(PathOf("new.mat")), 20000);
    EXPECT_EQ(copies.GetCount(), 2u);

    // Offsets move to the new file only when the caller applies the copies.
    EXPECT_EQ(db->FindMaterial(pChild, "Only")->m_nOffset, 20000);
    // Until this call the entries still match the old file, so a copy that is given up halfway
    // needs no undoing.
    copies.Apply(pRoot);
    EXPECT_EQ(db->FindMaterial(pRoot, "Shared")->m_nOffset, 0);
    EXPECT_EQ(db->FindMaterial(pChild, "Shared")->m_nOffset, 0);
    EXPECT_EQ(db->FindMaterial(pChild, "Only")->m_nOffset, 10000);
    const auto bytes = ReadBytes(PathOf("new.mat"));
    EXPECT_EQ(TextAt(bytes, 0), "Shared");
    EXPECT_EQ(TextAt(bytes, 10000), "Only");
}

TEST_F(DataFileTest, MissingOrForeignDataFileFailsTheWrite)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pEntry = db->NewMaterial(db->GetRoot(), "A", "");
    CMatDatabase other(PathOf("other").c_str(), "Material Category");
    EXPECT_FALSE(other.WriteMaterialData(pEntry));
    EXPECT_FALSE(db->WriteMaterialData(nullptr));
    std::filesystem::remove(db->GetDataFile());
    // Adding the material released its block. Without a new one the write would have nothing to do
    // and report success, and the missing file would go unnoticed.
    pEntry->m_pData = AllocDataBlock();
    EXPECT_FALSE(db->WriteMaterialData(pEntry));
    EXPECT_TRUE(pEntry->HasData());  // the edited block stays loaded
}

// Appending records through one handle that is the file's only writer:
// the size is asked once, the records leave in one write, and the size
// seen meanwhile counts the bytes still buffered.
TEST_F(DataFileTest, SoleWriterAppendsInOneWriteAndKnowsTheSize)
{
    auto db = NewDatabaseWithFiles("sole");
    CMatCategory* pRoot = db->AddCategory(nullptr, "Material Category");
    ASSERT_NE(pRoot, nullptr);
    ASSERT_NE(db->NewMaterial(pRoot, "First", ""), nullptr);
    const std::int64_t nBefore = SizeOf(db->GetDataFile());
    // No fault is set here; the wrapper only counts the operations that pass through it.
    CFaultyFileSystem faulty;
    {
        CBinaryFile file(faulty, db->GetDataFile(), CBinaryFile::Mode::Update);
        file.AssumeSoleWriter();
        // A buffer of 1048576 bytes easily holds the three records, 30000 bytes together, so
        // nothing has to leave it before Close.
        ASSERT_TRUE(file.SetBuffer(1 << 20));
        for (const char* pszType : {"A", "B", "C"})
            ASSERT_NE(db->AddMaterial(pRoot, new CMaterial(pszType, ""), file), nullptr);
        EXPECT_EQ(file.GetSize(), nBefore + 3 * DataFormat::DATA_RECORD_SIZE);
        EXPECT_EQ(faulty.GetCount(CFileSystem::Op::Write), 0);
        // The buffered bytes reach the file here, so this result, not that of the adds, tells
        // whether they were written.
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(faulty.GetCount(CFileSystem::Op::Write), 1);
    }
    EXPECT_EQ(SizeOf(db->GetDataFile()), nBefore + 3 * DataFormat::DATA_RECORD_SIZE);
    // Each record lies where its entry says.
    std::int32_t nExpected = static_cast<std::int32_t>(nBefore);
    for (const char* pszType : {"A", "B", "C"})
    {
        EXPECT_EQ(db->FindData(pszType)->GetFirst()->m_nOffset, nExpected) << pszType;
        nExpected += DataFormat::DATA_RECORD_SIZE;
    }
}

#if defined(__unix__)
// A long run of writes asks for its disk space ahead; what it does not
// write is given back when the file is closed, so the file takes no more
// of the disk than its bytes need, and every byte reads as written.
TEST_F(DataFileTest, SpaceAskedForAheadAndNotWrittenIsGivenBack)
{
    const std::string path = PathOf("ahead.mat");
    std::vector<unsigned char> record(DataFormat::DATA_RECORD_SIZE, 0x5a);
    {
        CBinaryFile file(path.c_str(), CBinaryFile::Mode::Write);
        ASSERT_TRUE(file.SetBuffer(1 << 20));
        // The promise is 64 MiB, but only 30000 bytes follow.
        file.ExpectWrites(std::int64_t{64} << 20);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(file.Write(record.data(), record.size()));
        ASSERT_TRUE(file.Close());
    }
    struct stat status = {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 3 * DataFormat::DATA_RECORD_SIZE);
    // st_size would not show space held past the file's end, but the blocks do, counted in units
    // of 512 bytes. The bound of 1 MiB lies well between what was written and what was asked for.
    EXPECT_LT(static_cast<std::int64_t>(status.st_blocks) * 512, std::int64_t{1} << 20);
    const std::vector<unsigned char> bytes = ReadBytes(path);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](unsigned char c) { return c == 0x5a; }));
}
#endif

namespace
{
// The real file system, failing every read that reaches past an offset, on
// whichever thread it runs.
class CReadsFailPastFileSystem : public CRealFileSystem
{
public:
    // A negative offset switches the failing off.
    explicit CReadsFailPastFileSystem(std::int64_t nFailPast) : m_nFailPast(nFailPast) {}
    std::int64_t ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes, std::int64_t nPosition) override
    {
        // The end of the read counts, not its start: with 600000, a read of 65536 bytes at 589824
        // would end at 655360 and fails whole, with no short count.
        if (m_nFailPast >= 0 && nPosition + static_cast<std::int64_t>(nBytes) > m_nFailPast)
            return -1;
        return CRealFileSystem::ReadAt(hFile, pBuffer, nBytes, nPosition);
    }

private:
    // Being const, it can be read from several threads without a lock.
    const std::int64_t m_nFailPast;
};
}  // namespace

// An index is read through its buffer while the next buffer is read on a
// thread of its own: the bytes are those of the file, after a jump back
// too, and an error there is the read's error, never the end of the file.
TEST_F(DataFileTest, AFileReadAheadOnAThreadReadsAsOneReadHere)
{
    const std::string path = PathOf("ahead.idx");
    std::vector<unsigned char> bytes(1 << 20);
    // The pattern repeats every 251 bytes, which does not divide the 65536-byte buffer, so a
    // buffer swapped with its neighbour or delivered twice would show.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        bytes[n] = static_cast<unsigned char>(n * 7 % 251);
    WriteBytes(path, bytes);
    // Pieces of 116 bytes do not fit the buffer evenly, so some of them straddle two buffers.
    constexpr std::size_t nPiece = 116;
    for (const std::int64_t nFailPast : {std::int64_t{-1}, std::int64_t{600000}})
    {
        SCOPED_TRACE(nFailPast);
        CReadsFailPastFileSystem fileSystem(nFailPast);
        CBinaryFile file(fileSystem, path.c_str(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(file.SetBuffer(64 << 10));
        file.ReadAheadOnThread();
        std::vector<unsigned char> read;
        unsigned char piece[nPiece];
        bool bJumped = false;
        for (;;)
        {
            const std::size_t nRead = file.Read(piece, nPiece);
            read.insert(read.end(), piece, piece + nRead);
            // A short read means either the end or an error; HasFailed tells them apart after the
            // loop.
            if (nRead < nPiece)
                break;
            // The jump comes at 300092 bytes, the first multiple of 116 past 300000, and so before
            // the failing offset in both runs.
            if (!bJumped && read.size() > 300000)
            {
                // Back to an earlier place, as a reader of another kind might.
                bJumped = true;
                ASSERT_TRUE(file.Seek(1000));
                // What was collected is cut back to the new file position, so the bytes that
                // follow still line up with the file.
                read.resize(1000);
            }
        }
        if (nFailPast < 0)
        {
            EXPECT_FALSE(file.HasFailed());
            EXPECT_TRUE(file.HasReachedEnd());
            EXPECT_EQ(read, bytes);
            continue;
        }
        EXPECT_TRUE(file.HasFailed());
        // Bytes ahead of the failure may be delivered, but none from beyond the offset, and those
        // delivered must be right.
        EXPECT_LE(static_cast<std::int64_t>(read.size()), nFailPast);
        EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin()));
    }
}
