/*
 * Gives each test a database of its own, libraries made and published with the command-line tool,
 * and a catalogue server on a thread of the test process. SetUp makes the database, Publish fills
 * it, Serve binds a port and starts the thread, and Get and Client then read from that port.
 * TearDown takes server, database and folder down in that order. Without a test server there is no
 * database, and Publish and Serve must not be called.
 */
#include "tests/web/CatalogueFixture.h"

#include "server/ServerAddress.h"

#include <fstream>

void CatalogueTest::SetUp()
{
    ToolTestFolder::SetUp();
    if (!TestServer::Available())
        return;
    m_pDatabase = std::make_unique<CTestDatabase>();
}

void CatalogueTest::TearDown()
{
    if (m_pServer)
    {
        // Stop lets Listen return, without which the join would wait forever. The server is freed
        // last because the thread uses it.
        m_pServer->Stop();
        m_serving.join();
        m_pServer.reset();
    }
    m_pDatabase.reset();
    ToolTestFolder::TearDown();
}

void CatalogueTest::Publish(const std::string& strLibrary, const std::string& strName)
{
    const CToolRun run = Run({"publish", strLibrary, "--to", m_pDatabase->Uri(), "--name", strName});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
}

std::vector<std::string> CatalogueTest::SampleRows()
{
    std::ifstream in(std::string(VORLIN_SOURCE_DIR) + "/examples/sample-materials.csv");
    std::vector<std::string> rows;
    std::string strLine;
    std::getline(in, strLine);  // the header
    while (std::getline(in, strLine))
        if (!strLine.empty())
            rows.push_back(strLine);
    return rows;
}

std::string CatalogueTest::MakeLibrary(const std::string& strName, const std::vector<std::string>& rows)
{
    std::ifstream examples(std::string(VORLIN_SOURCE_DIR) + "/examples/sample-materials.csv");
    std::string strHeader;
    std::getline(examples, strHeader);
    const std::string strCsv = PathOf(strName + ".csv");
    {
        // The block closes the file, so all rows are written before the import reads them.
        std::ofstream out(strCsv, std::ios::binary);
        out << strHeader << "\n";
        for (const std::string& strRow : rows)
            out << strRow << "\n";
    }
    const std::string strLibrary = PathOf(strName);
    const CToolRun made = Run({"new", strLibrary});
    EXPECT_EQ(made.nExit, 0) << made.strErr;
    const CToolRun imported = Run({"import", strLibrary, strCsv});
    EXPECT_EQ(imported.nExit, 0) << imported.strErr;
    return strLibrary;
}

void CatalogueTest::Serve(CCatalogueSettings settings)
{
    settings.cacheFolder = m_folder / "cache";
    std::filesystem::create_directories(settings.cacheFolder);
    m_pServer = std::make_unique<CCatalogueServer>(CServerAddress(m_pDatabase->Uri()), std::move(settings));
    // Port 0 lets the system pick a free port, known before the thread starts.
    m_nPort = m_pServer->Bind("127.0.0.1", 0);
    ASSERT_GT(m_nPort, 0);
    m_serving = std::thread([this] { m_pServer->Listen(); });
}

std::unique_ptr<httplib::Client> CatalogueTest::Client() const
{
    auto pClient = std::make_unique<httplib::Client>("127.0.0.1", m_nPort);
    pClient->set_read_timeout(30);
    return pClient;
}

httplib::Result CatalogueTest::Get(const std::string& strPath, const httplib::Headers& headers) const
{
    return Client()->Get(strPath, headers);
}
