#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What one run of the built vorlin-tool printed and how it ended.
struct CToolRun
{
    int nExit = -1;
    std::string strOut;
    std::string strErr;
};

// The tool under test: the one built here, or the one that
// VORLIN_TOOL_UNDER_TEST names (to run the tests against another build).
std::string ToolPath();

// Quotes one argument for the shell, whatever it holds.
std::string QuotedArgument(const std::string& strText);

// Runs the tool with arguments given as shell text; its output passes
// through files in the given folder, which the caller owns.
CToolRun RunToolWith(const std::string& strArguments, const std::filesystem::path& folder);

// The same with each argument passed exactly as it stands.
CToolRun RunToolWith(const std::vector<std::string>& args, const std::filesystem::path& folder);

// Runs another program the same way.
CToolRun RunProgramWith(const std::string& strProgram, const std::vector<std::string>& args,
                        const std::filesystem::path& folder);
