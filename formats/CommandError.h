#pragma once

#include <stdexcept>
#include <string>

// Threads: any; each object is used by one thread at a time.

// A command that cannot do what it was asked: its text goes to standard
// error and the tool exits with a non-zero code.
class CCommandError : public std::runtime_error
{
public:
    explicit CCommandError(const std::string& strMessage) : std::runtime_error(strMessage) {}
};
