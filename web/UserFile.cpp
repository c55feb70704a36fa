/*
 * Keeps users in a text file of NAME:HASH lines, checks passwords against it and adds or replaces
 * entries. Load reads the file strictly, since one malformed line stops it with the line's number,
 * and the object then answers from memory. AddUser works on the file's text instead, so comments
 * and other users' lines survive, and it replaces the file in a single step. Both need libsodium
 * started first.
 */
#include "web/UserFile.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace
{
constexpr std::size_t MAX_NAME_BYTES = 64;

void EnsureSodium()
{
    // sodium_init returns 1 when it has already run, so only a negative result is a failure and
    // repeated calls do no harm.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be started");
}

// The result is text that contains its own random salt and cost settings, so hashing one password
// twice gives different strings and verifying needs nothing else stored.
std::string HashOf(const std::string& strPassword)
{
    char szHash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(szHash, strPassword.data(), strPassword.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("the password cannot be hashed: out of memory");
    return szHash;
}

// Lines as read, each kept apart from its line end.
std::vector<std::string> ReadLines(const std::string& strPath, bool bMayBeMissing)
{
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
    {
        // Only a file that does not exist counts as empty. One that exists but cannot be opened
        // still throws, or AddUser would replace it with a file that holds just the new user.
        if (bMayBeMissing && access(strPath.c_str(), F_OK) != 0)
            return {};
        throw std::runtime_error(strPath + ": cannot be read");
    }
    std::vector<std::string> lines;
    std::string strLine;
    while (std::getline(in, strLine))
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        lines.push_back(strLine);
    }
    // Reaching the end of the file also stops getline; bad() singles out a real read error, which
    // must not pass for a shorter file.
    if (in.bad())
        throw std::runtime_error(strPath + ": cannot be read");
    return lines;
}

// Writes a temporary file beside the target and renames it over the target. A reader sees either
// the old file or the complete new one, and on failure the old one stays as it was.
void WriteWholeFile(const std::string& strPath, const std::string& strText)
{
    const std::string strTemporary = strPath + ".new";
    const int nFile = ::open(strTemporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (nFile < 0)
        throw std::runtime_error(strTemporary + ": cannot be created");
    std::size_t nWritten = 0;
    while (nWritten < strText.size())
    {
        // write may take only part of the text, so the loop goes on from nWritten. An error leaves
        // nWritten short, which the check below turns into a failure.
        const ssize_t n = ::write(nFile, strText.data() + nWritten, strText.size() - nWritten);
        if (n <= 0)
            break;
        nWritten += static_cast<std::size_t>(n);
    }
    // The mode given to open applies only when it creates the file, so fchmod also narrows a
    // leftover ".new" file to its owner. fsync comes before the rename so that the name does not
    // come to stand for data not yet on disk.
    const bool bWritten = nWritten == strText.size() && ::fchmod(nFile, S_IRUSR | S_IWUSR) == 0 && ::fsync(nFile) == 0;
    ::close(nFile);
    if (!bWritten || std::rename(strTemporary.c_str(), strPath.c_str()) != 0)
    {
        std::remove(strTemporary.c_str());
        throw std::runtime_error(strPath + ": cannot be written");
    }
}
}  // namespace

CUserFile::CUserFile()
{
    EnsureSodium();
}

// Returns the reason a name is refused, or an empty string when it is acceptable. Load and AddUser
// share it, so both apply the same rule.
std::string CUserFile::NameProblem(const std::string& strName)
{
    if (strName.empty())
        return "a user name cannot be empty";
    if (strName.size() > MAX_NAME_BYTES)
        return "a user name holds at most " + std::to_string(MAX_NAME_BYTES) + " bytes";
    // A colon would end the name early and a line break would split the entry. The cast matters
    // where char is signed: bytes from 0x80 up would count as negative and be refused, and with
    // them UTF-8 letters.
    for (const char c : strName)
        if (c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "a user name holds no ':' and no control characters";
    return "";
}

// Either returns a complete set with at least one user or throws.
CUserFile CUserFile::Load(const std::string& strPath)
{
    CUserFile users;
    const std::vector<std::string> lines = ReadLines(strPath, false);
    for (std::size_t n = 0; n < lines.size(); ++n)
    {
        const std::string& strLine = lines[n];
        if (strLine.empty() || strLine.front() == '#')
            continue;
        const std::size_t nColon = strLine.find(':');
        // Without a colon this is the whole line; the npos test below refuses it before the hash
        // is cut out.
        const std::string strName = strLine.substr(0, nColon);
        const std::string strWhere = strPath + ", line " + std::to_string(n + 1) + ": ";
        if (nColon == std::string::npos || !NameProblem(strName).empty())
            throw std::runtime_error(strWhere + "not NAME:HASH as vorlin-web --add-user writes it");
        const std::string strHash = strLine.substr(nColon + 1);
        // crypto_pwhash_STRBYTES counts the terminating zero, so a hash of that length is already
        // too long.
        if (strHash.size() >= crypto_pwhash_STRBYTES || !strHash.starts_with(crypto_pwhash_STRPREFIX))
            throw std::runtime_error(strWhere + "the hash is not one of crypto_pwhash_str (\"" +
                                     crypto_pwhash_STRPREFIX + "...\")");
        // emplace does not overwrite, so a second line for the same name is reported rather than
        // silently ignored.
        if (!users.m_hashes.emplace(strName, strHash).second)
            throw std::runtime_error(strWhere + "the user " + strName + " is named twice");
    }
    if (users.m_hashes.empty())
        throw std::runtime_error(strPath + ": names no user; add one with vorlin-web --add-user " + strPath + " NAME");
    // The decoy is the hash of 32 random bytes that are not kept. Verify uses it for names it does
    // not know.
    std::vector<unsigned char> decoy(32);
    randombytes_buf(decoy.data(), decoy.size());
    users.m_strDecoyHash = HashOf(std::string(decoy.begin(), decoy.end()));
    return users;
}

bool CUserFile::Verify(std::string_view name, std::string_view password) const
{
    const auto found = m_hashes.find(std::string(name));
    // An unknown name is hashed against the decoy, so it takes time as a known one does and the
    // answer's delay does not tell which names exist. The result still requires that the name was
    // found.
    const std::string& strHash = found != m_hashes.end() ? found->second : m_strDecoyHash;
    const bool bMatches = crypto_pwhash_str_verify(strHash.c_str(), password.data(), password.size()) == 0;
    return bMatches && found != m_hashes.end();
}

void CUserFile::AddUser(const std::string& strPath, const std::string& strName, const std::string& strPassword)
{
    EnsureSodium();
    const std::string strProblem = NameProblem(strName);
    if (!strProblem.empty())
        throw std::runtime_error(strProblem);
    if (strPassword.empty())
        throw std::runtime_error("a password cannot be empty");
    std::ostringstream out;
    bool bReplaced = false;
    // The first line with this name is replaced where it stands, any further ones are dropped, and
    // other lines are copied in order. A missing file reads as no lines, so the new entry becomes
    // its first.
    for (const std::string& strLine : ReadLines(strPath, true))
    {
        if (strLine.substr(0, strLine.find(':')) == strName)
        {
            if (!bReplaced)
                out << strName << ':' << HashOf(strPassword) << '\n';
            bReplaced = true;
            continue;
        }
        out << strLine << '\n';
    }
    if (!bReplaced)
        out << strName << ':' << HashOf(strPassword) << '\n';
    WriteWholeFile(strPath, out.str());
}
