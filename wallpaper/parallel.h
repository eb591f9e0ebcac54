// Splitting a loop over rows among the processor's cores.
#pragma once

#include <cstdint>
#include <functional>

namespace vistrel {

// Calls work(begin, end) on disjoint ranges that together cover 0 .. count - 1,
// on as many cores as pay, and returns when all are done. On one core, or for
// a small count, it is one plain call on this thread. False when any part
// threw: the work is then incomplete.
[[nodiscard]] bool ParallelRows(int count, int minRowsPerPart, const std::function<void(int begin, int end)>& work);

// How many threads ParallelRows uses at most; 1 forces the plain road (tests).
int ParallelThreads();
void SetParallelThreads(int threads);

// The least work (in sums of one channel) worth handing to another core.
// Handing work over costs about a millisecond under Wine: with the change
// run of a 24-megapixel photo, bands of 64 rows split among 8 cores ran
// slower than on one, so only several milliseconds of work are split.
int64_t ParallelWorkPerPart();
void SetParallelWorkPerPart(int64_t work);

}  // namespace vistrel
