/*
 * Checks Basic credentials from a request header, first against a memory of recent successes and
 * only then against the slow password hash. Two separate mutexes guard the two shared states, the
 * remembered keys and the count of running verifications, so a lookup does not wait for a hash.
 * Only successes are remembered; a wrong password costs a full verification each time.
 */
#include "web/SignIn.h"

#include <sodium.h>

#include <vector>

namespace
{
constexpr std::string_view BASIC = "Basic ";
constexpr std::size_t MAX_CREDENTIALS = 1024;
}  // namespace

// The key is drawn anew for each object, so remembered hashes mean nothing to another run.
CSignIn::CSignIn(CUserFile users) : m_users(std::move(users)), m_strKey(crypto_generichash_KEYBYTES, '\0')
{
    randombytes_buf(m_strKey.data(), m_strKey.size());
}

const char* CSignIn::Challenge()
{
    return "Basic realm=\"vorlin-web\", charset=\"UTF-8\"";
}

bool CSignIn::Accepts(std::string_view authorization)
{
    // The length is limited before the buffer is allocated, so a header cannot make it grow beyond
    // 1024 bytes.
    if (!authorization.starts_with(BASIC) || authorization.size() > BASIC.size() + MAX_CREDENTIALS)
        return false;
    const std::string_view encoded = authorization.substr(BASIC.size());
    // Base64 never decodes to more bytes than it has characters, so the encoded length is room
    // enough.
    std::vector<unsigned char> decoded(encoded.size());
    std::size_t nDecoded = 0;
    if (sodium_base642bin(decoded.data(), decoded.size(), encoded.data(), encoded.size(), nullptr, &nDecoded,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    const std::string credentials(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(nDecoded));
    sodium_memzero(decoded.data(), decoded.size());
    // The hash covers name and password together, so a change to either gives another key and
    // leads to a new verification.
    const std::string strKey = KeyOf(credentials);
    if (Remembered(strKey))
        return true;
    if (!Verify(credentials))
        return false;
    Remember(strKey);
    return true;
}

std::string CSignIn::KeyOf(std::string_view credentials) const
{
    std::string strKey(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(strKey.data()), strKey.size(),
                       reinterpret_cast<const unsigned char*>(credentials.data()), credentials.size(),
                       reinterpret_cast<const unsigned char*>(m_strKey.data()), m_strKey.size());
    return strKey;
}

bool CSignIn::Remembered(const std::string& strKey)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_remembered.find(strKey);
    if (found == m_remembered.end())
        return false;
    // The time runs from the verification and is not renewed by use: credentials verified at 12:00
    // are checked in full again after 12:05, however often they were sent between.
    if (Clock::now() - found->second > REMEMBERED_FOR)
    {
        m_remembered.erase(found);
        return false;
    }
    return true;
}

void CSignIn::Remember(const std::string& strKey)
{
    std::lock_guard lock(m_mutex);
    // A full memory is emptied at once, which bounds it at 1024 entries; the users it held just
    // pass through Verify once more.
    if (m_remembered.size() >= MAX_REMEMBERED)
        m_remembered.clear();
    m_remembered[strKey] = Clock::now();
}

bool CSignIn::Verify(std::string_view credentials)
{
    // The first colon ends the name, so a password may hold colons: "ann:a:b" is the user "ann"
    // with the password "a:b".
    const std::size_t nColon = credentials.find(':');
    if (nColon == std::string_view::npos)
        return false;
    {
        // The mutex is held only to wait for one of the two slots and count it. The hash itself
        // runs unlocked, or verifications would go one at a time.
        std::unique_lock lock(m_verifyMutex);
        m_verifyDone.wait(lock, [this] { return m_nVerifying < MAX_VERIFYING; });
        ++m_nVerifying;
    }
    const bool bVerified = m_users.Verify(credentials.substr(0, nColon), credentials.substr(nColon + 1));
    {
        std::lock_guard lock(m_verifyMutex);
        --m_nVerifying;
    }
    // One slot came free, so waking one waiter is enough.
    m_verifyDone.notify_one();
    return bVerified;
}
