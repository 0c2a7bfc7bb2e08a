// Where the edits park what they take out of the project, so that an undo
// can put the very same objects back. The bin owns what it holds.
#pragma once

#include <map>

#include "segment.h"
#include "time_base.h"
#include "track_data.h"

class CZovaRecycleBin {
public:
  CZovaRecycleBin() = default;
  virtual ~CZovaRecycleBin();
  CZovaRecycleBin(const CZovaRecycleBin&) = delete;
  CZovaRecycleBin& operator=(const CZovaRecycleBin&) = delete;

  // Enter or overwrite the object's entry; 0.
  int HoldNote(Note* note, SingSegment* segment);
  int HoldSegment(Segment* segment, TrackData* track);
  int HoldTempo(Tempo* tempo);
  int HoldBeat(Beat* beat);
  // Take the entry out without freeing the object; 0, -1 when not parked.
  int ReleaseNote(Note* note);
  int ReleaseSegment(Segment* segment);
  int ReleaseTempo(Tempo* tempo);
  int ReleaseBeat(Beat* beat);

  // Frees everything parked.
  void Clear();

  const std::map<Note*, SingSegment*>& GetParkedNotes() const { return m_parkedNotes; }
  const std::map<Segment*, TrackData*>& GetParkedSegments() const { return m_parkedSegments; }
  const std::map<Tempo*, int>& GetParkedTempos() const { return m_parkedTempos; }
  const std::map<Beat*, int>& GetParkedBeats() const { return m_parkedBeats; }
  bool IsEmpty() const;

private:
  std::map<Note*, SingSegment*> m_parkedNotes;
  std::map<Segment*, TrackData*> m_parkedSegments;
  std::map<Tempo*, int> m_parkedTempos;
  std::map<Beat*, int> m_parkedBeats;
};
