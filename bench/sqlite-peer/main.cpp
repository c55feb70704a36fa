// The whole-process peer of `vorlin-tool info LIB --json`: loads the
// benchmark's SQLite database into plain structs and prints its counts.
// --best loads it the fastest way we know (SqliteBestLoader.h).
//
//   vorlin_sqlite_peer [--best] DB.sqlite
//   vorlin_sqlite_peer --generate N [shuffled]   (needs VORLIN_BENCH_DIR)

#include "bench/BenchLibrary.h"
#include "bench/SqlitePeer.h"
#include "bench/SqlitePeerDatabase.h"
#include "bench/sqlite-peer/SqliteBestLoader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: vorlin_sqlite_peer [--best] DB | --generate MATERIALS [shuffled]\n");
    return 2;
}

int Generate(int argc, char** argv)
{
    if (std::getenv("VORLIN_BENCH_DIR") == nullptr)
    {
        std::fprintf(stderr, "vorlin_sqlite_peer: set VORLIN_BENCH_DIR to the folder that keeps the files\n");
        return 2;
    }
    const int nMaterials = std::atoi(argv[2]);
    if (nMaterials < BenchLibrary::kCategories || (argc == 4 && std::strcmp(argv[3], "shuffled") != 0))
        return Usage();
    const auto order = argc == 4 ? BenchLibrary::RecordOrder::Shuffled : BenchLibrary::RecordOrder::Traversal;
    const std::string path = SqlitePeerDatabase::Of(nMaterials, order);
    std::printf("%s\n%s\n", BenchLibrary::Of(nMaterials, order).base.c_str(), path.c_str());
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    try
    {
        if (argc >= 3 && argc <= 4 && std::strcmp(argv[1], "--generate") == 0)
            return Generate(argc, argv);
        if (argc == 3 && std::strcmp(argv[1], "--best") == 0)
        {
            std::printf("%s\n", SqlitePeer::SummaryJson(SqliteBestLoader::Load(argv[2])).c_str());
            return 0;
        }
        if (argc != 2)
            return Usage();
        std::printf("%s\n", SqlitePeer::SummaryJson(SqlitePeer::Load(argv[1])).c_str());
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "vorlin_sqlite_peer: %s\n", error.what());
        return 1;
    }
}
