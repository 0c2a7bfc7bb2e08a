/*
 * Sends and posts messages to small windows and checks when they arrive, in what order, on which
 * thread and with what answer. A sent message is handled before the call returns, while a posted
 * one waits in a queue until the UI thread pumps it. The tests that use the queue first name their
 * own thread the UI thread and then pump it themselves. The windows note the messages they get,
 * and the tests compare those notes.
 */
#include "message_core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::thread::id thread;
};

class RecordingWindow : public CCoreWindow {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    received.push_back({message, wParam, lParam, std::this_thread::get_id()});
    return answer;
  }
  std::vector<Received> received;
  LRESULT answer = 7;
};

TEST(MessageCore, SendDeliversAtOnceAndReturnsTheAnswer) {
  msgcore::SetUiThread();
  RecordingWindow w;
  EXPECT_EQ(SendMessage(w.GetSafeHwnd(), WM_USER + 1, 2, -3), 7);
  ASSERT_EQ(w.received.size(), 1u);
  EXPECT_EQ(w.received[0].message, WM_USER + 1);
  EXPECT_EQ(w.received[0].wParam, 2u);
  EXPECT_EQ(w.received[0].lParam, -3);
}

TEST(MessageCore, NullAndDestroyedHandlesAnswerZero) {
  msgcore::SetUiThread();
  HWND gone;
  {
    RecordingWindow w;
    gone = w.GetSafeHwnd();
    EXPECT_TRUE(IsWindow(gone));
  }
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_EQ(SendMessage(gone, WM_USER), 0);
  EXPECT_EQ(SendMessage(nullptr, WM_USER), 0);
  EXPECT_FALSE(PostMessage(gone, WM_USER));
  RecordingWindow later;
  EXPECT_NE(later.GetSafeHwnd(), gone) << "handles are never reused";
}

TEST(MessageCore, PostQueuesUntilPumpedInOrder) {
  msgcore::SetUiThread();
  RecordingWindow w;
  EXPECT_TRUE(PostMessage(w.GetSafeHwnd(), WM_USER, 1));
  EXPECT_TRUE(PostMessage(w.GetSafeHwnd(), WM_USER, 2));
  EXPECT_TRUE(w.received.empty());
  EXPECT_EQ(msgcore::PumpMessages(), 2);
  ASSERT_EQ(w.received.size(), 2u);
  EXPECT_EQ(w.received[0].wParam, 1u);
  EXPECT_EQ(w.received[1].wParam, 2u);
}

TEST(MessageCore, PostToAWindowDestroyedBeforeThePumpIsDropped) {
  msgcore::SetUiThread();
  auto w = std::make_unique<RecordingWindow>();
  PostMessage(w->GetSafeHwnd(), WM_USER);
  w.reset();
  // The pump counts the entry it took off the queue even though its window is gone and nothing is
  // delivered.
  EXPECT_EQ(msgcore::PumpMessages(), 1);
}

TEST(MessageCore, SendFromAnotherThreadRunsOnTheUiThreadAndWaits) {
  msgcore::SetUiThread();
  RecordingWindow w;
  w.answer = 42;
  std::atomic<LRESULT> result = 0;
  std::thread worker([&] { result = SendMessage(w.GetSafeHwnd(), WM_USER + 5, 9, 10); });
  // The worker stays blocked in SendMessage until this thread pumps, so pumping has to come before
  // join, or both would wait for ever.
  ASSERT_TRUE(msgcore::PumpUntil([&] { return !w.received.empty(); }, std::chrono::seconds(5)));
  worker.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(w.received[0].thread, std::this_thread::get_id());
}

TEST(MessageCore, WakeHookIsCalledForEveryQueuedEntry) {
  msgcore::SetUiThread();
  RecordingWindow w;
  std::atomic<int> wakes = 0;
  msgcore::SetWakeHook([&] { ++wakes; });
  PostMessage(w.GetSafeHwnd(), WM_USER);
  // The hook refers to a local counter, so it is removed before that goes. The pump below then
  // clears the entry, which a later test could otherwise count as its own.
  msgcore::SetWakeHook(nullptr);
  EXPECT_EQ(wakes.load(), 1);
  msgcore::PumpMessages();
}

TEST(MessageCore, PackingMacrosKeepSignedCoordinates) {
  // -5 is stored as 0xFFFB in the low word; read without its sign it would come back as 65531.
  LPARAM l = MAKELPARAM(static_cast<WORD>(-5), 300);
  EXPECT_EQ(GET_X_LPARAM(l), -5);
  EXPECT_EQ(GET_Y_LPARAM(l), 300);
  EXPECT_EQ(LOWORD(0x12345678u), 0x5678);
  EXPECT_EQ(HIWORD(0x12345678u), 0x1234);
}

}  // namespace
