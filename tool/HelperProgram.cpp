#include "tool/HelperProgram.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace
{
std::filesystem::path OwnFolder()
{
    std::error_code error;
    // Linux names the running program here; elsewhere there is no helper.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}
}  // namespace

int RunHelperProgram(const std::string& strName, const std::vector<std::string>& args)
{
#if defined(__unix__) || defined(__APPLE__)
    const std::filesystem::path folder = OwnFolder();
    std::error_code error;
    const std::string strProgram = (folder / strName).string();
    if (folder.empty() || !std::filesystem::is_regular_file(strProgram, error))
        return -1;
    std::vector<std::string> texts = {strProgram};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& strText : texts)
        argv.push_back(strText.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, strProgram.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int nStatus = 0;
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
