#pragma once

// Opens every state a crash could leave and holds it to "the whole old or
// the whole new library": shared by the engine's and the tool's crash tests.

#include "LibraryContent.h"

#include "database/testing/CrashSimulator.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CCrashExpectation
{
    std::string name;                     // the library's base name in the folder
    std::vector<CLibraryContent> wholes;  // the contents it may show
    bool bMayBeMissing = false;           // a state without it is whole too (a Save As target)
    // When given, a recovering open leaves the library's two files exactly
    // as one of these, and no work files beside them.
    std::vector<CFolderState> exactPairs;
};

inline CFolderState LibraryFilesOf(const CFolderState& state, const std::string& name, bool bAll = false)
{
    CFolderState files;
    for (const auto& [file, bytes] : state)
        if (file == name + ".idx" || file == name + ".mat" ||
            (bAll && file.rfind(name + ".", 0) == 0 && !file.ends_with(".lock")))
            files[file] = bytes;
    return files;
}

// Describes a state that is not whole; empty when it is.
inline std::string JudgeCrashState(const CFolderState& state, const CCrashExpectation& expect,
                                   const std::filesystem::path& folder)
{
    CCrashSimulator::Materialize(state, folder);
    const std::string base = (folder / expect.name).string();
    std::string files;
    for (const auto& [file, bytes] : state)
        files += " " + file + "(" + std::to_string(bytes.size()) + ")";
    const auto whole = [&](const CLibraryContent& content) {
        if (content.empty())
            return expect.bMayBeMissing;
        return std::find(expect.wholes.begin(), expect.wholes.end(), content) != expect.wholes.end();
    };

    const CLibraryContent read = ContentOnDisk(base, CMatDatabase::OpenMode::ReadOnly);
    if (CCrashSimulator::ReadFolder(folder) != state)
        return "a reader changed files:" + files;
    if (!whole(read))
        return "a reader sees neither library:" + files;
    const CLibraryContent recovered = ContentOnDisk(base, CMatDatabase::OpenMode::Upgrade);
    if (recovered != read)
        return "the recovering open sees another library than the reader:" + files;
    const CFolderState after = CCrashSimulator::ReadFolder(folder);
    if (after.contains(expect.name + ".idx") && !after.contains(expect.name + ".mat"))
        return "an index without its data file:" + files;
    if (!expect.exactPairs.empty() && !recovered.empty())
    {
        const CFolderState pair = LibraryFilesOf(after, expect.name, true);
        if (std::find(expect.exactPairs.begin(), expect.exactPairs.end(), pair) == expect.exactPairs.end())
            return "after recovery the files are neither pair:" + files;
    }
    return {};
}

// Every distinct state of the run; returns the failures, counts the states.
inline std::vector<std::string> JudgeCrashStates(const CCrashSimulator& simulator,
                                                 const std::vector<CCrashExpectation>& expectations,
                                                 const std::filesystem::path& folder, std::size_t& nTried,
                                                 std::size_t& nDistinct)
{
    std::vector<std::string> failures;
    const std::vector<CFolderState> states = simulator.AllStates(nTried);
    nDistinct = states.size();
    for (const CFolderState& state : states)
        for (const CCrashExpectation& expect : expectations)
        {
            std::string failure = JudgeCrashState(state, expect, folder);
            if (!failure.empty())
                failures.push_back(expect.name + ": " + failure);
        }
    return failures;
}
