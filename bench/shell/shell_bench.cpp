// Creating the main window with its voices and the default project, up to
// its first paint (the splash's fixed two seconds aside).
#include <benchmark/benchmark.h>

#include <QString>

#include "app.h"
#include "app_folder.h"
#include "main_frame.h"
#include "skin.h"
#include "voices.h"
#include "zova_app.h"

namespace {

// Each timed pass empties the shared voice lists, then makes, shows and paints a new frame. The
// program folder and skin are set up once before the loop.
void BM_CreateMainFrame(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SINVOX_AUDIO", "null");
  const QString appDir = QStringLiteral(SHELL_BENCH_APP_DIR);
  SetProgramFolder(appDir.toStdU16String());
  const std::u16string skin = (appDir + QStringLiteral("/Skins/Zova/the.xui")).toStdU16String();
  if (InitKitSkin(skin.c_str()) != 0) {
    state.SkipWithError("no skin in the runnable tree");
    return;
  }
  for (auto _ : state) {
    // These globals outlive the frame, so entries left by one pass would carry into the next.
    for (auto* list : {&g_songVoiceNames, &g_songVoiceFolders, &g_speechVoiceNames, &g_speechVoiceFolders})
      list->clear();
    auto frame = std::make_unique<CMainFrame>();
    if (!CreateMainFrame(frame.get())) {
      state.SkipWithError("the main window was not made");
      // Leaves only the loop, so the skin is still released below.
      break;
    }
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    benchmark::DoNotOptimize(frame->GetBackBuffer());
    // Destroying the frame and handling pending events stay out of the measured time.
    state.PauseTiming();
    frame.reset();
    kit::ProcessEvents();
    state.ResumeTiming();
  }
  ReleaseKitSkin();
}
BENCHMARK(BM_CreateMainFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
