// Offscreen pictures of the multi-track view with four tracks (two speech
// tracks with lines, a singing segment with its notes and a recording's
// waveform) at two zooms and row heights, and while two lines are dragged,
// saved into the build folder and checked where the segments, their texts,
// notes and waveform, the current row, the flag and the play cursor are.
#include "multitrack_fixture.h"
#include "picture_checks.h"

namespace {

// The inside of a segment's picture, away from its border.
QRgb SegmentColour(bool selected) {
  const QImage picture = SkinPicture(selected ? "SegmentS.png" : "SegmentN.png");
  return picture.pixel(picture.width() / 2, picture.height() / 2);
}

// A segment's ground at its lower left or right, clear of its text.
Spot SegmentFill(const char* what, const CRect& box, bool selected, bool atLeft) {
  const int x = atLeft ? box.left + 6 : box.right - 10;
  return {what, CRect(x, box.bottom - 10, x + 4, box.bottom - 6), SegmentColour(selected)};
}

Spot SegmentText(const CRect& box, bool selected) {
  return {"a segment's text", CRect(box.left + 3, box.top + 3, box.left + 30, box.top + 14), SegmentColour(selected),
          Show::Marked};
}

class MultiTrackScreenshots : public MultiTrackTest {
protected:
  void AddTracks() override {
    MultiTrackTest::AddTracks();
    auto* talk = new SpeakTrackData(&doc);
    SetName(*talk, u"Talk2");
    doc.AddTrack(talk, TrackKey{});
    for (const auto& [pos, text] : {std::pair{2880, u"今天天气很好"}, std::pair{8640, u"我们去公园吧"}}) {
      auto* line = new SpeakSegment(pos, 2880);
      line->text = text;
      talk->AddSegment(line);
    }
    doc.AddBeat(new Beat{8, 3, 4});
    doc.SetStartMarkerTick(1920);
    doc.EnableStartMarker(1);
    doc.SetEndMarkerTick(17280);
    doc.EnableEndMarker(1);
    doc.SetPlayPos(6240);
  }

  // A segment's box, cut to the rows' area the view shows.
  CRect Box(const TrackData* track, const Segment* segment) {
    CRect r;
    view.GetSegmentRect(track->key, segment, &r);
    const CRect rows(view.GetHeaderWidth(), view.GetHeaderHeight(), kWidth - view.GetScrollBarSize(),
                     kHeight - view.GetScrollBarSize());
    r.IntersectRect(&r, &rows);
    return r;
  }
  // The ground where no row is, in the lower left corner of the rows.
  QRgb Ground(const QImage& picture) {
    return picture.pixel(view.GetHeaderWidth() + 2, kHeight - view.GetScrollBarSize() - 4);
  }
  // A row's stretch before bar 1, where no track has a segment.
  CRect BeforeBarOne(const CRect& rowBox) {
    return CRect(view.GetHeaderWidth() + 4, rowBox.top + 3, view.TickToX(1920) - 4, rowBox.bottom - 3);
  }
};

TEST_F(MultiTrackScreenshots, FourTracksAtTwoZoomsAndRowHeights) {
  SpeechRow()->controls[1]->SetCheck(1);
  const struct {
    int horZoom;
    int verZoom;
    const char* name;
  } shots[] = {{4, 3, "multitrack_zoom128_rows43.png"}, {6, 4, "multitrack_zoom256_rows128.png"}};
  for (const auto& s : shots) {
    view.GetHorZoomSlider().SetPos(s.horZoom);
    view.SendMessage(WM_HSCROLL, 0, reinterpret_cast<LPARAM>(view.GetHorZoomSlider().GetSafeHwnd()));
    view.GetVerZoomSlider().SetPos(s.verZoom);
    view.SendMessage(WM_VSCROLL, 0, reinterpret_cast<LPARAM>(view.GetVerZoomSlider().GetSafeHwnd()));
    click(RowPoint(1, 1190 - 30));
    view.Redraw();
    const QImage picture = SaveShot(main, s.name);
    const QRgb ground = Ground(picture);
    const auto* song = static_cast<const SingSegment*>(singing->GetAt(0));
    const CRect songBox = Box(singing, song);
    const CRect talkBox = Box(speech, speech->GetAt(1));
    const CRect audioBox = Box(audio, audio->GetAt(0));
    const int inWave = view.TickToX(3840 + 480);
    std::vector<Spot> spots = {
        SegmentFill("a speech line", Box(speech, speech->GetAt(0)), false, false),
        SegmentFill("the selected speech line", talkBox, true, false),
        SegmentText(talkBox, true),
        SegmentText(Box(speech, speech->GetAt(0)), false),
        SegmentFill("the recording", audioBox, false, false),
        {"the current row", BeforeBarOne(songBox), ground, Show::Marked},
        {"a row that is not current", BeforeBarOne(Box(speech, speech->GetAt(0))), ground},
        {"the recording's waveform", CRect(inWave, audioBox.top, inWave + 3, audioBox.bottom),
         Rgb(SEGMENT_DETAIL_COLOR), Show::Holds},
        FlagPole("the start flag", view.GetStartFlag(), "MultiTrackStartFlag.png", true),
        CursorLine(view, doc.GetPlayPos(), kHeight - 40),
    };
    // The singing segment's notes in small, each at its key's height over
    // the segment as it shows just above (the current row tints both).
    for (const int i : {0, 5, 9}) {
      const Note* n = song->notes->GetAt(i);
      const int x = view.TickToX(song->pos + n->start + n->length / 2);
      const int y = songBox.top + songBox.Height() * n->key / 128;
      spots.push_back({"a note in small", CRect(x - 2, y - 1, x + 3, y + 3), picture.pixel(x, y - 6), Show::Marked});
    }
    ExpectSpots(picture, spots, s.name);
  }
}

TEST_F(MultiTrackScreenshots, TwoLinesBeingDragged) {
  view.SetTool(TOOL_ARROW);
  click(Middle(speech->GetAt(0)));
  click(Middle(speech->GetAt(1)), Qt::ShiftModifier);
  const CPoint from = Middle(speech->GetAt(0));
  press(from);
  moveTo(from + CPoint(40, 0));
  moveTo(from + CPoint(96, 0));
  const QImage picture = SaveShot(main, "multitrack_dragging_lines.png");
  const CRect before[] = {Box(speech, speech->GetAt(0)), Box(speech, speech->GetAt(1))};
  release(from + CPoint(96, 0));
  // The pressed line's row became the current one: its ground is tinted.
  const CPoint inRow = BeforeBarOne(before[0]).CenterPoint();
  const QRgb ground = picture.pixel(inRow.x, inRow.y);
  std::vector<Spot> spots;
  // While dragged, each line stays in place, and a ghost stands over the
  // ground where it lands.
  for (int i : {0, 1}) {
    const CRect landed = Box(speech, speech->GetAt(i));
    ASSERT_GT(landed.right, before[i].right + 20) << "the line moved on";
    spots.push_back({"a dragged line",
                     CRect(before[i].left + 6, before[i].bottom - 10, before[i].left + 10, before[i].bottom - 6),
                     ground, Show::Marked});
    spots.push_back({"a ghost", CRect(before[i].right + 4, landed.top + 4, landed.right - 4, landed.bottom - 4), ground,
                     Show::Marked});
    spots.push_back({"ground past the ghost",
                     CRect(landed.right + 4, landed.top + 4, landed.right + 8, landed.bottom - 4), ground});
  }
  ExpectSpots(picture, spots, "multitrack_dragging_lines.png");
}

}  // namespace
