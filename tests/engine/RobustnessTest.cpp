#include "EngineTestSupport.h"
#include "IndexBytes.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/Material.h"

#include <cstring>
#include <random>

namespace
{

using namespace IndexBytes;

// Uses everything that was read: every text stays inside its field, every
// entry has a record, every block can be asked for, and the counts the open
// took on the way are those of the tree.
void Exercise(CMatDatabase& db)
{
    std::int64_t nCategories = 0;
    std::int64_t nEntries = 0;
    // Nodes with an empty name are part of the tree but are left out of the two "Read" counts,
    // hence the separate tallies.
    int nNamedCategories = 0;
    int nNamedEntries = 0;
    WalkCategories(db.GetRoot(), [&](CMatCategory* pCategory) {
        // The limits are the field widths including the terminator, so a name of 20 characters
        // would already have run over.
        EXPECT_LT(std::strlen(pCategory->GetName()), 20u);
        ++nCategories;
        nNamedCategories += pCategory->GetName()[0] != '\0' ? 1 : 0;
        for (CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry; pEntry = pEntry->GetNext())
        {
            ++nEntries;
            nNamedEntries += pEntry->GetType()[0] != '\0' ? 1 : 0;
            EXPECT_LT(std::strlen(pEntry->GetType()), 20u);
            EXPECT_LT(std::strlen(pEntry->GetDescription()), 84u);
            EXPECT_LT(std::strlen(pEntry->GetPath()), 256u);
            EXPECT_NE(pEntry->GetShared(), nullptr);
            CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
            // A record may lie outside the data file, so a failed load is accepted. What matters
            // is that asking for it does no damage.
            if (pEntry->LoadData(file))
                pEntry->GetValue(ROW_MASS_DENSITY);
            // Blocks are dropped at once, because 100000 entries of 9744 bytes each would
            // otherwise hold almost 1 GB.
            pEntry->FreeData();
        }
        return true;
    });
    for (CMatData* pRecord = db.GetDataList()->GetHead(); pRecord; pRecord = pRecord->m_pNext)
        EXPECT_LT(std::strlen(pRecord->GetCheckIn()), 20u);
    const COpenFacts& facts = db.GetOpenFacts();
    EXPECT_EQ(facts.nCategories, nCategories);
    EXPECT_EQ(facts.nEntries, nEntries);
    EXPECT_EQ(facts.nCategoriesRead, nNamedCategories);
    EXPECT_EQ(facts.nMaterialsRead, nNamedEntries);
}
}  // namespace

class RobustnessTest : public EngineTest
{
protected:
    int OpenBytes(const Bytes& index, const Bytes& data,
                  CMatDatabase::OpenMode mode = CMatDatabase::OpenMode::ReadOnly)
    {
        WriteBytes(PathOf("lib.idx"), index);
        WriteBytes(PathOf("lib.mat"), data);
        m_db = std::make_unique<CMatDatabase>(PathOf("lib").c_str());
        const int nResult = m_db->Open(PathOf("lib").c_str(), mode) ? 1 : 0;
        Exercise(*m_db);
        return nResult;
    }

    // Only the type and the first double of the block are set, and the rest of the 256 + 9744
    // bytes stays zero.
    Bytes ValidRecord(const char* pszType)
    {
        Bytes record(10000, 0);
        ByteCodec::PutText(record.data(), 20, pszType);
        ByteCodec::PutDouble(record.data() + 256, 1.0);
        return record;
    }

    std::unique_ptr<CMatDatabase> m_db;
};

TEST_F(RobustnessTest, HandMadeBrokenFilesAreReadLeniently)
{
    const Bytes data = ValidRecord("Steel");
    const std::string unterminated(120, 'U');
    struct Case
    {
        const char* pszName;
        Bytes index;
        int nOpen;
    };
    std::vector<Case> cases;
    // One byte less than the header of 116 is refused, while a complete header with a missing tree
    // opens.
    cases.push_back({"header cut short", Bytes(115, 0), 0});
    cases.push_back({"header only, tree announced", Bytes(116, 0), 1});
    ByteCodec::PutInt32(cases.back().index.data() + 104, 1);
    {
        Bytes index = IndexHeader();
        AppendCategory(index, "Root", 0, 1, 1);
        AppendMaterial(index, "Steel", 9744, 0, true);
        // The entry before it announces a successor, but only 50 bytes follow, too few for another
        // material.
        index.resize(index.size() + 50);  // the following material is cut short
        cases.push_back({"material cut short", index, 1});
    }
    {
        Bytes index = IndexHeader();
        AppendCategory(index, "Root", 0, 1, 0);
        index.resize(index.size() + 10);  // the child is cut short
        cases.push_back({"category cut short", index, 1});
    }
    {
        Bytes index = IndexHeader();
        // Flags are tested for being nonzero, so -1, the largest and the smallest int32 all count
        // as set.
        AppendCategory(index, "Root", -1, 0x7fffffff, static_cast<int>(0x80000000u));
        AppendMaterial(index, "Steel", 9744, 0, false);
        AppendCategory(index, "Child", 0, 0, 0);
        cases.push_back({"odd nonzero flags count as set", index, 1});
    }
    {
        Bytes index = IndexHeader();
        AppendCategory(index, "", 0, 0, 1);
        // The tree starts at byte 32000. A category takes 32 bytes there, so the material begins
        // at 32032 with 20 bytes of type followed by 84 of description.
        std::memcpy(index.data() + 32000, unterminated.data(), 20);
        AppendMaterial(index, "", 9744, 0, false);
        std::memcpy(index.data() + 32032, unterminated.data(), 20 + 84);
        cases.push_back({"unterminated names end at their width", index, 1});
    }
    {
        Bytes index = IndexHeader();
        AppendCategory(index, "Root", 0, 0, 1);
        // Each entry breaks one bound: a size beyond the file, a negative offset, an offset to
        // which adding 9744 overflows an int32, and a negative size. The open still succeeds,
        // because the tree itself is sound.
        AppendMaterial(index, "A", 0x7fffffff, 0, true);
        AppendMaterial(index, "B", 9744, -20000, true);
        AppendMaterial(index, "C", 9744, 0x7fffff00, true);
        AppendMaterial(index, "D", -7, 5, false);
        cases.push_back({"sizes and offsets out of range", index, 1});
    }
    cases.push_back({"version from the future", IndexHeader(1, 301), 0});
    // With a root added, the version is the only reason left to refuse this library.
    AppendCategory(cases.back().index, "Root", 0, 0, 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(OpenBytes(c.index, data), c.nOpen);
    }
}

TEST_F(RobustnessTest, UnterminatedTypeInTheDataFileStaysInsideTheField)
{
    Bytes index = IndexHeader();
    AppendCategory(index, "Root", 0, 0, 1);
    AppendMaterial(index, "Steel", 9744, 0, false);
    Bytes data = ValidRecord("");
    std::memset(data.data(), 'Z', 256);  // type, time and check-in without terminators
    EXPECT_EQ(OpenBytes(index, data), 1);
    // A member keeps its record's name; a loose entry takes the stored one.
    EXPECT_STREQ(m_db->GetRoot()->GetFirstMaterial()->GetType(), "Steel");
    CMaterial loose;
    CBinaryFile file(m_db->GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(loose.ReadRecordHeader(file));
    EXPECT_EQ(std::string(loose.GetType()), std::string(19, 'Z'));
}

TEST_F(RobustnessTest, DeepTreesAndLongChainsAreReadWithoutRecursion)
{
    Bytes index = IndexHeader();
    const int nLevels = 20000;
    for (int i = 0; i < nLevels; ++i)
        AppendCategory(index, "level", 0, i + 1 < nLevels ? 1 : 0, i + 1 == nLevels ? 1 : 0);
    const int nMaterials = 100000;
    for (int i = 0; i < nMaterials; ++i)
        AppendMaterial(index, "Steel", 9744, 0, i + 1 < nMaterials);
    EXPECT_EQ(OpenBytes(index, ValidRecord("Steel")), 1);
    EXPECT_EQ(m_db->FindData("Steel")->m_nMembers, nMaterials);
    ASSERT_TRUE(m_db->Save());
    EXPECT_EQ(ReadBytes(PathOf("lib.idx")), index);

    Bytes siblings = IndexHeader();
    AppendCategory(siblings, "Root", 0, 1, 0);
    for (int i = 0; i < 200000; ++i)
        AppendCategory(siblings, "sibling", i + 1 < 200000 ? 1 : 0, 0, 0);
    EXPECT_EQ(OpenBytes(siblings, {}), 1);
}

TEST_F(RobustnessTest, SeededMutationsNeverBreakTheReader)
{
    // A small valid library: shared types across categories, an unused record.
    {
        auto db = NewDatabaseWithFiles();
        CMatCategory* pMetals = db->AddCategory(db->GetRoot(), "Metals");
        CMatCategory* pSteels = db->AddCategory(pMetals, "Steels");
        CMatCategory* pPolymers = db->AddCategory(db->GetRoot(), "Polymers");
        for (CMatCategory* pCategory : {pMetals, pSteels, pPolymers, db->GetRoot()})
            for (const char* pszType : {"Steel", "PTFE", "Alu"})
                db->NewMaterial(pCategory, pszType, "desc", "tester");
        db->NewMaterial(pSteels, "Gone", "");
        db->DeleteMaterial(db->FindMaterial(pSteels, "Gone"));
        ASSERT_TRUE(db->Save());
    }
    const Bytes validIndex = ReadBytes(PathOf("lib.idx"));
    const Bytes validData = ReadBytes(PathOf("lib.mat"));

    std::mt19937 random(20261220);
    const std::int32_t extremes[] = {0, 1, -1, 9744, 10000, 0x7fffffff,
                                     static_cast<std::int32_t>(0x80000000u), 32000, 300, 299};
    for (int nRound = 0; nRound < 3000; ++nRound)
    {
        SCOPED_TRACE(nRound);
        Bytes index = validIndex;
        Bytes data = validData;
        Bytes& target = (random() % 3 == 0) ? data : index;
        switch (random() % 4)
        {
        case 0:  // a few random bytes, mostly in the tree
            for (unsigned n = 1 + random() % 8; n > 0; --n)
            {
                const std::size_t nFrom = (&target == &index && random() % 4) ? 32000 : 0;
                target[nFrom + random() % (target.size() - nFrom)] =
                    static_cast<unsigned char>(random());
            }
            break;
        case 1:  // cut short anywhere
            target.resize(random() % target.size());
            break;
        case 2:  // an int32 field set to an awkward value
        {
            const std::size_t nAt = random() % (target.size() - 4);
            ByteCodec::PutInt32(target.data() + nAt, extremes[random() % std::size(extremes)]);
            break;
        }
        default:  // a header field
            ByteCodec::PutInt32(index.data() + 100 + 4 * (random() % 4),
                                extremes[random() % std::size(extremes)]);
            break;
        }
        const auto mode = nRound % 5 == 0 ? CMatDatabase::OpenMode::Upgrade
                                          : CMatDatabase::OpenMode::ReadOnly;
        OpenBytes(index, data, mode);
        if (nRound % 10 == 0)
            static_cast<void>(m_db->SaveAs(PathOf("copy").c_str()));  // may refuse a damaged library
        m_db.reset();
    }
}
