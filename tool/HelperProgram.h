#pragma once

#include <string>
#include <vector>

// Helper programs lie in the tool's own folder (a build folder) or, where the
// tool is installed, in the helpers' folder beside its own (bin/ and
// lib/vorlin/ below the prefix); the first that holds the program is used.

// Runs a helper program with the arguments given, each passed as it stands
// (no shell), and waits for it. Its exit code; -1 when it is not there or
// cannot be started.
int RunHelperProgram(const std::string& strName, const std::vector<std::string>& args);

// Replaces this process by a helper program, with the arguments given: it
// keeps the process id, the standard streams and the environment, so its
// output, exit code and signals are the tool's own.
// Returns only when it is not there (ENOENT) or cannot be started (the
// system's error number).
int ReplaceWithHelperProgram(const std::string& strName, const std::vector<std::string>& args);

// The folders searched, as a text: "A or in B"; empty where the running
// tool's folder cannot be told.
std::string HelperProgramFolders();

// Replaces this process by the helper program with the tool's arguments,
// for a command that the helper runs; throws CCommandError, naming the
// command and the helper, when the helper is not there or cannot start.
[[noreturn]] void HandOverCommand(const std::string& strHelper, const std::string& strCommand,
                                  const std::vector<std::string>& args);
