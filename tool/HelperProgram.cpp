/*
 * Finds a companion program near the running tool and either runs it as a child or lets it take
 * over the process. HelperCommandLine searches the folders of HelperFolders and builds the
 * argument list, which both ways of starting share. HandOverCommand uses the take-over and turns
 * its failure into a CCommandError. Where neither __unix__ nor __APPLE__ is defined, both report
 * failure at once.
 */
#include "tool/HelperProgram.h"

#include "formats/CommandError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves it to the program to declare this variable.
extern char** environ;
#endif

namespace
{
std::filesystem::path OwnFolder()
{
    std::error_code error;
    // Linux names the running program here (never looked up through PATH);
    // elsewhere there is no helper.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty path means the location is unknown; HelperFolders then returns no folders, and the
    // helper counts as missing.
    return error ? std::filesystem::path() : self.parent_path();
}

// The folders a helper may lie in, in the order they are searched: the
// tool's own (a build folder), then the helpers' folder of an installation.
std::vector<std::filesystem::path> HelperFolders()
{
    const std::filesystem::path own = OwnFolder();
    if (own.empty())
        return {};
    // Normalizing works on the text alone, without touching the disk: "/opt/bin/../lib" becomes
    // "/opt/lib", which also reads better in messages.
    return {own, (own / VORLIN_INSTALLED_HELPER_FOLDER).lexically_normal()};
}

// The helper's path followed by the arguments; empty when it is not there.
std::vector<std::string> HelperCommandLine(const std::string& strName, const std::vector<std::string>& args)
{
    for (const std::filesystem::path& folder : HelperFolders())
    {
        // With an error code, a missing or unreadable folder just gives false and the search goes
        // on instead of throwing.
        std::error_code error;
        const std::string strProgram = (folder / strName).string();
        if (!std::filesystem::is_regular_file(strProgram, error))
            continue;
        // The full path comes first, as programs expect their own name at index 0.
        std::vector<std::string> texts = {strProgram};
        texts.insert(texts.end(), args.begin(), args.end());
        return texts;
    }
    return {};
}

// The pointers lead into the strings of texts, so the caller must keep that vector alive and
// unchanged until the helper is started. The closing null marks the end for the exec family.
std::vector<char*> ArgumentPointers(std::vector<std::string>& texts)
{
    std::vector<char*> argv;
    for (std::string& strText : texts)
        argv.push_back(strText.data());
    argv.push_back(nullptr);
    return argv;
}
}  // namespace

// Waits for the helper and returns its exit code, or -1 when it could not be started or waited
// for. A helper ended by a signal gives 1.
int RunHelperProgram(const std::string& strName, const std::vector<std::string>& args)
{
#if defined(__unix__) || defined(__APPLE__)
    std::vector<std::string> texts = HelperCommandLine(strName, args);
    if (texts.empty())
        return -1;
    std::vector<char*> argv = ArgumentPointers(texts);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int nStatus = 0;
    // A signal to the tool can interrupt the wait with EINTR while the child still runs, so the
    // wait is repeated.
    while (waitpid(pid, &nStatus, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 1;
#else
    (void)strName;
    (void)args;
    return -1;
#endif
}

// Returns only on failure, with an errno value; on success the helper has replaced this process.
int ReplaceWithHelperProgram(const std::string& strName, const std::vector<std::string>& args)
{
#if defined(__unix__) || defined(__APPLE__)
    std::vector<std::string> texts = HelperCommandLine(strName, args);
    if (texts.empty())
        return ENOENT;
    std::vector<char*> argv = ArgumentPointers(texts);
    // Whatever the tool wrote so far goes out before the helper writes.
    std::cout.flush();
    // execv discards the process's memory, and text still in a buffer would be lost with it.
    std::cerr.flush();
    std::fflush(nullptr);
    ::execv(argv[0], argv.data());
    // Reached only when execv failed; read at once, before another call can change errno.
    return errno;
#else
    (void)strName;
    (void)args;
    return ENOENT;
#endif
}

// Gives wording for a message, such as "A or in B", and an empty text when the tool's own folder
// is unknown.
std::string HelperProgramFolders()
{
    std::string strFolders;
    for (const std::filesystem::path& folder : HelperFolders())
        strFolders += (strFolders.empty() ? "" : " or in ") + folder.string();
    return strFolders;
}

// Never returns to the caller: either the helper takes over, or the exception reports why it could
// not. A missing helper gets its own wording, other errors the system's text.
void HandOverCommand(const std::string& strHelper, const std::string& strCommand,
                     const std::vector<std::string>& args)
{
    const int nError = ReplaceWithHelperProgram(strHelper, args);
    const std::string strFolders = HelperProgramFolders();
    throw CCommandError(strCommand + " needs " + strHelper + ", which is installed beside vorlin-tool" +
                        (strFolders.empty() ? std::string() : " in " + strFolders) + ": " +
                        (nError == ENOENT ? std::string("it is not there") : std::strerror(nError)));
}
