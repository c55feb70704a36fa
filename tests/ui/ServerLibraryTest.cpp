// File > Publish... and File > Open from Server... through the program's
// menus and the scripted modal host, against the real PostgreSQL server
// that ./test.sh starts.
#include "LibraryFixture.h"
#include "TestServer.h"

#include "app/ChildFrame.h"
#include "app/ServerOpen.h"
#include "database/MatDatabase.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "res/ResourceIds.h"
#include "views/LibraryCompareWnd.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QStandardPaths>
#include <QtGlobal>

#include <filesystem>

namespace
{
constexpr const char* kPublish = "Publish";
constexpr const char* kOpenFromServer = "Open from Server";
constexpr const char* kCompareWithServer = "Compare with Server";
} // namespace

class ServerLibraryTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        REQUIRE_TEST_SERVER();
        m_pDatabase = std::make_unique<CTestDatabase>();
    }

    void TearDown() override
    {
        // The pulled libraries' folder of this test's server.
        if (!m_pulledFolder.empty())
        {
            std::error_code error;
            std::filesystem::remove_all(m_pulledFolder, error);
        }
        m_pDatabase.reset();
        LibraryTest::TearDown();
    }

    void PublishActive(const std::string& name, const std::string& message)
    {
        m_host.ExpectDialog(kPublish).Type(IDC_SERVER_ADDRESS, m_pDatabase->Uri()).Type(IDC_SERVER_LIBRARY_NAME, name)
            .Press(ID_OK);
        m_host.ExpectMessage(message);
        ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_PUBLISH));
    }

    std::unique_ptr<CTestDatabase> m_pDatabase;
    std::filesystem::path m_pulledFolder;
};

TEST_F(ServerLibraryTest, PublishedLibraryOpensFromTheServerReadOnlyWithItsVersion)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    PublishActive("team", "Published as version 1 of \"team\".");
    PublishActive("team", "Published as version 2 of \"team\".");

    m_host.ExpectDialog(kOpenFromServer)
        .ExpectText(IDC_SERVER_ADDRESS, m_pDatabase->Uri()) // the address typed last
        .Type(IDC_SERVER_LIBRARY_NAME, "team")
        .Press(ID_OK);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_OPEN_FROM_SERVER));
    auto* pulled = dynamic_cast<CVorlinDoc*>(Frame().ChildFrames().back()->GetActiveDocument());
    ASSERT_NE(pulled, nullptr);
    ASSERT_NE(pulled, document);
    EXPECT_EQ(pulled->GetTitle(), "team (version 2, read-only)");
    EXPECT_TRUE(pulled->IsReadOnly());
    const std::string cache =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString() + "/server/";
    EXPECT_TRUE(std::string(pulled->GetIndexFileName()).starts_with(cache)) << pulled->GetIndexFileName();
    m_pulledFolder = std::filesystem::path(pulled->GetIndexFileName()).parent_path();
    EXPECT_EQ(TreeLines(Tree(*pulled)), TreeLines(Tree(*document)));
    Click(Tree(*pulled), Item(Tree(*pulled), "Metals/Steels"));
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    EXPECT_EQ(ListRows(List(*pulled)), ListRows(List(*document)));

    // Writing commands are refused, the views' too; copying out and publishing stay.
    for (const int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_DATABASE_UPDATE, ID_EDIT_PASTE, ID_EDIT_UNIT_SYSTEM,
                         ID_TREE_INSERT_CATEGORY, ID_LIST_ADD_MATERIAL, ID_LIST_RENAME})
        EXPECT_FALSE(Frame().QueryCommand(id).IsEnabled()) << id;
    EXPECT_FALSE(Frame().ExecuteCommand(ID_TREE_INSERT_CATEGORY));
    EXPECT_TRUE(Frame().QueryCommand(ID_FILE_PUBLISH).IsEnabled());
    EXPECT_FALSE(pulled->IsChanged());

    // The library it was pulled from stays writable.
    Frame().ActivateChildFrame(*document->Frames().front());
    EXPECT_TRUE(Frame().QueryCommand(ID_FILE_SAVE).IsEnabled());
}

TEST_F(ServerLibraryTest, FaultsAreMessagesAndOpenNothing)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    const std::size_t windows = Frame().ChildFrames().size();
    m_host.ExpectDialog(kOpenFromServer).Type(IDC_SERVER_ADDRESS, m_pDatabase->Uri())
        .Type(IDC_SERVER_LIBRARY_NAME, "nobody").Press(ID_OK);
    m_host.ExpectMessage("The library could not be opened from the server:\nthe server at " +
                         std::string(std::getenv("VORLIN_TEST_PGUSER")) + "@" +
                         std::getenv("VORLIN_TEST_PGHOST") + "/" + m_pDatabase->Name() +
                         " has no library named \"nobody\"");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_OPEN_FROM_SERVER));
    EXPECT_EQ(Frame().ChildFrames().size(), windows);

    m_host.ExpectDialog(kPublish).Type(IDC_SERVER_ADDRESS, "postgresql://user:secret@localhost/x").Press(ID_OK);
    m_host.ExpectMessage("The library could not be published:\nthe server URI holds a password; give the password "
                         "in PGPASSWORD or the password file (~/.pgpass) instead");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_PUBLISH));

    // A changed library is saved before it can be published.
    document->SetChanged();
    EXPECT_FALSE(Frame().QueryCommand(ID_FILE_PUBLISH).IsEnabled());
}

TEST_F(ServerLibraryTest, CompareWithServerListsWhatChangedSinceTheLatestVersion)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    auto& window = dynamic_cast<CChildFrame&>(*document->Frames().front());
    m_host.ExpectDialog(kCompareWithServer).Type(IDC_SERVER_ADDRESS, m_pDatabase->Uri())
        .Type(IDC_SERVER_LIBRARY_NAME, "team").Press(ID_OK);
    m_host.ExpectMessage("The libraries could not be compared:\nthe server at " +
                         std::string(std::getenv("VORLIN_TEST_PGUSER")) + "@" +
                         std::getenv("VORLIN_TEST_PGHOST") + "/" + m_pDatabase->Name() +
                         " has no library named \"team\"");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_COMPARE_WITH_SERVER));
    EXPECT_EQ(window.LibraryCompare(), nullptr);

    PublishActive("team", "Published as version 1 of \"team\".");
    PublishActive("team", "Published as version 2 of \"team\".");
    ASSERT_NE(document->InsertCategory(document->GetDatabase()->GetRoot(), "Composites"), nullptr);
    m_host.ExpectDialog(kCompareWithServer).ExpectText(IDC_SERVER_ADDRESS, m_pDatabase->Uri())
        .Type(IDC_SERVER_LIBRARY_NAME, "team").Press(ID_OK);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_COMPARE_WITH_SERVER));
    EXPECT_TRUE(m_host.Done());
    const CLibraryCompareWnd* compare = window.LibraryCompare();
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->isVisible());
    EXPECT_EQ(compare->windowTitle().toStdString(), "Compare - team (version 2) -> steel.idx");
    EXPECT_EQ(compare->Lines(), std::vector<std::string>{"added category ~\\Material Category\\Composites\\"});
}

// The version typed is the one compared with, empty the latest; a text
// that is no version number is refused and the dialog stays open.
TEST_F(ServerLibraryTest, CompareWithServerComparesWithTheVersionTyped)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    auto& window = dynamic_cast<CChildFrame&>(*document->Frames().front());
    PublishActive("team", "Published as version 1 of \"team\".");
    ASSERT_NE(document->InsertCategory(document->GetDatabase()->GetRoot(), "Composites"), nullptr);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    PublishActive("team", "Published as version 2 of \"team\".");
    ASSERT_NE(document->InsertCategory(document->GetDatabase()->GetRoot(), "Timbers"), nullptr);
    const auto compare = [&](const std::string& version) {
        m_host.ExpectDialog(kCompareWithServer).Type(IDC_SERVER_LIBRARY_NAME, "team")
            .Type(IDC_SERVER_VERSION, version).Press(ID_OK);
        return Frame().ExecuteCommand(ID_FILE_COMPARE_WITH_SERVER);
    };

    ASSERT_TRUE(compare("1"));
    ASSERT_TRUE(m_host.Done());
    ASSERT_NE(window.LibraryCompare(), nullptr);
    EXPECT_EQ(window.LibraryCompare()->windowTitle().toStdString(), "Compare - team (version 1) -> steel.idx");
    EXPECT_EQ(window.LibraryCompare()->Lines(),
              (std::vector<std::string>{"added category ~\\Material Category\\Timbers\\",
                                        "added category ~\\Material Category\\Composites\\"}));

    ASSERT_TRUE(compare(" "));
    EXPECT_EQ(window.LibraryCompare()->windowTitle().toStdString(), "Compare - team (version 2) -> steel.idx");
    EXPECT_EQ(window.LibraryCompare()->Lines(),
              std::vector<std::string>{"added category ~\\Material Category\\Timbers\\"});

    m_host.ExpectDialog(kCompareWithServer).Type(IDC_SERVER_LIBRARY_NAME, "team").Type(IDC_SERVER_VERSION, "3")
        .Press(ID_OK);
    m_host.ExpectMessage("The libraries could not be compared:\nthe library \"team\" on the server at " +
                         std::string(std::getenv("VORLIN_TEST_PGUSER")) + "@" + std::getenv("VORLIN_TEST_PGHOST") +
                         "/" + m_pDatabase->Name() + " has no version 3 (its latest is 2)");
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_COMPARE_WITH_SERVER));
    EXPECT_TRUE(m_host.Done());

    for (const char* notAVersion : {"x", "0", "-1", "1.5", "2x"})
    {
        m_host.ExpectDialog(kCompareWithServer).Type(IDC_SERVER_LIBRARY_NAME, "team")
            .Type(IDC_SERVER_VERSION, notAVersion).Press(ID_OK).Type(IDC_SERVER_VERSION, "1").Press(ID_OK);
        m_host.ExpectMessage("The version is a number: 1 for the first publish, 2, ... Leave it empty for the latest.");
        ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_COMPARE_WITH_SERVER));
        EXPECT_TRUE(m_host.Done()) << notAVersion;
        EXPECT_EQ(window.LibraryCompare()->windowTitle().toStdString(), "Compare - team (version 1) -> steel.idx");
    }
}

TEST(ServerCachePath, NamesBecomeSafeFileNamesThatStayApart)
{
    const std::string a = ServerCachePath("/c", "u@h/db", "../steel.v2/x", 3);
    const std::string b = ServerCachePath("/c", "u@h/db", "__steel_v2_x", 3);
    EXPECT_NE(a, b);
    EXPECT_EQ(std::filesystem::path(a).parent_path().parent_path(), "/c");
    EXPECT_EQ(std::filesystem::path(a).filename().string().find('.'), std::string::npos);
    EXPECT_TRUE(a.ends_with("-v3"));
    EXPECT_NE(ServerCachePath("/c", "u@h/db", "x", 1), ServerCachePath("/c", "u@h/other", "x", 1));
}
