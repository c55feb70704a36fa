// Interrupted and faulty writes of a library, each left as a state on disk
// and then handled by the real tool: every reader sees the whole library,
// every writer keeps it whole. And power loss at every operation of an
// import, simulated.

#include "ToolRunner.h"
#include "ToolTestFolder.h"

#include "tests/engine/CrashStates.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/testing/CrashSimulator.h"
#include "database/testing/FaultyFileSystem.h"
#include "tool/CheckCommand.h"
#include "formats/CommandError.h"
#include "tool/ImportCommand.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>


namespace
{
constexpr char CSV_HEADER[] =
    "path,type,description,elastic_modulus,thermal_expansion,poisson_ratio,tensile_yield,"
    "compressive_yield,tensile_ultimate,compressive_ultimate,mass_density\n";

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Rows of new materials, each of a type of its own, in shuffled order.
std::string ImportRows(int nFirst, int nCount)
{
    std::vector<int> order;
    for (int i = nFirst; i < nFirst + nCount; ++i)
        order.push_back(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(nFirst));
    std::string text = CSV_HEADER;
    for (const int i : order)
        text += "~\\Material Category\\imported-" + std::to_string(i % 3) + "\\,new-" + std::to_string(i) +
                ",d," + std::to_string(100 + i) + ",0,0.3,0,0,0,0," + std::to_string(2000 + i) + "\n";
    return text;
}
// New values for every type of the library built below, in shuffled order,
// each row in the category of some of the type's entries.
std::string UpdateRows()
{
    std::vector<int> order;
    for (int i = 0; i < 12; ++i)
        order.push_back(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(12));
    std::string text = CSV_HEADER;
    for (const int i : order)
        text += "~\\Material Category\\" + std::string(i % 2 == 0 ? "A" : "B") + "\\,type-" + std::to_string(i) +
                ",shared," + std::to_string(500 + i) + ",0,0.25,0,0,0,0," + std::to_string(7000 + i) + "\n";
    return text;
}
}  // namespace

// The libraries live in a work folder inside the test's folder.
class RecoveryCasesTest : public ToolTestFolder
{
protected:
    void SetUp() override
    {
        ToolTestFolder::SetUp();
        std::filesystem::create_directories(Work());
    }

    std::filesystem::path Work() const { return m_folder / "work"; }
    std::string PathOf(const std::string& name) const { return (Work() / name).string(); }

    // Shared types with values of their own, created in shuffled order,
    // some entries deleted so that a compaction moves every record.
    void BuildLibrary(const std::string& name = "lib")
    {
        CMatDatabase db(PathOf(name).c_str(), "Material Category");
        ASSERT_TRUE(db.CreateFiles(PathOf(name).c_str()));
        std::vector<CMatCategory*> categories{db.AddCategory(db.GetRoot(), "A"),
                                              db.AddCategory(db.GetRoot(), "B")};
        std::vector<int> order;
        for (int i = 0; i < 30; ++i)
            order.push_back(i);
        std::shuffle(order.begin(), order.end(), std::mt19937(5));
        for (const int i : order)
        {
            const std::string type = "type-" + std::to_string(i % 12);
            const bool bNew = db.FindData(type.c_str()) == nullptr;
            CMaterial* pEntry = db.NewMaterial(categories[i % 2], type.c_str(), "shared");
            if (!bNew)
                continue;
            CBinaryFile file(db.GetDataFile(), CBinaryFile::Mode::Read);
            ASSERT_TRUE(pEntry->LoadData(file));
            file.Close();
            pEntry->SetValue(ROW_MASS_DENSITY, 1000.0 + i % 12);
            pEntry->SetValue(ROW_ELASTIC_MODULUS, 7.0 + i % 12);
            ASSERT_TRUE(db.WriteMaterialData(pEntry));
        }
        for (int n = 0; n < 4; ++n)
            db.DeleteMaterial(categories[n % 2]->GetFirstMaterial());
        ASSERT_TRUE(db.Save());
    }

    // The library's files as they are.
    std::string Bytes(const std::string& name = "lib") const
    {
        return ReadText(PathOf(name + ".idx")) + "|" + ReadText(PathOf(name + ".mat"));
    }

    // What the tool shows of the library: its tree (without the offsets,
    // which a compaction changes) and two records' values.
    std::string Shown() const
    {
        const std::string tree = std::regex_replace(Run({"tree", PathOf("lib")}).strOut,
                                                    std::regex("offset [0-9-]+"), "");
        return tree + Run({"show", PathOf("lib"), "type-3", "--json"}).strOut +
               Run({"show", PathOf("lib"), "type-10", "--json"}).strOut;
    }

    // A compaction of the library through a file system armed with faults;
    // it fails and leaves what the faults left.
    void CompactWithFaults(const std::function<void(CFaultyFileSystem&)>& arm)
    {
        CMatDatabase db(PathOf("lib").c_str());
        ASSERT_TRUE(db.Open(PathOf("lib").c_str(), CMatDatabase::OpenMode::ReadOnly));
        CFaultyFileSystem faulty;
        arm(faulty);
        CScopedFileSystem scoped(faulty);
        EXPECT_FALSE(db.Compact());
    }

    // An import killed while appending: the marker written, a record and a
    // half appended, the index never saved.
    void KilledImport()
    {
        CMatDatabase db(PathOf("lib").c_str());
        db.SetRecoveryAllowed(true);
        ASSERT_TRUE(db.Open(PathOf("lib").c_str()));
        ASSERT_TRUE(db.BeginAppending());
        std::ofstream(PathOf("lib.mat"), std::ios::binary | std::ios::app) << std::string(15000, 'r');
    }

    // check run in this process through a file system, its output caught:
    // the exit code the tool would give.
    int CheckInProcess(CFaultyFileSystem& faulty, std::string& out) const
    {
        CLI::App app;
        AddCheckCommand(app);
        const std::string library = PathOf("lib");
        const char* argv[] = {"vorlin-tool", "check", library.c_str()};
        std::ostringstream captured;
        std::streambuf* pOld = std::cout.rdbuf(captured.rdbuf());
        int nExit = 0;
        {
            CScopedFileSystem scoped(faulty);
            try
            {
                app.parse(3, argv);
            }
            catch (const CCommandError&)
            {
                nExit = 2;
            }
            catch (const CLI::RuntimeError& error)
            {
                nExit = error.get_exit_code();
            }
        }
        std::cout.rdbuf(pOld);
        out = captured.str();
        return nExit;
    }

    // A read error anywhere, one read at a time: check exits 2 or gives
    // the report it gives without the error, never another one.
    void ExpectCheckFailsOnEveryReadError() const
    {
        CFaultyFileSystem counting;
        std::string sound;
        ASSERT_EQ(CheckInProcess(counting, sound), 0);
        ASSERT_NE(sound.find("sound"), std::string::npos);
        const int nReads = counting.GetCount(CFileSystem::Op::Read);
        ASSERT_GT(nReads, 3);
        for (int nRead = 1; nRead <= nReads; ++nRead)
        {
            CFaultyFileSystem faulty;
            faulty.FailNth(CFileSystem::Op::Read, nRead);
            std::string out;
            const int nExit = CheckInProcess(faulty, out);
            EXPECT_TRUE(nExit == 2 || (nExit == 0 && out == sound)) << "read " << nRead << ": exit " << nExit << "\n" << out;
        }
    }

    // The work files beside the library: their names and bytes.
    std::string WorkFiles() const
    {
        std::string text;
        for (const auto& [name, bytes] : CCrashSimulator::ReadFolder(Work()))
            if (name.find('$') != std::string::npos || name.ends_with(".saving"))
                text += name + ":" + std::string(bytes.begin(), bytes.end()) + ";";
        return text;
    }
};

// Each case leaves a state of the library on disk; then the tool must show
// the library as it was (or as the finished write made it), and writing
// commands must keep it so.
TEST_F(RecoveryCasesTest, EachInterruptedOrFaultyWriteLeavesAWholeLibrary)
{
    struct CCase
    {
        const char* pszName;
        std::function<void()> leave;     // makes the state
        std::function<void()> expect;   // runs the tool on it
    };
    std::string shown;
    std::string bytes;
    const auto expectWholeThroughCompact = [&](const char* pszName) {
        EXPECT_EQ(Shown(), shown) << pszName << ": a reader";
        const CToolRun check = Run({"check", PathOf("lib")});
        EXPECT_EQ(check.nExit, 0) << pszName << ": " << check.strOut << check.strErr;
        const CToolRun compact = Run({"compact", PathOf("lib")});
        EXPECT_EQ(compact.nExit, 0) << pszName << ": " << compact.strErr;
        EXPECT_EQ(Shown(), shown) << pszName << ": after compact";
        EXPECT_EQ(Run({"check", PathOf("lib")}).nExit, 0) << pszName;
        EXPECT_EQ(WorkFiles(), "") << pszName;
    };
    const CCase cases[] = {
        {"1. after the commit, before the index rename",
         [&] { CompactWithFaults([](CFaultyFileSystem& fs) { fs.FailNth(CFileSystem::Op::Rename, 2); }); },
         [&] { expectWholeThroughCompact("1"); }},
        {"2. the folder flush and the removal of the new index fail before the commit",
         [&] {
             CompactWithFaults([](CFaultyFileSystem& fs) {
                 // Its cleanup removes the commit record, the index, the data file.
                 fs.FailNth(CFileSystem::Op::SyncFolder, 1);
                 fs.FailNth(CFileSystem::Op::Remove, 2);
             });
             ASSERT_TRUE(std::filesystem::exists(PathOf("lib.idx$")));
             ASSERT_FALSE(std::filesystem::exists(PathOf("lib.mat$")));
         },
         [&] { expectWholeThroughCompact("2"); }},
        {"3. power lost before the commit: the new data file never reached the disk",
         [&] {
             CompactWithFaults([](CFaultyFileSystem& fs) {
                 fs.FailAll(CFileSystem::Op::Rename);
                 fs.FailAll(CFileSystem::Op::Remove);
             });
             ASSERT_TRUE(std::filesystem::remove(PathOf("lib.mat$")));
         },
         [&] { expectWholeThroughCompact("3"); }},
        {"4. a link at the pending index's name",
         [&] {
             BuildLibrary("other");
             std::filesystem::create_symlink(PathOf("other.idx"), PathOf("lib.idx$"));
         },
         [&] {
             const std::string other = Bytes("other");
             EXPECT_EQ(Shown(), shown);
             EXPECT_EQ(Run({"compact", PathOf("lib")}).nExit, 2);
             EXPECT_EQ(Bytes("other"), other);
             EXPECT_EQ(Bytes(), bytes);
             EXPECT_TRUE(std::filesystem::is_symlink(PathOf("lib.idx$")));
         }},
        {"5. an import killed while it appends records",
         [&] { KilledImport(); },
         [&] {
             EXPECT_EQ(Shown(), shown);
             CMatDatabase writer(PathOf("lib").c_str());
             writer.SetRecoveryAllowed(true);
             ASSERT_TRUE(writer.Open(PathOf("lib").c_str()));
             EXPECT_EQ(Bytes(), bytes);
             KilledImport();
             WriteText(PathOf("rows.csv"), ImportRows(0, 3));
             const CToolRun import = Run({"import", PathOf("lib"), PathOf("rows.csv")});
             EXPECT_EQ(import.nExit, 0) << import.strErr;
             EXPECT_EQ(std::filesystem::file_size(PathOf("lib.mat")) % 10000, 0u);
             EXPECT_EQ(Run({"check", PathOf("lib")}).nExit, 0);
             EXPECT_EQ(WorkFiles(), "");
         }},
        {"6. new on a full disk",
         [] {},
         [&] {
             const std::string command = "trap '' XFSZ; ulimit -f 8; exec " + QuotedArgument(ToolPath()) +
                                         " new " + QuotedArgument(PathOf("fresh")) + " 2>/dev/null";
             EXPECT_NE(std::system(command.c_str()), 0);
             EXPECT_FALSE(std::filesystem::exists(PathOf("fresh.mat")));
             EXPECT_FALSE(std::filesystem::exists(PathOf("fresh.idx")));
             EXPECT_EQ(Run({"new", PathOf("fresh")}).nExit, 0);
         }},
        {"7. check meets an I/O error", [] {}, [&] { ExpectCheckFailsOnEveryReadError(); }},
        {"8. readers beside a running compaction",
         [&] {
             CompactWithFaults([](CFaultyFileSystem& fs) {
                 fs.FailAll(CFileSystem::Op::Rename);
                 fs.FailAll(CFileSystem::Op::Remove);
             });
         },
         [&] {
             const std::string running = WorkFiles();
             ASSERT_NE(running, "");
             EXPECT_EQ(Shown(), shown);
             for (const char* pszCommand : {"info", "check", "tree"})
                 EXPECT_EQ(Run({pszCommand, PathOf("lib")}).nExit, 0) << pszCommand;
             EXPECT_EQ(WorkFiles(), running);
             EXPECT_EQ(Bytes(), bytes);
         }},
    };
    for (const CCase& c : cases)
    {
        std::filesystem::remove_all(Work());
        std::filesystem::create_directories(Work());
        BuildLibrary();
        shown = Shown();
        bytes = Bytes();
        SCOPED_TRACE(c.pszName);
        c.leave();
        c.expect();
    }
}

// Power loss at every operation of an import of rows in shuffled order, and
// of an update of existing types' values, with unsynced writes torn at page
// boundaries: every state opens as the old or the new library, and the next
// writer leaves the files byte for byte as one or the other.
TEST_F(RecoveryCasesTest, EveryCrashStateOfAnImportIsTheWholeOldOrNewLibrary)
{
    struct CCase
    {
        const char* pszName;
        std::string rows;
        bool bUpdate;
    };
    const CCase cases[] = {{"import", ImportRows(0, 40), false},
                           {"import --update", UpdateRows() + ImportRows(0, 6).substr(sizeof CSV_HEADER - 1), true}};
    for (const CCase& c : cases)
    {
        std::filesystem::remove_all(Work());
        std::filesystem::create_directories(Work());
        BuildLibrary();
        const CLibraryContent before = ContentOnDisk(PathOf("lib"), CMatDatabase::OpenMode::ReadOnly);
        const CFolderState oldPair = LibraryFilesOf(CCrashSimulator::ReadFolder(Work()), "lib");
        WriteText(m_folder / "rows.csv", c.rows);
        CImportArgs args;
        args.strLibrary = PathOf("lib");
        args.strFile = (m_folder / "rows.csv").string();
        args.bUpdate = c.bUpdate;
        CCrashSimulator simulator(Work());
        simulator.TearWrites(4096);
        {
            CScopedFileSystem scoped(simulator);
            std::ostringstream out;
            RunImport(args, out);
        }
        const CLibraryContent after = ContentOnDisk(PathOf("lib"), CMatDatabase::OpenMode::ReadOnly);
        ASSERT_NE(after, before) << c.pszName;
        const CFolderState newPair = LibraryFilesOf(CCrashSimulator::ReadFolder(Work()), "lib");
        std::size_t nTried = 0;
        std::size_t nDistinct = 0;
        const auto failures = JudgeCrashStates(simulator, {{"lib", {before, after}, false, {oldPair, newPair}}},
                                               m_folder / "state", nTried, nDistinct);
        std::cout << c.pszName << ": " << simulator.GetPointCount() << " crash points, " << nTried
                  << " crash states (" << nDistinct << " distinct)\n";
        EXPECT_GT(nDistinct, 4u) << c.pszName;
        for (const std::string& failure : failures)
            ADD_FAILURE() << c.pszName << ": " << failure;
    }
}

// An update whose any one file operation fails: either it reports the
// failure and both files are byte for byte as they were, or the library
// holds every new value and the tool says so (done, or a new index not
// flushed); check finds it sound either way.
TEST_F(RecoveryCasesTest, AFailureAtAnyOperationOfAnUpdateLeavesTheOldOrTheNewLibrary)
{
    BuildLibrary();
    const CFolderState built = CCrashSimulator::ReadFolder(Work());
    const std::string oldBytes = Bytes();
    WriteText(m_folder / "rows.csv", UpdateRows());
    CImportArgs args;
    args.strLibrary = PathOf("lib");
    args.strFile = (m_folder / "rows.csv").string();
    args.bUpdate = true;
    const auto importThrough = [&](CFaultyFileSystem& fileSystem) {
        CCrashSimulator::Materialize(built, Work());
        CScopedFileSystem scoped(fileSystem);
        std::ostringstream out;
        try
        {
            RunImport(args, out);
            return std::string();
        }
        catch (const CCommandError& error)
        {
            return std::string(error.what());
        }
    };
    // The values and the tree; an update stamps its records with the time.
    const auto shownValues = [this] { return std::regex_replace(Shown(), std::regex("updated [0-9/]+ +[0-9:]+|\"updated\":\"[^\"]*\""), ""); };
    CFaultyFileSystem counting;
    ASSERT_EQ(importThrough(counting), "");
    const std::string newShown = shownValues();
    const int nOperations = counting.GetTotal();
    ASSERT_GT(nOperations, 10);
    for (int nFailing = 1; nFailing <= nOperations; ++nFailing)
    {
        CFaultyFileSystem faulty;
        faulty.FailOnlyAt(nFailing);
        const std::string failure = importThrough(faulty);
        if (failure.empty() || failure.find("the new index holds the import") != std::string::npos)
            EXPECT_EQ(shownValues(), newShown) << "operation " << nFailing << ": " << failure;
        else
            EXPECT_EQ(Bytes(), oldBytes) << "operation " << nFailing << ": " << failure;
        const CToolRun check = Run({"check", PathOf("lib")});
        EXPECT_EQ(check.nExit, 0) << "operation " << nFailing << ": " << check.strOut << check.strErr;
    }
}

// A link at any work file's name is someone else's: no command writes
// through it, renames it or removes it, and a compaction is refused.
TEST_F(RecoveryCasesTest, ALinkAtAWorkFilesNameIsLeftAloneAndRefusesTheWrite)
{
    for (const char* pszName : {"lib.mat$", "lib.idx$", "lib.idx$commit", "lib.mat$append", "lib.mat$journal", "lib.idx.saving"})
    {
        SCOPED_TRACE(pszName);
        std::filesystem::remove_all(Work());
        std::filesystem::create_directories(Work());
        BuildLibrary();
        WriteText(PathOf("victim"), "not a library's");
        std::filesystem::create_symlink(PathOf("victim"), PathOf(pszName));
        const std::string bytes = Bytes();
        const CToolRun compact = Run({"compact", PathOf("lib")});
        EXPECT_EQ(compact.nExit, 2);
        EXPECT_NE(compact.strErr.find("the name of the temporary file is taken"), std::string::npos)
            << compact.strErr;
        EXPECT_EQ(Bytes(), bytes);
        WriteText(PathOf("rows.csv"), ImportRows(0, 2));
        Run({"import", PathOf("lib"), PathOf("rows.csv")});
        EXPECT_EQ(Run({"check", PathOf("lib")}).nExit, 0);
        EXPECT_EQ(ReadText(PathOf("victim")), "not a library's");
        EXPECT_TRUE(std::filesystem::is_symlink(PathOf(pszName)));
    }
}
