#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

// The users who may sign in to the catalogue: a text file of lines
// "NAME:HASH", each HASH made by libsodium's crypto_pwhash_str (Argon2id,
// with its salt and limits inside). Lines that are empty or begin with '#'
// are skipped. Passwords themselves are never stored.
class CUserFile
{
public:
    // Throws std::runtime_error naming the file and line that cannot be read.
    static CUserFile Load(const std::string& strPath);

    // True when the user is known and the password is theirs. An unknown
    // user costs the same time as a wrong password.
    bool Verify(std::string_view name, std::string_view password) const;

    std::size_t Count() const { return m_hashes.size(); }

    // Adds a user, or gives a known one the new password, and writes the
    // file again under a temporary name that is then renamed over it, with
    // permissions for its owner alone. Throws std::runtime_error.
    static void AddUser(const std::string& strPath, const std::string& strName, const std::string& strPassword);

    // Why a name cannot be a user's, or "" when it can: not empty, at most
    // 64 bytes, no ':' and no control characters.
    static std::string NameProblem(const std::string& strName);

private:
    CUserFile();

    std::unordered_map<std::string, std::string> m_hashes;
    std::string m_strDecoyHash;  // verified against for an unknown name
};
