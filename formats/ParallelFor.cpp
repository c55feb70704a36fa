/*
 * Splits a range into slices, runs the first on the calling thread and returns once the others are
 * joined.
 */
#include "formats/ParallelFor.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace
{
constexpr unsigned MAX_THREADS = 4;
// Below this many items per thread a thread costs more than it saves.
constexpr std::size_t MIN_ITEMS_PER_THREAD = 4096;
}  // namespace

void ParallelFor(std::size_t n, const std::function<void(std::size_t, std::size_t)>& work)
{
    // 9000 items allow two threads, fewer than 8192 only the caller; an unknown core count of 0
    // becomes 1.
    const std::size_t nThreads = std::min<std::size_t>(
        std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS),
        std::max<std::size_t>(1, n / MIN_ITEMS_PER_THREAD));
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < nThreads; ++t)
        threads.emplace_back([&work, n, nThreads, t] { work(n * t / nThreads, n * (t + 1) / nThreads); });
    work(0, n / nThreads);
    for (std::thread& thread : threads)
        thread.join();
}
