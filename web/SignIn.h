#pragma once

#include "web/UserFile.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// HTTP Basic sign-in against a user file. A password hash takes a tenth of
// a second and 64 MiB on purpose, and a browser sends its credentials with
// every request: credentials verified once are remembered for a few
// minutes under a keyed hash (never the password itself), and only a few
// verifications run at a time.
class CSignIn
{
public:
    explicit CSignIn(CUserFile users);
    CSignIn(const CSignIn&) = delete;
    CSignIn& operator=(const CSignIn&) = delete;

    // Whether an Authorization header's value carries a known user's
    // password ("Basic " and base64 of "NAME:PASSWORD").
    bool Accepts(std::string_view authorization);

    // The WWW-Authenticate value that asks for sign-in.
    static const char* Challenge();

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t MAX_REMEMBERED = 1024;
    static constexpr std::chrono::minutes REMEMBERED_FOR{5};
    static constexpr int MAX_VERIFYING = 2;

    std::string KeyOf(std::string_view credentials) const;
    bool Remembered(const std::string& strKey);
    void Remember(const std::string& strKey);
    bool Verify(std::string_view credentials);

    CUserFile m_users;
    std::string m_strKey;  // random, for the keyed hashes of this run
    std::mutex m_mutex;
    std::unordered_map<std::string, Clock::time_point> m_remembered;
    std::mutex m_verifyMutex;
    std::condition_variable m_verifyDone;
    int m_nVerifying = 0;
};
