/*
 * Replaces part of a user line by a drawn stroke and samples the half-sine used for glides. A
 * merge cuts the covered run into a scratch list, then splices the stroke into the gap; list nodes
 * move without being copied.
 */
#include "param_line.h"

#include <cmath>

#include "segment.h"

ParamLine::iterator ParamLine::EraseRange(int x1, int x2, ParamLine& scratch) {
  auto first = begin();
  while (first != end() && first->x < x1) ++first;
  auto last = first;
  while (last != end() && last->x <= x2) ++last;
  scratch.splice(scratch.begin(), *this, first, last);
  // This iterator is outside the moved run, so it stays valid. With points at 0, 10, 20 and 30,
  // cutting 10 to 20 returns the one at 30; an empty run still yields the insert position.
  return last;
}

void ParamLine::SpliceRange(iterator position, ParamLine& source) { splice(position, source); }

namespace {

void MergeStroke(ParamLine* line, ParamLine& stroke) {
  if (!line || stroke.empty()) return;
  // Strokes come in ascending x; any other keeps the line in order too.
  stroke.sort([](const LinePoint& a, const LinePoint& b) { return a.x < b.x; });
  ParamLine scratch;
  auto position = line->EraseRange(stroke.front().x, stroke.back().x, scratch);
  line->SpliceRange(position, stroke);
}

}  // namespace

// A null segment or a missing user line leaves the stroke as it was, not emptied.
void MergeStrokeIntoPITLine(SingSegment* segment, ParamLine& stroke) {
  if (segment) MergeStroke(segment->pitUser, stroke);
}

void MergeStrokeIntoVOLLine(SingSegment* segment, ParamLine& stroke) {
  if (segment) MergeStroke(segment->volUser, stroke);
}

void MergeStrokeIntoVIALine(SingSegment* segment, ParamLine& stroke) {
  if (segment) MergeStroke(segment->viaUser, stroke);
}

void MergeStrokeIntoVIFLine(SingSegment* segment, ParamLine& stroke) {
  if (segment) MergeStroke(segment->vifUser, stroke);
}

void BuildSineRamp(int amplitude, std::vector<RampPoint>& out, float duration, float step) {
  out.clear();
  if (!(step > 0.0f)) return;
  // The end itself is not sampled: amplitude 200, duration 0.1 and step 0.05 give offsets 0 and
  // 100, never 200. A duration of 0 or below gives no samples.
  for (float t = 0.0f; t < duration;) {
    const double phase = (t / duration - 0.5) * 3.1415925;
    const double y = (std::sin(phase) + 1.0) * 0.5 * amplitude;
    out.push_back({t, static_cast<int>(y)});
    const float next = t + step;
    if (next == t) break;  // a step lost in a huge duration
    t = next;
  }
}
