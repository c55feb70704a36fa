/*
 * Tests a single material entry: its two limited texts, the property values kept in a raw data
 * block, and the copy made by CloneMaterial. An entry starts without a block and reads 0 until one
 * is allocated or loaded. The texts are checked on entries standing alone; clone tests that need a
 * record place entries in a database with files, because a clone takes its values from the block
 * in memory or, failing that, from the data file.
 */
#include "EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"

#include <cstring>

namespace
{
const int kPropertyRows[] = {ROW_ELASTIC_MODULUS,   ROW_THERMAL_EXPANSION, ROW_POISSON_RATIO,
                             ROW_TENSILE_YIELD,     ROW_COMPRESSIVE_YIELD, ROW_TENSILE_ULTIMATE,
                             ROW_COMPRESSIVE_ULTIMATE, ROW_MASS_DENSITY};
}

TEST(MaterialEntry, NewEntryHasNoRecordAndNoBlock)
{
    CMaterial entry;
    EXPECT_STREQ(entry.m_szType, "");
    EXPECT_EQ(entry.m_nDataSize, 9744);
    // -1 in the stored size and the offset marks an entry without a record in the data file; 0 is
    // a real offset.
    EXPECT_EQ(entry.m_nStoredSize, -1);
    EXPECT_EQ(entry.m_nOffset, -1);
    EXPECT_EQ(entry.HasData(), nullptr);
    EXPECT_EQ(entry.GetTime(), nullptr);
    EXPECT_EQ(entry.GetCheckIn(), nullptr);
    EXPECT_EQ(entry.GetValue(ROW_ELASTIC_MODULUS), 0.0);
    EXPECT_EQ(entry.SetValue(ROW_ELASTIC_MODULUS, 1.0), 0);
}

TEST(MaterialEntry, TypeIsCutTo19AndDescriptionTo80)
{
    struct Case { std::string in; std::string kept; };
    const Case types[] = {{"", ""},
                          {std::string(19, 'a'), std::string(19, 'a')},
                          {std::string(20, 'b'), std::string(19, 'b')},
                          {std::string(300, 'c'), std::string(19, 'c')}};
    for (const auto& c : types)
        EXPECT_EQ(CMaterial(c.in.c_str(), "").m_szType, c.kept) << c.in.size();
    EXPECT_EQ(CMaterial("T", std::string(80, 'd').c_str()).m_szDescription, std::string(80, 'd'));
    EXPECT_EQ(CMaterial("T", std::string(81, 'd').c_str()).m_szDescription, std::string(80, 'd'));
}

TEST(MaterialEntry, AnEditReplacesOneTextAndKeepsTheOther)
{
    const std::string type19(19, 't'), type20(20, 't'), description80(80, 'd');
    CMaterial entry("S", "short");
    struct Edit { const char* pszType; const char* pszDescription; std::string type; std::string description; };
    // A null pointer skips that setter, while an empty text clears the field. The edits build on
    // one another in a single entry, and both texts are checked each time, so a long text running
    // over into its neighbour would show.
    const Edit edits[] = {
        {type19.c_str(), nullptr, type19, "short"},                     // grows to its limit
        {nullptr, description80.c_str(), type19, description80},        // the other grows
        {"", nullptr, "", description80},                               // an empty type
        {nullptr, "", "", ""},                                          // nothing left
        {"Steel", nullptr, "Steel", ""},
        {type20.c_str(), "carbon", type19, "carbon"},                   // cut, not overrun
    };
    for (const Edit& edit : edits)
    {
        if (edit.pszType != nullptr)
            entry.SetType(edit.pszType);
        if (edit.pszDescription != nullptr)
            entry.SetDescription(edit.pszDescription);
        EXPECT_EQ(entry.GetType(), edit.type);
        EXPECT_EQ(entry.GetDescription(), edit.description);
    }
    // A text set from the entry's own texts.
    entry.SetType(entry.GetDescription());
    // Each setter is passed the entry's own text, so it must not give up that memory before
    // copying from it.
    entry.SetDescription(entry.GetType());
    EXPECT_STREQ(entry.GetType(), "carbon");
    EXPECT_STREQ(entry.GetDescription(), "carbon");
}

TEST(MaterialEntry, TextsAsAnIndexRecordHoldsThemKeepTheWholeField)
{
    CMaterial entry;
    const std::string description83(83, 'd');
    // SetTexts takes up to 83 characters of description where SetDescription stops at 80, while
    // the type ends at 19 either way.
    entry.SetTexts(std::string(25, 't'), description83 + "dd");
    EXPECT_EQ(entry.GetType(), std::string(19, 't'));
    EXPECT_EQ(entry.GetDescription(), description83);
    // A field ends at its first zero byte.
    entry.SetTexts(std::string("Ste\0el", 6), std::string("a\0b", 3));
    // The lengths 6 and 3 keep the zero byte inside the strings; what follows it, "el" and "b", is
    // dropped.
    EXPECT_STREQ(entry.GetType(), "Ste");
    EXPECT_STREQ(entry.GetDescription(), "a");
}

TEST(MaterialEntry, ValuesLiveInTheRowsOfTheBlock)
{
    CMaterial entry("Steel", "");
    entry.m_pData = AllocDataBlock();
    for (int nRow = 0; nRow < DATA_ROW_COUNT; ++nRow)
        EXPECT_EQ(entry.GetValue(nRow), 0.0);
    // Each of the eight rows gets its own value, 2.5 to 9.5, and reading starts only after the
    // last write, so rows that overlapped would show.
    double dValue = 1.5;
    for (int nRow : kPropertyRows)
        ASSERT_EQ(entry.SetValue(nRow, dValue += 1.0), 1);
    dValue = 1.5;
    for (int nRow : kPropertyRows)
        EXPECT_EQ(entry.GetValue(nRow), dValue += 1.0);
    // Row r's value is the little-endian double at byte 336 * r.
    const unsigned char* pBlock = entry.HasData();
    double dStored;
    std::memcpy(&dStored, pBlock + 336 * ROW_MASS_DENSITY, sizeof dStored);
    EXPECT_EQ(dStored, entry.GetValue(ROW_MASS_DENSITY));
    entry.FreeData();
    EXPECT_EQ(entry.GetValue(ROW_MASS_DENSITY), 0.0);
}

class CloneTest : public EngineTest
{
};

TEST_F(CloneTest, NeverWrittenEntryGivesZeroBlock)
{
    CMaterial source("Fresh", "new");
    std::unique_ptr<CMaterial> copy(source.CloneMaterial());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->HasData());
    for (int nRow = 0; nRow < DATA_ROW_COUNT; ++nRow)
        EXPECT_EQ(copy->GetValue(nRow), 0.0);
    EXPECT_EQ(copy->m_nOffset, -1);
    EXPECT_STREQ(copy->m_szDescription, "new");
}

TEST_F(CloneTest, LoadedBlockIsCopiedNotTheStoredValues)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pSource = db->NewMaterial(db->GetRoot(), "Steel", "grade");
    ASSERT_TRUE(pSource);
    CBinaryFile file(db->GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(pSource->LoadData(file));
    // The file still has the value from before this call, so 2.0e11 in the copy can only come from
    // the block in memory.
    pSource->SetValue(ROW_ELASTIC_MODULUS, 2.0e11);  // in memory only

    std::unique_ptr<CMaterial> copy(pSource->CloneMaterial());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetValue(ROW_ELASTIC_MODULUS), 2.0e11);
    EXPECT_EQ(copy->m_nOffset, -1);
    EXPECT_EQ(copy->m_nStoredSize, 9744);
    EXPECT_EQ(copy->m_pCategory, nullptr);
    EXPECT_EQ(copy->m_pShared, nullptr);
    EXPECT_STREQ(copy->m_szPath, "");
}

TEST_F(CloneTest, StoredShortcutIsReadFromTheDataFile)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pMetals = db->AddCategory(db->GetRoot(), "Metals");
    CMaterial* pFirst = db->NewMaterial(db->GetRoot(), "Steel", "");
    CMaterial* pShortcut = db->NewMaterial(pMetals, "Steel", "");
    {
        CBinaryFile file(db->GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pFirst->LoadData(file));
    }
    pFirst->SetValue(ROW_POISSON_RATIO, 0.3);
    // The shortcut has no block loaded, so its clone reads the file and sees 0.3 only once this is
    // written.
    ASSERT_TRUE(db->WriteMaterialData(pFirst));

    std::unique_ptr<CMaterial> copy(pShortcut->CloneMaterial());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetValue(ROW_POISSON_RATIO), 0.3);
    EXPECT_EQ(copy->m_pShared, nullptr);
    EXPECT_EQ(copy->m_nOffset, -1);

    // Destroying the unplaced copy leaves the shared record alone.
    copy.reset();
    EXPECT_EQ(db->FindData("Steel")->m_nMembers, 2);
}

TEST_F(CloneTest, UnplacedEntryWithRecordButNoBlockGivesNone)
{
    CMaterial source("Orphan", "");
    // These two fields claim a stored record, but the entry has no category and no block loaded.
    // The clone is null, since a zero block would pass off missing values as real ones.
    source.m_nOffset = 0;
    source.m_nStoredSize = 9744;
    EXPECT_EQ(source.CloneMaterial(), nullptr);
}

TEST_F(CloneTest, UnreadableDataFileGivesZeroBlock)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pSource = db->NewMaterial(db->GetRoot(), "Steel", "");
    // Here the entry is placed and has a record, yet a file that cannot be opened gives zeros, not
    // the null of the unplaced entry above.
    std::filesystem::remove(db->GetDataFile());
    std::unique_ptr<CMaterial> copy(pSource->CloneMaterial());
    ASSERT_TRUE(copy && copy->HasData());
    EXPECT_EQ(copy->GetValue(ROW_ELASTIC_MODULUS), 0.0);
}
