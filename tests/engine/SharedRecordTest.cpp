#include "EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"

#include <set>

class SharedRecordTest : public EngineTest
{
protected:
    // Two categories under the root give the tests two places for entries of the same type name.
    void SetUp() override
    {
        EngineTest::SetUp();
        m_db = NewDatabaseWithFiles();
        m_pRoot = m_db->GetRoot();
        m_pMetals = m_db->AddCategory(m_pRoot, "Metals");
        m_pAlloys = m_db->AddCategory(m_pRoot, "Alloys");
    }

    std::unique_ptr<CMatDatabase> m_db;
    CMatCategory* m_pRoot = nullptr;
    CMatCategory* m_pMetals = nullptr;
    CMatCategory* m_pAlloys = nullptr;
};

TEST_F(SharedRecordTest, JoiningAnExistingRecordWritesNothing)
{
    CMaterial* pFirst = m_db->NewMaterial(m_pMetals, "Steel", "one");
    // Taken after the first entry has been written, so the comparison covers the second
    // NewMaterial alone.
    const auto before = ReadBytes(m_db->GetDataFile());
    CMaterial* pSecond = m_db->NewMaterial(m_pAlloys, "Steel", "two");
    ASSERT_TRUE(pSecond);
    EXPECT_EQ(ReadBytes(m_db->GetDataFile()), before);

    CMatData* pRecord = m_db->FindData("Steel");
    ASSERT_TRUE(pRecord);
    EXPECT_EQ(pRecord->m_nMembers, 2);
    // The member chain runs pSecond, then pFirst, which is also m_pLast. Equal offset and stored
    // size mean both entries read the same bytes.
    EXPECT_EQ(pRecord->GetFirst(), pSecond);  // newest first
    EXPECT_EQ(pRecord->m_pLast, pFirst);
    EXPECT_EQ(pSecond->GetNextShared(), pFirst);
    EXPECT_EQ(pSecond->m_nOffset, pFirst->m_nOffset);
    EXPECT_EQ(pSecond->m_nStoredSize, pFirst->m_nStoredSize);
    // Registering a member again must hand back its record without counting it twice; a count of 3
    // would keep the record alive after both entries had left.
    EXPECT_EQ(m_db->GetDataList()->Register(pSecond), pRecord);  // already registered
    EXPECT_EQ(pRecord->m_nMembers, 2);
}

TEST_F(SharedRecordTest, PastedCopyShowsTheSharedValues)
{
    CMaterial* pOriginal = m_db->NewMaterial(m_pMetals, "Steel", "");
    {
        CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pOriginal->LoadData(file));
    }
    pOriginal->SetValue(ROW_MASS_DENSITY, 7850.0);
    ASSERT_TRUE(m_db->WriteMaterialData(pOriginal));

    auto* pCopy = new CMaterial("Steel", "pasted");
    pCopy->m_pData = AllocDataBlock();
    pCopy->SetValue(ROW_MASS_DENSITY, 1.0);
    ASSERT_EQ(m_db->AddMaterial(m_pAlloys, pCopy), pCopy);
    EXPECT_EQ(pCopy->HasData(), nullptr);
    CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(pCopy->LoadData(file));
    EXPECT_EQ(pCopy->GetValue(ROW_MASS_DENSITY), 7850.0);
    EXPECT_EQ(SizeOf(m_db->GetDataFile()), 10000);
}

TEST_F(SharedRecordTest, StampedWriteReachesEveryMember)
{
    CMaterial* pFirst = m_db->NewMaterial(m_pMetals, "Steel", "");
    CMaterial* pSecond = m_db->NewMaterial(m_pAlloys, "Steel", "");
    pFirst->m_pShared->m_tmUpdated = CMatTime{};
    {
        CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pSecond->LoadData(file));
    }
    ASSERT_TRUE(m_db->WriteMaterialData(pSecond, "editor"));
    EXPECT_FALSE(pFirst->GetTime()->IsZero());
    EXPECT_EQ(*pFirst->GetTime(), *pSecond->GetTime());
    EXPECT_STREQ(pFirst->GetCheckIn(), "editor");
    EXPECT_EQ(SizeOf(m_db->GetDataFile()), 10000);  // the same record, rewritten
}

TEST_F(SharedRecordTest, RenameReachesEveryMemberAndRewritesTheRecord)
{
    CMaterial* pFirst = m_db->NewMaterial(m_pMetals, "Steel", "first");
    CMaterial* pSecond = m_db->NewMaterial(m_pAlloys, "Steel", "second");
    pFirst->m_pShared->m_tmUpdated = CMatTime{};

    // The type name belongs to the record and changes for both entries; the description belongs to
    // the entry, so "first" stays on pFirst.
    ASSERT_EQ(m_db->RenameMaterial(pSecond, "Steel 1045", "renamed"), pSecond);
    EXPECT_STREQ(pFirst->m_szType, "Steel 1045");
    EXPECT_STREQ(pSecond->m_szType, "Steel 1045");
    EXPECT_STREQ(pFirst->m_szDescription, "first");
    EXPECT_STREQ(pSecond->m_szDescription, "renamed");
    EXPECT_FALSE(pFirst->GetTime()->IsZero());
    // The lookup must drop the old name and lead to the same record object under the new one.
    EXPECT_EQ(m_db->FindData("Steel"), nullptr);
    EXPECT_EQ(m_db->FindData("Steel 1045"), pFirst->m_pShared);
    const auto bytes = ReadBytes(m_db->GetDataFile());
    // Still the size of one record, with the new name at offset 0: the rename overwrote the record
    // in place.
    EXPECT_EQ(bytes.size(), 10000u);
    EXPECT_EQ(TextAt(bytes, 0), "Steel 1045");
}

TEST_F(SharedRecordTest, RenameKeepsADescriptionGivenFromTheEntryItself)
{
    // The rename replaces the entry's texts before the description is set.
    CMaterial* pEntry = m_db->NewMaterial(m_pMetals, "Steel", "carbon steel, annealed");
    // The description argument is the entry's own text, so it survives only if it is copied before
    // that text is replaced.
    ASSERT_EQ(m_db->RenameMaterial(pEntry, "Steel 1045", pEntry->GetDescription()), pEntry);
    EXPECT_STREQ(pEntry->GetType(), "Steel 1045");
    EXPECT_STREQ(pEntry->GetDescription(), "carbon steel, annealed");
}

TEST_F(SharedRecordTest, MembersShowTheRecordsNameAndKeepItWhenTheyLeave)
{
    CMaterial* pFirst = m_db->NewMaterial(m_pMetals, "Steel", "first");
    CMaterial* pSecond = m_db->NewMaterial(m_pAlloys, "Steel", "second");
    CMatData* pRecord = pFirst->GetShared();
    ASSERT_EQ(pSecond->GetShared(), pRecord);
    EXPECT_EQ(pFirst->GetType(), pRecord->GetType());  // the record's text, not a copy

    // Detach covers the entry that leaves, and KeepMemberNames covers those still attached. After
    // both calls, overwriting the record's text with "Iron" must not show through either entry.
    ASSERT_EQ(pRecord->Detach(pSecond), 1);
    pRecord->KeepMemberNames();
    ByteCodec::CopyText(pRecord->m_szType, "Iron");
    for (const CMaterial* pEntry : {pFirst, pSecond})
        EXPECT_STREQ(pEntry->GetType(), "Steel");
    EXPECT_STREQ(pFirst->GetDescription(), "first");
    EXPECT_STREQ(pSecond->GetDescription(), "second");
    // The name goes back first because Attach refuses an entry whose type name differs from the
    // record's.
    ByteCodec::CopyText(pRecord->m_szType, "Steel");
    ASSERT_EQ(pRecord->Attach(pSecond), pRecord);
}

TEST_F(SharedRecordTest, RenameToTheSameTypeOrFailingChangesNothing)
{
    CMaterial* pEntry = m_db->NewMaterial(m_pMetals, "Steel", "desc");
    const auto before = ReadBytes(m_db->GetDataFile());
    // A rename to the current type counts as success but stops early: even the new description
    // "other" is not applied.
    EXPECT_EQ(m_db->RenameMaterial(pEntry, "Steel", "other"), pEntry);
    EXPECT_STREQ(pEntry->m_szDescription, "desc");
    EXPECT_EQ(ReadBytes(m_db->GetDataFile()), before);

    CMatDatabase other(PathOf("other").c_str(), "Material Category");
    // An entry can be renamed only through the database that holds it.
    EXPECT_EQ(other.RenameMaterial(pEntry, "X", ""), nullptr);
    // Without its data file the record cannot be rewritten, and the failed rename must leave the
    // name in memory as it was.
    std::filesystem::remove(m_db->GetDataFile());
    EXPECT_EQ(m_db->RenameMaterial(pEntry, "X", ""), nullptr);
    EXPECT_STREQ(pEntry->m_szType, "Steel");
}

TEST_F(SharedRecordTest, LastMemberLeavingRemovesTheRecord)
{
    CMaterial* pFirst = m_db->NewMaterial(m_pMetals, "Steel", "");
    CMaterial* pSecond = m_db->NewMaterial(m_pAlloys, "Steel", "");
    CMatData* pRecord = pFirst->m_pShared;
    // Remove refuses a record that still has members, since they would be left pointing at it.
    EXPECT_EQ(m_db->GetDataList()->Remove(pRecord), 0);  // still has members

    // pFirst is the older member and so the end of the chain; once it leaves, first and last must
    // both be pSecond.
    ASSERT_EQ(m_db->DeleteMaterial(pFirst), 1);
    EXPECT_EQ(m_db->FindData("Steel"), pRecord);
    EXPECT_EQ(pRecord->m_nMembers, 1);
    EXPECT_EQ(pRecord->GetFirst(), pSecond);
    EXPECT_EQ(pRecord->m_pLast, pSecond);

    // The last member takes the record with it, so pRecord is not used past this point.
    ASSERT_EQ(m_db->DeleteMaterial(pSecond), 1);
    EXPECT_EQ(m_db->FindData("Steel"), nullptr);
    EXPECT_EQ(m_db->GetDataList()->GetHead(), nullptr);
    EXPECT_EQ(m_db->GetDataList()->m_pTail, nullptr);
}

TEST_F(SharedRecordTest, FindIsExactAndRefusesEmptyNames)
{
    m_db->NewMaterial(m_pMetals, "Steel", "");
    CMatDataList* pList = m_db->GetDataList();
    EXPECT_EQ(pList->Find(""), nullptr);
    EXPECT_EQ(m_db->FindData(""), nullptr);
    // Lookup is case-sensitive and compares whole names: neither "steel" nor the prefix "Stee"
    // finds "Steel".
    EXPECT_EQ(pList->Find("steel"), nullptr);
    EXPECT_EQ(pList->Find("Stee"), nullptr);
    EXPECT_NE(pList->Find("Steel"), nullptr);
}

TEST_F(SharedRecordTest, ListKeepsNewestFirstAndReleaseChecksOwnership)
{
    CMatDataList list;
    CMaterial a("A", ""), b("B", ""), c("A", "");
    CMatData* pA = list.Register(&a);
    CMatData* pB = list.Register(&b);
    // The entry c has the same type name as a, so it joins pA. Joining does not move pA forward:
    // pB stays at the head because its record was founded later.
    EXPECT_EQ(list.Register(&c), pA);
    EXPECT_EQ(list.GetHead(), pB);
    EXPECT_EQ(list.m_pTail, pA);
    EXPECT_EQ(pB->m_pNext, pA);
    EXPECT_EQ(list.Register(nullptr), nullptr);
    EXPECT_EQ(list.FindFor(&c), pA);

    CMatDataList other;
    // The entry is registered, but in another list, so this list must refuse to release it.
    EXPECT_EQ(other.Release(&a), 0);
    // Attach never moves an entry between records; it answers with the record the entry already
    // has.
    EXPECT_EQ(pA->Attach(&b), pB);  // already has a record
    CMaterial stranger("Z", "");
    EXPECT_EQ(pA->Attach(&stranger), nullptr);  // another type name
    EXPECT_EQ(pA->Detach(&stranger), 0);
    // The first release leaves pA alive for c; only the second empties it and takes "A" out of the
    // list.
    EXPECT_EQ(list.Release(&a), 1);
    EXPECT_EQ(list.Release(&c), 1);
    EXPECT_EQ(list.Find("A"), nullptr);
    EXPECT_EQ(list.Release(&b), 1);
}

TEST_F(SharedRecordTest, NameIndexFollowsRenamesAndScalesToManyRecords)
{
    CMatDataList list;
    std::vector<std::unique_ptr<CMaterial>> entries;
    for (int i = 0; i < 20000; ++i)
    {
        entries.push_back(std::make_unique<CMaterial>(("type-" + std::to_string(i)).c_str(), ""));
        list.Register(entries.back().get());
    }
    EXPECT_EQ(list.GetCount(), 20000u);
    CMatData* pRecord = list.Find("type-123");
    ASSERT_TRUE(pRecord);
    pRecord->Rename("renamed");
    EXPECT_EQ(list.Find("type-123"), nullptr);
    EXPECT_EQ(list.Find("renamed"), pRecord);
    EXPECT_STREQ(entries[123]->m_szType, "renamed");

    // A rename onto a taken name leaves two records; the newer one is found.
    CMatData* pNewer = list.Find("type-19999");
    // Newer means founded later, not renamed later: record 0 takes the name last, yet record 19999
    // is still the one found.
    list.Find("type-0")->Rename("type-19999");
    EXPECT_EQ(list.Find("type-19999"), pNewer);
    // Two records now share a name, so emptying the list requires Release to go by the entry's own
    // record and not by a name lookup.
    for (auto& pEntry : entries)
        list.Release(pEntry.get());
    EXPECT_EQ(list.GetHead(), nullptr);
}

TEST_F(SharedRecordTest, RecordHeaderIsReadWhenARecordIsFounded)
{
    CMaterial* pEntry = m_db->NewMaterial(m_pMetals, "Steel", "", "writer");
    // Copied by value, because deleting the only member also removes the record that holds the
    // time.
    const CMatTime written = *pEntry->GetTime();
    m_db->DeleteMaterial(pEntry);

    // A fresh entry pointing at the stored record founds a new CMatData,
    // which takes its time and check-in name from the data file.
    auto* pLoaded = new CMaterial("Steel", "");
    // Offset 0 and size 9744 point at the bytes the deleted entry left in the file. The fields are
    // set by hand because NewMaterial would write the record afresh.
    pLoaded->m_nOffset = 0;
    pLoaded->m_nStoredSize = 9744;
    pLoaded->m_pCategory = m_pMetals;
    // The old head is saved in m_pNext before it is replaced; the other order would lose the rest
    // of the category's chain.
    pLoaded->m_pNext = m_pMetals->m_pFirstMaterial;
    m_pMetals->m_pFirstMaterial = pLoaded;
    CMatData* pRecord = m_db->GetDataList()->Register(pLoaded);
    EXPECT_EQ(pRecord->m_tmUpdated, written);
    EXPECT_STREQ(pRecord->m_szCheckIn, "writer");
}
