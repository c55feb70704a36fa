/*
 * Writes small libraries to disk, checks the index file at fixed byte positions, and opens the
 * files again to compare the tree with what was saved. The layout the tests rely on is a reserved
 * area of 32000 bytes, then the tree's records: 32 bytes for a category and 116 for a material.
 * Some tests save a database and reopen it; others build or patch the bytes by hand to reach
 * states that saving would not produce. Files must be saved or written before Reopen, which sees
 * only what is on disk.
 */
#include "EngineTestSupport.h"

#include "IndexBytes.h"
#include "database/ByteCodec.h"
#include "database/IndexFormat.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"

#include <algorithm>

class IndexFileTest : public EngineTest
{
protected:
    // Builds a new database object, so nothing in memory carries over from the one that saved. A
    // failed Open is reported, but the object is still returned, since ASSERT cannot be used in a
    // function that returns a value.
    std::unique_ptr<CMatDatabase> Reopen(const std::string& name = "lib")
    {
        auto db = std::make_unique<CMatDatabase>(PathOf(name).c_str());
        EXPECT_TRUE(db->Open(PathOf(name).c_str()));
        return db;
    }
};

TEST_F(IndexFileTest, RootOnlyWritesHeaderReservedAreaAndOneRecord)
{
    auto db = NewDatabaseWithFiles();
    // Values other than zero, and different from each other, so that the checks at 100 and 108
    // would notice swapped or unwritten fields.
    db->m_nUnitSystem = 4;
    db->m_nDeleted = 3;
    ASSERT_TRUE(db->Save());
    const auto bytes = ReadBytes(db->GetIndexFile());
    // 32000 bytes of reserved area plus one category record of 32. The size is asserted first
    // because the checks below read up to the last byte.
    ASSERT_EQ(bytes.size(), 32032u);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 100, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(Int32At(bytes, 100), 3);
    EXPECT_EQ(Int32At(bytes, 104), 1);
    EXPECT_EQ(Int32At(bytes, 108), 4);
    EXPECT_EQ(Int32At(bytes, 112), 300);
    EXPECT_TRUE(std::all_of(bytes.begin() + 116, bytes.begin() + 32000, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(TextAt(bytes, 32000), "Material Category");
    // The three flags follow the 20-byte name. All are zero, as the root has no child and no
    // material.
    for (int nFlag : {32020, 32024, 32028})
        EXPECT_EQ(Int32At(bytes, nFlag), 0);

    auto reopened = Reopen();
    EXPECT_EQ(reopened->GetUnitSystem(), 4);
    EXPECT_EQ(reopened->m_nDeleted, 3);
    EXPECT_STREQ(reopened->GetRoot()->GetName(), "Material Category");
}

TEST_F(IndexFileTest, DatabaseWithoutRootWritesOnlyTheReservedArea)
{
    auto db = NewDatabaseWithFiles();
    // Takes the root away too, so the field at 104, which is 1 with a root, becomes 0 and no
    // record follows the reserved area.
    db->DeleteContents();
    ASSERT_TRUE(db->Save());  // no list is needed to write an index
    const auto bytes = ReadBytes(db->GetIndexFile());
    ASSERT_EQ(bytes.size(), 32000u);
    EXPECT_EQ(Int32At(bytes, 104), 0);
    // Reopen also expects Open to succeed: a library without a root is valid, and its root is
    // null.
    EXPECT_EQ(Reopen()->GetRoot(), nullptr);
}

TEST_F(IndexFileTest, ChildWithOneMaterialHasTheDocumentedBytes)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pChild = db->AddCategory(db->GetRoot(), "Metals");
    ASSERT_TRUE(db->NewMaterial(pChild, "Steel", "carbon steel"));
    ASSERT_TRUE(db->Save());
    const auto bytes = ReadBytes(db->GetIndexFile());
    // 32000 + 32 for the root + 32 for Metals + 116 for Steel = 32180.
    ASSERT_EQ(bytes.size(), 32180u);
    EXPECT_EQ(Int32At(bytes, 32020), 0);
    // The root's second flag says that it has a child. The third, zero here and 1 for Metals at
    // 32060, says whether the category has materials of its own.
    EXPECT_EQ(Int32At(bytes, 32024), 1);
    EXPECT_EQ(Int32At(bytes, 32028), 0);
    EXPECT_EQ(TextAt(bytes, 32032), "Metals");
    EXPECT_EQ(Int32At(bytes, 32052), 0);
    EXPECT_EQ(Int32At(bytes, 32056), 0);
    EXPECT_EQ(Int32At(bytes, 32060), 1);
    EXPECT_EQ(TextAt(bytes, 32064), "Steel");
    // A material record holds a type of 20 bytes and a description of 84, which puts its numbers
    // at 104 and 108.
    EXPECT_EQ(TextAt(bytes, 32064 + 20), "carbon steel");
    EXPECT_EQ(Int32At(bytes, 32064 + 104), 9744);
    // The offset of the material's record in the data file: 0, as it is the first one there.
    EXPECT_EQ(Int32At(bytes, 32064 + 108), 0);
    // Set when another material of the category follows; Steel is the only one.
    EXPECT_EQ(bytes[32064 + 112], 0);
}

TEST_F(IndexFileTest, OrderAndTextsSurviveAWriteAndARead)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pRoot = db->GetRoot();
    // New categories and materials go to the front of their lists. Adding A, then B gives B, A,
    // and m1, m2, m3 become m3, m2, m1. Reading must keep that order, not reverse it again.
    CMatCategory* pA = db->AddCategory(pRoot, "A");
    db->AddCategory(pRoot, "B");
    db->AddCategory(pA, "A1");
    db->AddCategory(pA, "A2");
    // Long, but within the 83 characters the description field can hold beside its closing zero.
    const std::string longDescription(80, 'd');
    for (const char* pszType : {"m1", "m2", "m3"})
        db->NewMaterial(pA, pszType, longDescription.c_str());
    ASSERT_TRUE(db->Save());

    auto reopened = Reopen();
    CMatCategory* pRoot2 = reopened->GetRoot();
    CMatCategory* pB2 = pRoot2->GetFirstChild();
    ASSERT_TRUE(pB2);
    EXPECT_STREQ(pB2->GetName(), "B");
    CMatCategory* pA2 = pB2->GetNext();
    ASSERT_TRUE(pA2);
    EXPECT_STREQ(pA2->GetName(), "A");
    EXPECT_EQ(pA2->m_pPrev, pB2);
    EXPECT_EQ(pA2->GetParent(), pRoot2);
    EXPECT_STREQ(pA2->GetFirstChild()->GetName(), "A2");
    EXPECT_STREQ(pA2->GetFirstChild()->GetNext()->GetName(), "A1");
    std::vector<std::string> types;
    for (CMaterial* p = pA2->GetFirstMaterial(); p; p = p->GetNext())
    {
        types.emplace_back(p->GetType());
        EXPECT_EQ(p->GetDescription(), longDescription);
        EXPECT_STREQ(p->GetPath(), "~\\Material Category\\A\\");
        EXPECT_EQ(p->GetCategory(), pA2);
        EXPECT_NE(p->GetShared(), nullptr);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"m3", "m2", "m1"}));
    EXPECT_EQ(ReadBytes(reopened->GetIndexFile()), ReadBytes(db->GetIndexFile()));
    ASSERT_TRUE(reopened->Save());
    EXPECT_EQ(ReadBytes(reopened->GetIndexFile()), ReadBytes(db->GetIndexFile()));
}

TEST_F(IndexFileTest, TextsThatFillTheirFieldsAreWrittenBackByteForByte)
{
    // A type of 19 bytes and a description of 83, each with the one zero
    // its field leaves room for, beside an entry with both texts empty.
    using namespace IndexBytes;
    Bytes file = IndexHeader();
    AppendCategory(file, "Material Category", 0, 0, 1);
    // The two -1 stand where a size and an offset would be: these entries have no record, which is
    // why the data file can be empty. The last argument says that another material follows.
    AppendMaterial(file, std::string(19, 't').c_str(), -1, -1, true);
    // The record just appended is 116 bytes long and its type takes 20, so the description starts
    // 96 bytes before the end.
    ByteCodec::PutText(file.data() + file.size() - 96, 84, std::string(83, 'd').c_str());
    AppendMaterial(file, "", -1, -1, false);
    ByteCodec::PutText(file.data() + file.size() - 96, 84, "");
    WriteBytes(PathOf("lib.idx"), file);
    WriteBytes(PathOf("lib.mat"), {});

    auto db = Reopen();
    const CMaterial* pFull = db->GetRoot()->GetFirstMaterial();
    ASSERT_TRUE(pFull && pFull->GetNext());
    EXPECT_EQ(pFull->GetType(), std::string(19, 't'));
    EXPECT_EQ(pFull->GetDescription(), std::string(83, 'd'));
    EXPECT_EQ(pFull->GetType(), pFull->GetShared()->GetType());
    EXPECT_STREQ(pFull->GetNext()->GetType(), "");
    EXPECT_STREQ(pFull->GetNext()->GetDescription(), "");
    ASSERT_TRUE(db->Save());
    EXPECT_EQ(ReadBytes(PathOf("lib.idx")), file);
}

TEST_F(IndexFileTest, FirstRegisteredEntryOfATypeGivesItsRecord)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pChild = db->AddCategory(db->GetRoot(), "Child");
    // Both entries have the type Steel, so they share one record.
    db->NewMaterial(db->GetRoot(), "Steel", "");
    db->NewMaterial(pChild, "Steel", "");
    ASSERT_TRUE(db->Save());
    // As if the files disagreed: a second copy of the record, named by the
    // child's entry (the root's category record, its material, the child's
    // category record, then the child's material).
    auto data = ReadBytes(db->GetDataFile());
    data.insert(data.end(), data.begin(), data.end());
    WriteBytes(db->GetDataFile(), data);
    auto index = ReadBytes(db->GetIndexFile());
    const std::size_t nChildMaterial = 32000 + 32 + 116 + 32;
    // Makes sure the computed position, 32180, is the child's entry before its offset is
    // overwritten.
    ASSERT_EQ(TextAt(index, nChildMaterial), "Steel");
    // Position 108 of the entry is its data offset; 10000 is where the second copy starts.
    ByteCodec::PutInt32(index.data() + nChildMaterial + 108, 10000);
    WriteBytes(db->GetIndexFile(), index);

    auto reopened = Reopen();
    CMaterial* pFirst = reopened->FindMaterial(reopened->GetRoot(), "Steel");
    CMaterial* pSecond = reopened->FindMaterial(reopened->GetRoot()->GetFirstChild(), "Steel");
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(pFirst->m_nOffset, 0);  // the root is read, and registered, first
    // The file says 10000 for this entry, but Steel was already registered with offset 0, and both
    // entries use that shared record.
    EXPECT_EQ(pSecond->m_nOffset, 0);
    EXPECT_EQ(pFirst->GetShared(), pSecond->GetShared());
}

TEST_F(IndexFileTest, RecordTimesAreReadWithTheTree)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pEntry = db->NewMaterial(db->GetRoot(), "Steel", "", "maker");
    // A copy, to compare with the time read back from disk.
    const CMatTime written = *pEntry->GetTime();
    ASSERT_TRUE(db->Save());
    auto reopened = Reopen();
    // LoadData is never called here, so the time and the check-in name must come from Open itself.
    const CMaterial* pLoaded = reopened->GetRoot()->GetFirstMaterial();
    EXPECT_EQ(*pLoaded->GetTime(), written);
    EXPECT_STREQ(pLoaded->GetCheckIn(), "maker");
}

// More records than one thread reads (they are then read on several, while
// the tree is still being read), lying in the data file in another order
// than the tree founds them: every record gets its own time and check-in
// name, and one whose header the file cuts short keeps a zero time.
TEST_F(IndexFileTest, ManyRecordTimesAreReadWhateverTheirOrderInTheFile)
{
    using namespace IndexBytes;
    // Above the 4096 headers from which CHeaderBatch::ThreadsFor gives extra threads; with 15
    // cores, 9000 headers get three.
    constexpr int nRecords = 9000;
    constexpr int nHeader = DataFormat::RECORD_PREFIX_SIZE;
    std::vector<int> slots(nRecords);
    // 7919 does not divide 9000 either, so no two entries share a slot: entry 1 gets slot 7919,
    // entry 2 gets 15838 - 9000 = 6838.
    for (int i = 0; i < nRecords; ++i)
        slots[i] = (i * 7919) % nRecords;  // a permutation: 7919 is prime
    // Headers only, end to end: opening reads no further into a record.
    Bytes data(static_cast<std::size_t>(nRecords) * nHeader - 1, 0);  // the last one cut short
    Bytes index = IndexHeader();
    AppendCategory(index, "Material Category", 0, 0, 1);
    for (int i = 0; i < nRecords; ++i)
    {
        const std::string type = "t" + std::to_string(i);
        const std::int32_t nOffset = slots[i] * nHeader;
        AppendMaterial(index, type.c_str(), 9744, nOffset, i + 1 < nRecords);
        // The last slot is one byte short of a header and stays zero. It belongs to entry 4321,
        // since 4321 * 7919 leaves 8999 when divided by 9000, so the cut header is met in the
        // middle of the list.
        if (slots[i] == nRecords - 1)
            continue;
        unsigned char* pHeader = data.data() + nOffset;
        ByteCodec::PutText(pHeader, DataFormat::NAME_SIZE, type.c_str());
        ByteCodec::PutInt32(pHeader + DataFormat::OFFSET_TIME, i % 60);
        // The year is the sixth 32-bit number of the time. It runs from 100 to 149, never 0, so a
        // header that was not read cannot pass for one that was.
        ByteCodec::PutInt32(pHeader + DataFormat::OFFSET_TIME + 20, 100 + i % 50);
        ByteCodec::PutText(pHeader + DataFormat::OFFSET_CHECK_IN, DataFormat::NAME_SIZE,
                           ("c" + std::to_string(i)).c_str());
    }
    WriteBytes(PathOf("lib.idx"), index);
    WriteBytes(PathOf("lib.mat"), data);

    auto db = Reopen();
    int nChecked = 0;
    // The count is raised in the loop header, so the entry that leaves the body early with
    // continue is counted too.
    for (const CMaterial* p = db->GetRoot()->GetFirstMaterial(); p; p = p->GetNext(), ++nChecked)
    {
        // The type is "t" and the entry's number; skipping the letter gives back i, from which the
        // expected values are worked out.
        const int i = std::stoi(p->GetType() + 1);
        SCOPED_TRACE(p->GetType());
        if (slots[i] == nRecords - 1)
        {
            EXPECT_EQ(p->GetTime()->m_nYear, 0);
            EXPECT_STREQ(p->GetCheckIn(), "");
            continue;
        }
        EXPECT_EQ(p->GetTime()->m_nSecond, i % 60);
        EXPECT_EQ(p->GetTime()->m_nYear, 100 + i % 50);
        EXPECT_EQ(p->GetCheckIn(), "c" + std::to_string(i));
    }
    // Without this, a list that came back empty or too short would pass, as the loop checks only
    // the entries it meets.
    EXPECT_EQ(nChecked, nRecords);
}
