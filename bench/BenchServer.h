#pragma once

#include <benchmark/benchmark.h>

#include <string>

// The PostgreSQL server of scripts/with-postgres.sh, for the benchmarks
// that publish, pull or serve.
namespace BenchServer
{
// Its address as its superuser in its first database; "" outside that script.
std::string Uri();
// Whether there is one; a benchmark without it is skipped with a message.
bool Needed(benchmark::State& state);
}  // namespace BenchServer
