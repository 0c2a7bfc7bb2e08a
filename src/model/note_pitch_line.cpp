/*
 * Turns a segment's notes into a point line, walking them in neighbouring pairs: equal keys are
 * joined by a straight run, different keys by a half-sine glide. Glides are shaped in seconds and
 * brought back to segment ticks through the tempo map.
 */
#include <algorithm>
#include <vector>

#include "zova_doc.h"

namespace {

// Keys count rows from the top, so a smaller key lies higher: key 67 gives 6050, key 65 gives
// 6250.
int KeyHeight(const Note& note) { return 12750 - note.key * 100; }

// The half-sine glide from a to b, placed in ticks relative to the segment.
void AppendGlide(const Note& a, const Note& b, const TempoTimeMap& map, int pos, ParamLine& out) {
  auto seconds = [&](int tick) { return map.TickToSeconds(pos + tick); };
  const float sA = seconds(a.start);
  const float eA = seconds(a.start + a.length - 1);
  const float sB = seconds(b.start);
  const float eB = seconds(b.start + b.length - 1);
  // A glide takes at most half of the note on either side, so the glides into and out of one note
  // cannot cross. A glideOut of 0.3 in a note of 0.4 seconds is cut to 0.2.
  const float before = std::min(a.glideOut, (eA - sA) * 0.5f);
  const float after = std::min(b.glideIn, (eB - sB) * 0.5f);
  const float t0 = eA - before;
  const float duration = sB + after - t0;
  std::vector<RampPoint> ramp;
  BuildSineRamp((a.key - b.key) * 100, ramp, duration, 0.01f);
  for (const RampPoint& p : ramp) {
    const float at = t0 + p.t;
    const int k = map.EntryAtSeconds(at);
    // Whole ticks since the tempo entry in force at that time, plus the entry's own tick, made
    // relative to the segment.
    const int x = TruncToInt((at - map.SecondsOf(k)) / map.SecondsPerTick(k)) + map.TickOf(k) - pos;
    out.push_back({x, KeyHeight(a) + p.y});
  }
}

}  // namespace

int CZovaDoc::BuildNotePitchLine(SingSegment* segment, ParamLine& out) const {
  if (!segment) return 1;
  out.clear();
  // Without a tempo there are no seconds to place the glides in.
  if (segment->notes->IsEmpty() || m_tempos.empty()) return 1;
  const Note* a = segment->notes->GetHead();
  out.push_back({-1, KeyHeight(*a)});
  out.push_back({a->start, KeyHeight(*a)});
  const TempoTimeMap map = BuildTempoTimeMap();
  for (auto it = std::next(segment->notes->begin()); it != segment->notes->end(); ++it) {
    const Note* b = *it;
    if (a->key == b->key) {
      out.push_back({a->EndTick(), KeyHeight(*a)});
      out.push_back({b->start, KeyHeight(*b)});
    } else {
      AppendGlide(*a, *b, map, segment->pos, out);
    }
    a = b;
  }
  const Note* last = segment->notes->GetTail();
  out.push_back({last->EndTick(), KeyHeight(*last)});
  if (last->EndTick() < segment->width + 1) out.push_back({segment->width + 1, KeyHeight(*last)});
  return 0;
}
