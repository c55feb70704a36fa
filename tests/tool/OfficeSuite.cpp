/*
 * Finds soffice through the shell and runs it on one file, then judges success by the exit code
 * and the expected output file.
 */
#include "OfficeSuite.h"

#include "ToolRunner.h"

#include <cstdlib>

namespace
{
constexpr char SOFFICE[] = "soffice";
}  // namespace

namespace OfficeSuite
{
bool Available()
{
    // Only looks the command up, without starting it; status 0 means it was found.
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

std::string Missing()
{
    return "soffice is not installed (Debian: libreoffice-calc-nogui)";
}

std::filesystem::path Convert(const std::filesystem::path& file, const std::string& strFormat,
                              const std::filesystem::path& folder, std::string& strError)
{
    const std::filesystem::path out = folder / "converted";
    std::filesystem::create_directories(out);
    // A profile of its own, so that conversions may run side by side.
    const CToolRun run = RunProgramWith(
        SOFFICE,
        {"-env:UserInstallation=file://" + (folder / "office-profile").string(), "--headless",
         "--convert-to", strFormat, "--outdir", out.string(), file.string()},
        folder);
    // Drops whatever follows a colon: "csv:x" gives "csv"; in "ods" find returns npos, so substr
    // keeps it whole.
    const std::string strExtension = strFormat.substr(0, strFormat.find(':'));
    const std::filesystem::path converted = out / file.filename().replace_extension(strExtension);
    // A zero exit code alone is not enough: callers get a path only if the file exists.
    if (run.nExit != 0 || !std::filesystem::exists(converted))
    {
        strError = "soffice did not convert " + file.string() + ": " + run.strOut + run.strErr;
        return {};
    }
    return converted;
}
}  // namespace OfficeSuite
