#include "wallpaper/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vistrel {

namespace {

// Workers started on first use and kept for the life of the process: a
// change run splits a few dozen bands, and starting threads for each would
// cost more than the work they share.
class Pool {
 public:
  explicit Pool(int workers) {
    for (int i = 0; i < workers; ++i) std::thread([this] { Serve(); }).detach();
  }

  // Runs the parts 1 .. parts - 1 on the workers and part 0 here.
  void Run(int parts, const std::function<void(int)>& part) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      part_ = &part;
      next_ = 1;
      parts_ = parts;
      pending_ = parts - 1;
    }
    wake_.notify_all();
    part(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    part_ = nullptr;
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return part_ != nullptr && next_ < parts_; });
      const int index = next_++;
      const std::function<void(int)>* part = part_;
      lock.unlock();
      (*part)(index);
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* part_ = nullptr;
  int next_ = 0, parts_ = 0, pending_ = 0;
};

int HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(std::min(n, 64u));
}

int g_threads = HardwareThreads();
std::mutex g_poolMutex;

}  // namespace

int ParallelThreads() { return g_threads; }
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
