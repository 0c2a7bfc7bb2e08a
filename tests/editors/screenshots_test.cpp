// Offscreen pictures of the timeline base with marks and flags at two
// zooms, saved into the build folder to be looked at, and checked where
// each mark, flag, guide and the play cursor must be.
#include "picture_checks.h"
#include "timeline_fixture.h"

namespace {

// A mark's ground at its left end, clear of its centred text, and the text.
std::vector<Spot> MarkSpots(const CRect& r, COLORREF fill) {
  return {{"a mark's ground", CRect(r.left + 1, r.top + 2, r.left + 5, r.bottom - 2), Rgb(fill)},
          {"a mark's text", CRect(r.left + 10, r.top, r.right - 10, r.bottom), Rgb(fill), Show::Marked}};
}

class Screenshots : public TimelineTest {
protected:
  // The ground of the rows, read in their lower left corner, fills the
  // rows between two client xs.
  Spot EmptyRows(const QImage& picture, int left, int right) {
    const int bottom = kHeight - view.GetScrollBarSize() - 4;
    return {"empty rows", CRect(left, view.GetHeaderHeight() + 4, right, bottom),
            picture.pixel(view.GetHeaderWidth() + 2, bottom)};
  }
  // The band's ground, read at its right end, between two client xs.
  Spot EmptyBand(const QImage& picture, const CCheckWLCtrl* inBand, int left, int right) {
    const CRect r = inBand->GetRectInHost();
    const int groundX = kWidth - view.GetScrollBarSize() - 4;
    return {"an empty stretch of a band", CRect(left, r.top + 2, right, r.bottom - 2),
            picture.pixel(groundX, r.top + r.Height() / 2)};
  }
};

TEST_F(Screenshots, BaseWithMarksAndFlagsAtTwoZooms) {
  doc.AddTempo(new Tempo{3840, 9850});
  doc.AddTempo(new Tempo{13440, 14025});
  doc.AddBeat(new Beat{4, 3, 4});
  doc.AddBeat(new Beat{9, 6, 8});
  doc.SetStartMarkerTick(1920);
  doc.EnableStartMarker(1);
  doc.SetEndMarkerTick(17280);
  doc.EnableEndMarker(1);
  doc.SetPlayPos(6000);
  view.GetTempoMarks()[1]->SetCheck(1);
  view.GetBeatMarks()[2]->SetCheck(1);
  const auto& tempos = view.GetTempoMarks();
  const auto& beats = view.GetBeatMarks();
  for (const auto& [ppw, name] : {std::pair{128, "timeline_zoom128.png"}, std::pair{48, "timeline_zoom48.png"}}) {
    view.ppw = ppw;
    view.UpdateScrollSizes();
    view.PlaceTempoMarks();
    view.PlaceBeatMarks();
    view.PlaceFlags();
    view.Redraw();
    const QImage picture = SaveShot(main, name);
    std::vector<Spot> spots;
    const auto add = [&](const CCheckWLCtrl* mark, COLORREF fill) {
      const std::vector<Spot> more = MarkSpots(mark->GetRectInHost(), fill);
      spots.insert(spots.end(), more.begin(), more.end());
    };
    add(tempos[0], MARK_COLOR);
    add(tempos[1], TEMPO_MARK_SELECTED_COLOR);
    add(beats[0], MARK_COLOR);
    add(beats[1], MARK_COLOR);
    spots.push_back(FlagPole("the start flag", view.GetStartFlag(), "MultiTrackStartFlag.png", true));
    spots.push_back(CursorLine(view, doc.GetPlayPos(), kHeight - 40));
    CRect flag;
    view.GetStartFlag().GetRectInParent(&flag);
    spots.push_back(EmptyBand(picture, tempos[0], flag.right + 2, tempos[1]->GetRectInHost().left - 2));
    spots.push_back(EmptyRows(picture, view.TickToX(1920) + 4, view.TickToX(doc.GetPlayPos()) - 4));
    if (ppw == 48) {
      // Further marks and the end flag come into the view.
      add(tempos[2], MARK_COLOR);
      add(beats[2], BEAT_MARK_SELECTED_COLOR);
      spots.push_back(FlagPole("the end flag", view.GetEndFlag(), "MultiTrackEndFlag.png", false));
      spots.push_back(EmptyRows(picture, view.TickToX(doc.GetPlayPos()) + 4, kWidth - view.GetScrollBarSize() - 4));
    }
    ExpectSpots(picture, spots, name);
  }
}

TEST_F(Screenshots, TempoMarksBeingDragged) {
  doc.AddTempo(new Tempo{3840, 9850});
  doc.AddTempo(new Tempo{7680, 14025});
  view.ppw = 128;
  view.UpdateScrollSizes();
  view.PlaceTempoMarks();
  const CPoint from(view.TickToX(3840) + 10, 53);
  click(from);
  click(CPoint(view.TickToX(7680) + 10, 53), Qt::ControlModifier);
  press(from);
  moveTo(from + CPoint(30, 0));
  moveTo(from + CPoint(64, 0));
  const QImage picture = SaveShot(main, "timeline_tempo_drag.png");
  const auto& tempos = view.GetTempoMarks();
  const CRect first = tempos[1]->GetRectInHost();
  release(from + CPoint(64, 0));
  const int delta = tempos[1]->GetTempo()->tick - 3840;
  ASSERT_GT(delta, 0) << "the marks moved";
  // While dragged, each mark stayed where it was, with a guide where it landed.
  std::vector<Spot> spots;
  for (const int tick : {3840, 7680}) {
    const int x = view.TickToX(tick + delta);
    spots.push_back({"a guide", CRect(x - 1, 50, x - 1 + GUIDE_WIDTH, 56), Rgb(GUIDE_COLOR)});
    CRect mark = first;
    mark.OffsetRect(view.TickToX(tick) - first.left, 0);
    const std::vector<Spot> stayed = MarkSpots(mark, TEMPO_MARK_SELECTED_COLOR);
    spots.insert(spots.end(), stayed.begin(), stayed.end());
  }
  spots.push_back(EmptyBand(picture, tempos[1], first.right + 2, view.TickToX(3840 + delta) - 3));
  ExpectSpots(picture, spots, "timeline_tempo_drag.png");
}

}  // namespace
