// The player: the one live mixer, the busy state, the worker threads that
// run a mixer to its end, and the engine's callbacks that move the play
// cursor, drive the export progress and end each run.
//
// The callbacks come on the engine's thread. They touch only the cursor
// state, the guarded mixer handle and the document's play position (which
// the document carries to the user-interface thread itself); the end of a
// run is posted to the user-interface thread, which clears the busy state,
// closes the export progress, joins the worker and leaves busy mode there.
// Nothing on the user-interface thread waits for the engine's thread while
// that thread may be waiting for it.
#pragma once

#include <atomic>
#include <string>

#include "mixer_assembly.h"
#include "sinvox.h"
#include "win_types.h"

// The main window's side of a run's end; called on the user-interface
// thread.
class BusyModeTarget {
public:
  virtual ~BusyModeTarget() = default;
  virtual void SetBusyMode(int on) = 0;
};

// The repeat flag; every mixer built for play takes it.
extern std::atomic<bool> g_loopPlay;
// Cursor state, written before a run starts and then by the play callback.
extern int g_playStartTick;
extern float g_cursorTick;
extern int g_cursorFrame;
// The export's WAV path (ANSI), set before the export thread starts.
extern std::string g_exportPath;

bool IsBusy();
// Enters the busy state for a new run ended on behalf of the frame; false,
// with nothing changed, while a run is on.
bool EnterBusy(BusyModeTarget* frame);
// Leaves it again when nothing was built; busy mode is the caller's.
void LeaveBusy();

void SetLiveMixer(MixerHandle mixer);
bool HasLiveMixer();
// Stop and key release: pauses the live mixer, whose run then ends through
// its callback; 1 when there is none. The request is kept for the run: a
// worker that has not yet entered its run ends at once, and one that was
// entering it is paused by the run's next callback.
int PauseLiveMixer();
// Window destruction: stops and releases any live mixer, lets its thread
// finish (serving the messages it waits on) and leaves the busy state
// without calling the frame.
void ReleaseLiveMixer();

// Start a worker on the live mixer; 0, or -1 when no mixer is live or the
// thread cannot start (the run then ends as if the engine had ended it).
int StartPlayThread(CZovaDoc* doc, int startTick);
int StartPreviewThread();
// One speech line played alone; the live mixer is the line's.
int StartSpeakLineThread();
// The export's worker assembles its mixer from the copy, then writes it to
// g_exportPath; the copy is freed on the user-interface thread at the run's
// end. 0, or -1 when there is nothing to build (busy stays the caller's to
// leave) or the thread cannot start (the run then ends as if the engine had
// ended it). Never loops, whatever the repeat flag.
int StartExportThread(MixerSource source);

// The export's progress dialog and bar, once the dialog's window exists. 1
// when the export has already ended: WM_CLOSE is then posted to the dialog
// at once; 0 otherwise.
int AttachExportDialog(HWND dialog, HWND progressBar);
void DetachExportDialog(HWND dialog);

// exportMixer's answer for the last export: 0 written, EXPORT_NOT_WRITTEN
// when the file could not be written, EXPORT_CUT_SHORT when it was stopped.
constexpr int EXPORT_NOT_WRITTEN = -2;
constexpr int EXPORT_CUT_SHORT = -3;
int LastExportResult();

// 1 when a one-sample mixer was built as the live mixer; -1 unreadable,
// -2 unsupported or empty.
int PreviewWave(const char* path);
void* PlayThreadProc(void* mixer);
// Its argument is the run it belongs to.
void* ExportThreadProc(void* run);
int PlayMixerCallback(int current, int total);
int ExportMixerCallback(int current, int total);
int PreviewMixerCallback(int current, int total);
int SpeakLineMixerCallback(int current, int total);
