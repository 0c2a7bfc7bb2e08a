// The engine's own threads that make the parts of a mix side by side. The
// thread that hands over a batch takes its share of it, so a pool of no
// helpers runs everything on that thread.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sinvox {

class RenderPool {
 public:
  explicit RenderPool(int helpers);  // fewer when the system gives fewer threads
  ~RenderPool();
  RenderPool(const RenderPool&) = delete;
  RenderPool& operator=(const RenderPool&) = delete;

  // task(0) to task(count - 1), returning when all have; the first
  // exception of a task is thrown here.
  void Run(int count, const std::function<void(int)>& task);

 private:
  void Serve();
  bool TakeAndRun(std::unique_lock<std::mutex>& guard);

  std::mutex lock_;  // guards what follows
  std::condition_variable work_, done_;
  const std::function<void(int)>* task_ = nullptr;
  int count_ = 0, next_ = 0, unfinished_ = 0;
  std::exception_ptr failure_;
  bool quit_ = false;
  std::vector<std::thread> helpers_;
};

// Helpers for a mix of `parts` parts: one thread per core the process may
// run on, the caller's own included.
int HelpersFor(int parts);

}  // namespace sinvox
