/*
 * Finds the PostgreSQL server through two environment variables and lets benchmarks skip
 * themselves when either is unset.
 */
#include "bench/BenchServer.h"

#include <cstdlib>

namespace BenchServer
{
std::string Uri()
{
    const char* pszHost = std::getenv("VORLIN_TEST_PGHOST");
    const char* pszUser = std::getenv("VORLIN_TEST_PGUSER");
    if (pszHost == nullptr || pszUser == nullptr)
        return "";
    return std::string("postgresql:///postgres?host=") + pszHost + "&user=" + pszUser;
}

bool Needed(benchmark::State& state)
{
    if (!Uri().empty())
        return true;
    // SkipWithError does not leave the benchmark function, so the caller must return on false.
    state.SkipWithError("no server: run under scripts/with-postgres.sh");
    return false;
}
}  // namespace BenchServer
