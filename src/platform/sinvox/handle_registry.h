// Handles given out to callers: numbers that name live objects, so that a
// stale, foreign or made-up handle is refused instead of followed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace sinvox {

// One counter for every kind, so that a handle of one kind is never a
// handle of another.
uintptr_t NextHandleNumber();

template <class T>
class HandleRegistry {
public:
  template <class Handle>
  Handle Add(std::shared_ptr<T> object) {
    uintptr_t number = NextHandleNumber();
    std::lock_guard guard(lock_);
    objects_[number] = std::move(object);
    return reinterpret_cast<Handle>(number);
  }

  template <class Handle>
  std::shared_ptr<T> Find(Handle handle) {
    std::lock_guard guard(lock_);
    auto found = objects_.find(reinterpret_cast<uintptr_t>(handle));
    return found == objects_.end() ? nullptr : found->second;
  }

  template <class Handle>
  std::shared_ptr<T> Remove(Handle handle) {
    std::lock_guard guard(lock_);
    auto found = objects_.find(reinterpret_cast<uintptr_t>(handle));
    if (found == objects_.end()) return nullptr;
    std::shared_ptr<T> object = std::move(found->second);
    objects_.erase(found);
    return object;
  }

private:
  std::mutex lock_;
  std::unordered_map<uintptr_t, std::shared_ptr<T>> objects_;
};

}  // namespace sinvox
