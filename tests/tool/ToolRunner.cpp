/*
 * Runs a program through the shell and collects its exit code and output. The public run functions
 * all end in RunShellText, which sends both streams to files in the caller's folder and reads them
 * back; the list forms first quote each argument.
 */
#include "ToolRunner.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/wait.h>

namespace
{
std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

std::string ToolPath()
{
    const char* pszOther = std::getenv("VORLIN_TOOL_UNDER_TEST");
    return pszOther != nullptr && *pszOther != '\0' ? pszOther : VORLIN_TOOL_PATH;
}

std::string QuotedArgument(const std::string& strText)
{
    std::string strQuoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    for (char c : strText)
        strQuoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return strQuoted + "'";
}

namespace
{
CToolRun RunShellText(const std::string& strProgram, const std::string& strArguments,
                      const std::filesystem::path& folder)
{
    // The names are fixed, so each run overwrites the last one's files, and two runs at once need
    // separate folders.
    const auto outFile = folder / "stdout.txt";
    const auto errFile = folder / "stderr.txt";
    const std::string strCommand = QuotedArgument(strProgram) + " " + strArguments + " >" +
                                   QuotedArgument(outFile.string()) + " 2>" +
                                   QuotedArgument(errFile.string());
    const int nStatus = std::system(strCommand.c_str());
    CToolRun run;
    // WEXITSTATUS has a meaning just after a normal exit; -1, which no exit code can equal, marks
    // the rest.
    run.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    run.strOut = ReadWhole(outFile);
    run.strErr = ReadWhole(errFile);
    return run;
}

std::string QuotedArguments(const std::vector<std::string>& args)
{
    std::string strArguments;
    for (const std::string& strArg : args)
        strArguments += (strArguments.empty() ? "" : " ") + QuotedArgument(strArg);
    return strArguments;
}
}  // namespace

CToolRun RunToolWith(const std::string& strArguments, const std::filesystem::path& folder)
{
    return RunShellText(ToolPath(), strArguments, folder);
}

CToolRun RunToolWith(const std::vector<std::string>& args, const std::filesystem::path& folder)
{
    return RunShellText(ToolPath(), QuotedArguments(args), folder);
}

CToolRun RunProgramWith(const std::string& strProgram, const std::vector<std::string>& args,
                        const std::filesystem::path& folder)
{
    return RunShellText(strProgram, QuotedArguments(args), folder);
}
