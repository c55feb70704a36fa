#pragma once

#include <cstddef>
#include <functional>

// Runs work(begin, end) over [0, n) split into contiguous slices, on up to
// four threads when n is large enough to be worth them. Slices never
// overlap; work must not touch what another slice touches.
void ParallelFor(std::size_t n, const std::function<void(std::size_t, std::size_t)>& work);
