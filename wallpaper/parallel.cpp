#include "wallpaper/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace vistrel {

namespace {

int HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(std::min(n, 64u));
}

int g_threads = HardwareThreads();
int64_t g_workPerPart = int64_t(1) << 24;

}  // namespace

int ParallelThreads() { return g_threads; }
int64_t ParallelWorkPerPart() { return g_workPerPart; }
void SetParallelWorkPerPart(int64_t work) { g_workPerPart = std::max<int64_t>(work, 1); }
void SetParallelThreads(int threads) { g_threads = std::clamp(threads, 1, HardwareThreads()); }

bool ParallelRows(int count, int minRowsPerPart, const std::function<void(int, int)>& work) {
  if (count <= 0) return true;
  const int parts = std::clamp(count / std::max(minRowsPerPart, 1), 1, g_threads);
  // No exception leaves a part: on a thread of its own it would end the
  // process, and on this one it would leave the others unjoined.
  std::atomic<bool> failed{false};
  auto part = [&](int i) noexcept {
    const int begin = int(int64_t(count) * i / parts), end = int(int64_t(count) * (i + 1) / parts);
    try {
      if (begin < end) work(begin, end);
    } catch (...) {
      failed = true;
    }
  };
  if (parts == 1) {
    part(0);
    return !failed;
  }
  // Only several milliseconds of work are split, so a thread of its own for
  // each part costs little beside it; a thread that cannot be had leaves its
  // part to this one.
  std::vector<std::thread> helpers;
  for (int i = 1; i < parts; ++i) {
    try {
      helpers.emplace_back(part, i);
    } catch (...) {
      part(i);
    }
  }
  part(0);
  for (std::thread& t : helpers) t.join();
  return !failed;
}

}  // namespace vistrel
