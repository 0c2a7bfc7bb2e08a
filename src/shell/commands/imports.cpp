// The note imports (MIDI and .nn) and the composer: each replaces the notes
// of the singing segment being edited.
#include "ansi_text.h"
#include "app_folder.h"
#include "composer.h"
#include "dialogs.h"
#include "fixed_text.h"
#include "main_frame.h"
#include "main_frame_handler.h"
#include "midi.h"
#include "nn_file.h"
#include "piano_editor_wnd.h"
#include "select_track_dlg.h"
#include "song_parameter.h"
#include "window_messages.h"
#include "zova_file_dialog.h"

namespace {

constexpr int MAX_IMPORTED_NOTES = 3000;
constexpr long long IMPORT_END_TICK = 576000;
constexpr float NOTE_STEP = 30.0f;
// A MIDI file's A4 is key 69, the program's is 57.
constexpr int MIDI_KEY_SHIFT = 12;
constexpr float LOWEST_MIDI_BPM = 40.0f;
constexpr float DEFAULT_BPM = 120.0f;
constexpr int KEEP_NOTES = -1;
constexpr int TRACK_DIALOG_CANCELLED = -2;

// The singing segment being edited: the piano editor's, else the current
// track's, which is the one the editor shows.
SingSegment* EditedSingSegment(CMainFrame* frame) {
  if (auto* editor = dynamic_cast<CPianoEditorWnd*>(frame->GetPianoEditor()); editor && editor->GetSegment()) {
    return editor->GetSegment();
  }
  TrackData* track = frame->GetCurrentTrack();
  if (!track || track->GetType() != SEGMENT_SING || track->GetCount() < 1) return nullptr;
  return static_cast<SingSegment*>(track->GetAt(0));
}

// True when the segment holds notes and the user keeps them.
bool UserKeepsNotes(CMainFrame* frame, const SingSegment& segment) {
  if (segment.notes->GetCount() == 0) return false;
  return MessageBox(frame->GetSafeHwnd(), u"歌声轨道里的现有音符都会被删掉哦~ 确定吗？", nullptr,
                    MB_YESNO | MB_ICONQUESTION) != IDYES;
}

// An import that cannot go on says why; the segment's notes stay.
void TellNotesKept(CMainFrame* frame, const std::u16string& why) {
  MessageBox(frame->GetSafeHwnd(), (why + u"\n音符未作改动。").c_str(), nullptr, MB_OK | MB_ICONERROR);
}

// The chosen path; empty after Cancel.
std::u16string AskImportPath(CMainFrame* frame, const char16_t* filter, const char16_t* extension) {
  CZovaFileDialog dialog(TRUE, extension, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, frame);
  if (dialog.DoModal() != IDOK) return {};
  return dialog.GetPathName().str();
}

void ShowNorLane(CMainFrame* frame) {
  CheckRadioButton(frame, IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF, IDC_RAD_WIN_NOR);
  if (CWnd* editor = frame->GetPianoEditor()) editor->SendMessage(WM_SET_LANE, 0, 0);
}

// The old notes go, the user lines start again and the lane shown is NOR.
void ClearSegmentForNewNotes(CMainFrame* frame, SingSegment* segment) {
  frame->GetDocument()->DiscardNotes(segment);
  segment->ResetVOLLine();
  segment->ResetPITLine();
  segment->ResetVIALine();
  segment->ResetVIFLine();
  ShowNorLane(frame);
}

// In file order, each note that starts after the last one added ends and
// ends before the segment's limit is appended and announced; at most 3000.
void PlaceNotes(CZovaDoc* doc, SingSegment* segment, std::vector<Note>& notes) {
  long long lastEnd = 0;
  int added = 0;
  for (const Note& candidate : notes) {
    if (added >= MAX_IMPORTED_NOTES) break;
    const long long end = static_cast<long long>(candidate.start) + candidate.length;
    if (candidate.length <= 0 || candidate.start < lastEnd || end >= IMPORT_END_TICK) continue;
    auto* note = new Note(candidate);
    doc->AddNote(note, segment, false);
    doc->NotifyNote(nullptr, segment, note, DOC_OP_ADDED);
    lastEnd = end;
    ++added;
  }
}

// The first tempo mark alone carries the file's tempo; the change is shown
// in the status texts.
void SetProjectTempo(CMainFrame* frame, int bpmX100) {
  CZovaDoc* doc = frame->GetDocument();
  RemoveLaterTempos(*doc);
  if (Tempo* first = doc->GetTempo(0)) first->bpmX100 = bpmX100;
  frame->UpdateStatusTexts();
}

// The imported or composed notes are new work: the project is modified.
void FinishNewNotes(CMainFrame* frame) { frame->GetDocument()->SetModifiedFlag(1); }

std::vector<Note> MidiNotesToPlace(const std::vector<MidiNote>& records, float scale) {
  std::vector<Note> notes;
  for (const MidiNote& record : records) {
    const int key = record.key - MIDI_KEY_SHIFT;
    if (key < 0 || key > 127) continue;
    Note note;
    note.start = ScaleAndSnap(record.start, scale, NOTE_STEP);
    note.length = ScaleAndSnap(record.length, scale, NOTE_STEP);
    note.key = FlipKey(key);
    notes.push_back(note);
  }
  return notes;
}

std::vector<Note> NnNotesToPlace(const std::vector<NnNote>& records) {
  std::vector<Note> notes;
  for (const NnNote& record : records) {
    Note note;
    note.start = NnUnitsToTicks(record.start);
    note.length = NnUnitsToTicks(record.length);
    note.key = FlipKey(record.pitch);
    SetFixedText(note.lyric, FromAnsi(record.lyric.data()));
    SetFixedText(note.pinyin, FromAnsi(record.pinyin.data()));
    notes.push_back(note);
  }
  return notes;
}

}  // namespace

int CMainFrameHandler::OnImportMidi(CWnd* pWnd, WPARAM, LPARAM) {
  auto* frame = static_cast<CMainFrame*>(pWnd);
  SingSegment* segment = EditedSingSegment(frame);
  if (!segment) return 0;
  if (UserKeepsNotes(frame, *segment)) return KEEP_NOTES;
  const std::u16string path = AskImportPath(frame, u"Mid File(*.mid)|*.mid||", u"mid");
  if (path.empty()) return 0;
  Midi midi;
  if (!midi.Open(path)) {
    TellNotesKept(frame, u"读取MIDI文件失败：文件无法打开或格式错误。");
    return 0;
  }
  CSelectTrackDlg dialog;
  for (int i = 0; i < midi.GetTrackCount(); ++i) {
    CString number;
    number.Format(u"%d", i + 1);
    dialog.AddTrack(number.str(), midi.GetTrackName(i), midi.GetTrackNoteCount(i));
  }
  if (dialog.DoModal() != DIALOG_OK) return TRACK_DIALOG_CANCELLED;
  const int track = dialog.chosenRow;
  std::vector<MidiNote> records;
  if (midi.GetTrackNoteCount(track) <= 0 || !midi.GetTrackNotes(track, records)) return 0;
  ClearSegmentForNewNotes(frame, segment);
  const float scale = 480.0f / static_cast<float>(midi.GetDivision());
  std::vector<Note> notes = MidiNotesToPlace(records, scale);
  PlaceNotes(frame->GetDocument(), segment, notes);
  const float bpm = midi.GetTempo() <= LOWEST_MIDI_BPM ? DEFAULT_BPM : midi.GetTempo();
  SetProjectTempo(frame, BpmToX100(bpm));
  FinishNewNotes(frame);
  return 0;
}

int CMainFrameHandler::OnImportNn(CWnd* pWnd, WPARAM, LPARAM) {
  auto* frame = static_cast<CMainFrame*>(pWnd);
  SingSegment* segment = EditedSingSegment(frame);
  if (!segment) return 0;
  if (UserKeepsNotes(frame, *segment)) return KEEP_NOTES;
  const std::u16string path = AskImportPath(frame, u"zu File(*.nn)|*.nn||", u"nn");
  if (path.empty()) return 0;
  Nn nn;
  if (!nn.Open(path)) {
    TellNotesKept(frame, u"读取Nn文件失败：文件无法打开或格式错误。");
    return 0;
  }
  // A tempo below 0.01 BPM would be stored as 0, which no time can be
  // reckoned from: such a file is not taken.
  const int bpmX100 = static_cast<int>(nn.GetTempo() * 100.0f);
  if (bpmX100 < 1) {
    TellNotesKept(frame, u"Nn文件的曲速太慢，无法使用。");
    return 0;
  }
  if (nn.GetNoteCount() <= 0) return 0;
  ClearSegmentForNewNotes(frame, segment);
  std::vector<Note> notes = NnNotesToPlace(nn.GetNotes());
  PlaceNotes(frame->GetDocument(), segment, notes);
  SetProjectTempo(frame, bpmX100);
  FinishNewNotes(frame);
  return 0;
}

int CMainFrameHandler::OnAutoCompose(CWnd* pWnd, WPARAM, LPARAM) {
  auto* frame = static_cast<CMainFrame*>(pWnd);
  SingSegment* segment = EditedSingSegment(frame);
  if (!segment) return 0;
  if (UserKeepsNotes(frame, *segment)) return KEEP_NOTES;
  ComposedNotes composed;
  if (RunComposer(composed, ExecutableFolder() + u"/work") <= 0) {
    MessageBox(frame->GetSafeHwnd(), u"生成失败", nullptr, MB_OK);
    return 0;
  }
  ApplyComposedNotes(frame->GetDocument(), segment, composed);
  ShowNorLane(frame);
  FinishNewNotes(frame);
  return 0;
}
