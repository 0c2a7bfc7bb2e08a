#include "player.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "ansi_text.h"
#include "file_beside.h"
#include "message_core.h"
#include "zova_doc.h"

std::atomic<bool> g_loopPlay{false};
int g_playStartTick = 0;
float g_cursorTick = 0;
int g_cursorFrame = 0;
std::string g_exportPath;

namespace {

// Private to the courier window below.
constexpr UINT WM_PLAYER_RUN_ENDED = WM_USER + 1;

enum class RunKind { None, Play, Preview, SpeakLine, Export };

struct Worker {
  pthread_t thread{};
  bool started = false;
  std::atomic<bool> done{false};
};

// Everything the callbacks share with the commands, under one lock.
std::mutex g_lock;
MixerHandle g_mixer = nullptr;
bool g_busy = false;
unsigned g_generation = 0;  // of the current run; a stale end names an older one
RunKind g_runKind = RunKind::None;
BusyModeTarget* g_busyFrame = nullptr;
HWND g_exportDlg = nullptr;
HWND g_exportBar = nullptr;
bool g_exportDlgOpen = false;
bool g_exportEnded = false;  // the end came before the dialog was attached
// Stop asked during this run; the engine forgets a pause given before its
// run has begun.
bool g_stopRequested = false;
std::atomic<int> g_exportResult{0};

// Set before the play thread starts; read by the play callback only.
CZovaDoc* g_playDoc = nullptr;
Worker g_playThread;
Worker g_exportThread;
// The copy the export's mixer is assembled from: made and freed on the
// user-interface thread, read by the export's worker in between.
MixerSource g_exportSource;

void RunEnded(unsigned generation);

// Carries the end of a run to the user-interface thread.
class PlayerCourier : public CCoreWindow {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
    if (message == WM_PLAYER_RUN_ENDED) RunEnded(static_cast<unsigned>(wParam));
    return 0;
  }
};

// Made on the user-interface thread by the first run; lives as long as the
// process, so a late post never meets a destroyed window.
HWND CourierHandle() {
  static PlayerCourier* courier = new PlayerCourier;
  return courier->GetSafeHwnd();
}
HWND g_courier = nullptr;

Worker& WorkerOf(RunKind kind) { return kind == RunKind::Export ? g_exportThread : g_playThread; }

void Join(Worker& w) {
  if (!w.started) return;
  pthread_join(w.thread, nullptr);
  w.started = false;
}

// The engine's thread: the mixer goes at once, the rest on the
// user-interface thread.
void EndBranch() {
  unsigned generation = 0;
  {
    std::lock_guard guard(g_lock);
    if (g_mixer) clearMixer(g_mixer);
    g_mixer = nullptr;
    generation = g_generation;
  }
  PostMessage(g_courier, WM_PLAYER_RUN_ENDED, generation, 0);
}

// The worker, right before it enters the run: a stop already asked ends the
// run here, as the engine would have ended it.
bool EndedBeforeRun() {
  {
    std::lock_guard guard(g_lock);
    if (!g_stopRequested) return false;
  }
  EndBranch();
  return true;
}

// The engine's thread, inside the run: a stop asked while the worker was
// entering the run reaches it now.
void PauseIfStopAsked() {
  std::lock_guard guard(g_lock);
  if (g_stopRequested && g_mixer) pauseMixer(g_mixer);
}

void RunEnded(unsigned generation) {
  BusyModeTarget* frame = nullptr;
  RunKind kind = RunKind::None;
  HWND closeDialog = nullptr;
  {
    std::lock_guard guard(g_lock);
    if (!g_busy || generation != g_generation) return;
    g_busy = false;
    frame = g_busyFrame;
    g_busyFrame = nullptr;
    kind = g_runKind;
    g_runKind = RunKind::None;
    if (kind == RunKind::Export) {
      closeDialog = g_exportDlg;
      g_exportEnded = g_exportDlg == nullptr;
      g_exportDlg = g_exportBar = nullptr;
      g_exportDlgOpen = false;
    }
  }
  if (closeDialog) PostMessage(closeDialog, WM_CLOSE);
  Join(WorkerOf(kind));
  if (kind == RunKind::Export) g_exportSource = {};
  if (frame) frame->SetBusyMode(0);
}

// The worker of the current run, which is already the kind's.
int StartWorker(RunKind kind, void* (*body)(void*), void* argument, unsigned generation) {
  Worker& w = WorkerOf(kind);
  w.done = false;
  if (pthread_create(&w.thread, nullptr, body, argument) == 0) {
    w.started = true;
    return 0;
  }
  {
    std::lock_guard guard(g_lock);
    if (g_mixer) clearMixer(g_mixer);
    g_mixer = nullptr;
  }
  PostMessage(g_courier, WM_PLAYER_RUN_ENDED, generation, 0);
  return -1;
}

int StartThread(RunKind kind, void* (*body)(void*)) {
  MixerHandle mixer = nullptr;
  unsigned generation = 0;
  {
    std::lock_guard guard(g_lock);
    if (!g_mixer || !g_busy) return -1;
    mixer = g_mixer;
    generation = g_generation;
    g_runKind = kind;
  }
  Join(WorkerOf(kind));
  return StartWorker(kind, body, mixer, generation);
}

// The export's worker, once its mixer is built: the mixer becomes the live
// one, unless the run was released meanwhile (the window went).
bool TakeLiveMixer(MixerHandle mixer, unsigned generation) {
  std::lock_guard guard(g_lock);
  if (generation != g_generation || !g_busy) {
    clearMixer(mixer);
    return false;
  }
  g_mixer = mixer;
  return true;
}

}  // namespace

bool IsBusy() {
  std::lock_guard guard(g_lock);
  return g_busy;
}

bool EnterBusy(BusyModeTarget* frame) {
  if (!g_courier) g_courier = CourierHandle();
  std::lock_guard guard(g_lock);
  if (g_busy) return false;
  g_busy = true;
  g_busyFrame = frame;
  ++g_generation;
  g_runKind = RunKind::None;
  g_exportEnded = false;
  g_stopRequested = false;
  return true;
}

void LeaveBusy() {
  std::lock_guard guard(g_lock);
  g_busy = false;
  g_busyFrame = nullptr;
  g_runKind = RunKind::None;
}

void SetLiveMixer(MixerHandle mixer) {
  std::lock_guard guard(g_lock);
  g_mixer = mixer;
}

bool HasLiveMixer() {
  std::lock_guard guard(g_lock);
  return g_mixer != nullptr;
}

int PauseLiveMixer() {
  std::lock_guard guard(g_lock);
  if (!g_mixer) return 1;
  g_stopRequested = true;
  pauseMixer(g_mixer);
  return 0;
}

void ReleaseLiveMixer() {
  {
    std::lock_guard guard(g_lock);
    if (g_mixer) {
      pauseMixer(g_mixer);
      clearMixer(g_mixer);
      g_mixer = nullptr;
    }
    ++g_generation;  // an end already on its way is stale now
    g_busy = false;
    g_busyFrame = nullptr;
    g_runKind = RunKind::None;
    g_exportDlg = g_exportBar = nullptr;
    g_exportDlgOpen = false;
  }
  for (Worker* w : {&g_playThread, &g_exportThread}) {
    if (!w->started) continue;
    // A callback already running may be waiting for this thread.
    if (msgcore::PumpUntil([w] { return w->done.load(); }, std::chrono::seconds(10))) {
      Join(*w);
    } else {
      pthread_detach(w->thread);
      w->started = false;
      // A worker let go may still read the export's copy: it is never freed.
      if (w == &g_exportThread) (void)g_exportSource.doc.release();
    }
  }
  g_exportSource = {};
}

int StartPlayThread(CZovaDoc* doc, int startTick) {
  g_playDoc = doc;
  g_playStartTick = startTick;
  g_cursorTick = static_cast<float>(startTick);
  g_cursorFrame = 0;
  return StartThread(RunKind::Play, PlayThreadProc);
}

int StartPreviewThread() { return StartThread(RunKind::Preview, PlayThreadProc); }

int StartSpeakLineThread() { return StartThread(RunKind::SpeakLine, PlayThreadProc); }

int StartExportThread(MixerSource source) {
  unsigned generation = 0;
  {
    std::lock_guard guard(g_lock);
    if (!source.doc || !g_busy || g_mixer) return -1;
    generation = g_generation;
    g_runKind = RunKind::Export;
  }
  Join(g_exportThread);
  g_exportSource = std::move(source);
  g_cursorTick = 0;
  g_playStartTick = 0;
  g_cursorFrame = 0;
  return StartWorker(RunKind::Export, ExportThreadProc, reinterpret_cast<void*>(std::uintptr_t{generation}),
                     generation);
}

int AttachExportDialog(HWND dialog, HWND progressBar) {
  {
    std::lock_guard guard(g_lock);
    if (!g_exportEnded) {
      g_exportDlg = dialog;
      g_exportBar = progressBar;
      g_exportDlgOpen = true;
      return 0;
    }
    g_exportEnded = false;
  }
  PostMessage(dialog, WM_CLOSE);
  return 1;
}

void DetachExportDialog(HWND dialog) {
  std::lock_guard guard(g_lock);
  if (g_exportDlg != dialog) return;
  g_exportDlg = g_exportBar = nullptr;
  g_exportDlgOpen = false;
}

int PreviewWave(const char* path) {
  const int n = getWaveFileLen(path);
  if (n == -1) {
    std::printf(">>Error: cannot open wave file...\n");
    return -1;
  }
  if (n <= 0) {
    std::printf(">>Error: not support this wave file...\n");
    return -2;
  }
  MixerHandle mixer = initMixer(1, 0, 0, 1, 0, n, PreviewMixerCallback);
  if (!mixer) return -2;
  setChunkSize(mixer, 10);
  addWave(mixer, 0, 0.0f, 0.0f, path, 0, n);
  SetLiveMixer(mixer);
  return 1;
}

int LastExportResult() { return g_exportResult; }

void* PlayThreadProc(void* mixer) {
  if (!EndedBeforeRun()) playMixer(static_cast<MixerHandle>(mixer));
  g_playThread.done = true;
  return nullptr;
}

void* ExportThreadProc(void* run) {
  const auto generation = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(run));
  RemoveLeftoversBeside(ToUtf8(FromAnsi(g_exportPath)));
  const MixerSource& source = g_exportSource;
  MixerHandle mixer = AssembleMixer(*source.doc, source.startTick, source.endTick, ExportMixerCallback);
  if (mixer) setIsLoop(mixer, 0);
  if (!mixer) {
    g_exportResult = EXPORT_NOT_WRITTEN;
    PostMessage(g_courier, WM_PLAYER_RUN_ENDED, generation, 0);
  } else if (!TakeLiveMixer(mixer, generation)) {
    g_exportResult = EXPORT_CUT_SHORT;
  } else {
    g_exportResult = EndedBeforeRun() ? EXPORT_CUT_SHORT : exportMixer(mixer, g_exportPath.c_str());
  }
  g_exportThread.done = true;
  return nullptr;
}

int PlayMixerCallback(int current, int total) {
  if (total <= 0) return total;
  if (current > total) {
    EndBranch();
    return total;
  }
  PauseIfStopAsked();
  if (current < 30 || !g_playDoc) return total;
  if (g_loopPlay && current < g_cursorFrame) {
    g_cursorTick = static_cast<float>(g_playStartTick);
    g_cursorFrame = 0;
  }
  if (current - g_cursorFrame - 30 >= 10) {
    const float target = g_playDoc->AdvancePlayTick(g_cursorTick);
    g_cursorTick += (target - g_cursorTick) * 0.25f;
    g_playDoc->SetPlayPos(static_cast<int>(g_cursorTick));
    g_cursorFrame += 10;
  }
  return total;
}

int ExportMixerCallback(int current, int total) {
  HWND bar = nullptr;
  {
    std::lock_guard guard(g_lock);
    if (g_exportDlgOpen) bar = g_exportBar;
  }
  if (bar) {
    const int percent =
        total > 0 ? std::clamp(static_cast<int>(static_cast<double>(current) / total * 100), 0, 100) : 100;
    PostMessage(bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  }
  if (current > total) EndBranch();
  return total;
}

// Runs with no cursor: only their end matters.
int PreviewMixerCallback(int current, int total) {
  if (total > 0 && current > total) {
    EndBranch();
  } else {
    PauseIfStopAsked();
  }
  return total;
}

int SpeakLineMixerCallback(int current, int total) { return PreviewMixerCallback(current, total); }
