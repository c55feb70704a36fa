// Power loss at every operation of Save, Save As, the first save, compaction
// and the upgrade of an older library, simulated: every state that a crash
// could leave must open as the whole old or the whole new library.

#include "CrashStates.h"
#include "EngineTestSupport.h"

#include "database/ByteCodec.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/Material.h"
#include "database/testing/CrashSimulator.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>

namespace
{
struct CRunResult
{
    std::size_t nTried = 0;
    std::size_t nDistinct = 0;
    int nPoints = 0;
    int nFolderSyncs = 0;
    std::vector<std::string> failures;
};
}  // namespace

class CrashStatesTest : public EngineTest
{
protected:
    std::filesystem::path Work() const { return m_folder / "work"; }
    std::string WorkPath(const std::string& name) const { return (Work() / name).string(); }

    // Materials of shared types over a few categories, created in shuffled
    // order so that the data file's order differs from the tree's; each
    // type has values of its own; some entries deleted. 120 types make a
    // data file larger than one write of a copy.
    std::unique_ptr<CMatDatabase> BuildLibrary(int nMaterials, int nTypes, int nDeleted,
                                               const std::string& name = "lib")
    {
        std::filesystem::create_directories(Work());
        auto db = std::make_unique<CMatDatabase>(WorkPath(name).c_str(), "Material Category");
        std::ofstream(db->GetDataFile(), std::ios::binary);
        std::vector<CMatCategory*> categories{db->GetRoot()};
        for (int c = 1; c < 4; ++c)
            categories.push_back(db->AddCategory(categories[(c - 1) / 2], ("cat-" + std::to_string(c)).c_str()));
        std::vector<int> order(nMaterials);
        for (int i = 0; i < nMaterials; ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(16));
        for (const int i : order)
        {
            const std::string type = "type-" + std::to_string(i % nTypes);
            const bool bNewType = db->FindData(type.c_str()) == nullptr;
            CMaterial* pEntry = db->NewMaterial(categories[i % categories.size()], type.c_str(), "generated");
            if (bNewType)
                WriteValues(*db, pEntry, i % nTypes);
        }
        std::vector<CMaterial*> doomed;
        WalkCategories(db->GetRoot(), [&](CMatCategory* pCategory) {
            for (CMaterial* p = pCategory->GetFirstMaterial(); p; p = p->GetNext())
                if (static_cast<int>(doomed.size()) < nDeleted && p->GetNext() != nullptr)
                    doomed.push_back(p);
            return true;
        });
        for (CMaterial* pEntry : doomed)
            db->DeleteMaterial(pEntry);
        EXPECT_TRUE(db->Save());
        return db;
    }

    static void WriteValues(CMatDatabase& db, CMaterial* pEntry, int nType)
    {
        CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pEntry->LoadData(file));
        file.Close();
        for (std::size_t i = 0; i < PROPERTY_ROWS.size(); ++i)
            pEntry->SetValue(PROPERTY_ROWS[i], nType * 100.0 + static_cast<double>(i) + 0.5);
        ASSERT_TRUE(db.WriteMaterialData(pEntry));
    }

    CFolderState PairOf(const std::string& name) const
    {
        return LibraryFilesOf(CCrashSimulator::ReadFolder(Work()), name);
    }

    // Runs the operation under the simulator (skipping one folder flush when
    // asked) and judges every state it could leave.
    CRunResult Enumerate(const std::function<void()>& operation,
                         const std::function<std::vector<CCrashExpectation>()>& expectations,
                         int nSkipFolderSync = 0)
    {
        CCrashSimulator simulator(Work());
        simulator.SkipFolderSync(nSkipFolderSync);
        {
            CScopedFileSystem scoped(simulator);
            operation();
        }
        CRunResult result;
        result.nPoints = simulator.GetPointCount();
        if (std::getenv("VORLIN_CRASH_LOG"))
            for (const std::string& line : simulator.GetEventLog())
                std::cout << "  " << line << '\n';
        for (const std::string& line : simulator.GetEventLog())
            result.nFolderSyncs += line.rfind("syncfolder", 0) == 0 ? 1 : 0;
        result.failures = JudgeCrashStates(simulator, expectations(), m_folder / "state", result.nTried,
                                           result.nDistinct);
        return result;
    }

    // One scenario: builds the library, then returns the operation and
    // what the states may show.
    struct CScenario
    {
        const char* pszName;
        std::function<void()> operation;
        std::function<std::vector<CCrashExpectation>()> expectations;
    };

public:
    std::unique_ptr<CMatDatabase> m_db;
    CLibraryContent m_old;
    CFolderState m_oldPair;

    CScenario Compaction()
    {
        m_db = BuildLibrary(160, 120, 4);
        m_old = ContentOf(*m_db);
        m_oldPair = PairOf("lib");
        return {"compaction", [this] { EXPECT_TRUE(m_db->Compact()); },
                [this] { return std::vector<CCrashExpectation>{{"lib", {m_old}, false, {m_oldPair, PairOf("lib")}}}; }};
    }

    CScenario Save()
    {
        m_db = BuildLibrary(24, 9, 0);
        m_old = ContentOf(*m_db);
        // Edits whose records are written before the save: a new type, a
        // deleted entry, a renamed and a new category.
        CMaterial* pEntry = m_db->NewMaterial(m_db->GetRoot()->GetFirstChild(), "added", "new");
        WriteValues(*m_db, pEntry, 77);
        m_db->DeleteMaterial(m_db->GetRoot()->GetFirstMaterial());
        m_db->RenameCategory(m_db->GetRoot()->GetFirstChild(), "renamed");
        m_db->AddCategory(m_db->GetRoot(), "fresh");
        m_oldPair = PairOf("lib");
        return {"save", [this] { EXPECT_TRUE(m_db->Save()); },
                [this] {
                    return std::vector<CCrashExpectation>{{"lib", {m_old, ContentOf(*m_db)}, false, {m_oldPair, PairOf("lib")}}};
                }};
    }

    // Save As over another library, which must stay whole until replaced.
    CScenario SaveAs()
    {
        const CLibraryContent replaced = ContentOf(*BuildLibrary(10, 4, 0, "copy"));
        const CFolderState replacedPair = PairOf("copy");
        m_db = BuildLibrary(24, 9, 3);
        m_old = ContentOf(*m_db);
        m_oldPair = PairOf("lib");
        return {"save as", [this] { EXPECT_TRUE(m_db->SaveAs(WorkPath("copy").c_str())); },
                [this, replaced, replacedPair] {
                    return std::vector<CCrashExpectation>{
                        {"lib", {m_old}, false, {m_oldPair}},
                        {"copy", {replaced, ContentOf(*m_db)}, false, {replacedPair, PairOf("copy")}}};
                }};
    }

    CScenario FirstSave()
    {
        std::filesystem::create_directories(Work());
        m_db = std::make_unique<CMatDatabase>("Untitled", "Material Category");
        m_db->AddCategory(m_db->GetRoot(), "first");
        return {"first save", [this] { EXPECT_TRUE(m_db->CreateFiles(WorkPath("new").c_str())); },
                [this] {
                    CMatDatabase reread(WorkPath("new").c_str());
                    EXPECT_TRUE(reread.Open(WorkPath("new").c_str(), CMatDatabase::OpenMode::ReadOnly));
                    return std::vector<CCrashExpectation>{{"new", {ContentOf(reread)}, true, {PairOf("new")}}};
                }};
    }

    CScenario Upgrade()
    {
        m_db = BuildLibrary(160, 120, 4);
        m_db.reset();
        auto bytes = ReadBytes(WorkPath("lib.idx"));
        ByteCodec::PutInt32(bytes.data() + 112, 299);
        WriteBytes(WorkPath("lib.idx"), bytes);
        m_old = ContentOnDisk(WorkPath("lib"), CMatDatabase::OpenMode::ReadOnly);
        m_oldPair = PairOf("lib");
        return {"upgrade of version 299", [this] {
                    CMatDatabase db(WorkPath("lib").c_str());
                    db.SetRecoveryAllowed(true);
                    EXPECT_TRUE(db.Open(WorkPath("lib").c_str()));
                    EXPECT_EQ(db.m_nVersion, DATABASE_VERSION);
                },
                [this] { return std::vector<CCrashExpectation>{{"lib", {m_old}, false, {m_oldPair, PairOf("lib")}}}; }};
    }

    CRunResult Run(CScenario (CrashStatesTest::*make)(), int nSkipFolderSync = 0)
    {
        std::filesystem::remove_all(Work());
        const CScenario scenario = (this->*make)();
        return Enumerate(scenario.operation, scenario.expectations, nSkipFolderSync);
    }
};

TEST_F(CrashStatesTest, EveryStateOfEveryOperationIsTheWholeOldOrTheWholeNewLibrary)
{
    struct CCase { const char* pszName; CScenario (CrashStatesTest::*make)(); };
    const CCase cases[] = {{"save", &CrashStatesTest::Save},
                           {"save as", &CrashStatesTest::SaveAs},
                           {"first save", &CrashStatesTest::FirstSave},
                           {"compaction", &CrashStatesTest::Compaction},
                           {"upgrade of version 299", &CrashStatesTest::Upgrade}};
    std::size_t nTotal = 0;
    for (const CCase& c : cases)
    {
        const CRunResult result = Run(c.make);
        nTotal += result.nTried;
        std::cout << c.pszName << ": " << result.nPoints << " crash points, " << result.nTried
                  << " crash states (" << result.nDistinct << " distinct)\n";
        EXPECT_GT(result.nDistinct, 2u) << c.pszName;
        for (const std::string& failure : result.failures)
            ADD_FAILURE() << c.pszName << ": " << failure;
    }
    std::cout << "crash states in all: " << nTotal << '\n';
}

// Each folder flush of these operations is one that some state needs: made
// to keep nothing, the enumeration finds a state that is neither library.
TEST_F(CrashStatesTest, EachFolderFlushIsOneThatAStateFailsWithout)
{
    struct CCase { const char* pszName; CScenario (CrashStatesTest::*make)(); std::vector<int> needed; };
    // compaction and Save As: the pair and commit record before the commit,
    // the commit before the index rename, the index before the commit
    // record goes; the first save: the data file before the index.
    const CCase cases[] = {{"compaction", &CrashStatesTest::Compaction, {1, 2, 3}},
                           {"save as", &CrashStatesTest::SaveAs, {1, 2, 3}},
                           {"first save", &CrashStatesTest::FirstSave, {1}}};
    for (const CCase& c : cases)
    {
        const int nFlushes = Run(c.make).nFolderSyncs;
        EXPECT_GE(nFlushes, static_cast<int>(c.needed.size())) << c.pszName;
        for (const int nFlush : c.needed)
            EXPECT_FALSE(Run(c.make, nFlush).failures.empty()) << c.pszName << ": folder flush " << nFlush;
    }
}
