// What the vorlin-tool executable loads at start-up: not the C++ runtime
// (linked in, unless beside a sanitizer); the PostgreSQL client
// only for the server commands, which run in vorlin-tool-server beside it,
// and the libraries of the card and XML formats only for export and import,
// which run in vorlin-tool-interchange.

#include "ToolRunner.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
class ToolStartupTest : public ToolTestFolder
{
protected:
    // The run with the dynamic loader naming each library it loads.
    CToolRun RunNamingLibraries(const std::string& strTool, const std::vector<std::string>& args) const
    {
        std::vector<std::string> command = {"LD_DEBUG=libs", strTool};
        command.insert(command.end(), args.begin(), args.end());
        return RunProgramWith("/usr/bin/env", command, m_folder);
    }

    static bool Loads(const CToolRun& run, const char* pszLibrary)
    {
        return run.strErr.find(pszLibrary) != std::string::npos;
    }
    static bool LoadsServerClient(const CToolRun& run) { return Loads(run, "libpq.so"); }
    static bool LoadsFormatLibraries(const CToolRun& run)
    {
        return Loads(run, "libyaml-cpp.so") || Loads(run, "libtinyxml2.so");
    }
};

TEST_F(ToolStartupTest, OnlyTheServerCommandsLoadTheServerClient)
{
    ASSERT_EQ(Run({"new", PathOf("lib")}).nExit, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"info", PathOf("lib")}, {"units"}, {"diff", PathOf("lib"), PathOf("lib")}})
    {
        const CToolRun run = RunNamingLibraries(ToolPath(), args);
        EXPECT_EQ(run.nExit, 0) << args[0];
        EXPECT_FALSE(LoadsServerClient(run)) << args[0];
        EXPECT_FALSE(LoadsFormatLibraries(run)) << args[0];
#ifdef VORLIN_TOOL_OWN_RUNTIME
        // The C++ runtime is linked in, not bound at every start.
        EXPECT_FALSE(Loads(run, "libstdc++.so")) << args[0];
#endif
    }
    // A server that is not there: the command fails, having loaded the client.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"versions", PathOf("no-server"), "steel"},
                                                 {"diff", "--server", PathOf("no-server"), "steel", "1"}})
    {
        const CToolRun run = RunNamingLibraries(ToolPath(), args);
        EXPECT_EQ(run.nExit, 2) << args[0];
        EXPECT_TRUE(LoadsServerClient(run)) << args[0];
    }
}

TEST_F(ToolStartupTest, OnlyExportAndImportLoadTheFormatLibraries)
{
    ASSERT_EQ(Run({"new", PathOf("lib")}).nExit, 0);
    const CToolRun exported = RunNamingLibraries(ToolPath(), {"export", PathOf("lib"), "--format", "matml"});
    EXPECT_EQ(exported.nExit, 0);
    EXPECT_TRUE(LoadsFormatLibraries(exported));
    EXPECT_NE(exported.strOut.find("<MatML_Doc>"), std::string::npos);
    // Handed over unparsed: help and usage errors are the commands' own.
    const CToolRun help = Run({"import", "--help"});
    EXPECT_EQ(help.nExit, 0);
    EXPECT_NE(help.strOut.find("Usage: vorlin-tool import [OPTIONS] LIB FILE"), std::string::npos);
    EXPECT_NE(Run({"export"}).strErr.find("LIB is required"), std::string::npos);
}

TEST_F(ToolStartupTest, ACommandWithoutItsHelperProgramIsAClearError)
{
    ASSERT_EQ(Run({"new", PathOf("lib")}).nExit, 0);
    const std::filesystem::path lone = m_folder / "alone" / "vorlin-tool";
    std::filesystem::create_directories(lone.parent_path());
    std::filesystem::copy_file(ToolPath(), lone);

    const CToolRun run = RunProgramWith(lone.string(), {"publish", PathOf("lib"), "--to", PathOf("db")}, m_folder);
    EXPECT_EQ(run.nExit, 2);
    const std::filesystem::path installed = (lone.parent_path() / VORLIN_INSTALLED_HELPER_FOLDER).lexically_normal();
    EXPECT_EQ(run.strErr, "vorlin-tool: publish needs vorlin-tool-server, which is installed beside vorlin-tool in " +
                              lone.parent_path().string() + " or in " + installed.string() + ": it is not there\n");
    EXPECT_EQ(run.strOut, "");
    // Usage errors are still the tool's own, helper or not.
    EXPECT_NE(RunProgramWith(lone.string(), {"publish", PathOf("lib")}, m_folder).strErr.find("--to is required"),
              std::string::npos);
    EXPECT_EQ(RunProgramWith(lone.string(), {"info", PathOf("lib")}, m_folder).nExit, 0);
    const CToolRun imported = RunProgramWith(lone.string(), {"import", PathOf("lib"), PathOf("x.csv")}, m_folder);
    EXPECT_EQ(imported.nExit, 2);
    EXPECT_EQ(imported.strErr, "vorlin-tool: import needs vorlin-tool-interchange, which is installed beside "
                               "vorlin-tool in " + lone.parent_path().string() + " or in " + installed.string() +
                                   ": it is not there\n");
}
TEST_F(ToolStartupTest, AnInstalledToolFindsItsHelperProgramsInTheirOwnFolder)
{
    // Installed, the tool lies in bin/ and its helpers in a folder of their own.
    const std::filesystem::path tool = m_folder / "usr" / "bin" / "vorlin-tool";
    const std::filesystem::path helpers = (tool.parent_path() / VORLIN_INSTALLED_HELPER_FOLDER).lexically_normal();
    std::filesystem::create_directories(tool.parent_path());
    std::filesystem::create_directories(helpers);
    std::filesystem::copy_file(ToolPath(), tool);
    std::filesystem::copy_file(std::filesystem::path(ToolPath()).parent_path() / "vorlin-tool-server",
                               helpers / "vorlin-tool-server");

    // A server that is not there: the helper ran and failed on it.
    const CToolRun run = RunNamingLibraries(tool.string(), {"versions", PathOf("no-server"), "steel"});
    EXPECT_EQ(run.nExit, 2);
    EXPECT_TRUE(LoadsServerClient(run));
    EXPECT_EQ(run.strErr.find("needs vorlin-tool-server"), std::string::npos);
}
}  // namespace
