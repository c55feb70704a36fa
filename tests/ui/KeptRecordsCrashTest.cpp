// Closing a library without saving puts back the records rewritten in place
// since the last save. Power loss at any point of that, with writes torn at
// page boundaries, and a failure of any one file operation, must leave each
// record as it was saved or as it was edited, whole; never a record half
// one, half the other, that opens as if it were sound.

#include "tests/engine/CrashStates.h"
#include "tests/engine/EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/MatData.h"
#include "database/testing/CrashSimulator.h"
#include "database/testing/FaultyFileSystem.h"
#include "document/KeptRecords.h"

#include <algorithm>
#include <iostream>
#include <random>

class KeptRecordsCrashTest : public EngineTest
{
protected:
    std::filesystem::path Work() const { return m_folder / "work"; }
    std::string Base() const { return (Work() / "lib").string(); }

    // Types shared by several entries over two categories, created in
    // shuffled order so that the records' order is not the tree's.
    void BuildLibrary()
    {
        std::filesystem::create_directories(Work());
        CMatDatabase db(Base().c_str(), "Material Category");
        ASSERT_TRUE(db.CreateFiles(Base().c_str()));
        std::vector<CMatCategory*> categories{db.AddCategory(db.GetRoot(), "A"), db.AddCategory(db.GetRoot(), "B")};
        std::vector<int> order(40);
        for (int i = 0; i < 40; ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(17));
        for (const int i : order)
        {
            const std::string type = "type-" + std::to_string(i % 16);
            const bool bNew = db.FindData(type.c_str()) == nullptr;
            CMaterial* pEntry = db.NewMaterial(categories[i % 2], type.c_str(), "shared");
            if (bNew)
                SetValues(db, pEntry, 1000.0 + i % 16);
        }
        ASSERT_TRUE(db.Save());
    }

    // Rewrites the record in place with a modulus and a density (rows on
    // different pages of the record) of its own.
    static void SetValues(CMatDatabase& db, CMaterial* pEntry, double dValue)
    {
        {
            CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
            ASSERT_TRUE(pEntry->LoadData(file));
        }
        pEntry->SetValue(ROW_ELASTIC_MODULUS, dValue);
        pEntry->SetValue(ROW_MASS_DENSITY, dValue * 2);
        ASSERT_TRUE(db.WriteMaterialData(pEntry));
    }

    // An editing session that ends without saving: values of three shared
    // records changed and one renamed, each kept first as the program does.
    void Edit(CMatDatabase& db, CKeptRecords& kept)
    {
        for (const char* pszType : {"type-11", "type-3", "type-7"})
        {
            CMaterial* pEntry = db.FindData(pszType)->GetFirst();
            m_editedOffsets.push_back(pEntry->m_nOffset);
            ASSERT_TRUE(kept.Keep(db.GetDataFile(), pEntry->m_nOffset));
            SetValues(db, pEntry, 7.0 + static_cast<double>(m_editedOffsets.size()));
        }
        CMaterial* pRenamed = db.FindData("type-5")->GetFirst();
        m_editedOffsets.push_back(pRenamed->m_nOffset);
        ASSERT_TRUE(kept.Keep(db.GetDataFile(), pRenamed->m_nOffset));
        ASSERT_NE(db.RenameMaterial(pRenamed, "renamed", "shared"), nullptr);
        CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(file.Sync());
    }

    // What the saved index may show: each edited record as saved or as
    // edited, in every combination.
    std::vector<CLibraryContent> EachRecordSavedOrEdited(const std::vector<unsigned char>& saved) const
    {
        const CFolderState edited = CCrashSimulator::ReadFolder(Work());
        std::vector<CLibraryContent> contents;
        for (unsigned nMask = 0; nMask < (1u << m_editedOffsets.size()); ++nMask)
        {
            CFolderState state = edited;
            std::vector<unsigned char>& data = state["lib.mat"];
            for (std::size_t i = 0; i < m_editedOffsets.size(); ++i)
                if (nMask & (1u << i))
                    std::copy_n(saved.begin() + m_editedOffsets[i], DataFormat::DATA_RECORD_SIZE,
                                data.begin() + m_editedOffsets[i]);
            CCrashSimulator::Materialize(state, m_folder / "mix");
            contents.push_back(ContentOnDisk((m_folder / "mix" / "lib").string(), CMatDatabase::OpenMode::ReadOnly));
        }
        return contents;
    }

    std::vector<std::int32_t> m_editedOffsets;
};

TEST_F(KeptRecordsCrashTest, EveryCrashStateOfPuttingRecordsBackLeavesEachRecordWhole)
{
    BuildLibrary();
    const CLibraryContent saved = ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly);
    const std::vector<unsigned char> savedData = ReadBytes(Base() + ".mat");
    CMatDatabase db(Base().c_str());
    db.SetRecoveryAllowed(true);
    ASSERT_TRUE(db.Open(Base().c_str()));
    CKeptRecords kept;
    Edit(db, kept);
    const std::vector<CLibraryContent> wholes = EachRecordSavedOrEdited(savedData);
    ASSERT_NE(wholes.front(), saved);
    ASSERT_EQ(wholes.back(), saved);

    CCrashSimulator simulator(Work());
    simulator.TearWrites(4096);
    {
        CScopedFileSystem scoped(simulator);
        EXPECT_TRUE(kept.Restore(db.GetIndexFile()));
    }
    EXPECT_EQ(ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly), saved);
    std::size_t nTried = 0;
    std::size_t nDistinct = 0;
    const auto failures = JudgeCrashStates(simulator, {{"lib", wholes, false, {}}}, m_folder / "state", nTried, nDistinct);
    std::cout << "putting back " << m_editedOffsets.size() << " records: " << simulator.GetPointCount()
              << " crash points, " << nTried << " crash states (" << nDistinct << " distinct)\n";
    EXPECT_GT(nDistinct, 4u);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

// A failure of any one operation of the put-back is reported, and the
// library stays whole; only a put-back reported done shows it as saved.
TEST_F(KeptRecordsCrashTest, AFailedOperationIsReportedAndLeavesEachRecordWhole)
{
    BuildLibrary();
    const CLibraryContent saved = ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly);
    const std::vector<unsigned char> savedData = ReadBytes(Base() + ".mat");
    const CFolderState before = CCrashSimulator::ReadFolder(Work());
    int nOperations = 0;
    std::vector<CLibraryContent> wholes;
    for (int nFailing = 0; nFailing == 0 || nFailing <= nOperations; ++nFailing)
    {
        SCOPED_TRACE("operation " + std::to_string(nFailing));
        CCrashSimulator::Materialize(before, Work());
        m_editedOffsets.clear();
        CMatDatabase db(Base().c_str());
        db.SetRecoveryAllowed(true);
        ASSERT_TRUE(db.Open(Base().c_str()));
        CKeptRecords kept;
        Edit(db, kept);
        if (wholes.empty())
            wholes = EachRecordSavedOrEdited(savedData);
        CFaultyFileSystem faulty;
        if (nFailing > 0)
            faulty.FailOnlyAt(nFailing);
        bool bRestored = false;
        {
            CScopedFileSystem scoped(faulty);
            bRestored = kept.Restore(db.GetIndexFile());
        }
        if (nFailing == 0)
        {
            nOperations = faulty.GetTotal();
            ASSERT_TRUE(bRestored);
        }
        const CLibraryContent read = ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly);
        if (bRestored)
            EXPECT_EQ(read, saved);
        else
            EXPECT_NE(std::find(wholes.begin(), wholes.end(), read), wholes.end());
        EXPECT_EQ(ContentOnDisk(Base()), read) << "the next writer sees the same";
    }
    EXPECT_GT(nOperations, 4);
}
