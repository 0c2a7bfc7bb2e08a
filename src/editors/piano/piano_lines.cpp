// The four line lanes: value scales, pencil, line and rubber strokes applied
// on release as one undoable step, the effective lines of VOL, VIA and VIF
// and the PIT display line.
#include <algorithm>

#include "piano_editor_wnd.h"
#include "zova_action.h"
#include "zova_doc.h"

namespace {

// The stroke flags stand in this order.
int StrokeIndex(int lane) {
  // These numbers index the drag flags and the three tables below, so a change of order has to be
  // made in all of them.
  switch (lane) {
    case LANE_VOL:
      return 0;
    case LANE_PIT:
      return 1;
    case LANE_VIA:
      return 2;
    default:
      return 3;
  }
}

constexpr int STROKE_LANES[4] = {LANE_VOL, LANE_PIT, LANE_VIA, LANE_VIF};
constexpr int STROKE_CODES[4] = {VN_VOL_LINE_DRAWN, VN_PIT_LINE_DRAWN, VN_VIA_LINE_DRAWN, VN_VIF_LINE_DRAWN};
constexpr int STROKE_ACTIONS[4] = {ACTION_LINE_VOL, ACTION_LINE_PIT, ACTION_LINE_VIA, ACTION_LINE_VIF};
// The printed scales span -100 (top) to 100 (bottom); the engine turns
// values beyond them into negative factors.
constexpr int LINE_VALUE_LIMIT = 100;

}  // namespace

// The fallback here is VOL, while StrokeIndex falls back to VIF, so callers must pass one of the
// four stroke lanes for the two to agree.
LineStroke& CPianoEditorWnd::GetStroke(int lane) {
  switch (lane) {
    case LANE_PIT:
      return m_pitStroke;
    case LANE_VIA:
      return m_viaStroke;
    case LANE_VIF:
      return m_vifStroke;
    default:
      return m_volStroke;
  }
}

int CPianoEditorWnd::LaneDefault(int lane) const {
  switch (lane) {
    case LANE_PIT:
      return PIT_USER_DEFAULT;
    case LANE_VOL:
      return VOL_USER_DEFAULT;
    case LANE_VIA:
      return VIA_USER_DEFAULT;
    default:
      return VIF_USER_DEFAULT;
  }
}

// Turns a client point into the lane's own coordinates. Outside PIT the value is held to the
// printed scale, so 130 becomes 100; the x is not limited, and callers test it against the
// segment's width.
CPoint CPianoEditorWnd::LanePoint(int lane, CPoint client) {
  if (lane == LANE_PIT) return ScreenToPitchPoint(client.x, client.y);
  CPoint p = ScreenToLinePoint(client.x, client.y);
  p.y = std::clamp<int>(p.y, -LINE_VALUE_LIMIT, LINE_VALUE_LIMIT);
  return p;
}

void CPianoEditorWnd::BeginStroke(CPoint pt) {
  const int lane = m_nLane;
  if (!m_pEditSegment || !IsStrokeLane(lane) || !GetNoteAreaRect().PtInRect(pt)) return;
  // Without notes the PIT lane takes no stroke at all, and the mouse is not captured.
  if (lane == LANE_PIT && m_pEditSegment->notes->IsEmpty()) return;
  SetCapture();
  // Set before the range test below, so a press outside the segment still starts the drag and
  // later moves inside it reach the stroke.
  m_strokeDrag.active[StrokeIndex(lane)] = true;
  if (lane == LANE_PIT && m_nTool == TOOL_RUBBER) m_strokeDrag.rubberStart = m_strokeDrag.rubberPoint = pt;
  const CPoint p = LanePoint(lane, pt);
  if (p.x < 0 || p.x > m_pEditSegment->width) return;
  if (m_nTool == TOOL_PENCIL || m_nTool == TOOL_LINE) {
    GetStroke(lane).Begin(p.x, p.y);
  } else if (m_nTool == TOOL_RUBBER) {
    // The rubber is a stroke too: it draws the lane's default value over what was there.
    GetStroke(lane).Begin(p.x, LaneDefault(lane));
  }
}

// Goes by the flags, not by the current lane, so a stroke stays with the lane it began in.
void CPianoEditorWnd::ContinueStrokes(CPoint pt) {
  if (!m_pEditSegment) return;
  for (int i = 0; i < 4; ++i) {
    if (!m_strokeDrag.active[i]) continue;
    const int lane = STROKE_LANES[i];
    bool changed = false;
    if (lane == LANE_PIT && m_nTool == TOOL_RUBBER) {
      m_strokeDrag.rubberPoint = pt;
      changed = true;
    }
    const CPoint p = LanePoint(lane, pt);
    // Points outside the segment are dropped rather than moved to its edge.
    if (p.x >= 0 && p.x <= m_pEditSegment->width) {
      LineStroke& stroke = GetStroke(lane);
      if (m_nTool == TOOL_PENCIL) changed |= stroke.AddPoint(p.x, p.y);
      if (m_nTool == TOOL_LINE) changed |= stroke.StraightTo(p.x, p.y);
      // The |= always evaluates its right side. A short-circuiting || would skip the stroke on the
      // PIT lane, where the rubber has already set changed.
      if (m_nTool == TOOL_RUBBER) changed |= stroke.StraightTo(p.x, LaneDefault(lane));
    }
    if (changed) Redraw();
  }
}

// The notification comes back through OnChildNotify, which calls ApplyStroke while the flags are
// still set. With the arrow tool nothing is applied, but the flags are cleared all the same.
void CPianoEditorWnd::FinishStrokes() {
  if (m_nTool != TOOL_ARROW) {
    for (int i = 0; i < 4; ++i) {
      if (!m_strokeDrag.active[i]) continue;
      NMHDR header{};
      SendNotify(STROKE_CODES[i], &header);
    }
  }
  m_strokeDrag = {};
}

void CPianoEditorWnd::ApplyStroke(int lane) {
  LineStroke& stroke = GetStroke(lane);
  const int i = StrokeIndex(lane);
  CZovaDoc* doc = Doc();
  ParamLine* user = stroke.GetLine();
  // A stroke of fewer than four points changes nothing and leaves no undo step; it is only
  // cleared.
  if (doc && m_pEditSegment && user && stroke.GetPoints().size() >= 4) {
    CZovaAction action;
    action.kind = STROKE_ACTIONS[i];
    action.segment = m_pEditSegment;
    // The line has to be copied before the merge changes it. Together with the copy taken
    // afterwards, this lets undo and redo work on whole lines instead of repeating the stroke.
    action.pointsBefore = *user;
    ParamLine& points = stroke.GetPoints();
    switch (lane) {
      case LANE_PIT:
        MergeStrokeIntoPITLine(m_pEditSegment, points);
        break;
      case LANE_VOL:
        MergeStrokeIntoVOLLine(m_pEditSegment, points);
        break;
      case LANE_VIA:
        MergeStrokeIntoVIALine(m_pEditSegment, points);
        break;
      default:
        MergeStrokeIntoVIFLine(m_pEditSegment, points);
        break;
    }
    action.pointsAfter = *user;
    doc->PushAction(action);
    doc->SetModifiedFlag(TRUE);
  }
  stroke.Clear();
  Redraw();
}

// --- the lines the lanes show -------------------------------------------------

int CPianoEditorWnd::BuildEffectiveVOLLine(std::vector<CPoint>& out, const std::vector<CPoint>& generated) {
  return BuildEffectiveLine(out, generated, LANE_VOL);
}

int CPianoEditorWnd::BuildEffectiveVIALine(std::vector<CPoint>& out, const std::vector<CPoint>& generated) {
  return BuildEffectiveLine(out, generated, LANE_VIA);
}

int CPianoEditorWnd::BuildEffectiveVIFLine(std::vector<CPoint>& out, const std::vector<CPoint>& generated) {
  return BuildEffectiveLine(out, generated, LANE_VIF);
}

// Walks the generated line and the user's line together from left to right, in screen points.
// Where the user drew, the user's values replace the generated ones; elsewhere the generated line
// shows. The output is cleared first, so it must not be the same vector as the generated line.
int CPianoEditorWnd::BuildEffectiveLine(std::vector<CPoint>& out, const std::vector<CPoint>& generated, int lane) {
  out.clear();
  if (!m_pEditSegment) return -1;
  const ParamLine* user = GetStroke(lane).GetLine();
  const bool vol = lane == LANE_VOL;
  // A VOL line of two points or fewer counts as not drawn on, so the generated line is shown
  // unchanged.
  if (!user || (vol && user->size() <= 2)) {
    out = generated;
    return 0;
  }
  std::vector<CPoint> u;
  LineToScreenList(user, u, 3);
  std::size_t ri = 0;
  if (vol) {
    if (u.size() > 2 && u[0].x == u[1].x) ri = 1;
  } else {
    // The line's own first and last points stand at the segment's ends; a
    // list the view cut short holds stretch points there instead.
    if (!u.empty() && u.back() == LinePointToScreen(user->back().x, user->back().y)) u.pop_back();
    ri = !u.empty() && u.front() == LinePointToScreen(user->front().x, user->front().y) ? 1 : 0;
  }
  const int neutral = GetNoteAreaMidY() + (vol ? 0 : 100);
  // A vibrato point below the neutral line is shown on it.
  const auto limited = [&](int y) { return vol ? y : std::min(y, neutral); };
  CPoint prev(0, 0);
  bool passed = false;  // a generated point lies behind the walk
  std::size_t pi = 0;
  const auto gi = [&](int x) {
    const CPoint& p = generated[pi];
    // Before the generated line begins it has its first value; frames that
    // share a pixel column: any value between them will do.
    if (!passed || p.x == prev.x) return p.y;
    // Between (10, 40) and (20, 60), x = 15 gives 50. The test above also keeps this from dividing
    // by zero.
    return static_cast<int>(prev.y + static_cast<float>(p.y - prev.y) * (x - prev.x) / (p.x - prev.x));
  };
  bool inStretch = false;
  // Take neutral 200, generated (0, 180) and (100, 180), and VOL points (20, 150), (40, 150) and
  // (60, 200). The result is (0, 180), (20, 180), (20, 150), (40, 150), (40, 180), (100, 180): a
  // vertical step into the drawn stretch and another out of it. The walk ends with the generated
  // line, so user points beyond it are not added.
  while (pi < generated.size()) {
    if (ri >= u.size()) {
      out.push_back(generated[pi++]);
    } else if (!inStretch && generated[pi].x < u[ri].x) {
      prev = generated[pi];
      passed = true;
      out.push_back(generated[pi++]);
    } else if (!inStretch) {
      const int x = u[ri].x;
      const int g = gi(x);
      out.emplace_back(x, g);
      const int y = limited(u[ri].y);
      if (y != g && y != neutral) out.emplace_back(x, y);
      ++ri;
      // A point on the neutral line means nothing is drawn there, so it opens no stretch.
      if (ri < u.size() && y != neutral) inStretch = true;
    } else {
      const int x = u[ri].x;
      out.emplace_back(x, limited(u[ri].y));
      ++ri;
      while (pi < generated.size() && generated[pi].x < x) {
        // Generated points under the stretch are not shown, but the last one is kept as the left
        // end for interpolating the way back.
        prev = generated[pi++];
        passed = true;
      }
      // Looks ahead: the stretch closes at its last point off the neutral line, not at the neutral
      // point that follows.
      if (ri >= u.size() || u[ri].y == neutral) {
        inStretch = false;
        if (pi < generated.size()) out.emplace_back(x, gi(x));
        while (ri < u.size() && u[ri].y == neutral) ++ri;
      }
    }
  }
  return 0;
}

int CPianoEditorWnd::BuildPITDisplayLine(std::vector<CPoint>& out, const std::vector<CPoint>& generated) {
  out.clear();
  if (!m_pEditSegment || generated.empty()) return -1;
  std::vector<CPoint> u;
  LineToScreenList(m_pEditSegment->pitUser, u, 2);
  ParamLine d;
  for (const CPoint& p : generated) d.push_back({p.x, p.y});
  // Extends the line one pixel past the user's ends at its own end heights, so that every user
  // point lies strictly inside it when stretches are replaced.
  if (u.size() > 1) {
    if (d.front().x >= u.front().x) d.push_front({u.front().x - 1, d.front().y});
    if (d.back().x <= u.back().x) d.push_back({u.back().x + 1, d.back().y});
  }
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int keyboardTop = GetHeaderHeight() - scroll.y;
  // A point above the top of the keyboard carries no pitch and splits the user's line into
  // separate runs.
  const auto pitched = [&](const CPoint& p) { return p.y >= keyboardTop; };
  std::size_t i = 0;
  while (i < u.size()) {
    if (!pitched(u[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < u.size() && pitched(u[j + 1])) ++j;
    // A single pitched point spans no width, so the generated line stays visible there.
    if (j > i) {
      LineStroke stroke;
      stroke.Bind(&d);
      stroke.Begin(u[i].x, u[i].y);
      ParamLine run;
      // Only the points between the two ends; the first went in with Begin and the last goes in
      // with InsertPoint.
      for (std::size_t k = i + 1; k < j; ++k) run.push_back({u[k].x, u[k].y});
      stroke.InsertPoint(u[j].x, u[j].y, run);
      if (stroke.GetPoints().size() > 1) {
        ParamLine scratch;
        // The old points in the span must go before the run is spliced in at the same place, or
        // both would show. The erased ones land in scratch and are discarded.
        const auto at = d.EraseRange(u[i].x, u[j].x, scratch);
        d.SpliceRange(at, stroke.GetPoints());
      }
    }
    i = j + 1;
  }
  for (const LinePoint& p : d) out.emplace_back(p.x, p.y);
  return 0;
}
