// vorlin-tool set and rename: a material's values, description and type
// name changed from the command line through the engine calls of the
// property sheet's OK and the list's Rename, all or nothing.

#include "StoredValues.h"
#include "ToolTestFolder.h"

#include "tests/engine/CrashStates.h"

#include "database/FileFingerprint.h"
#include "database/MatCategory.h"
#include "database/WriterLock.h"
#include "database/testing/CrashSimulator.h"
#include "database/testing/FaultyFileSystem.h"
#include "formats/CommandError.h"
#include "tool/EditCommands.h"

#include <cerrno>
#include <functional>
#include <iostream>
#include <sstream>
#include <system_error>

namespace
{
const Values STEEL = {{{ROW_ELASTIC_MODULUS, 200.0e9},
                       {ROW_THERMAL_EXPANSION, 1.2e-5},
                       {ROW_POISSON_RATIO, 0.3},
                       {ROW_TENSILE_YIELD, 250.0e6},
                       {ROW_COMPRESSIVE_YIELD, 250.0e6},
                       {ROW_TENSILE_ULTIMATE, 400.0e6},
                       {ROW_COMPRESSIVE_ULTIMATE, 400.0e6},
                       {ROW_MASS_DENSITY, 7850.0}}};
}  // namespace

class EditCommandsTest : public ToolTestFolder
{
protected:
    std::filesystem::path Work() const { return m_folder / "work"; }
    std::string Library() const { return (Work() / "steel").string(); }

    // Steel in two categories (one shared record), Aluminium in one.
    void BuildLibrary()
    {
        std::filesystem::remove_all(Work());
        std::filesystem::create_directories(Work());
        CMatDatabase database(Library().c_str(), "Material Category");
        ASSERT_TRUE(database.CreateFiles(Library().c_str()));
        CMatCategory* pMetals = database.AddCategory(database.GetRoot(), "Metals");
        CMaterial* pSteel = database.NewMaterial(pMetals, "Steel", "Carbon steel");
        database.NewMaterial(database.GetRoot(), "Steel", "Shortcut");
        CMaterial* pAluminium = database.NewMaterial(pMetals, "Aluminium", "6061-T6");
        SetStoredValues(database, pSteel, STEEL);
        Values aluminium = STEEL;
        aluminium[0].second = 69.0e9;
        SetStoredValues(database, pAluminium, aluminium);
        ASSERT_TRUE(database.Save());
    }

    // The files of the library's folder: names, sizes and hashes.
    std::string Bytes() const
    {
        std::string text;
        for (const auto& [name, bytes] : CCrashSimulator::ReadFolder(Work()))
            text += name + " " + std::to_string(bytes.size()) + " " +
                    std::to_string(CFileFingerprint::HashBytes(bytes.data(), bytes.size())) + "; ";
        return text;
    }

    // Steel's Poisson's ratio set to 0.25, and Steel renamed S235.
    CSetArgs SetPoissonRatio() const
    {
        CSetArgs set;
        set.strLibrary = Library();
        set.strType = "Steel";
        set.assignments = {"poisson_ratio=0.25"};
        return set;
    }

    CRenameArgs RenameSteel() const
    {
        CRenameArgs rename;
        rename.strLibrary = Library();
        rename.strType = "Steel";
        rename.strNewType = "S235";
        return rename;
    }

    std::string Show(const std::string& strType) const { return Run({"show", Library(), strType, "--json"}).strOut; }

    // The command run in this process through a file system; the failure
    // it reported, empty when it succeeded.
    template <typename Args>
    static std::string RunInProcess(void (*run)(const Args&, std::ostream&), const Args& args,
                                    CFileSystem& fileSystem)
    {
        CScopedFileSystem scoped(fileSystem);
        std::ostringstream out;
        try
        {
            run(args, out);
            return {};
        }
        catch (const CCommandError& error)
        {
            return error.what();
        }
    }
};

// Each command line against the same library: what it prints, how it ends,
// and what the library shows afterwards; a refused one changes no byte.
TEST_F(EditCommandsTest, SetAndRenameAsATable)
{
    struct CCase
    {
        std::vector<std::string> args;  // after the library
        int nExit;
        std::string printed;            // in standard output or error
        std::string shownType;          // then shown with show --json ...
        std::string shown;              // ... which holds this
    };
    const CCase cases[] = {
        {{"set", "Steel", "elastic_modulus=210 GPa", "poisson_ratio = 0.29"}, 0,
         "Steel: elastic_modulus 200000000000.0 (Pa) -> 210000000000.0 (Pa)\nSteel: poisson_ratio 0.3 -> 0.29\n"
         "set Steel in ",
         "Steel", "\"elastic_modulus\":210000000000.0,\"thermal_expansion\":1.2e-05,\"poisson_ratio\":0.29,"},
        {{"set", "Steel", "tensile_yield=36000", "--system", "4"}, 0,
         "Steel: tensile_yield 36259.44649229741 (psi) -> 36000.0 (psi)\n", "Steel",
         "\"tensile_yield\":248211180.0,"},
        // A decimal is stored as the double nearest to its exact value in SI
        // units: 33.3 MPa is 33300000 Pa, not 33299999.999999996.
        {{"set", "Steel", "tensile_yield=33.3", "--system", "2"}, 0,
         "Steel: tensile_yield 250.0 (MPa) -> 33.3 (MPa)\n", "Steel", "\"tensile_yield\":33300000.0,"},
        {{"set", "Steel", "mass_density=7.9 g/cm^3", "--description", "Mild steel"}, 0,
         "Steel in ~\\Material Category\\Metals\\: description \"Carbon steel\" -> \"Mild steel\"\n", "Steel",
         "\"mass_density\":7900.0}"},
        {{"set", "Steel", "--description", ""}, 0, "the description of 2 entries", "Steel", "\"members\""},
        {{"rename", "Steel", "S235"}, 0, "renamed Steel to S235 in ", "S235",
         "\"members\":[\"~\\\\Material Category\\\\Metals\\\\\",\"~\\\\Material Category\\\\\"]"},
        {{"rename", "Steel", "Steel"}, 0, "Steel: the type is so named already; nothing was written", "Steel",
         "\"type\":\"Steel\""},
        {{"set", "Titanium", "poisson_ratio=0.3"}, 2, "no material type \"Titanium\"", "", ""},
        {{"set", "Steel", "shear_modulus=80 GPa"}, 2, "\"shear_modulus\" is not a property", "", ""},
        {{"set", "Steel", "elastic_modulus=210 kg"}, 2, "\"kg\" is not a unit of Stress", "", ""},
        {{"set", "Steel", "poisson_ratio>0.2"}, 2, "a value is set as PROPERTY=VALUE [UNIT]", "", ""},
        {{"set", "Steel", "poisson_ratio=0.2", "poisson_ratio=0.3"}, 2, "poisson_ratio is given twice", "", ""},
        {{"set", "Steel", "--description", std::string(81, 'd')}, 2, "has 81 bytes; at most 80 fit", "", ""},
        {{"set", "Steel"}, 2, "nothing to set", "", ""},
        {{"rename", "Titanium", "Ti"}, 2, "no material type \"Titanium\"", "", ""},
        {{"rename", "Steel", "Aluminium"}, 2, "holds a material type \"Aluminium\" already", "", ""},
        {{"rename", "Steel", std::string(20, 'n')}, 2, "has 20 bytes; at most 19 fit", "", ""},
        {{"rename", "Steel", ""}, 2, "the new type name is empty", "", ""},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : ""));
        BuildLibrary();
        const std::string before = Bytes();
        std::vector<std::string> args{c.args[0], Library()};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const CToolRun run = Run(args);
        EXPECT_EQ(run.nExit, c.nExit) << run.strErr;
        EXPECT_NE((run.strOut + run.strErr).find(c.printed), std::string::npos) << run.strOut << run.strErr;
        if (c.nExit != 0)
        {
            EXPECT_EQ(Bytes(), before);
            continue;
        }
        EXPECT_NE(Show(c.shownType).find(c.shown), std::string::npos) << Show(c.shownType);
        const CToolRun check = Run({"check", Library()});
        EXPECT_EQ(check.nExit, 0) << check.strOut;
    }
}

// A library another writer holds is left alone: exit 1, naming the holder.
TEST_F(EditCommandsTest, ALockedLibraryIsNotWritten)
{
    BuildLibrary();
    CWriterLock lock;
    ASSERT_EQ(lock.Acquire((Library() + ".idx").c_str()), CWriterLock::Result::Acquired);
    const std::string before = Bytes();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"set", Library(), "Steel", "poisson_ratio=0.25"},
          std::vector<std::string>{"rename", Library(), "Steel", "S235"}})
    {
        const CToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 1) << args[0];
        EXPECT_NE(run.strErr.find("is in use by"), std::string::npos) << run.strErr;
        EXPECT_EQ(Bytes(), before) << args[0];
    }
}

// A file system that takes no write: each command fails with the reason and
// the library stays byte for byte as it was.
TEST_F(EditCommandsTest, AFileSystemThatTakesNoWriteChangesNothing)
{
    BuildLibrary();
    const std::string before = Bytes();
    const CSetArgs set = SetPoissonRatio();
    const CRenameArgs rename = RenameSteel();
    for (int nCommand = 0; nCommand < 2; ++nCommand)
    {
        CFaultyFileSystem readOnly;
        readOnly.FailAll(CFileSystem::Op::Write);
        readOnly.FailAll(CFileSystem::Op::Rename);
        const std::string failure =
            nCommand == 0 ? RunInProcess(RunSet, set, readOnly) : RunInProcess(RunRename, rename, readOnly);
        EXPECT_NE(failure.find("cannot be written"), std::string::npos) << failure;
        EXPECT_NE(failure.find("nothing was"), std::string::npos) << failure;
        EXPECT_EQ(Bytes(), before) << failure;
    }
}

// A write the system refuses ends the command's message with the system's
// reason, on a line of its own, whichever operation it refused.
TEST_F(EditCommandsTest, ARefusedWriteEndsTheMessageWithTheSystemsReason)
{
    BuildLibrary();
    const std::string before = Bytes();
    const CSetArgs set = SetPoissonRatio();
    const CRenameArgs rename = RenameSteel();
    const struct
    {
        int nError;
        CFileSystem::Op op;
    } cases[] = {{ENOSPC, CFileSystem::Op::Write}, {EIO, CFileSystem::Op::Sync}, {EACCES, CFileSystem::Op::Open}};
    for (const auto& c : cases)
        for (int nCommand = 0; nCommand < 2; ++nCommand)
        {
            CFaultyFileSystem faulty;
            faulty.FailWith(c.nError);
            faulty.FailAll(c.op);
            const std::string failure =
                nCommand == 0 ? RunInProcess(RunSet, set, faulty) : RunInProcess(RunRename, rename, faulty);
            const std::string reason = "\n" + std::generic_category().message(c.nError);
            ASSERT_GE(failure.size(), reason.size()) << failure;
            EXPECT_EQ(failure.substr(failure.size() - reason.size()), reason) << failure;
            EXPECT_EQ(Bytes(), before) << failure;
        }
}

// Power lost at any point of set (values and description) and rename, with
// writes torn at sector boundaries: every state opens as the library before
// or after the command, and the writer's next open leaves the files as a
// pair the command can leave (the record rewritten, the index not yet).
TEST_F(EditCommandsTest, EveryCrashStateOfSetAndRenameIsAWholeLibrary)
{
    CSetArgs set;
    set.strLibrary = Library();
    set.strType = "Steel";
    set.assignments = {"elastic_modulus=190 GPa", "mass_density=7800"};
    set.strDescription = "changed";
    set.bDescriptionGiven = true;
    CRenameArgs rename;
    rename.strLibrary = Library();
    rename.strType = "Steel";
    rename.strNewType = "S235";
    struct CCase
    {
        const char* pszName;
        std::function<void(std::ostream&)> run;
    };
    const CCase cases[] = {{"set", [&](std::ostream& out) { RunSet(set, out); }},
                           {"rename", [&](std::ostream& out) { RunRename(rename, out); }}};
    std::size_t nAll = 0;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        BuildLibrary();
        const CLibraryContent before = ContentOnDisk(Library(), CMatDatabase::OpenMode::ReadOnly);
        const CFolderState oldPair = LibraryFilesOf(CCrashSimulator::ReadFolder(Work()), "steel");
        CCrashSimulator simulator(Work());
        simulator.TearWrites(512);
        {
            CScopedFileSystem scoped(simulator);
            std::ostringstream out;
            c.run(out);
        }
        const CLibraryContent after = ContentOnDisk(Library(), CMatDatabase::OpenMode::ReadOnly);
        ASSERT_NE(after, before);
        const CFolderState newPair = LibraryFilesOf(CCrashSimulator::ReadFolder(Work()), "steel");
        CFolderState recordOnly = oldPair;
        recordOnly["steel.mat"] = newPair.at("steel.mat");
        // The new record under the old index: the entries keep the names and
        // descriptions the index gives them.
        CCrashSimulator::Materialize(recordOnly, m_folder / "mixed");
        const CLibraryContent mixed =
            ContentOnDisk((m_folder / "mixed" / "steel").string(), CMatDatabase::OpenMode::ReadOnly);
        std::size_t nTried = 0;
        std::size_t nDistinct = 0;
        const auto failures = JudgeCrashStates(
            simulator, {{"steel", {before, mixed, after}, false, {oldPair, recordOnly, newPair}}},
            m_folder / "state", nTried, nDistinct);
        std::cout << c.pszName << ": " << simulator.GetPointCount() << " crash points, " << nTried
                  << " crash states (" << nDistinct << " distinct)\n";
        EXPECT_GT(nDistinct, 8u);
        for (const std::string& failure : failures)
            ADD_FAILURE() << failure;
        nAll += nTried;
    }
    std::cout << "set and rename, crash states in all: " << nAll << '\n';
}
