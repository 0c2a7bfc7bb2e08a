// The piano editor at 1920 x 1080 over a segment of 3000 notes with all four
// user lines drawn and generated lines under them, about 200 notes in view:
// a full repaint in each lane, a cursor-only paint, one mouse move of a drag
// of 100 selected notes with its repaint, and loading the segment (and one of
// 30,000 notes).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "editor_frame.h"
#include "kit_widget.h"
#include "piano_editor_wnd.h"
#include "skin.h"
#include "track_data.h"

namespace {

constexpr int kNotes = 3000;
constexpr int kSpacing = 105;  // ticks: 200 notes in 1837 pixels at 320 pixels a whole note

// The kit and its skin come before any window object: the editor takes its
// pictures when it is built.
struct Kit {
  Kit() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitKitSkin(u"" PIANO_BENCH_APP_DIR "/Skins/Zova/the.xui");
    LoadNotePictures();
  }
};

// A singing track of its own holding `notes` notes with all four user lines
// drawn and generated lines under them.
SingSegment* AddSegment(CZovaDoc& doc, HWND owner, int notes) {
  auto* track = new SingTrackData(&doc);
  track->key = TrackKey::Generate();
  doc.AddTrack(track, TrackKey{});
  std::unique_ptr<SingSegment> s = SingSegment::Create(owner, 1920, notes * kSpacing + 1920);
  SingSegment* segment = s.get();
  (void)track->SetSingleSegment(s.release());
  for (int i = 0; i < notes; ++i) {
    auto* note = new Note;
    note->start = i * kSpacing;
    note->length = kSpacing - 5;
    note->key = 50 + (i * 7) % 20;
    for (int k = 0; k < TIMING_POINT_COUNT; ++k) note->timing[k] = {k * 20 - 10, k * 20 - 10, 0};
    doc.AddNote(note, segment, false);  // in order and apart, as a file read appends them
  }
  const int width = segment->width;
  segment->pitGenerated = new ParamLine;
  segment->volGenerated = new ParamLine;
  segment->viaGenerated = new ParamLine;
  segment->vifGenerated = new ParamLine;
  // Generated lines at 5 ms frames: 4.8 ticks at 120 BPM.
  for (int t = 0; t <= width; t += 5) {
    const int key = 50 + ((t / kSpacing) * 7) % 20;
    segment->pitGenerated->push_back({t, (127 - key) * 100 + 50 + static_cast<int>(20 * std::sin(t / 40.0))});
    segment->volGenerated->push_back({t, -20 + static_cast<int>(10 * std::sin(t / 300.0))});
    segment->viaGenerated->push_back({t, 50});
    segment->vifGenerated->push_back({t, 40});
  }
  for (ParamLine* line : {segment->pitUser, segment->volUser, segment->viaUser, segment->vifUser}) {
    const int rest = line->front().y;
    ParamLine drawn;
    drawn.push_back(line->front());
    for (int t = 0; t < width; t += 960) {
      const int value = line == segment->pitUser ? 6500 : -30;
      drawn.push_back({t + 100, rest});
      drawn.push_back({t + 100, value});
      drawn.push_back({t + 500, value + 10});
      drawn.push_back({t + 500, rest});
    }
    drawn.push_back(line->back());
    *line = drawn;
  }
  return segment;
}

struct Piano {
  Piano() {
    main.Create(nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 0);
    doc.SetMainWindow(main.GetSafeHwnd(), nullptr);
    SetEditorDocument(&doc);
    editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1920, 1080), &main, 3002);
    doc.AddView(editor.GetSafeHwnd());
    doc.CreateDefaultContent();
    segment = AddSegment(doc, main.GetSafeHwnd(), kNotes);
    main.GetWidget()->show();
    editor.SetSegment(segment, -1);
    editor.ScrollToPosition(editor.TickToX(segment->pos + 40 * kSpacing) - editor.TickToX(0), 50 * editor.RowHeight());
    kit::PaintNow(&editor);
  }
  ~Piano() {
    editor.DestroyWindow();
    main.DestroyWindow();
    SetEditorDocument(nullptr);
  }
  Kit kit;
  CZovaDoc doc;
  CWnd main;
  CPianoEditorWnd editor;
  SingSegment* segment = nullptr;
};

std::string Ms(double value, const char* unit = " ms") {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%s", value, unit);
  return text;
}

Piano& Shared() {
  static Piano piano;
  return piano;
}

// The machine is shared: the figures count this thread's own time.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double MedianMs(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples.empty() ? 0 : samples[samples.size() / 2];
}

// The load grows with its notes: the largest size stays within 12 times the
// smallest and under 100 ms.
void BM_PianoSetSegment(benchmark::State& state) {
  static std::map<int, double> medians;
  Piano& p = Shared();
  const int notes = static_cast<int>(state.range(0));
  static std::map<int, SingSegment*> segments{{kNotes, p.segment}};
  SingSegment*& segment = segments[notes];
  if (!segment) segment = AddSegment(p.doc, p.main.GetSafeHwnd(), notes);
  std::vector<double> samples;
  for (auto _ : state) {
    const double start = ThreadCpuMs();
    p.editor.SetSegment(nullptr, -1);
    p.editor.SetSegment(segment, -1);
    samples.push_back(ThreadCpuMs() - start);
  }
  const double median = medians[notes] = MedianMs(samples);
  std::string label = std::to_string(notes) + " notes, never shown in the timing lane; median " + Ms(median) + " CPU";
  if (notes != medians.begin()->first) {
    const double ratio = median / medians.begin()->second;
    label += ", " + Ms(ratio, "") + " x the " + std::to_string(medians.begin()->first) +
             "-note figure (target < 12 x and < 100 ms)";
  }
  state.SetLabel(label);
}
BENCHMARK(BM_PianoSetSegment)->Arg(kNotes)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_PianoFullRepaint(benchmark::State& state) {
  Piano& p = Shared();
  p.editor.SetLane(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    p.editor.Redraw();
    kit::PaintNow(&p.editor);
  }
  p.editor.SetLane(LANE_NOR);
  const char* names[] = {"NOR", "TMG", "PIT", "VOL", "VIA", "VIF"};
  state.SetLabel(std::string("1920x1080, 3000 notes, lane ") + names[state.range(0)]);
}
BENCHMARK(BM_PianoFullRepaint)->DenseRange(LANE_NOR, LANE_VIF)->Unit(benchmark::kMillisecond);

void BM_PianoCursorPaint(benchmark::State& state) {
  Piano& p = Shared();
  kit::PaintNow(&p.editor);
  int tick = p.segment->pos + 40 * kSpacing;
  for (auto _ : state) {
    tick += 5;
    p.doc.SetPlayPos(tick);
    kit::PaintNow(&p.editor);
  }
}
BENCHMARK(BM_PianoCursorPaint)->Unit(benchmark::kMillisecond);

void BM_PianoDragMove(benchmark::State& state) {
  Piano& p = Shared();
  COrderNotes& ctrls = p.editor.GetNoteCtrls();
  for (int i = 0; i < ctrls.GetCount(); ++i) ctrls.GetAt(i)->SetCheck(i >= 40 && i < 140 ? 1 : 0);
  CNoteWLCtrl* grabbed = ctrls.GetAt(60);
  const auto send = [&](UINT message, int dx) {
    LibUIDK::WLMOUSE record{MK_LBUTTON, MAKELPARAM(static_cast<WORD>(10 + dx), 4), grabbed};
    ::SendMessage(p.editor.GetSafeHwnd(), WM_IUI_WLMOUSE_BASE + message, grabbed->GetDlgCtrlID(),
                  reinterpret_cast<LPARAM>(&record));
  };
  send(WM_LBUTTONDOWN, 0);
  int dx = 0;
  for (auto _ : state) {
    dx = dx >= 200 ? 0 : dx + 7;
    send(WM_MOUSEMOVE, dx);
    kit::PaintNow(&p.editor);
  }
  // Let go where it started: nothing moves.
  send(WM_LBUTTONUP, 0);
  state.SetLabel("100 selected notes");
}
BENCHMARK(BM_PianoDragMove)->Unit(benchmark::kMillisecond);

// After the timing lane, the notes near the view carry their twelve mark
// and label controls, which loading another segment takes down too.
void BM_PianoSetSegmentAfterTimingLane(benchmark::State& state) {
  Piano& p = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    p.editor.SetLane(LANE_TMG);
    state.ResumeTiming();
    p.editor.SetSegment(nullptr, -1);
    p.editor.SetSegment(p.segment, -1);
  }
  state.SetLabel("3000 notes, those near the view with their timing marks");
}
BENCHMARK(BM_PianoSetSegmentAfterTimingLane)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
