// Starting an export of the 12-track project (four tracks of each kind: 200
// speech lines, four singing segments of 3000 notes, four three-minute
// recordings) through the real command: the longest time the user-interface
// thread is away from its event loop between the command and the progress
// dialog's first paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "answers.h"
#include "app_folder.h"
#include "kit_widget.h"
#include "main_frame.h"
#include "multitrack_project.h"
#include "player.h"
#include "progress_dlg.h"
#include "skin.h"
#include "speech_line.h"
#include "synthesis_test_support.h"
#include "voices.h"
#include "zova_app.h"

namespace {

constexpr int kLinesPerTrack = 50;
constexpr int kNotes = 3000;
constexpr int kRecordingSeconds = 180;

bool IsProgressDialog(QObject* object) {
  auto* widget = dynamic_cast<kit::KitWidget*>(object);
  return widget && dynamic_cast<CProgressDlg*>(widget->Owner());
}

// The longest stretch between two passes of the event loop, from Start to
// the progress dialog's first paint: a zero timer fires on every pass.
class LoopGapMeter : public QObject {
public:
  LoopGapMeter() {
    m_tick.setInterval(0);
    QObject::connect(&m_tick, &QTimer::timeout, [this] { Pass(); });
  }
  void Start() {
    m_longest = m_last = 0;
    m_painted = false;
    m_clock.start();
    m_tick.start();
    qApp->installEventFilter(this);
  }
  bool Painted() const { return m_painted; }
  double LongestMs() const { return static_cast<double>(m_longest) / 1e6; }

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!m_painted && event->type() == QEvent::Paint && IsProgressDialog(object)) {
      Pass();
      m_painted = true;
      m_tick.stop();
      qApp->removeEventFilter(this);
    }
    return false;
  }

private:
  void Pass() {
    const qint64 now = m_clock.nsecsElapsed();
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
  }

  QTimer m_tick;
  QElapsedTimer m_clock;
  qint64 m_longest = 0, m_last = 0;
  bool m_painted = false;
};

// The project in the real main window: segments made through the window,
// so that each has its engine, speech lines analysed, recordings on disk.
struct ExportProject {
  ExportProject() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SINVOX_AUDIO", "null");
    // The settings the file dialog writes, and the file-type registration,
    // stay in the benchmark's own folder.
    qputenv("XDG_CONFIG_HOME", folder.path().c_str());
    qputenv("XDG_DATA_HOME", folder.path().c_str());
    const QString appDir = QStringLiteral(SHELL_BENCH_APP_DIR);
    SetProgramFolder(appDir.toStdU16String());
    const std::u16string skin = (appDir + QStringLiteral("/Skins/Zova/the.xui")).toStdU16String();
    for (auto* list : {&g_songVoiceNames, &g_songVoiceFolders, &g_speechVoiceNames, &g_speechVoiceFolders})
      list->clear();
    ready = InitKitSkin(skin.c_str()) == 0 && CreateMainFrame(&frame);
    if (!ready) return;
    frame.ShowWindow(SW_SHOW);
    CZovaDoc& doc = *frame.GetDocument();
    while (doc.GetSpeakTrackCount() < 4) frame.AddSpeakTrack(TrackKey{});
    while (doc.GetSingTrackCount() < 4) frame.AddSingTrack(TrackKey{});
    while (doc.GetAudioTrackCount() < 4) frame.AddAudioTrack(TrackKey{});
    int speech = 0, recordings = 0;
    for (int t = 0; t < doc.GetTrackCount(); ++t) {
      TrackData& track = *doc.GetTrack(t);
      if (track.GetType() == SEGMENT_SPEAK) AddLines(track, speech++);
      if (track.GetType() == SEGMENT_SING) {
        auto& song = static_cast<SingSegment&>(*track.GetAt(0));
        song.width = kNotes * 240;
        AddEvenNotes(song, kNotes, 240);
      }
      if (track.GetType() == SEGMENT_AUDIO) (void)track.SetSingleSegment(RecordingOnDisk(recordings++));
    }
    frame.UpdateWindow();
  }
  ~ExportProject() {
    if (ready) frame.DestroyWindow();
    ReleaseKitSkin();
  }

  // Lines made as the user draws them, so that each has its engine, then
  // analysed.
  void AddLines(TrackData& track, int i) {
    for (int k = 0; k < kLinesPerTrack; ++k) {
      auto line = SpeakSegment::Create(frame.GetSafeHwnd(), 1920 + k * 1440 + i * 240, 960);
      SpeakSegment* added = line.get();
      track.AddSegment(line.release());
      SetSpeakSegmentText(added, u"你好世界今天天气很好", frame.GetDocument());
    }
  }

  AudioSegment* RecordingOnDisk(int i) {
    AudioSegment* audio = MakeRecording(1920 + i * 960, 1920 * 90, kRecordingSeconds);
    const std::string name = "take" + std::to_string(i) + ".wav";
    folder.Write(name, synthesis_test::WaveFileBytes(
                           1, audio->sampleRate, 16,
                           std::string(reinterpret_cast<const char*>(audio->left), audio->frameCount * 2u)));
    audio->path = folder.Path(name);
    return audio;
  }

  synthesis_test::TempDir folder;
  CMainFrame frame;
  bool ready = false;
};

void BM_ExportCommandUiBlock(benchmark::State& state) {
  ExportProject project;
  if (!project.ready) {
    state.SkipWithError("no skin or main window in the runnable tree");
    return;
  }
  const std::u16string path = project.folder.Path("export.wav");
  kit::SetFileDialogResponder([&](const kit::FileDialogRequest&) {
    return kit::FileDialogAnswer{IDOK, CString(path)};
  });
  kit::SetMessageBoxResponder([](const kit::MessageBoxRequest&) { return IDYES; });
  LoopGapMeter meter;
  // Once the dialog has shown, the run is stopped as soon as its mixer runs.
  QTimer stopper;
  stopper.setInterval(1);
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (meter.Painted() && HasLiveMixer()) PauseLiveMixer();
  });
  std::vector<double> blocks;
  for (auto _ : state) {
    meter.Start();
    stopper.start();
    project.frame.SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV);
    stopper.stop();
    if (!meter.Painted()) {
      state.SkipWithError("the progress dialog never painted");
      break;
    }
    state.SetIterationTime(meter.LongestMs() / 1e3);
    blocks.push_back(meter.LongestMs());
  }
  kit::SetFileDialogResponder(nullptr);
  kit::SetMessageBoxResponder(nullptr);
  if (blocks.empty()) return;
  std::sort(blocks.begin(), blocks.end());
  state.counters["median_ms"] = blocks[blocks.size() / 2];
  state.SetLabel("longest stretch away from the loop; target < 50 ms");
}
BENCHMARK(BM_ExportCommandUiBlock)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
