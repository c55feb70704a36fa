#pragma once

#include <string>
#include <vector>

// Runs a program that lies in the tool's own folder with the arguments
// given, each passed as it stands (no shell), and waits for it. Its exit
// code; -1 when it is not there or cannot be started.
int RunHelperProgram(const std::string& strName, const std::vector<std::string>& args);
