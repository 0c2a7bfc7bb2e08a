/*
 * Parks removed objects in four maps keyed by the object's own address, so holding one twice
 * overwrites its entry and it is still freed once. Releasing an entry passes ownership back to the
 * caller. Whatever is still parked when the bin clears or dies is deleted.
 */
#include "recycle_bin.h"

namespace {

template <typename Map, typename Key>
int Release(Map& map, Key* key) {
  return map.erase(key) ? 0 : -1;
}

}  // namespace

CZovaRecycleBin::~CZovaRecycleBin() { Clear(); }

int CZovaRecycleBin::HoldNote(Note* note, SingSegment* segment) {
  m_parkedNotes[note] = segment;
  return 0;
}

int CZovaRecycleBin::HoldSegment(Segment* segment, TrackData* track) {
  m_parkedSegments[segment] = track;
  return 0;
}

int CZovaRecycleBin::HoldTempo(Tempo* tempo) {
  m_parkedTempos[tempo] = 1;
  return 0;
}

int CZovaRecycleBin::HoldBeat(Beat* beat) {
  m_parkedBeats[beat] = 1;
  return 0;
}

int CZovaRecycleBin::ReleaseNote(Note* note) { return Release(m_parkedNotes, note); }
int CZovaRecycleBin::ReleaseSegment(Segment* segment) { return Release(m_parkedSegments, segment); }
int CZovaRecycleBin::ReleaseTempo(Tempo* tempo) { return Release(m_parkedTempos, tempo); }
int CZovaRecycleBin::ReleaseBeat(Beat* beat) { return Release(m_parkedBeats, beat); }

// Deletes the keys alone; a mapped segment or track is just a reference. A parked note must
// already be out of its segment's list, because SingSegment's destructor deletes the notes it
// lists.
void CZovaRecycleBin::Clear() {
  for (auto& [note, segment] : m_parkedNotes) delete note;
  for (auto& [segment, track] : m_parkedSegments) delete segment;
  for (auto& [tempo, one] : m_parkedTempos) delete tempo;
  for (auto& [beat, one] : m_parkedBeats) delete beat;
  m_parkedNotes.clear();
  m_parkedSegments.clear();
  m_parkedTempos.clear();
  m_parkedBeats.clear();
}

bool CZovaRecycleBin::IsEmpty() const {
  return m_parkedNotes.empty() && m_parkedSegments.empty() && m_parkedTempos.empty() && m_parkedBeats.empty();
}
