#pragma once

#include <string>

// Asks on standard error for a new password twice and reads it from
// standard input, without echo when that is a terminal. Throws
// std::runtime_error when the two differ, when input ends, or when the
// password is empty.
std::string AskNewPassword(const std::string& strUser);
