// The records behind the document's notices. Each lives on the sender's
// stack and is valid only while the message is being handled.
#pragma once

#include "track_data.h"

struct SegmentNotice {
  TrackKey key;  // the track that holds the segment
  Segment* segment = nullptr;
};

// On an addition the key is the track the new one was put before (null:
// appended); on a removal the removed track's key, or null while the
// document is being emptied.
struct TrackNotice {
  TrackKey key;
  TrackData* track = nullptr;
};

struct NoteNotice {
  SingSegment* segment = nullptr;
  Note* note = nullptr;
};
