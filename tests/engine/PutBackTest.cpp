// Entries and categories put back as they were, and records rewritten with
// a stamp they had before: what an undo asks of the engine.
#include "EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/Material.h"
#include "database/RecordStamp.h"

#include <cstring>

namespace
{

// The check-in text is cut to leave room for a terminator. The year stands sixth in the time,
// which is why the tests look for 99 at OFFSET_TIME + 5 * 4 in a record's bytes.
CRecordStamp OldStamp(const char* pszCheckIn = "")
{
    CRecordStamp stamp;
    stamp.m_tmUpdated = CMatTime{1, 2, 3, 4, 5, 99, 6, 123, 0}; // 1999, long before any test runs
    std::strncpy(stamp.m_szCheckIn, pszCheckIn, sizeof stamp.m_szCheckIn - 1);
    return stamp;
}

// Follows the category's own chain from its first entry, so the names come out in list order and a
// test can see where an entry was placed, not merely that it is there.
std::vector<std::string> TypesOf(const CMatCategory* pCategory)
{
    std::vector<std::string> types;
    for (const CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry != nullptr; pEntry = pEntry->GetNext())
        types.emplace_back(pEntry->GetType());
    return types;
}

} // namespace

// Each test starts with a database that has files on disk and two empty categories, Metals and
// Alloys. Two are needed because a type may have entries in several categories that share one
// record, and the tests check that such members move, load and keep their stamp together.
class PutBackTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_db = NewDatabaseWithFiles();
        m_pMetals = m_db->AddCategory(m_db->GetRoot(), "Metals");
        // Added without a sibling, a category goes to the front, so the root's children now read
        // Alloys, Metals.
        m_pAlloys = m_db->AddCategory(m_db->GetRoot(), "Alloys");
    }

    // A material whose record holds a modulus; it is written with a fresh stamp.
    CMaterial* WithModulus(CMatCategory* pCategory, const char* pszType, double dModulus)
    {
        CMaterial* pEntry = m_db->NewMaterial(pCategory, pszType, "");
        // The block is loaded first so that the modulus has a place to go and the other values are
        // written back as they were.
        Load(*pEntry);
        pEntry->SetValue(ROW_ELASTIC_MODULUS, dModulus);
        EXPECT_TRUE(m_db->WriteMaterialData(pEntry));
        return pEntry;
    }
    void Load(CMaterial& entry) const
    {
        // The file is opened anew for each load, so the values come from what is on disk at the
        // entry's present offset.
        CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Read);
        EXPECT_TRUE(entry.LoadData(file));
    }
    std::vector<unsigned char> RecordAt(std::int32_t nOffset) const
    {
        // Reads the whole file and cuts one record out of it. The range is not checked: the offset
        // must have a full DATA_RECORD_SIZE bytes behind it.
        const auto bytes = ReadBytes(m_db->GetDataFile());
        return {bytes.begin() + nOffset, bytes.begin() + nOffset + DataFormat::DATA_RECORD_SIZE};
    }

    // Owns the categories and their entries; the two pointers below hold only as long as it does.
    std::unique_ptr<CMatDatabase> m_db;
    CMatCategory* m_pMetals = nullptr;
    CMatCategory* m_pAlloys = nullptr;
};

TEST_F(PutBackTest, AnEntryFoundsARecordOnItsOldOffsetWithTheKeptStampAndAnotherJoinsItWritingNothing)
{
    WithModulus(m_pMetals, "First", 1.0);
    CMaterial* pSteel = WithModulus(m_pMetals, "Steel", 2.0e11);
    WithModulus(m_pMetals, "Last", 3.0); // Metals: Last, Steel, First
    // Taken before the deletion, because the entry is not to be used after it.
    const std::int32_t nOffset = pSteel->m_nOffset;
    m_db->DeleteMaterial(pSteel);
    // Steel had a single entry, so its record leaves the database with it and the put-back has to
    // found a new one.
    ASSERT_EQ(m_db->FindData("Steel"), nullptr);
    const auto fileBefore = ReadBytes(m_db->GetDataFile());

    CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Update);
    auto* pBack = new CMaterial("Steel", "back"); // owned by the category once placed
    // An offset and a stored size without a loaded block say that the values already stand in the
    // file, so nothing has to be appended.
    pBack->m_nOffset = nOffset;
    pBack->m_nStoredSize = DATA_BLOCK_SIZE;
    // This is Last, so Steel returns to its old place between Last and First.
    CMaterial* pAfter = m_pMetals->GetFirstMaterial();
    ASSERT_EQ(m_db->PutBackMaterial(m_pMetals, pAfter, pBack, OldStamp("kept"), file), pBack);
    auto* pShortcut = new CMaterial("Steel", "shortcut");
    // A null predecessor means the first place in the category. The shortcut is given no offset of
    // its own; it must take over that of the record it joins.
    ASSERT_EQ(m_db->PutBackMaterial(m_pAlloys, nullptr, pShortcut, CRecordStamp(), file), pShortcut);
    // Closed before the bytes are compared, so that a write still held back would show.
    ASSERT_TRUE(file.Close());

    EXPECT_EQ(TypesOf(m_pMetals), (std::vector<std::string>{"Last", "Steel", "First"}));
    // The kept stamp is therefore held in memory alone here; the bytes in the file still carry the
    // stamp of the first write.
    EXPECT_EQ(ReadBytes(m_db->GetDataFile()), fileBefore) << "nothing read into the record, nothing written";
    CMatData* pRecord = m_db->FindData("Steel");
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->GetMemberCount(), 2);
    EXPECT_EQ(CRecordStamp::Of(*pRecord), OldStamp("kept")) << "the founder's stamp; the joiner's is not used";
    EXPECT_EQ(pShortcut->m_nOffset, nOffset);
    EXPECT_STREQ(pShortcut->GetPath(), "~\\Material Category\\Alloys\\");
    // The shortcut never had values set, so 2.0e11 can only come from the record Steel wrote
    // before it was deleted.
    Load(*pShortcut);
    EXPECT_EQ(pShortcut->GetValue(ROW_ELASTIC_MODULUS), 2.0e11);
}

TEST_F(PutBackTest, AnEntryCarryingItsBlockHasItsRecordAppendedWithTheKeptStamp)
{
    // The end of the file before the call is the offset an appended record must get.
    const auto nSize = SizeOf(m_db->GetDataFile());
    auto* pBack = new CMaterial("Steel", "from memory");
    // Here the entry brings its values in a block and has no offset, the opposite of the test
    // above, so its record has to be written.
    pBack->m_pData = AllocDataBlock();
    pBack->SetValue(ROW_MASS_DENSITY, 7850.0);
    CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Update);
    ASSERT_EQ(m_db->PutBackMaterial(m_pMetals, nullptr, pBack, OldStamp("kept"), file), pBack);
    ASSERT_TRUE(file.Close());

    EXPECT_EQ(pBack->m_nOffset, nSize);
    // Once written, the block is let go; the values have to be loaded again to be read.
    EXPECT_EQ(pBack->HasData(), nullptr);
    const auto record = RecordAt(pBack->m_nOffset);
    EXPECT_EQ(TextAt(record, DataFormat::OFFSET_TYPE), "Steel");
    EXPECT_EQ(Int32At(record, DataFormat::OFFSET_TIME + 5 * 4), 99) << "the kept year";
    EXPECT_EQ(TextAt(record, DataFormat::OFFSET_CHECK_IN), "kept");
    Load(*pBack);
    EXPECT_EQ(pBack->GetValue(ROW_MASS_DENSITY), 7850.0);
}

TEST_F(PutBackTest, AnEntryIsPutBackOnlyIntoThisDatabaseAfterAnEntryOfThatCategory)
{
    CMatDatabase other(PathOf("other").c_str(), "Material Category");
    CMaterial* pInAlloys = m_db->NewMaterial(m_pAlloys, "Brass", "");
    CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Update);
    // Held by a unique_ptr because a refused entry stays with the caller; had a call taken it, it
    // would have two owners.
    auto entry = std::make_unique<CMaterial>("Steel", "");
    // The first call names a category of another database, the second a predecessor that stands in
    // Alloys while the target is Metals.
    EXPECT_EQ(m_db->PutBackMaterial(other.GetRoot(), nullptr, entry.get(), CRecordStamp(), file), nullptr);
    EXPECT_EQ(m_db->PutBackMaterial(m_pMetals, pInAlloys, entry.get(), CRecordStamp(), file), nullptr);
    // A refusal must come before anything is linked: the entry has no category and no record of
    // its type was founded.
    EXPECT_EQ(entry->GetCategory(), nullptr);
    EXPECT_EQ(m_db->FindData("Steel"), nullptr);
}

TEST_F(PutBackTest, ValuesWithAKeptStampGoToACopyAtTheEndThatEveryMemberMovesToTheOldOneStayingWhole)
{
    CMaterial* pSteel = WithModulus(m_pMetals, "Steel", 2.0e11);
    // Joins Steel's record as a second member; it has to follow when the record moves.
    CMaterial* pShortcut = m_db->NewMaterial(m_pAlloys, "Steel", "shortcut");
    const std::int32_t nOld = pSteel->m_nOffset;
    const auto oldRecord = RecordAt(nOld);
    const auto nSize = SizeOf(m_db->GetDataFile());
    Load(*pSteel);
    pSteel->SetValue(ROW_ELASTIC_MODULUS, 1.9e11);
    ASSERT_TRUE(m_db->AppendMaterialData(pSteel, OldStamp("kept")));

    // Grown by exactly one record: both members share the copy instead of getting one each.
    EXPECT_EQ(SizeOf(m_db->GetDataFile()), nSize + DataFormat::DATA_RECORD_SIZE);
    EXPECT_EQ(RecordAt(nOld), oldRecord) << "never written over";
    EXPECT_EQ(pSteel->m_nOffset, nSize);
    EXPECT_EQ(pShortcut->m_nOffset, nSize);
    EXPECT_EQ(pSteel->HasData(), nullptr);
    EXPECT_EQ(CRecordStamp::Of(*pSteel->GetShared()), OldStamp("kept"));
    const auto record = RecordAt(pSteel->m_nOffset);
    EXPECT_EQ(TextAt(record, DataFormat::OFFSET_TYPE), "Steel");
    EXPECT_EQ(Int32At(record, DataFormat::OFFSET_TIME + 5 * 4), 99);
    EXPECT_EQ(TextAt(record, DataFormat::OFFSET_CHECK_IN), "kept");
    // Loaded through the other member, the new modulus shows that its offset leads to the copy and
    // not to the old record with 2.0e11.
    Load(*pShortcut);
    EXPECT_EQ(pShortcut->GetValue(ROW_ELASTIC_MODULUS), 1.9e11);

    // Nothing loaded: nothing to write, and everything stays.
    EXPECT_FALSE(m_db->AppendMaterialData(pSteel, CRecordStamp()));
    // The blank stamp handed to the refused call must not replace the one in memory.
    EXPECT_EQ(CRecordStamp::Of(*pSteel->GetShared()), OldStamp("kept"));
    EXPECT_EQ(SizeOf(m_db->GetDataFile()), nSize + DataFormat::DATA_RECORD_SIZE);
}

TEST_F(PutBackTest, AnAppendThatCannotBeWrittenLeavesTheMembersOnTheirRecordWithTheirStamp)
{
    CMaterial* pSteel = WithModulus(m_pMetals, "Steel", 2.0e11);
    const std::int32_t nOld = pSteel->m_nOffset;
    const CRecordStamp stamp = CRecordStamp::Of(*pSteel->GetShared());
    // Loaded while the file still exists, so that the append has values to write and fails at the
    // file, not for want of a block.
    Load(*pSteel);
    std::filesystem::remove(m_db->GetDataFile());
    std::filesystem::create_directory(m_db->GetDataFile()); // cannot be opened as a file
    EXPECT_FALSE(m_db->AppendMaterialData(pSteel, OldStamp()));
    // Offset and stamp may change only after the record is written; otherwise the members would
    // point at a copy that does not exist.
    EXPECT_EQ(pSteel->m_nOffset, nOld);
    EXPECT_EQ(CRecordStamp::Of(*pSteel->GetShared()), stamp);
}

TEST_F(PutBackTest, ARenameWithAKeptStampGoesToACopyAtTheEndWithItAndKeepsTheValues)
{
    CMaterial* pSteel = WithModulus(m_pMetals, "Steel", 2.0e11);
    CMaterial* pShortcut = m_db->NewMaterial(m_pAlloys, "Steel", "shortcut");
    const std::int32_t nOld = pSteel->m_nOffset;
    const auto oldRecord = RecordAt(nOld);
    ASSERT_EQ(m_db->RenameMaterial(pSteel, "S355", "renamed back", OldStamp()), pSteel);
    EXPECT_EQ(RecordAt(nOld), oldRecord);
    // The old record stays as it was, so the renamed copy lies behind it and both members point
    // there.
    EXPECT_GT(pSteel->m_nOffset, nOld);
    EXPECT_EQ(pShortcut->m_nOffset, pSteel->m_nOffset);

    EXPECT_STREQ(pShortcut->GetType(), "S355");
    // The type belongs to the shared record and changes for both members, while each entry keeps a
    // description of its own.
    EXPECT_STREQ(pShortcut->GetDescription(), "shortcut");
    EXPECT_STREQ(pSteel->GetDescription(), "renamed back");
    EXPECT_EQ(CRecordStamp::Of(*pSteel->GetShared()), OldStamp());
    const auto record = RecordAt(pSteel->m_nOffset);
    EXPECT_EQ(TextAt(record, DataFormat::OFFSET_TYPE), "S355");
    EXPECT_EQ(Int32At(record, DataFormat::OFFSET_TIME + 5 * 4), 99);
    // The rename is given no values, so the modulus must have been carried over from the old
    // record.
    Load(*pSteel);
    EXPECT_EQ(pSteel->GetValue(ROW_ELASTIC_MODULUS), 2.0e11);
}

TEST_F(PutBackTest, ACategoryGoesAfterTheSiblingGivenOrFirst)
{
    CMatCategory* pRoot = m_db->GetRoot(); // children: Alloys, Metals
    CMatCategory* pMiddle = m_db->AddCategory(pRoot, "Middle", m_pAlloys);
    CMatCategory* pLast = m_db->AddCategory(pRoot, "Last", m_pMetals);
    CMatCategory* pFirst = m_db->AddCategory(pRoot, "First", nullptr);
    std::vector<std::string> names;
    // This walk proves the forward links and the parents; the checks after it look at the links
    // that a wrong insertion in the middle or at either end would leave behind.
    for (const CMatCategory* pChild = pRoot->GetFirstChild(); pChild != nullptr; pChild = pChild->GetNext())
    {
        EXPECT_EQ(pChild->GetParent(), pRoot);
        names.emplace_back(pChild->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Alloys", "Middle", "Metals", "Last"}));
    EXPECT_EQ(pLast->m_pPrev, m_pMetals);
    EXPECT_EQ(pMiddle->m_pNext, m_pMetals);
    EXPECT_EQ(pFirst->m_pPrev, nullptr);
    EXPECT_EQ(m_db->AddCategory(m_pMetals, "Elsewhere", m_pAlloys), nullptr) << "not a child of Metals";
}
