// Painting the timeline base at 1920 x 1080 with its header bands, 20 tempo
// and 20 time-signature marks and both flags: a full repaint, and the paint
// a cursor step leaves (its two strips), each through the kit's paint path.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "editor_frame.h"
#include "kit_widget.h"
#include "skin.h"
#include "test_view.h"

namespace {

struct Timeline {
  Timeline() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitKitSkin(u"" TIMELINE_BENCH_APP_DIR "/Skins/Zova/the.xui");
    main.Create(nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 0);
    doc.SetMainWindow(main.GetSafeHwnd(), nullptr);
    SetEditorDocument(&doc);
    view.ppw = 128;
    view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1920, 1080), &main, 3002);
    doc.AddView(view.GetSafeHwnd());
    doc.CreateDefaultContent();
    for (int i = 1; i < 20; ++i) doc.AddTempo(new Tempo{i * 1920 / 2, 9000 + 100 * i});
    for (int i = 1; i < 20; ++i) doc.AddBeat(new Beat{i, 3 + i % 4, 4});
    doc.SetStartMarkerTick(960);
    doc.EnableStartMarker(1);
    doc.SetEndMarkerTick(1920 * 12);
    doc.EnableEndMarker(1);
    main.GetWidget()->show();
    view.UpdateWindow();
  }
  ~Timeline() {
    view.DestroyWindow();
    main.DestroyWindow();
    SetEditorDocument(nullptr);
  }
  CZovaDoc doc;
  TestMainWnd main;
  TestLineView view;
};

Timeline& Shared() {
  static Timeline timeline;
  return timeline;
}

void BM_TimelineFullRepaint(benchmark::State& state) {
  Timeline& t = Shared();
  for (auto _ : state) {
    t.view.Redraw();
    kit::PaintNow(&t.view);
  }
  state.SetLabel("1920x1080, 20 tempo and 20 signature marks");
}
BENCHMARK(BM_TimelineFullRepaint)->Unit(benchmark::kMillisecond);

void BM_TimelineCursorPaint(benchmark::State& state) {
  Timeline& t = Shared();
  int tick = 1920;
  for (auto _ : state) {
    // A cursor step of a play callback: 5 ms at 120 BPM is 4.8 ticks.
    tick = tick >= 1920 * 8 ? 1920 : tick + 5;
    t.doc.SetPlayPos(tick);
    kit::PaintNow(&t.view);
  }
}
BENCHMARK(BM_TimelineCursorPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
