/*
 * Spreads the tasks of a batch over helper threads and the calling thread, all under one mutex.
 * Run publishes the task and its count, then draws indices through TakeAndRun just as Serve does.
 * It waits until no task is unfinished, which keeps the borrowed task pointer valid.
 */
#include "render_pool.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace sinvox {

RenderPool::RenderPool(int helpers) {
  try {
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { Serve(); });
  } catch (const std::system_error&) {
    // The threads made so far do the work.
  }
}

RenderPool::~RenderPool() {
  {
    std::lock_guard guard(lock_);
    quit_ = true;
  }
  work_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

// Runs one task of the batch if one is left; the lock is held on entry and
// on return.
bool RenderPool::TakeAndRun(std::unique_lock<std::mutex>& guard) {
  if (next_ >= count_) return false;
  const int index = next_++;
  const std::function<void(int)>& task = *task_;
  guard.unlock();
  std::exception_ptr failure;
  try {
    task(index);
  } catch (...) {
    failure = std::current_exception();
  }
  guard.lock();
  if (failure && !failure_) failure_ = failure;
  // Indices run out before the work does: next_ counts tasks taken, unfinished_ those not yet
  // ended.
  if (--unfinished_ == 0) done_.notify_all();
  return true;
}

void RenderPool::Serve() {
  std::unique_lock guard(lock_);
  for (;;) {
    work_.wait(guard, [this] { return quit_ || next_ < count_; });
    if (quit_) return;
    TakeAndRun(guard);
  }
}

void RenderPool::Run(int count, const std::function<void(int)>& task) {
  std::unique_lock guard(lock_);
  task_ = &task;
  count_ = count;
  next_ = 0;
  unfinished_ = count;
  failure_ = nullptr;
  if (count > 1 && !helpers_.empty()) work_.notify_all();
  while (TakeAndRun(guard)) {
  }
  done_.wait(guard, [this] { return unfinished_ == 0; });
  // A helper that wakes late now finds no index left and sleeps again.
  count_ = next_ = 0;
  task_ = nullptr;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

int HelpersFor(int parts) {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  // With 8 cores and 3 parts the result is 2; if the query fails it is 0.
  int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  return std::max(0, std::min(cores, parts) - 1);
}

}  // namespace sinvox
