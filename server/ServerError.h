#pragma once

#include <stdexcept>
#include <string>

// A publish, pull or listing that cannot be done, with a message for the
// user. Never carries a password.
class CServerError : public std::runtime_error
{
public:
    explicit CServerError(const std::string& strMessage) : std::runtime_error(strMessage) {}
};
