// The project file commands: new, open, save, save as, a dropped project
// and a file named on the command line.
#include <algorithm>

#include "dialogs.h"
#include "fixed_text.h"
#include "main_frame.h"
#include "main_frame_handler.h"
#include "project_file.h"
#include "speech_line.h"
#include "voices.h"
#include "zova_app.h"
#include "zova_file_dialog.h"

namespace {

constexpr char16_t PROJECT_FILTER[] = u"Zova project File(*.zvp)|*.zvp||";
constexpr int SAVE_CANCELLED = -1;
constexpr int SAVE_FAILED = -2;
constexpr int OPEN_FAILED = -2;
// A longer list of changed texts is cut, so that the message stays readable.
constexpr std::size_t CHANGED_TEXTS_SHOWN = 8;
constexpr std::size_t QUOTED_TEXT_UNITS = 16;

void Tell(CMainFrame* frame, const char16_t* text, UINT icon = 0) {
  MessageBox(frame->GetSafeHwnd(), text, nullptr, MB_OK | icon);
}

// The chosen path; empty after Cancel.
std::u16string AskProjectPath(CMainFrame* frame, bool open) {
  const DWORD flags = open ? OFN_HIDEREADONLY | OFN_FILEMUSTEXIST : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  CZovaFileDialog dialog(open, u"zvp", nullptr, flags, PROJECT_FILTER, frame);
  if (dialog.DoModal() != IDOK) return {};
  return dialog.GetPathName().str();
}

std::u16string Quoted(std::u16string_view text) {
  if (text.size() <= QUOTED_TEXT_UNITS) return u"“" + std::u16string(text) + u"”";
  return u"“" + std::u16string(text.substr(0, QUOTED_TEXT_UNITS)) + u"…”";
}

std::u16string DescribeChangedText(const ChangedText& changed) {
  const std::u16string track = changed.track ? Quoted(FixedText(changed.track->name)) : u"";
  switch (changed.kind) {
    case ChangedTextKind::SpeechText:
      return u"轨道" + track + u"的台词" + Quoted(static_cast<const SpeakSegment*>(changed.segment)->text);
    case ChangedTextKind::Syllable: {
      CString place;
      place.Format(u"的第 %d 个音节", changed.phoneme + 1);
      return u"轨道" + track + u"的台词" + Quoted(static_cast<const SpeakSegment*>(changed.segment)->text) +
             place.str();
    }
    case ChangedTextKind::AccompanimentPath:
      return u"轨道" + track + u"的伴奏路径“" + static_cast<const AudioSegment*>(changed.segment)->path + u"”";
  }
  return {};
}

// One message for the whole save: what was written as "?" and where.
void WarnChangedTexts(CMainFrame* frame, const std::vector<ChangedText>& changed) {
  std::u16string text = u"已保存工程文件，但下列文字含有工程文件存不下的字符，这些字符已存为“?”：";
  for (std::size_t i = 0; i < changed.size() && i < CHANGED_TEXTS_SHOWN; ++i) {
    text += u"\n" + DescribeChangedText(changed[i]);
  }
  if (changed.size() > CHANGED_TEXTS_SHOWN) {
    CString more;
    more.Format(u"\n……共 %d 处", static_cast<int>(changed.size()));
    text += more.str();
  }
  Tell(frame, text.c_str(), MB_ICONWARNING);
}

// Only a complete write clears the modified flag: after a failure the work
// is still only in the program.
int WriteProjectTo(CMainFrame* frame) {
  CZovaDoc* doc = frame->GetDocument();
  std::vector<ChangedText> changed;
  if (WriteProject(doc, g_projectPath, &changed) < 0) {
    Tell(frame, u"保存工程文件失败", MB_ICONERROR);
    return SAVE_FAILED;
  }
  doc->SetModifiedFlag(0);
  if (changed.empty()) {
    Tell(frame, u"已保存工程文件");
  } else {
    WarnChangedTexts(frame, changed);
  }
  return 0;
}

int SaveProject(CMainFrame* frame, bool choosePath) {
  if (choosePath || g_projectPath.empty()) {
    std::u16string path = AskProjectPath(frame, false);
    if (path.empty()) return SAVE_CANCELLED;
    g_projectPath = std::move(path);
  }
  return WriteProjectTo(frame);
}

// Only emptied documents come here, whose undo history is empty.
void ResetTempoAndBeats(CZovaDoc& doc) {
  RemoveLaterTempos(doc);
  while (doc.GetBeatCount() > 1) {
    Beat* beat = doc.GetBeat(1);
    doc.RemoveBeatAt(1);
    delete beat;
  }
}

// Every speech line gets an engine and is analysed again; the first engine
// that cannot be made is reported and ends that track's lines.
void AttachSpeechEngines(CMainFrame* frame, TrackData& track) {
  for (int i = 0; i < track.GetCount(); ++i) {
    auto* segment = static_cast<SpeakSegment*>(track.GetAt(i));
    if (!segment->engine) segment->engine = LoadSpeechVoice(segment->roleIndex);
    if (!segment->engine) {
      Tell(frame, u"初始化说话音源失败（E10002）");
      return;
    }
    SynthesizeSpeakSegment(SpeechEngineOf(*segment), segment, false);
  }
}

// The voice the file names, else the current one under its own name. The
// creation during the read loaded the current voice; another one replaces
// it, the old engine freed first.
void AttachSongVoice(CMainFrame* frame, SingSegment& segment) {
  const auto found = std::find(g_songVoiceNames.begin(), g_songVoiceNames.end(), FixedText(segment.name));
  int index = static_cast<int>(found - g_songVoiceNames.begin());
  if (found == g_songVoiceNames.end()) {
    index = g_songVoice;
    if (static_cast<std::size_t>(index) < g_songVoiceNames.size()) {
      SetFixedText(segment.name, g_songVoiceNames[static_cast<std::size_t>(index)]);
    }
  }
  if (index == segment.songVoiceIndex) return;
  if (!ReloadSongVoice(segment, index)) Tell(frame, u"初始化唱歌音源失败（E20001）");
}

void AttachEngines(CMainFrame* frame) {
  CZovaDoc* doc = frame->GetDocument();
  for (int i = 0; i < doc->GetTrackCount(); ++i) {
    TrackData& track = *doc->GetTrack(i);
    if (track.GetType() == SEGMENT_SPEAK) {
      AttachSpeechEngines(frame, track);
    } else if (track.GetType() == SEGMENT_SING && track.GetCount() > 0) {
      AttachSongVoice(frame, *static_cast<SingSegment*>(track.GetAt(0)));
    }
  }
}

const char16_t* ReadFailureText(int result) {
  if (result == PROJECT_NOT_OPENED) return u"读取工程文件失败：文件不存在或无法打开";
  if (result == PROJECT_OLD_VERSION) return u"读取工程文件失败：不支持旧版存档";
  return u"读取工程文件失败：格式错误";
}

// The open after the save question. An unreadable file leaves a new
// project without a path, so that it is never overwritten by a save.
int ReadProjectFrom(CMainFrame* frame, std::u16string path, bool announce = true) {
  CZovaDoc* doc = frame->GetDocument();
  if (frame->PrepareOpen() != 0) return OPEN_FAILED;
  g_projectPath = std::move(path);
  ResetTempoAndBeats(*doc);
  const int result = ReadProject(doc, g_projectPath);
  if (result <= 0) {
    Tell(frame, ReadFailureText(result), MB_ICONERROR);
    doc->OnNewDocument();
    g_projectPath.clear();
    return OPEN_FAILED;
  }
  AttachEngines(frame);
  doc->SetModifiedFlag(0);
  if (announce) Tell(frame, u"已读取工程文件");
  return 0;
}

int OpenGivenProject(CMainFrame* frame, LPARAM lParam, bool announce) {
  const auto* path = reinterpret_cast<const char16_t*>(lParam);
  if (!path || !*path) return OPEN_FAILED;
  const int result = ReadProjectFrom(frame, path, announce);
  frame->RepaintAll();
  return result;
}

}  // namespace

void RemoveLaterTempos(CZovaDoc& doc) {
  while (doc.GetTempoCount() > 1) {
    Tempo* tempo = doc.GetTempo(1);
    doc.RemoveTempoAt(1);
    delete tempo;
  }
}

int CMainFrameHandler::OnFileNew(CWnd* pWnd, WPARAM, LPARAM) {
  auto* frame = static_cast<CMainFrame*>(pWnd);
  if (frame->NewProject() != 0) return -1;
  g_projectPath.clear();
  ResetTempoAndBeats(*frame->GetDocument());
  frame->GetDocument()->SetModifiedFlag(0);
  return 0;
}

int CMainFrameHandler::OnFileOpen(CWnd* pWnd, WPARAM, LPARAM) {
  auto* frame = static_cast<CMainFrame*>(pWnd);
  std::u16string path = AskProjectPath(frame, true);
  if (path.empty()) return -1;
  return ReadProjectFrom(frame, std::move(path));
}

int CMainFrameHandler::OnFileSave(CWnd* pWnd, WPARAM, LPARAM) {
  return SaveProject(static_cast<CMainFrame*>(pWnd), false);
}

int CMainFrameHandler::OnFileSaveAs(CWnd* pWnd, WPARAM, LPARAM) {
  return SaveProject(static_cast<CMainFrame*>(pWnd), true);
}

// A dropped project opens as one chosen in the dialog, its singing voices
// included.
int CMainFrameHandler::OnOpenProjectFile(CWnd* pWnd, WPARAM, LPARAM lParam) {
  return OpenGivenProject(static_cast<CMainFrame*>(pWnd), lParam, true);
}

// A file named on the command line, or opened from the desktop, opens as a
// dropped one; the window that then shows it says it was read. Handled
// either way, so that start-up goes on.
int CMainFrameHandler::OnOpenDocumentFile(CWnd* pWnd, WPARAM, LPARAM lParam) {
  OpenGivenProject(static_cast<CMainFrame*>(pWnd), lParam, false);
  return 1;
}

// The document's save (the close question's Yes) is the save command: to
// the project's path, or to one the user chooses.
int CMainFrameHandler::SaveProjectTo(CMainFrame* frame, std::u16string_view) { return SaveProject(frame, false); }
