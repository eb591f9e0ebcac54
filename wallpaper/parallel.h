// Splitting a loop over rows among the processor's cores.
#pragma once

#include <functional>

namespace vistrel {

// Calls work(begin, end) on disjoint ranges that together cover 0 .. count - 1,
// on as many cores as pay, and returns when all are done. On one core, or for
// a small count, it is one plain call on this thread.
void ParallelRows(int count, int minRowsPerPart, const std::function<void(int begin, int end)>& work);

// How many threads ParallelRows uses at most; 1 forces the plain road (tests).
int ParallelThreads();
void SetParallelThreads(int threads);

}  // namespace vistrel
