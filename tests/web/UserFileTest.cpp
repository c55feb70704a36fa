// The users file: hashes made by crypto_pwhash_str, verified, replaced;
// files that are not one are refused by line.

#include "tests/tool/ToolTestFolder.h"
#include "web/UserFile.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{
// Writes users files into the test's own folder, through CUserFile::AddUser or by hand, and checks
// what CUserFile makes of them. AddUser changes the file on disk, while Load gives an object to
// ask with Verify, so the tests load again after each change. Input that breaks the rules has to
// end in a std::runtime_error.
class UserFileTest : public ToolTestFolder
{
protected:
    std::string Text(const std::string& strPath) const
    {
        std::ifstream in(strPath);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(UserFileTest, AUserAddedSignsInWithTheirPasswordAlone)
{
    const std::string strFile = PathOf("users");
    CUserFile::AddUser(strFile, "alice", "correct horse");
    CUserFile::AddUser(strFile, "bob", "battery staple");
    const std::string strText = Text(strFile);
    EXPECT_EQ(strText.find("correct horse"), std::string::npos);
    // Each line is the name, a colon and the hash, which is why a name may not hold a colon
    // itself.
    EXPECT_NE(strText.find("alice:$argon2id$"), std::string::npos);
    struct stat facts{};
    ASSERT_EQ(::stat(strFile.c_str(), &facts), 0);
    // The mask drops the file type bits; 0600 lets the owner read and write and nobody else.
    EXPECT_EQ(facts.st_mode & 0777, 0600u);

    const CUserFile users = CUserFile::Load(strFile);
    EXPECT_EQ(users.Count(), 2u);
    EXPECT_TRUE(users.Verify("alice", "correct horse"));
    EXPECT_TRUE(users.Verify("bob", "battery staple"));
    // Another user's password must not do, nor an empty one, nor a right password under an unknown
    // name.
    EXPECT_FALSE(users.Verify("alice", "battery staple"));
    EXPECT_FALSE(users.Verify("alice", ""));
    EXPECT_FALSE(users.Verify("carol", "correct horse"));
    EXPECT_FALSE(users.Verify("", ""));

    // A new password replaces the old one; the other users stay.
    CUserFile::AddUser(strFile, "alice", "new one");
    const CUserFile changed = CUserFile::Load(strFile);
    // Still two: the line was replaced, not added, and Load would refuse a file that names alice
    // twice.
    EXPECT_EQ(changed.Count(), 2u);
    EXPECT_TRUE(changed.Verify("alice", "new one"));
    EXPECT_FALSE(changed.Verify("alice", "correct horse"));
    EXPECT_TRUE(changed.Verify("bob", "battery staple"));
}

TEST_F(UserFileTest, AFileThatIsNotOneIsRefusedByLine)
{
    // Only the shape of a hash matters here, since no password is checked against it.
    const std::string strHash = "$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$aGFzaA";
    const struct
    {
        std::string strText;
        std::string strSays;
    } cases[] = {
        {"alice\n", "line 1"},
        {"# users\n\nalice:plain\n", "line 3: the hash is not one of crypto_pwhash_str"},
        {"alice:" + strHash + "\nalice:" + strHash + "\n", "line 2: the user alice is named twice"},
        {":" + strHash + "\n", "line 1"},
        {"# nobody\n", "names no user"},
    };
    for (const auto& item : cases)
    {
        const std::string strFile = PathOf("bad");
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // Load reads it, and each case overwrites the last.
        std::ofstream(strFile) << item.strText;
        try
        {
            CUserFile::Load(strFile);
            // Reached only when Load accepted the file.
            ADD_FAILURE() << item.strText;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(item.strSays), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(CUserFile::Load(PathOf("missing")), std::runtime_error);
}

TEST_F(UserFileTest, NamesAndPasswordsWithinTheirRules)
{
    // An empty answer means that the name is fine; otherwise it holds the reason.
    EXPECT_EQ(CUserFile::NameProblem("alice.smith@example"), "");
    for (const char* pszName : {"", "a:b", "tab\there", "line\nbreak"})
        EXPECT_NE(CUserFile::NameProblem(pszName), "") << pszName;
    EXPECT_NE(CUserFile::NameProblem(std::string(65, 'a')), "");
    EXPECT_THROW(CUserFile::AddUser(PathOf("users"), "alice", ""), std::runtime_error);
    EXPECT_THROW(CUserFile::AddUser(PathOf("users"), "a:b", "pw"), std::runtime_error);
    // Both refusals come before anything is written, so no file is left behind.
    EXPECT_FALSE(std::filesystem::exists(PathOf("users")));
}
}  // namespace
