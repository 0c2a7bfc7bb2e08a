/*
 * Changes the document's markers, tracks, notes and play position and sends the notices that go
 * with them. Data is changed before its notice goes out, so a receiver that queries the document
 * finds the new state. A play position set on another thread passes through the courier window
 * before AnnouncePlayPos reaches the views, the main window and the frame. Deleting tracks or
 * discarding notes also clears the undo history, whose records hold raw pointers. SetMainWindow
 * supplies the frame, without which repaints and status updates are left out.
 */
#include "zova_doc.h"

#include <algorithm>
#include <iterator>

#include "message_core.h"
#include "window_messages.h"

namespace {

// Private to the courier window below; no other window sees it.
constexpr UINT WM_COURIER_PLAYPOS = WM_USER + 1;

}  // namespace

// Carries a play-position change made on another thread to the user-
// interface thread, where the notices and the status texts belong.
class CZovaDoc::PlayPosCourier : public CCoreWindow {
public:
  explicit PlayPosCourier(CZovaDoc& doc) : m_doc(doc) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_COURIER_PLAYPOS) return 0;
    // An old tick of -1 arrives as a wParam with all bits set, and the casts turn it back into -1.
    m_doc.AnnouncePlayPos(static_cast<int>(static_cast<LPARAM>(wParam)), static_cast<int>(lParam));
    return 0;
  }

private:
  CZovaDoc& m_doc;
};

CZovaDoc::CZovaDoc() : m_courier(std::make_unique<PlayPosCourier>(*this)) {}

CZovaDoc::~CZovaDoc() {
  m_tempos.clear();
  m_beats.clear();
  m_tracks.clear();
  ClearUndoHistory();
}

void CZovaDoc::SetMainWindow(HWND mainWindow, DocFrame* frame) {
  m_mainWnd = mainWindow;
  m_frame = frame;
}

// Markers.

int CZovaDoc::SetMarkerTick(Marker& marker, int tick) {
  // Answers 1 without a notice when the tick is already in place, and 0 after a change.
  if (marker.tick == tick) return 1;
  marker.tick = tick;
  NotifyMarker(&marker, DOC_OP_CHANGED);
  return 0;
}

int CZovaDoc::EnableMarker(Marker& marker, int enabled, UINT mainWindowMessage) {
  // The raw values are compared, so going from 1 to 2 counts as a change although both mean
  // enabled.
  if (marker.enabled == enabled) return 1;
  marker.enabled = enabled;
  NotifyMarker(&marker, enabled ? DOC_OP_ADDED : DOC_OP_REMOVED);
  SendMessage(m_mainWnd, mainWindowMessage, static_cast<WPARAM>(enabled), 0);
  return 0;
}

int CZovaDoc::SetStartMarkerTick(int tick) { return SetMarkerTick(m_startMarker, tick); }
int CZovaDoc::SetEndMarkerTick(int tick) { return SetMarkerTick(m_endMarker, tick); }
int CZovaDoc::EnableStartMarker(int enabled) {
  return EnableMarker(m_startMarker, enabled, WM_DOC_START_MARKER_ENABLED);
}
int CZovaDoc::EnableEndMarker(int enabled) { return EnableMarker(m_endMarker, enabled, WM_DOC_END_MARKER_ENABLED); }

// Tracks.

int CZovaDoc::CountTracks(int type) const {
  return static_cast<int>(
      std::count_if(m_tracks.begin(), m_tracks.end(), [type](const auto& t) { return t->GetType() == type; }));
}

int CZovaDoc::AddTrack(TrackData* track, const TrackKey& before) {
  if (!track) return -1;
  // Both refusals come before the list takes ownership, so after -1 or -2 the caller still owns
  // the track. Only tracks of the same type count towards the limit.
  if (CountTracks(track->GetType()) >= MAX_TRACKS_PER_KIND) return -2;
  // A null key, or one that no track has, gives the end of the list, so the track is appended.
  // With tracks A, B, C and B as the key, the new track gets index 1.
  auto place = std::find_if(m_tracks.begin(), m_tracks.end(),
                            [&](const auto& t) { return !before.IsNull() && t->key == before; });
  const auto inserted = m_tracks.insert(place, std::unique_ptr<TrackData>(track));
  const int index = static_cast<int>(inserted - m_tracks.begin());
  NotifyTrack(before, track, DOC_OP_ADDED);
  return index;
}

int CZovaDoc::DeleteTrack(const TrackKey& key) {
  auto found = std::find_if(m_tracks.begin(), m_tracks.end(), [&](const auto& t) { return t->key == key; });
  if (key.IsNull() || found == m_tracks.end()) return -1;
  const int index = static_cast<int>(found - m_tracks.begin());
  // Ownership moves to a local first: the receivers of the notice no longer find the track in the
  // list, yet can still use the object.
  std::unique_ptr<TrackData> track = std::move(*found);
  m_tracks.erase(found);
  // Receivers free the segments' engines while the track still exists.
  NotifyTrack(key, track.get(), DOC_OP_REMOVED);
  track.reset();
  // Undo records may point at segments and notes that went with the track, so none may outlive it.
  ClearUndoHistory();
  return index;
}

TrackData* CZovaDoc::FindTrack(const TrackKey& key) const {
  if (key.IsNull()) return nullptr;
  for (const auto& t : m_tracks) {
    if (t->key == key) return t.get();
  }
  return nullptr;
}

TrackData* CZovaDoc::GetTrack(int index) const {
  if (index < 0 || index >= GetTrackCount()) return nullptr;
  return m_tracks[index].get();
}

// Notes.

int CZovaDoc::AddNote(Note* note, SingSegment* segment, bool ordered) {
  if (!note || !segment) return -1;
  note->owner = segment;
  if (ordered) {
    segment->notes->Insert(note);
  } else {
    segment->AddNote(note);
  }
  return 0;
}

int CZovaDoc::RemoveNotes(const NoteList& notes, SingSegment* segment) {
  if (!segment) return 0;
  // The caller may hand over the segment's own list, which the removal
  // changes under the walk.
  const std::vector<Note*> copy(notes.begin(), notes.end());
  // Notes are unlinked here but not deleted, so the caller must still account for them. Each
  // notice follows its own removal, while the later notes are still in the list.
  for (Note* note : copy) {
    segment->notes->Remove(note);
    NotifyNote(nullptr, segment, note, DOC_OP_REMOVED);
  }
  return 0;
}

int CZovaDoc::DiscardNotes(SingSegment* segment) {
  if (!segment) return -1;
  // The pointers are saved first because RemoveNotes takes the notes out of the list. Deletion
  // waits until the notices, which carry the notes, have been sent.
  const std::vector<Note*> notes(segment->notes->begin(), segment->notes->end());
  RemoveNotes(*segment->notes, segment);
  for (Note* note : notes) delete note;
  ClearUndoHistory();
  return 0;
}

int CZovaDoc::FindSingTrackOfNote(const Note* note, TrackData** track, int* index) const {
  for (const auto& t : m_tracks) {
    // Singing tracks with no segment or with several are passed over, so a note held there gives
    // -1. The outputs may be null and are left untouched on failure.
    if (t->GetType() != SEGMENT_SING || t->GetCount() != 1) continue;
    const auto* segment = static_cast<const SingSegment*>(t->GetAt(0));
    const int at = segment->notes->IndexOf(note);
    if (at < 0) continue;
    if (track) *track = t.get();
    if (index) *index = at;
    return 0;
  }
  return -1;
}

// Play position and views.

int CZovaDoc::SetPlayPos(int tick) {
  // The swap yields the replaced tick in one step, so two threads setting the position together
  // each report the value they overwrote.
  const int old = m_playPos.exchange(tick);
  if (msgcore::IsUiThread()) {
    AnnouncePlayPos(old, tick);
  } else {
    SendMessage(m_courier->GetSafeHwnd(), WM_COURIER_PLAYPOS, static_cast<WPARAM>(static_cast<LPARAM>(old)), tick);
  }
  return 0;
}

void CZovaDoc::AnnouncePlayPos(int oldTick, int newTick) {
  for (HWND view : m_views) {
    if (view) SendMessage(view, WM_DOC_PLAYPOS_CHANGED, static_cast<WPARAM>(static_cast<LPARAM>(oldTick)), newTick);
  }
  // The main window gets zeros in place of the ticks and has to look up the position itself.
  SendMessage(m_mainWnd, WM_DOC_PLAYPOS_CHANGED, 0, 0);
  if (m_frame) m_frame->UpdateStatusTexts();
}

int CZovaDoc::InvalidateViews(HWND except) {
  if (!m_frame) return 0;
  for (HWND view : m_views) {
    // A null exception leaves out no view, since null entries are passed over anyway.
    if (view && view != except) m_frame->RepaintView(view);
  }
  return 0;
}

// Undo and redo lists.

int CZovaDoc::PushAction(const CZovaAction& action) {
  m_history.Push(action);
  return 0;
}

void CZovaDoc::ClearUndoHistory() {
  m_history.Clear();
  m_recycleBin.Clear();
}
