// The splash runs its frames for two seconds and ends its run with 1.
#include <QElapsedTimer>
#include <QTimer>

#include "app.h"
#include "shell_test_support.h"
#include "splash_wnd.h"

namespace shell_test {
namespace {

using SplashTest = ShellTest;

TEST_F(SplashTest, ShowsItsFramesForTwoSecondsThenEnds) {
  CSplashWnd splash;
  int shownAtOneSecond = -1;
  QTimer::singleShot(1000, [&] {
    shownAtOneSecond = splash.GetShownFrame();
    SaveScreenshot(&splash, QStringLiteral("splash"));
  });
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(splash.DoModal(), 1);
  // The splash's clock and this one each count whole milliseconds.
  EXPECT_GE(clock.elapsed(), 1998);
  EXPECT_LT(clock.elapsed(), 10000);
  // About 25 frames a second; the last frames are never reached in time.
  EXPECT_GE(shownAtOneSecond, 0);
  EXPECT_GT(splash.GetShownFrame(), shownAtOneSecond);
  EXPECT_LT(splash.GetShownFrame(), SPLASH_FRAMES - 1);
}

}  // namespace
}  // namespace shell_test
