// Painting the multi-track view at 1920 x 1080 with 12 tracks (four of each
// kind): 200 speech lines, four singing segments of 3000 notes and four
// three-minute recordings. A full rebuild of the static picture, and the
// paint a cursor step leaves, each through the kit's paint path.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "editor_frame.h"
#include "kit_widget.h"
#include "multitrack_project.h"
#include "skin.h"

namespace {

constexpr int kLinesPerTrack = 50;
constexpr int kNotes = 3000;
constexpr int kRecordingSeconds = 180;

struct Arrangement {
  Arrangement() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitKitSkin(u"" MULTITRACK_BENCH_APP_DIR "/Skins/Zova/the.xui");
    main.Create(nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 0);
    doc.SetMainWindow(main.GetSafeHwnd(), nullptr);
    SetEditorDocument(&doc);
    view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1920, 1080), &main, 3000);
    doc.AddView(view.GetSafeHwnd());
    doc.AddTempo(new Tempo{0, 12000});
    doc.AddBeat(new Beat{0, 4, 4});
    for (int i = 0; i < 4; ++i) {
      auto* speech = new SpeakTrackData(&doc);
      doc.AddTrack(speech, TrackKey{});
      for (int k = 0; k < kLinesPerTrack; ++k) {
        auto* line = new SpeakSegment(1920 + k * 1440 + i * 240, 960);
        line->text = u"你好世界今天天气很好";
        speech->AddSegment(line);
      }
      auto* singing = new SingTrackData(&doc);
      (void)singing->SetSingleSegment(MakeSinging(1920, kNotes * 240, kNotes, 240));
      doc.AddTrack(singing, TrackKey{});
      auto* audio = new AudioTrackData(&doc);
      (void)audio->SetSingleSegment(MakeRecording(1920 + i * 960, 1920 * 90, kRecordingSeconds));
      doc.AddTrack(audio, TrackKey{});
    }
    // Rows of 128 pixels: the view shows most of the rows, every kind.
    view.GetVerZoomSlider().SetPos(4);
    view.SendMessage(WM_VSCROLL, 0, reinterpret_cast<LPARAM>(view.GetVerZoomSlider().GetSafeHwnd()));
    main.GetWidget()->show();
    view.UpdateWindow();
  }
  ~Arrangement() {
    view.DestroyWindow();
    main.DestroyWindow();
    SetEditorDocument(nullptr);
  }
  CZovaDoc doc;
  ShellStandIn main;
  CMultiTrackWnd view;
};

Arrangement& Shared() {
  static Arrangement arrangement;
  return arrangement;
}

void BM_MultiTrackFullRepaint(benchmark::State& state) {
  Arrangement& a = Shared();
  for (auto _ : state) {
    a.view.Redraw();
    kit::PaintNow(&a.view);
  }
  state.SetLabel("1920x1080, 12 tracks, 200 lines, 4 x 3000 notes, 4 x 3 min");
}
BENCHMARK(BM_MultiTrackFullRepaint)->Unit(benchmark::kMillisecond);

void BM_MultiTrackCursorPaint(benchmark::State& state) {
  Arrangement& a = Shared();
  int tick = 1920;
  for (auto _ : state) {
    // A cursor step of a play callback: 5 ms at 120 BPM is 4.8 ticks.
    tick = tick >= 1920 * 8 ? 1920 : tick + 5;
    a.doc.SetPlayPos(tick);
    kit::PaintNow(&a.view);
  }
}
BENCHMARK(BM_MultiTrackCursorPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
