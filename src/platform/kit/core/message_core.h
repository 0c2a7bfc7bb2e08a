// The message core: window handles, window procedures, SendMessage and
// PostMessage. It knows nothing of Qt, so the model can be built and tested
// with real windows that have no screen.
#pragma once

#include <chrono>
#include <functional>

#include "win_types.h"

// Anything that has a handle and answers messages. The handle is valid from
// construction to destruction; messages to it afterwards answer 0.
class CCoreWindow {
public:
  CCoreWindow();
  virtual ~CCoreWindow();
  CCoreWindow(const CCoreWindow&) = delete;
  CCoreWindow& operator=(const CCoreWindow&) = delete;

  HWND GetSafeHwnd() const { return m_hWnd; }
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  static CCoreWindow* FromHandle(HWND hWnd);
  // A number of the object, never reused, that tells whether the object
  // itself still exists after a handler ran (its handle may have gone).
  unsigned long long GetSerial() const { return m_serial; }
  static CCoreWindow* FromSerial(unsigned long long serial);

protected:
  // For objects whose handle lives only while their window does: the handle
  // is given back (messages to it then answer 0), and each new window takes
  // a handle never used before.
  void ReleaseHandle();
  void TakeNewHandle();

  HWND m_hWnd = nullptr;

private:
  unsigned long long m_serial;
};

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hWnd);

namespace msgcore {

// The user-interface thread is the one that made the first window, unless
// set before. Sends from other threads are carried to it and wait there.
void SetUiThread();
bool IsUiThread();

// Runs the queued posts and cross-thread sends; returns how many ran.
int PumpMessages();
// Waits until something is queued or the time is up; true when something is.
bool WaitForMessages(std::chrono::milliseconds timeout);
// Pumps until `done` holds or the time is up; true when it holds.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Called, on any thread, whenever the queue gains an entry, so that a GUI
// event loop can schedule PumpMessages on the user-interface thread.
void SetWakeHook(std::function<void()> hook);

}  // namespace msgcore
