// Point lists of the parameter lines, with the cut and splice that merge a
// drawn stroke into a user line.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

class SingSegment;

struct LinePoint {
  std::int32_t x = 0;  // ticks from the segment's start
  std::int32_t y = 0;
  bool operator==(const LinePoint&) const = default;
};

// Points in ascending x. Strokes and the copies kept by undo records are
// point lists of the same kind.
class ParamLine : public std::list<LinePoint> {
public:
  using std::list<LinePoint>::list;

  bool IsDrawable() const { return size() >= 2; }
  // Moves the run from the first point with x >= x1 up to the last with
  // x <= x2 to the front of scratch; returns where the run was.
  iterator EraseRange(int x1, int x2, ParamLine& scratch);
  // Moves all of source before the position; source is left empty.
  void SpliceRange(iterator position, ParamLine& source);
};

// Replace the run of the segment's user line between the stroke's first
// and last x by the stroke's points; the stroke is emptied.
void MergeStrokeIntoPITLine(SingSegment* segment, ParamLine& stroke);
void MergeStrokeIntoVOLLine(SingSegment* segment, ParamLine& stroke);
void MergeStrokeIntoVIALine(SingSegment* segment, ParamLine& stroke);
void MergeStrokeIntoVIFLine(SingSegment* segment, ParamLine& stroke);

// One sample of a glide: seconds from its start and the offset reached.
struct RampPoint {
  float t = 0;
  int y = 0;
};

// A half-sine from 0 towards the amplitude, sampled every step seconds.
void BuildSineRamp(int amplitude, std::vector<RampPoint>& out, float duration, float step);
