#include "line_stroke.h"

#include <iterator>

ParamLine::iterator FindPointAfter(ParamLine::iterator from, int x, ParamLine::iterator end) {
  while (from != end && from->x <= x) ++from;
  return from;
}

int InterpolateAt(const LinePoint& a, const LinePoint& b, int x) {
  if (b.x == a.x) return a.y;
  const double t = static_cast<double>(b.x - x) / (b.x - a.x);
  return static_cast<int>((1 - t) * b.y + t * a.y);
}

namespace {

// The line's value at x on the piece of it that ends at `next` (the end of
// the list: past its last point).
int ValueUpTo(const ParamLine& line, ParamLine::const_iterator next, int x) {
  if (next == line.begin()) return next->y;
  if (next == line.end()) return line.back().y;
  return InterpolateAt(*std::prev(next), *next, x);
}

// The line's value at x as it reaches x from the left: at a vertical step
// at x, the value before the step.
int LineValueFromLeft(const ParamLine& line, int x) {
  if (line.empty()) return 0;
  auto at = line.begin();
  while (at != line.end() && at->x < x) ++at;
  return ValueUpTo(line, at, x);
}

}  // namespace

int LineValueAt(const ParamLine& line, int x) {
  if (line.empty()) return 0;
  auto after = line.begin();
  while (after != line.end() && after->x <= x) ++after;
  return ValueUpTo(line, after, x);
}

void LineStroke::Bind(ParamLine* line) {
  m_line = line;
  m_points.clear();
}

int LineStroke::Begin(int x, int y) {
  if (!m_line) return -1;
  m_points.clear();
  m_points.push_back({x, y});
  m_cursor = m_points.begin();
  m_start = m_last = {x, y};
  return 0;
}

bool LineStroke::StraightTo(int x, int y) {
  if (!m_line || m_points.empty()) return false;
  const LinePoint start = m_start;
  Begin(start.x, start.y);
  return AddPoint(x, y);
}

bool LineStroke::InsertPoint(int x, int y, const ParamLine& run) {
  if (!m_line || m_points.empty() || m_line->empty()) return false;
  if (x <= m_line->front().x || x >= m_line->back().x) return false;
  if (x == m_last.x) {
    m_last.y = y;
    return false;
  }
  const bool first = m_points.size() < 2;
  // Each end of the stroke joins the line on its own side, so that a step
  // of the line where the stroke ends keeps the line beyond it as it was.
  const bool rightwards = x > m_last.x;
  const int under = rightwards ? LineValueFromLeft(*m_line, m_last.x) : LineValueAt(*m_line, m_last.x);
  const LinePoint p0{m_last.x, under};
  if (rightwards) {
    InsertRightwards(x, y, run, first, p0);
  } else {
    InsertLeftwards(x, y, run, first, p0);
  }
  m_last = {x, y};
  return true;
}

void LineStroke::InsertRightwards(int x, int y, const ParamLine& run, bool first, LinePoint p0) {
  // Beyond the stroke's right end the line lies under the point, else the
  // stroke itself.
  int under;
  const Pos after = FindPointAfter(m_cursor, x, m_points.end());
  if (x >= m_points.back().x) {
    under = LineValueAt(*m_line, x);
  } else {
    under = InterpolateAt(*std::prev(after), *after, x);
  }
  // A first move from (10,5) to (20,8) without a run leaves (10,line), (10,5), (20,8), (20,line).
  const Pos place = m_points.erase(m_cursor, after);
  if (first) m_points.insert(place, p0);
  m_points.insert(place, m_last);
  for (const LinePoint& p : run) m_points.insert(place, p);
  m_cursor = m_points.insert(place, {x, y});
  m_points.insert(place, {x, under});
}

void LineStroke::InsertLeftwards(int x, int y, const ParamLine& run, bool first, LinePoint p0) {
  int under;
  if (x <= m_points.front().x) {
    under = LineValueFromLeft(*m_line, x);
  } else {
    Pos before = m_cursor;
    while (before != m_points.begin() && std::prev(before)->x >= x) --before;
    const Pos left = std::prev(before);
    under = InterpolateAt(*left, *std::next(left), x);
  }
  // The points between the new x and the newest one give way.
  Pos from = m_cursor;
  while (from != m_points.begin() && std::prev(from)->x >= x) --from;
  m_points.erase(from, m_cursor);
  if (first) m_points.push_back(p0);
  const Pos anchor = m_cursor;
  m_points.insert(anchor, {x, under});
  m_cursor = m_points.insert(anchor, {x, y});
  for (const LinePoint& p : run) m_points.insert(anchor, p);
}
