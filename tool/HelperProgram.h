#pragma once

#include <string>
#include <vector>

// Runs a program that lies in the tool's own folder with the arguments
// given, each passed as it stands (no shell), and waits for it. Its exit
// code; -1 when it is not there or cannot be started.
int RunHelperProgram(const std::string& strName, const std::vector<std::string>& args);

// Replaces this process by a program in the tool's own folder, with the
// arguments given: it keeps the process id, the standard streams and the
// environment, so its output, exit code and signals are the tool's own.
// Returns only when it is not there (ENOENT) or cannot be started (the
// system's error number).
int ReplaceWithHelperProgram(const std::string& strName, const std::vector<std::string>& args);

// The folder the running tool lies in; empty where that cannot be told.
std::string HelperProgramFolder();
