#include "wallpaper/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vistrel {

namespace {

// Workers started on first use and kept for the life of the process: a
// change run splits a few dozen bands, and starting threads for each would
// cost more than the work they share. Work arrives every few milliseconds,
// so a worker first spins a while on the round counter before it sleeps:
// under Wine every sleep and wake-up is a trip to the server.
class Pool {
 public:
  explicit Pool(int workers) {
    for (int i = 0; i < workers; ++i) std::thread([this] { Serve(); }).detach();
  }

  // Runs the parts 1 .. parts - 1 on the workers and part 0 here.
  void Run(int parts, const std::function<void(int)>& part) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The count is set before the first part is offered: a worker still
      // looking for work from the round before may take one at once.
      part_ = &part;
      parts_ = parts;
      pending_.store(parts - 1);
      next_.store(1);
      round_.fetch_add(1);
    }
    if (sleepers_.load() > 0) wake_.notify_all();
    part(0);
    // Help with what no worker has taken yet, then wait for the rest.
    for (int i = next_.fetch_add(1); i < parts; i = next_.fetch_add(1)) Finish(i);
    for (int spins = 0; pending_.load() != 0; ++spins) {
      if (spins > kSpins) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return pending_.load() == 0; });
        break;
      }
      std::this_thread::yield();
    }
  }

 private:
  static constexpr int kSpins = 20000;

  void Finish(int index) {
    (*part_.load())(index);
    if (pending_.fetch_sub(1) == 1) {
      std::lock_guard<std::mutex> lock(mutex_);
      done_.notify_all();
    }
  }

  void Serve() {
    unsigned seen = round_.load();
    for (;;) {
      for (int spins = 0; round_.load() == seen; ++spins) {
        if (spins > kSpins) {
          std::unique_lock<std::mutex> lock(mutex_);
          ++sleepers_;
          wake_.wait(lock, [&] { return round_.load() != seen; });
          --sleepers_;
          break;
        }
        std::this_thread::yield();
      }
      seen = round_.load();
      for (int i = next_.fetch_add(1); i < parts_; i = next_.fetch_add(1)) Finish(i);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::atomic<const std::function<void(int)>*> part_{nullptr};
  std::atomic<int> parts_{0};
  std::atomic<int> next_{0}, pending_{0}, sleepers_{0};
  std::atomic<unsigned> round_{0};
};

int HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(std::min(n, 64u));
}

int g_threads = HardwareThreads();
std::mutex g_poolMutex;
int64_t g_workPerPart = int64_t(1) << 24;

}  // namespace

int ParallelThreads() { return g_threads; }
int64_t ParallelWorkPerPart() { return g_workPerPart; }
void SetParallelWorkPerPart(int64_t work) { g_workPerPart = std::max<int64_t>(work, 1); }
void SetParallelThreads(int threads) { g_threads = std::clamp(threads, 1, HardwareThreads()); }

void ParallelRows(int count, int minRowsPerPart, const std::function<void(int, int)>& work) {
  if (count <= 0) return;
  const int parts = std::clamp(count / std::max(minRowsPerPart, 1), 1, g_threads);
  if (parts == 1) {
    work(0, count);
    return;
  }
  // One split at a time; the pool is made once, for every core there is.
  std::lock_guard<std::mutex> one(g_poolMutex);
  static Pool* const pool = new Pool(HardwareThreads() - 1);
  pool->Run(parts, [&](int i) {
    const int begin = int(int64_t(count) * i / parts), end = int(int64_t(count) * (i + 1) / parts);
    if (begin < end) work(begin, end);
  });
}

}  // namespace vistrel
