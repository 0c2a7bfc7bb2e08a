// A stroke drawn over one parameter line: its own point list in the line's
// units, kept in ascending x and joined to the line by a vertical step at
// each end, so that merging it replaces exactly the stretch it spans.
#pragma once

#include "param_line.h"

class LineStroke {
public:
  // Binds the stroke to a line (or none) and empties it.
  void Bind(ParamLine* line);
  ParamLine* GetLine() const { return m_line; }
  const ParamLine& GetPoints() const { return m_points; }
  ParamLine& GetPoints() { return m_points; }
  void Clear() { m_points.clear(); }

  // 0, or -1 without a line.
  int Begin(int x, int y);
  // Each answers true when the stroke changed.
  bool AddPoint(int x, int y) { return InsertPoint(x, y, ParamLine()); }
  bool StraightTo(int x, int y);
  // The run's points go between the previous point and the new one.
  bool InsertPoint(int x, int y, const ParamLine& run);

private:
  using Pos = ParamLine::iterator;
  void InsertRightwards(int x, int y, const ParamLine& run, bool first, LinePoint p0);
  void InsertLeftwards(int x, int y, const ParamLine& run, bool first, LinePoint p0);

  ParamLine* m_line = nullptr;  // a user line of the edited segment
  ParamLine m_points;
  Pos m_cursor;  // the newest point
  LinePoint m_start;
  LinePoint m_last;
};

// The first position from `from` on whose x is greater than x, or `end`.
ParamLine::iterator FindPointAfter(ParamLine::iterator from, int x, ParamLine::iterator end);
// The straight line through a and b at x, truncated; a's value when both
// stand at the same x.
int InterpolateAt(const LinePoint& a, const LinePoint& b, int x);
// The line's value at x; its end values outside its span, 0 when empty. At
// a vertical step at x, the value after the step.
int LineValueAt(const ParamLine& line, int x);
