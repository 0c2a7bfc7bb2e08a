// The document's notices: each goes by SendMessage to the registered views
// in registration order, skipping the sender view where there is one, and
// then to the main window.
#include "message_core.h"
#include "window_messages.h"
#include "zova_doc.h"

namespace {

// The pointer travels as a plain integer, so a handler has to cast it back to the type that
// belongs to the message.
template <typename T>
WPARAM AsWParam(T* payload) {
  return reinterpret_cast<WPARAM>(payload);
}

}  // namespace

// SendMessage returns only after the receiver has handled the message, which is what lets the
// callers below pass records from their own stack. Null views are passed over, so a null skip
// leaves out no real view. The main window is not compared with skip and gets the notice in either
// case.
void CZovaDoc::SendToAll(UINT message, WPARAM wParam, LPARAM lParam, HWND skip) {
  for (HWND view : m_views) {
    if (view && view != skip) SendMessage(view, message, wParam, lParam);
  }
  SendMessage(m_mainWnd, message, wParam, lParam);
}

int CZovaDoc::NotifyMarker(Marker* marker, int code) {
  SendToAll(WM_DOC_MARKER_CHANGED, AsWParam(marker), code, nullptr);
  return 0;
}

// On a removal this is called while the tempo still exists: DeleteContents sends the notice first
// and erases the entry afterwards, so handlers can still read it.
int CZovaDoc::NotifyTempo(Tempo* tempo, int code) {
  SendToAll(WM_DOC_TEMPO_CHANGED, AsWParam(tempo), code, nullptr);
  return 0;
}

int CZovaDoc::NotifyBeat(Beat* beat, int code) {
  SendToAll(WM_DOC_BEAT_CHANGED, AsWParam(beat), code, nullptr);
  return 0;
}

int CZovaDoc::NotifySegment(HWND sender, const TrackKey& key, Segment* segment, int code) {
  SegmentNotice notice{key, segment};
  SendToAll(WM_DOC_SEGMENT_CHANGED, AsWParam(&notice), code, sender);
  return 0;
}

int CZovaDoc::NotifyTrack(const TrackKey& key, TrackData* track, int code) {
  TrackNotice notice{key, track};
  SendToAll(WM_DOC_TRACK_CHANGED, AsWParam(&notice), code, nullptr);
  return 0;
}

int CZovaDoc::NotifyNote(HWND sender, SingSegment* segment, Note* note, int code) {
  NoteNotice notice{segment, note};
  SendToAll(WM_DOC_NOTE_CHANGED, AsWParam(&notice), code, sender);
  return 0;
}

// There is no operation code for this notice, so lParam is 0.
int CZovaDoc::NotifySpeakSegment(HWND sender, SpeakSegment* segment) {
  SendToAll(WM_DOC_SPEAK_SEGMENT_CHANGED, AsWParam(segment), 0, sender);
  return 0;
}

int CZovaDoc::NotifyNoteTiming(HWND sender, Note* note) {
  SendToAll(WM_DOC_NOTE_TIMING_CHANGED, AsWParam(note), 0, sender);
  return 0;
}
