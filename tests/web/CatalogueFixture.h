#pragma once

// The catalogue served for one test: a database of its own on the tests'
// PostgreSQL, libraries published to it with vorlin-tool, and the server
// in this process on a free port of 127.0.0.1, read with an HTTP client.

#include "tests/tool/TestServer.h"
#include "tests/tool/ToolTestFolder.h"
#include "web/CatalogueServer.h"

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CatalogueTest : public ToolTestFolder
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Publishes a library file as the next version of a name.
    void Publish(const std::string& strLibrary, const std::string& strName);
    // A library made with vorlin-tool from CSV rows (the examples' header
    // is put above them), in the test's folder.
    std::string MakeLibrary(const std::string& strName, const std::vector<std::string>& rows);
    // The examples' CSV rows, each a material of the sample library.
    static std::vector<std::string> SampleRows();

    // Starts serving with these settings (the cache folder is the test's).
    void Serve(CCatalogueSettings settings = {});
    httplib::Result Get(const std::string& strPath, const httplib::Headers& headers = {}) const;
    std::unique_ptr<httplib::Client> Client() const;

    std::unique_ptr<CTestDatabase> m_pDatabase;
    std::unique_ptr<CCatalogueServer> m_pServer;
    std::thread m_serving;
    int m_nPort = -1;
};

// The sample library that the build makes from examples/.
inline const char* SampleLibrary()
{
    return VORLIN_SAMPLE_LIBRARY;
}
