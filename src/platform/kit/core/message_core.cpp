/*
 * Maps handles and serial numbers to live objects and carries messages to them, directly on the
 * user-interface thread and through one queue otherwise. A send from another thread queues a
 * pointer to its promise and blocks until PumpMessages has run the message, so the user-interface
 * thread must keep pumping. One mutex guards the maps, queue and hook. It is not recursive, and it
 * is released before a window procedure or the hook runs, since those may call back in here.
 */
#include "message_core.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

// For a send, the promise lives on the blocked sender's stack until it is answered; for a post the
// pointer is null.
struct Queued {
  HWND hWnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::promise<LRESULT>* reply;  // set for a send from another thread
};

struct Core {
  std::mutex lock;
  std::condition_variable queued;
  std::unordered_map<HWND, CCoreWindow*> windows;
  std::uintptr_t nextHandle = 0x10;  // handles are never reused
  // Kept apart from windows because an object can outlive its handle after ReleaseHandle.
  std::unordered_map<unsigned long long, CCoreWindow*> objects;
  unsigned long long nextSerial = 1;
  std::deque<Queued> queue;
  std::function<void()> wake;
  std::thread::id uiThread;
  bool uiThreadSet = false;
};

// Never destroyed, like every registry of the kit: windows, menus and
// pictures may be globals that go after exit and still look themselves up.
Core& core() {
  static Core& c = *new Core;
  return c;
}

CCoreWindow* lookup(HWND hWnd) {
  std::lock_guard guard(core().lock);
  auto it = core().windows.find(hWnd);
  return it == core().windows.end() ? nullptr : it->second;
}

// The pointer is used after the lock is released, so windows must be destroyed on the thread that
// delivers.
LRESULT deliver(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CCoreWindow* window = lookup(hWnd);
  return window ? window->WindowProc(message, wParam, lParam) : 0;
}

void enqueue(Queued q) {
  std::function<void()> wake;
  {
    std::lock_guard guard(core().lock);
    core().queue.push_back(q);
    // Copied under the lock so that SetWakeHook can replace it at the same time, and called
    // outside it.
    wake = core().wake;
  }
  core().queued.notify_all();
  if (wake) wake();
}

// Called with the core's lock held.
HWND newHandle(Core& c, CCoreWindow* window) {
  const auto hWnd = reinterpret_cast<HWND>(c.nextHandle);
  c.nextHandle += 0x10;
  c.windows.emplace(hWnd, window);
  return hWnd;
}

}  // namespace

CCoreWindow::CCoreWindow() {
  Core& c = core();
  std::lock_guard guard(c.lock);
  if (!c.uiThreadSet) {
    c.uiThread = std::this_thread::get_id();
    c.uiThreadSet = true;
  }
  m_hWnd = newHandle(c, this);
  m_serial = c.nextSerial++;
  c.objects.emplace(m_serial, this);
}

CCoreWindow::~CCoreWindow() {
  // Takes and frees the lock itself, so it must finish before the guard below is taken.
  ReleaseHandle();
  std::lock_guard guard(core().lock);
  core().objects.erase(m_serial);
}

CCoreWindow* CCoreWindow::FromSerial(unsigned long long serial) {
  std::lock_guard guard(core().lock);
  auto it = core().objects.find(serial);
  return it == core().objects.end() ? nullptr : it->second;
}

void CCoreWindow::ReleaseHandle() {
  std::lock_guard guard(core().lock);
  if (m_hWnd) core().windows.erase(m_hWnd);
  m_hWnd = nullptr;
}

void CCoreWindow::TakeNewHandle() {
  std::lock_guard guard(core().lock);
  if (!m_hWnd) m_hWnd = newHandle(core(), this);
}

LRESULT CCoreWindow::WindowProc(UINT, WPARAM, LPARAM) { return 0; }

CCoreWindow* CCoreWindow::FromHandle(HWND hWnd) { return lookup(hWnd); }

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A direct call overtakes posts already queued; queueing here would leave the thread waiting for
  // itself.
  if (msgcore::IsUiThread()) return deliver(hWnd, message, wParam, lParam);
  if (!IsWindow(hWnd)) return 0;
  std::promise<LRESULT> reply;
  std::future<LRESULT> answer = reply.get_future();
  enqueue({hWnd, message, wParam, lParam, &reply});
  return answer.get();
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hWnd)) return FALSE;
  enqueue({hWnd, message, wParam, lParam, nullptr});
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return hWnd && lookup(hWnd) ? TRUE : FALSE; }

namespace msgcore {

void SetUiThread() {
  std::lock_guard guard(core().lock);
  core().uiThread = std::this_thread::get_id();
  core().uiThreadSet = true;
}

bool IsUiThread() {
  std::lock_guard guard(core().lock);
  // Until a thread is known, every thread counts as the user-interface thread.
  return !core().uiThreadSet || core().uiThread == std::this_thread::get_id();
}

int PumpMessages() {
  int ran = 0;
  for (;;) {
    Queued q;
    {
      std::lock_guard guard(core().lock);
      if (core().queue.empty()) return ran;
      q = core().queue.front();
      // Removed before it runs, so a handler that pumps again does not run it twice. Messages
      // posted by handlers run in this same call.
      core().queue.pop_front();
    }
    LRESULT result = deliver(q.hWnd, q.message, q.wParam, q.lParam);
    if (q.reply) q.reply->set_value(result);
    ++ran;
  }
}

bool WaitForMessages(std::chrono::milliseconds timeout) {
  std::unique_lock guard(core().lock);
  return core().queued.wait_for(guard, timeout, [] { return !core().queue.empty(); });
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    PumpMessages();
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // Waits at most 10 ms at a time, because done may turn true without anything being queued.
    WaitForMessages(std::min<std::chrono::milliseconds>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now), std::chrono::milliseconds(10)));
  }
}

void SetWakeHook(std::function<void()> hook) {
  std::lock_guard guard(core().lock);
  core().wake = std::move(hook);
}

}  // namespace msgcore
