// The document's save protocol, emptying and default content. What needs
// the main window goes through its DocFrame.
#include <filesystem>

#include "ansi_text.h"
#include "window_messages.h"
#include "zova_doc.h"

namespace {

// A path whose attributes cannot be read, or that is read-only, is not
// saved to without asking.
bool IsWritableFile(const std::u16string& path) {
  if (path.empty()) return false;
  std::error_code error;
  const auto status = std::filesystem::status(std::filesystem::path(ToUtf8(path)), error);
  if (error || !std::filesystem::exists(status)) return false;
  return (status.permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

template <typename T>
void DeleteAllFromFront(std::vector<std::unique_ptr<T>>& list, CZovaDoc& doc, int (CZovaDoc::*notify)(T*, int)) {
  while (!list.empty()) {
    (doc.*notify)(list.front().get(), DOC_OP_REMOVED);
    list.erase(list.begin());
  }
}

}  // namespace

int CZovaDoc::SaveModified() {
  if (!IsModified()) return 1;
  // With nobody to ask, keep the changes: the close stops.
  if (!m_frame) return 0;
  switch (m_frame->AskSave(u"Save changes to Zova?")) {
    case SaveAnswer::Yes:
      return DoFileSave();
    case SaveAnswer::No:
      return 1;
    case SaveAnswer::Cancel:
      break;
  }
  return 0;
}

int CZovaDoc::DoFileSave() {
  const bool known = IsWritableFile(m_path);
  return DoSave(known ? &m_path : nullptr, true) ? 1 : 0;
}

int CZovaDoc::DoSave(const std::u16string* path, bool replaceTitle) {
  const std::u16string target = path ? *path : std::u16string();
  if (!OnSaveDocument(target)) return 0;
  if (replaceTitle && path && m_frame) m_frame->SetTitle(*path);
  return 1;
}

int CZovaDoc::OnSaveDocument(const std::u16string& path) {
  // The save's own outcome, so that a failed or cancelled save stops a close.
  return m_frame && m_frame->SaveProject(path) ? 1 : 0;
}

int CZovaDoc::OnNewDocument() {
  DeleteContents();
  CreateDefaultContent();
  m_path.clear();
  SetModifiedFlag(0);
  return 1;
}

void CZovaDoc::DeleteContents() {
  while (!m_tracks.empty()) {
    NotifyTrack(TrackKey{}, m_tracks.back().get(), DOC_OP_REMOVED);
    m_tracks.pop_back();
  }
  DeleteAllFromFront(m_tempos, *this, &CZovaDoc::NotifyTempo);
  DeleteAllFromFront(m_beats, *this, &CZovaDoc::NotifyBeat);
  SetStartMarkerTick(0);
  EnableStartMarker(0);
  SetEndMarkerTick(TICKS_PER_WHOLE);
  EnableEndMarker(0);
  // Records and parked objects may refer to what was just deleted.
  ClearUndoHistory();
  SendToAll(WM_DOC_CLEARED, 0, 0, nullptr);
}

int CZovaDoc::CreateDefaultContent() {
  auto* tempo = new Tempo{0, 12000};
  if (GetTempo(AddTempo(tempo)) != tempo) delete tempo;
  auto* beat = new Beat{0, 4, 4};
  if (GetBeat(AddBeat(beat)) != beat) delete beat;
  if (m_frame) {
    m_frame->AddDefaultTracks();
    m_frame->ScrollPianoToPlayPos();
    m_frame->UpdateStatusTexts();
  }
  return 0;
}
