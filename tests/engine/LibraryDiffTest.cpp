#include "EngineTestSupport.h"
#include "IndexBytes.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/DataFormat.h"
#include "database/MatCategory.h"
#include "database/testing/FaultyFileSystem.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "selection/LibraryDiff.h"
#include "selection/LibrarySnapshot.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Snapshots written out by hand: categories by their parent's index, entries
// by their category, each entry with a record of its own unless told.
class CSnapshotBuilder
{
public:
    CSnapshotBuilder() { m_snapshot.m_categories.push_back({-1, "Root"}); }

    std::int32_t Category(std::int32_t nParent, const std::string& strName)
    {
        m_snapshot.m_categories.push_back({nParent, strName});
        return static_cast<std::int32_t>(m_snapshot.m_categories.size() - 1);
    }

    // nRecord -1: a record of its own.
    std::int32_t Entry(std::int32_t nCategory, const std::string& strType, double dModulus = 0.0,
                       std::int32_t nRecord = -1)
    {
        if (nRecord < 0)
        {
            CPropertyValues values{};
            values[PROP_ELASTIC_MODULUS] = dModulus;
            m_snapshot.m_records.push_back(values);
            nRecord = static_cast<std::int32_t>(m_snapshot.m_records.size() - 1);
        }
        m_snapshot.m_entries.push_back({nCategory, m_snapshot.KeepText(strType), "", nRecord, nullptr});
        return nRecord;
    }

    CLibrarySnapshot m_snapshot;
};

std::vector<std::string> Summary(const CLibraryDiff& diff)
{
    std::vector<std::string> lines;
    for (const auto& category : diff.m_addedCategories)
        lines.push_back("+category " + category.strPath);
    for (const auto& category : diff.m_removedCategories)
        lines.push_back("-category " + category.strPath);
    for (const auto& entry : diff.m_addedMaterials)
        lines.push_back("+" + entry.strType + " " + entry.strPath);
    for (const auto& entry : diff.m_removedMaterials)
        lines.push_back("-" + entry.strType + " " + entry.strPath);
    for (const auto& move : diff.m_moved)
        lines.push_back(">" + move.strType + " " + move.strFrom + " " + move.strTo);
    for (const auto& change : diff.m_changed)
    {
        std::string strLine = "~" + change.strType;
        for (const std::string& strPath : change.memberPaths)
            strLine += " " + strPath;
        for (const auto& value : change.values)
            strLine += " " + std::string(MATERIAL_PROPERTIES[value.nProperty].pszKey);
        lines.push_back(strLine);
    }
    return lines;
}
}  // namespace

// Of the entries of one type that are not where they were, the first left
// behind and the first newly placed (in tree order) have moved; the rest
// were added or removed.
TEST(LibraryDiffTest, EntriesOfOneTypeMovePairwiseInTreeOrder)
{
    CSnapshotBuilder oldLibrary;
    const std::int32_t nA = oldLibrary.Category(0, "A");
    const std::int32_t nB = oldLibrary.Category(0, "B");
    const std::int32_t nRecord = oldLibrary.Entry(nA, "Steel");
    oldLibrary.Entry(nB, "Steel", 0.0, nRecord);
    oldLibrary.Entry(0, "Steel", 0.0, nRecord);

    CSnapshotBuilder newLibrary;
    const std::int32_t nC = newLibrary.Category(0, "C");
    const std::int32_t nD = newLibrary.Category(nC, "D");
    const std::int32_t nNewRecord = newLibrary.Entry(nD, "Steel");
    newLibrary.Entry(nC, "Steel", 0.0, nNewRecord);
    newLibrary.Entry(0, "Steel", 0.0, nNewRecord);  // stays

    const CLibraryDiff diff = CLibraryDiff::Compare(oldLibrary.m_snapshot, newLibrary.m_snapshot);
    EXPECT_EQ(Summary(diff), (std::vector<std::string>{"+category ~\\Root\\C\\", "+category ~\\Root\\C\\D\\",
                                                      "-category ~\\Root\\A\\", "-category ~\\Root\\B\\",
                                                      ">Steel ~\\Root\\A\\ ~\\Root\\C\\",
                                                      ">Steel ~\\Root\\B\\ ~\\Root\\C\\D\\"}));
}

// Two siblings of one name are told apart by their order, and so are their
// subcategories; a renamed category moves what it holds.
TEST(LibraryDiffTest, SiblingsOfOneNameAreToldApartAndARenameMovesTheMaterials)
{
    const auto twins = [](CSnapshotBuilder& library) {
        const std::int32_t nFirst = library.Category(0, "Twin");
        const std::int32_t nSecond = library.Category(0, "Twin");
        library.Entry(library.Category(nSecond, "Inner"), "Glass", 70.0e9);
        library.Entry(nFirst, "Wood", 11.0e9);
        return nFirst;
    };
    CSnapshotBuilder oldLibrary;
    twins(oldLibrary);
    CSnapshotBuilder newLibrary;
    const std::int32_t nFirst = twins(newLibrary);
    EXPECT_TRUE(CLibraryDiff::Compare(oldLibrary.m_snapshot, newLibrary.m_snapshot).IsEmpty());

    newLibrary.m_snapshot.m_categories[static_cast<std::size_t>(nFirst)].strName = "Timber";
    EXPECT_EQ(Summary(CLibraryDiff::Compare(oldLibrary.m_snapshot, newLibrary.m_snapshot)),
              (std::vector<std::string>{"+category ~\\Root\\Timber\\", "-category ~\\Root\\Twin\\",
                                        ">Wood ~\\Root\\Twin\\ ~\\Root\\Timber\\"}));
}

// Results come depth first (a category, its materials, its subcategories),
// though snapshots hold their categories in the order of the index file.
TEST(LibraryDiffTest, ResultsComeInTreeOrder)
{
    CSnapshotBuilder oldLibrary;
    CSnapshotBuilder newLibrary;
    const std::int32_t nA = newLibrary.Category(0, "A");
    const std::int32_t nB = newLibrary.Category(0, "B");
    const std::int32_t nA1 = newLibrary.Category(nA, "A1");
    newLibrary.Entry(nB, "InB");
    newLibrary.Entry(nA1, "InA1");
    newLibrary.Entry(nA, "InA");
    newLibrary.Entry(0, "InRoot");
    EXPECT_EQ(Summary(CLibraryDiff::Compare(oldLibrary.m_snapshot, newLibrary.m_snapshot)),
              (std::vector<std::string>{"+category ~\\Root\\A\\", "+category ~\\Root\\A\\A1\\",
                                        "+category ~\\Root\\B\\", "+InRoot ~\\Root\\", "+InA ~\\Root\\A\\",
                                        "+InA1 ~\\Root\\A\\A1\\", "+InB ~\\Root\\B\\"}));
}

// A value is the same when it is equal, or not a number on both sides.
TEST(LibraryDiffTest, ValuesThatAreEqualOrBothNotANumberAreTheSame)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double dOld, dNew;
        bool bSame;
    } cases[] = {{1.5, 1.5, true}, {0.0, -0.0, true}, {dNaN, dNaN, true}, {dNaN, 1.0, false},
                 {0.0, 1e-300, false}, {2.0e11, 2.0e11 * (1 + 1e-15), false}};
    for (const auto& valueCase : cases)
    {
        CSnapshotBuilder oldLibrary;
        oldLibrary.Entry(0, "Steel", valueCase.dOld);
        CSnapshotBuilder newLibrary;
        newLibrary.Entry(0, "Steel", valueCase.dNew);
        const CLibraryDiff diff = CLibraryDiff::Compare(oldLibrary.m_snapshot, newLibrary.m_snapshot);
        EXPECT_EQ(diff.IsEmpty(), valueCase.bSame) << valueCase.dOld << " -> " << valueCase.dNew;
    }
}

class LibrarySnapshotTest : public EngineTest
{
};

// A library's snapshot: each shared record once with the values it holds,
// a record never written as unset values, paths whatever their length.
TEST_F(LibrarySnapshotTest, HoldsTheTreeAndEachSharedRecordOnce)
{
    auto db = NewDatabaseWithFiles();
    CMatCategory* pDeep = db->GetRoot();
    for (int i = 0; i < 20; ++i)
        pDeep = db->AddCategory(pDeep, ("level-" + std::to_string(i) + "-of-a-long-path").substr(0, 19).c_str());
    CMaterial* pSteel = db->NewMaterial(pDeep, "Steel", "deep");
    db->NewMaterial(db->GetRoot(), "Steel", "shallow");
    db->NewMaterial(db->GetRoot(), "Unset", "");
    CBinaryFile file(db->GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(pSteel->LoadData(file));
    pSteel->SetValue(ROW_MASS_DENSITY, 7850.0);
    file.Close();
    ASSERT_TRUE(db->WriteMaterialData(pSteel));

    CLibrarySnapshot snapshot;
    std::string strFailure;
    ASSERT_EQ(CLibrarySnapshot::Read(*db, snapshot, strFailure), 1) << strFailure;
    ASSERT_EQ(snapshot.m_entries.size(), 3u);
    ASSERT_EQ(snapshot.m_records.size(), 2u);
    const auto& shallow = snapshot.m_entries[1];
    const auto& deep = snapshot.m_entries[2];
    EXPECT_EQ(shallow.strDescription, "shallow");
    EXPECT_EQ(shallow.nRecord, deep.nRecord);
    EXPECT_EQ(snapshot.m_records[static_cast<std::size_t>(deep.nRecord)][PROP_MASS_DENSITY], 7850.0);
    EXPECT_EQ(snapshot.m_records[static_cast<std::size_t>(snapshot.m_entries[0].nRecord)], CPropertyValues{});
    const std::string strPath = snapshot.CategoryPaths()[static_cast<std::size_t>(deep.nCategory)];
    EXPECT_GT(strPath.size(), std::size_t{DataFormat::PATH_SIZE});
    EXPECT_EQ(strPath.substr(0, 28), "~\\Material Category\\level-0-");
    EXPECT_EQ(strPath.substr(strPath.size() - 21), "\\level-19-of-a-long-\\");
}

// A library whose records were placed and taken out again numbers them
// with gaps: each entry still gets its own record's values, an entry of a
// shared record its fellow member's, and no record is listed twice.
TEST_F(LibrarySnapshotTest, RecordsNumberedWithGapsKeepTheirOwnValues)
{
    constexpr int nKept = 8;
    constexpr int nGap = 16;  // as many slots as the snapshot's table of 8 records has
    auto db = NewDatabaseWithFiles();
    CMatCategory* pOther = db->AddCategory(db->GetRoot(), "Other");
    std::vector<CMaterial*> placed;
    for (int i = 0; i < nKept * nGap; ++i)
        placed.push_back(db->NewMaterial(db->GetRoot(), ("type-" + std::to_string(i)).c_str(), ""));
    CBinaryFile file(db->GetDataFile(), CBinaryFile::Mode::Read);
    for (int i = 0; i < nKept * nGap; ++i)
    {
        if (i % nGap != nGap - 1)
        {
            ASSERT_EQ(db->DeleteMaterial(placed[static_cast<std::size_t>(i)]), 1);
            continue;
        }
        CMaterial* pKept = placed[static_cast<std::size_t>(i)];
        ASSERT_TRUE(pKept->LoadData(file));
        pKept->SetValue(ROW_MASS_DENSITY, 1000.0 + i);
        ASSERT_TRUE(db->WriteMaterialData(pKept));
        db->NewMaterial(pOther, pKept->GetType(), "");
    }
    file.Close();

    CLibrarySnapshot snapshot;
    std::string strFailure;
    ASSERT_EQ(CLibrarySnapshot::Read(*db, snapshot, strFailure), 1) << strFailure;
    ASSERT_EQ(snapshot.m_entries.size(), std::size_t{2 * nKept});
    EXPECT_EQ(snapshot.m_records.size(), std::size_t{nKept});
    int nWrong = 0;
    for (const CLibrarySnapshot::CEntry& entry : snapshot.m_entries)
    {
        const int i = std::stoi(std::string(entry.strType.substr(5)));
        nWrong += snapshot.m_records[static_cast<std::size_t>(entry.nRecord)][PROP_MASS_DENSITY] != 1000.0 + i;
    }
    EXPECT_EQ(nWrong, 0);
}

// A read that fails fails the snapshot, with the data file named; reads
// that come back short are no end of the file.
TEST_F(LibrarySnapshotTest, AFailedReadIsAnErrorAndAShortReadIsNone)
{
    auto db = NewDatabaseWithFiles();
    CMaterial* pSteel = db->NewMaterial(db->GetRoot(), "Steel", "");
    CBinaryFile file(db->GetDataFile(), CBinaryFile::Mode::Read);
    ASSERT_TRUE(pSteel->LoadData(file));
    pSteel->SetValue(ROW_MASS_DENSITY, 7850.0);
    file.Close();
    ASSERT_TRUE(db->WriteMaterialData(pSteel));

    CLibrarySnapshot snapshot;
    std::string strFailure;
    {
        CFaultyFileSystem faulty;
        faulty.ShortenReads(5);
        const CScopedFileSystem scoped(faulty);
        ASSERT_EQ(CLibrarySnapshot::Read(*db, snapshot, strFailure), 1) << strFailure;
        EXPECT_EQ(snapshot.m_records[0][PROP_MASS_DENSITY], 7850.0);
    }
    CFaultyFileSystem faulty;
    faulty.FailAll(CFileSystem::Op::Read);
    const CScopedFileSystem scoped(faulty);
    EXPECT_EQ(CLibrarySnapshot::Read(*db, snapshot, strFailure), 0);
    EXPECT_EQ(strFailure, std::string(db->GetDataFile()) + ": the data file cannot be read");
}

// Enough records to be read on several threads, each its own stretch of
// the file: every record gets its own values.
TEST_F(LibrarySnapshotTest, RecordsReadOnSeveralThreadsKeepTheirOwnValues)
{
    constexpr int nRecords = 6000;
    // Written byte by byte: placing them one by one would take seconds.
    IndexBytes::Bytes index = IndexBytes::IndexHeader();
    IndexBytes::AppendCategory(index, "Material Category", 0, 0, 1);
    IndexBytes::Bytes data(std::size_t{nRecords} * DataFormat::DATA_RECORD_SIZE, 0);
    for (int i = 0; i < nRecords; ++i)
    {
        const std::string strType = "type-" + std::to_string(i);
        const std::size_t nOffset = std::size_t(i) * DataFormat::DATA_RECORD_SIZE;
        IndexBytes::AppendMaterial(index, strType.c_str(), DATA_BLOCK_SIZE, static_cast<std::int32_t>(nOffset),
                                   i + 1 < nRecords);
        ByteCodec::PutText(data.data() + nOffset, DataFormat::NAME_SIZE, strType.c_str());
        ByteCodec::PutDouble(data.data() + nOffset + DataFormat::OFFSET_BLOCK, 1.0e9 + i);
        ByteCodec::PutDouble(data.data() + nOffset + DataFormat::OFFSET_BLOCK + ROW_MASS_DENSITY * DATA_ROW_SIZE,
                             1000.0 + i);
    }
    WriteBytes(PathOf("many.idx"), index);
    WriteBytes(PathOf("many.mat"), data);
    auto db = std::make_unique<CMatDatabase>(PathOf("many").c_str());
    ASSERT_TRUE(db->Open(PathOf("many").c_str(), CMatDatabase::OpenMode::ReadOnly));
    CLibrarySnapshot snapshot;
    std::string strFailure;
    ASSERT_EQ(CLibrarySnapshot::Read(*db, snapshot, strFailure), 1) << strFailure;
    ASSERT_EQ(snapshot.m_entries.size(), std::size_t{nRecords});
    int nWrong = 0;
    for (const CLibrarySnapshot::CEntry& entry : snapshot.m_entries)
    {
        const int i = std::stoi(std::string(entry.strType.substr(5)));
        const CPropertyValues& values = snapshot.m_records[static_cast<std::size_t>(entry.nRecord)];
        nWrong += values[PROP_ELASTIC_MODULUS] != 1.0e9 + i || values[PROP_MASS_DENSITY] != 1000.0 + i;
    }
    EXPECT_EQ(nWrong, 0);
}
