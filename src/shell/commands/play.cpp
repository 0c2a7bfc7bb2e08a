// Play, stop, the piano keys' preview and the WAV export.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "ansi_text.h"
#include "dialogs.h"
#include "main_frame.h"
#include "main_frame_handler.h"
#include "mixer_assembly.h"
#include "player.h"
#include "progress_dlg.h"
#include "voices.h"
#include "zova_file_dialog.h"

namespace {

constexpr int WHITE_KEYS = 75;
constexpr int BLACK_KEYS = 53;

const char16_t* const EXPORT_FAILED = u"啊噢！无法输出文件：路径无效或文件被占用！";

// The key whose sample sounds or was last asked for; -1 for none.
int g_previewKey = -1;

CMainFrame* FrameOf(CWnd* pWnd) { return static_cast<CMainFrame*>(pWnd); }

// The samples lie in the program's own working folder, never in whatever
// folder is current.
std::u16string PreviewSamplePath(char16_t kind, int key) {
  return g_appFolder + u"/work/pwa/" + kind + FromUtf8(std::to_string(key));
}

// Whether the file can be written, without emptying one that is there; a
// file this test made is taken away again, so a refused or empty export
// leaves nothing behind. Only a regular file is opened (a pipe would hold
// the window until something read it).
bool CanWriteFile(const std::u16string& path) {
  std::error_code error;
  const auto type = std::filesystem::status(std::filesystem::path(ToUtf8(path)), error).type();
  const bool existed = type != std::filesystem::file_type::not_found;
  if (existed && type != std::filesystem::file_type::regular) return false;
  std::FILE* file = OpenFile(path, "ab");
  if (!file) return false;
  std::fclose(file);
  if (!existed) std::remove(ToUtf8(path).c_str());
  return true;
}

int PreviewKey(CWnd* pWnd, char16_t kind, int keys, WPARAM wParam) {
  const int key = static_cast<int>(wParam);
  if (IsBusy() || key == g_previewKey) return -1;
  g_previewKey = key;
  if (key < 0 || key >= keys) return -1;
  const std::u16string path = PreviewSamplePath(kind, key);
  bool exact = false;
  const std::string ansi = ToAnsi(path, exact);
  if (!exact || !CanOpenFile(path)) return -1;
  if (!EnterBusy(FrameOf(pWnd))) return -1;
  if (PreviewWave(ansi.c_str()) == 1) {
    StartPreviewThread();
  } else {
    LeaveBusy();
  }
  return 0;
}

int StopPianoKey() {
  PauseLiveMixer();
  g_previewKey = -1;
  return 0;
}

}  // namespace

int CMainFrameHandler::OnPlay(CWnd* pWnd, WPARAM, LPARAM) {
  CMainFrame* frame = FrameOf(pWnd);
  if (!EnterBusy(frame)) return -1;
  frame->SetBusyMode(1);
  CZovaDoc* doc = frame->GetDocument();
  const Marker* startMarker = doc->GetStartMarker();
  const Marker* endMarker = doc->GetEndMarker();
  const int start = startMarker->enabled ? startMarker->tick : std::max(doc->GetPlayPos(), 0);
  const int end = endMarker->enabled ? endMarker->tick : INT_MAX;
  if (!BuildMixer(doc, start, end, PlayMixerCallback)) {
    LeaveBusy();
    frame->SetBusyMode(0);
    return 0;
  }
  StartPlayThread(doc, start);
  return 0;
}

int CMainFrameHandler::OnStop(CWnd*, WPARAM, LPARAM) {
  PauseLiveMixer();
  return 0;
}

int CMainFrameHandler::OnRepeat(CWnd*, WPARAM, LPARAM) {
  g_loopPlay = !g_loopPlay;
  return 0;
}

int CMainFrameHandler::OnPreviewWhiteKey(CWnd* pWnd, WPARAM wParam, LPARAM) {
  return PreviewKey(pWnd, u'w', WHITE_KEYS, wParam);
}

int CMainFrameHandler::OnStopWhiteKey(CWnd*, WPARAM, LPARAM) { return StopPianoKey(); }

int CMainFrameHandler::OnPreviewBlackKey(CWnd* pWnd, WPARAM wParam, LPARAM) {
  return PreviewKey(pWnd, u'b', BLACK_KEYS, wParam);
}

int CMainFrameHandler::OnStopBlackKey(CWnd*, WPARAM, LPARAM) { return StopPianoKey(); }

int CMainFrameHandler::OnExportWav(CWnd* pWnd, WPARAM, LPARAM) {
  if (IsBusy()) return -2;
  CMainFrame* frame = FrameOf(pWnd);
  CZovaFileDialog dialog(FALSE, u"wav", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"Wav File(*.wav)|*.wav",
                         frame);
  if (dialog.DoModal() != IDOK) return -1;
  const std::u16string path = dialog.GetPathName().GetString();
  bool exact = false;
  g_exportPath = ToAnsi(path, exact);
  if (path.empty() || !exact || !CanWriteFile(path)) {
    AfxMessageBox(EXPORT_FAILED, MB_OK);
    return -2;
  }
  if (!EnterBusy(frame)) return -2;
  frame->SetBusyMode(1);
  // The window keeps answering while the mixer is assembled: the export's
  // own thread builds it from a copy of what it reads of the project.
  MixerSource source = CopyMixerSource(*frame->GetDocument(), 0, INT_MAX);
  if (!source.doc) {
    LeaveBusy();
    frame->SetBusyMode(0);
    AfxMessageBox(u"工程里没有可以导出的声音：请先写台词或音符。", MB_OK);
    return 0;
  }
  StartExportThread(std::move(source));
  CProgressDlg progress;
  progress.SetTitle(u"文件导出");
  progress.SetText(u"正在导出，请稍候..");
  progress.DoModal();
  if (LastExportResult() == EXPORT_NOT_WRITTEN) AfxMessageBox(EXPORT_FAILED, MB_OK);
  return 0;
}

// A run still going when the window goes is stopped and waited for here,
// while the user-interface thread keeps serving what the run sends it, so
// nothing of the window is touched after it is gone.
int CMainFrameHandler::OnDestroy(CWnd*, WPARAM, LPARAM) {
  ReleaseLiveMixer();
  return 0;
}
