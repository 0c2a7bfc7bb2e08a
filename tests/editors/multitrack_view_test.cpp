// The multi-track view over a real document: rows and controls follow every
// notice of the model, the geometry of rows and segments, zoom, scrolling,
// the current row on removals and the grid's corner cases.
#include <algorithm>
#include <functional>

#include "multitrack_fixture.h"

namespace {

using MultiTrackView = MultiTrackTest;

// Counts by type: dynamic_cast yields null for a child that is not a segment control, and the
// comparison then adds 0.
int SegmentControlsHosted(CMultiTrackWnd& view) {
  int n = 0;
  for (const LibUIDK::CWLWnd* c : view.GetWindowlessChildren()) n += dynamic_cast<const CSegmentWLCtrl*>(c) != nullptr;
  return n;
}

// Compares the view with the document from both sides: rows by index and key, then each row's
// controls, then the number of controls in the whole view. A failed ASSERT_EQ leaves just this
// function, so the row loop never runs with unequal counts, while the calling test carries on.
void ExpectRowsEqualDocument(CMultiTrackWnd& view, CZovaDoc& doc) {
  ASSERT_EQ(view.GetTrackCount(), doc.GetTrackCount());
  int controls = 0;
  for (int i = 0; i < doc.GetTrackCount(); ++i) {
    CTrack* row = view.GetTrackAt(i);
    TrackData* track = doc.GetTrack(i);
    EXPECT_EQ(row->key, track->key) << "row " << i;
    std::vector<const Segment*> shown;
    for (CSegmentWLCtrl* c : row->GetSegmentCtrls()) {
      shown.push_back(SegmentOfControl(c));
      CRect rect;
      c->GetRectInParent(&rect);
      CRect want;
      view.GetSegmentRect(row->key, SegmentOfControl(c), &want);
      EXPECT_EQ(rect, want) << "row " << i;
      EXPECT_EQ(c->GetTrack(), row);
    }
    controls += static_cast<int>(shown.size());
    std::vector<const Segment*> held;
    for (int j = 0; j < track->GetCount(); ++j) held.push_back(track->GetAt(j));
    // Both lists are sorted by address because the order of a row's controls need not be the order
    // of the track's segments. A segment shown twice or left out still makes the lists differ.
    std::sort(shown.begin(), shown.end());
    std::sort(held.begin(), held.end());
    EXPECT_EQ(shown, held) << "row " << i;
    CRect header;
    row->header.GetWindowRect(&header);
    view.ScreenToClient(&header);
    CPoint scroll;
    view.GetScrollPosition(&scroll);
    // Rows start below the 40-pixel header, so row 2 at height 43 stands at 40 + 86 = 126 when
    // unscrolled. Vertical scrolling is taken off the top, whereas the left edge has to stay 0
    // however far the view is scrolled sideways.
    EXPECT_EQ(header.top, 40 + i * view.GetRowHeight() - scroll.y) << "row " << i;
    EXPECT_EQ(header.left, 0);
  }
  // No control stays with the kit once no row shows it.
  EXPECT_EQ(SegmentControlsHosted(view), controls);
  // After a removal the current track must be one of the rows still there; an empty view is exempt
  // because it has no row to name.
  if (view.GetTrackCount() > 0) {
    EXPECT_GE(view.IndexOfTrack(view.GetCurrentTrack()), 0);
  }
}

struct ModelEdit {
  const char* what;
  std::function<void(MultiTrackTest&)> edit;
};

class MultiTrackNotices : public MultiTrackTest, public ::testing::WithParamInterface<ModelEdit> {};

// GoogleTest builds a new fixture for each parameter, so an edit starts from the same document and
// cannot lean on an earlier one.
TEST_P(MultiTrackNotices, LeaveTheRowsAndControlsEqualToTheDocument) {
  SCOPED_TRACE(GetParam().what);
  GetParam().edit(*this);
  ExpectRowsEqualDocument(view, doc);
}

const ModelEdit kModelEdits[] = {
    {"a speech line added", [](MultiTrackTest& t) { t.speech->AddSegment(new SpeakSegment(7 * 1920, 960)); }},
    {"a speech line deleted and parked",
     [](MultiTrackTest& t) {
       // The pointer is fetched before the deletion, because index 1 no longer names this line
       // afterwards, and the recycle bin is then given the same object.
       Segment* line = t.speech->GetAt(1);
       t.speech->DeleteSegment(line);
       t.doc.GetRecycleBin().HoldSegment(line, t.speech);
     }},
    {"a speech line changed from another view",
     [](MultiTrackTest& t) {
       SpeakSegment moved(9 * 1920, 3840);
       t.speech->ModifySegment(nullptr, 0, &moved);
     }},
    {"a track added before the singing track",
     [](MultiTrackTest& t) {
       auto* talk = new SpeakTrackData(&t.doc);
       // The track goes in while still empty and gets its line afterwards, so the view must handle
       // a segment notice for a row it has only just made.
       t.doc.AddTrack(talk, t.singing->key);
       talk->AddSegment(new SpeakSegment(1920, 960));
     }},
    {"the accompaniment track deleted", [](MultiTrackTest& t) { t.doc.DeleteTrack(t.audio->key); }},
    {"the current speech track deleted", [](MultiTrackTest& t) { t.doc.DeleteTrack(t.speech->key); }},
    {"the singing segment deleted and parked",
     [](MultiTrackTest& t) {
       Segment* sing = t.singing->GetAt(0);
       t.singing->DeleteSegmentAt(0);
       t.doc.GetRecycleBin().HoldSegment(sing, t.singing);
     }},
    {"a tempo and a time signature added",
     [](MultiTrackTest& t) {
       t.doc.AddTempo(new Tempo{3840, 6000});
       t.doc.AddBeat(new Beat{2, 3, 4});
     }},
    {"a move undone and redone",
     [](MultiTrackTest& t) {
       Segment* line = t.speech->GetAt(2);
       // An ASSERT inside the lambda returns from the lambda alone; the comparison with the
       // document still runs after a refused move.
       ASSERT_EQ(t.SpeechRow()->MoveSegments({{line, 12 * 1920, 1920}}), 0);
       t.doc.Undo();
       t.doc.Redo();
     }},
    {"the play position moved", [](MultiTrackTest& t) { t.doc.SetPlayPos(5000); }},
    {"a note added to the singing segment",
     [](MultiTrackTest& t) {
       auto* note = new Note;
       note->start = 480 * 50;
       note->length = 480;
       note->key = 64;
       t.doc.AddNote(note, dynamic_cast<SingSegment*>(t.singing->GetAt(0)), true);
     }},
    {"a speech line's text changed",
     [](MultiTrackTest& t) {
       auto* line = dynamic_cast<SpeakSegment*>(t.speech->GetAt(0));
       line->text = u"再见";
       // Assigning the text is a plain write to the segment, so the notice is sent by hand for the
       // view to hear of it.
       t.doc.NotifySpeakSegment(nullptr, line);
     }},
    {"both play markers enabled and moved",
     [](MultiTrackTest& t) {
       t.doc.EnableStartMarker(1);
       t.doc.EnableEndMarker(1);
       t.doc.SetEndMarkerTick(1920 * 6);
     }},
    {"the document emptied", [](MultiTrackTest& t) { t.doc.DeleteContents(); }},
};

// Test names are made from the index because GoogleTest accepts only letters, digits and
// underscores there, and the descriptions contain spaces and apostrophes.
INSTANTIATE_TEST_SUITE_P(ModelEdits, MultiTrackNotices, ::testing::ValuesIn(kModelEdits),
                         [](const ::testing::TestParamInfo<ModelEdit>& info) { return std::to_string(info.index); });

TEST_F(MultiTrackView, GeometryAtTheStartValues) {
  EXPECT_EQ(view.GetRowHeight(), 43);
  EXPECT_EQ(view.GetPixelsPerWholeNote(), 128);
  EXPECT_EQ(view.GetHeaderHeight(), 40);
  CRect rect;
  ASSERT_EQ(view.GetSegmentRect(speech->key, speech->GetAt(0), &rect), 0);
  // The box lies one pixel inside its cell: row 0 covers y 40 to 82, so the top is 41 and the
  // exclusive bottom 83. The width is 128 pixels for a whole note less 1, which is 127.
  EXPECT_EQ(rect, CRect(436, 41, 563, 83));
  EXPECT_EQ(view.GetSegmentRect(TrackKey{}, speech->GetAt(0), &rect), -2);
  EXPECT_EQ(view.GetSegmentRect(speech->key, nullptr, &rect), -1);
  // The edges of the rows: y 39 is still header and gives -1, 82 is the last pixel of row 0 and 83
  // the first of row 1. Below the three rows the answer is 3, not -1, so a caller has to check the
  // upper bound too.
  const struct {
    int y;
    int row;
  } rows[] = {{39, -1}, {40, 0}, {82, 0}, {83, 1}, {40 + 3 * 43, 3}};
  for (const auto& r : rows) EXPECT_EQ(view.RowFromY(CPoint(500, r.y)), r.row) << r.y;
}

TEST_F(MultiTrackView, ContentWidthCoversTheLastSegmentEndAndAtLeastThreeHundredNotes) {
  struct Case {
    int end;
    int wholeNotes;
  };
  for (const Case c : {Case{1920 * 299, 300}, Case{1920 * 400, 401}}) {
    // The segment starts at 1920, so its width is the wanted end less 1920. An end at 299 whole
    // notes needs 300, which is also the minimum; an end at 400 needs 401, one whole note past the
    // end.
    SpeakSegment longest(1920, c.end - 1920);
    speech->ModifySegment(nullptr, 2, &longest);
    view.UpdateScrollSizes();
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    view.GetHorScrollBar().GetScrollInfo(&info, SIF_RANGE);
    // A scroll range includes its maximum, hence the + 1: 300 whole notes at 128 pixels are 38400
    // pixels and nMax is 38399.
    EXPECT_EQ(info.nMax + 1, c.wholeNotes * 128) << c.end;
  }
}

TEST_F(MultiTrackView, ZoomStepsKeepSegmentsAtTheirTicks) {
  const CPoint horZoom = CentreOf(view.GetHorZoomSlider());
  const CPoint verZoom = CentreOf(view.GetVerZoomSlider());
  const struct {
    CPoint at;
    int delta;
    int ppw;
    int rowHeight;
  } steps[] = {
      {horZoom, 120, 192, 43},  {horZoom, 120, 256, 43}, {verZoom, 120, 256, 128},
      {horZoom, -360, 64, 128}, {verZoom, -240, 64, 32}, {verZoom, -120, 64, 16},
  };
  // The steps build on one another, and a wheel delta of 120 is one slider position: -360 goes
  // from 256 down three positions to 64. The ASSERTs stop at the first wrong zoom, since the later
  // expectations would mean nothing.
  for (const auto& s : steps) {
    wheel(s.at, s.delta);
    ASSERT_EQ(view.GetPixelsPerWholeNote(), s.ppw);
    ASSERT_EQ(view.GetRowHeight(), s.rowHeight);
    for (CTrack* row : {view.GetTrackAt(0), view.GetTrackAt(1), view.GetTrackAt(2)}) {
      for (CSegmentWLCtrl* c : row->GetSegmentCtrls()) {
        const Segment* segment = SegmentOfControl(c);
        CRect rect;
        c->GetRectInParent(&rect);
        EXPECT_EQ(rect.left, view.TickToX(segment->pos) + 1) << s.ppw;
        // Multiplying before dividing keeps the fraction of a whole note: 960 ticks at 192 pixels
        // give 96 - 1 = 95, where dividing first would give 0.
        EXPECT_EQ(rect.Width(), s.ppw * segment->width / 1920 - 1) << s.ppw;
        EXPECT_EQ(rect.top, 40 + view.IndexOfTrack(row) * s.rowHeight + 1) << s.rowHeight;
      }
    }
    ExpectRowsEqualDocument(view, doc);
  }
}

TEST_F(MultiTrackView, ScrollingMovesControlsAndHeadersTogether) {
  wheel(CentreOf(view.GetVerZoomSlider()), 120 * 3);  // 256-pixel rows: taller than the view
  ASSERT_EQ(view.GetRowHeight(), 256);
  wheel(CPoint(600, 300), -120);
  const CPoint moved = scroll();
  ASSERT_GT(moved.y, 0);
  // The vertical scroll is still in force when Shift turns the wheel sideways, so the comparison
  // below sees both offsets at once.
  wheel(CPoint(600, 300), -120, Qt::ShiftModifier);
  ASSERT_GT(scroll().x, 0);
  ExpectRowsEqualDocument(view, doc);
}

struct Removal {
  const char* what;
  int current;        // row made current first
  int removed;        // row whose track is deleted
  int expected;       // index in the rows left
  bool opensSinging;  // WM_OPEN_SEGMENT with the singing segment
};

class MultiTrackRemoval : public MultiTrackTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(MultiTrackRemoval, MakesAnotherRowCurrentAndSwitchesThePane) {
  const Removal& c = GetParam();
  SCOPED_TRACE(c.what);
  click(RowPoint(c.current, 1150));
  // Clearing after the click leaves just what the deletion causes to be counted.
  main.told.clear();
  doc.DeleteTrack(view.GetTrackAt(c.removed)->key);
  CTrack* now = view.GetTrackAt(c.expected);
  EXPECT_EQ(view.GetCurrentTrack(), now);
  // Exactly one notice is demanded before the search below, which therefore always finds an entry
  // to read.
  ASSERT_EQ(main.Count(VN_CURRENT_TRACK_CHANGED), 1);
  const auto changed = std::find_if(main.told.begin(), main.told.end(),
                                    [](const Told& t) { return t.code == VN_CURRENT_TRACK_CHANGED; });
  EXPECT_EQ(changed->row, now);
  EXPECT_EQ(main.Count(WM_OPEN_SEGMENT), c.opensSinging ? 1 : 0);
}

// Deleting row 0 or row 2 makes the singing row current, so its segment is opened. Deleting the
// singing row moves on to the recording at the same index, and no WM_OPEN_SEGMENT may be sent.
INSTANTIATE_TEST_SUITE_P(CurrentRows, MultiTrackRemoval,
                         ::testing::Values(Removal{"the first: the one after it", 0, 0, 0, true},
                                           Removal{"the last: the one before it", 2, 2, 1, true},
                                           Removal{"the singing row: the recording after it", 1, 1, 1, false}));

TEST_F(MultiTrackView, RemovingTheOnlyRowClosesThePianoEditorsSegment) {
  doc.DeleteTrack(audio->key);
  doc.DeleteTrack(singing->key);
  main.told.clear();
  doc.DeleteTrack(speech->key);
  EXPECT_EQ(view.GetCurrentTrack(), nullptr);
  ASSERT_EQ(main.Count(WM_OPEN_SEGMENT), 1);
  // A null segment is how the view asks for the editor to be emptied. The request must also be the
  // last thing told, as back() is read.
  EXPECT_EQ(main.told.back().lParam, 0);
}

TEST_F(MultiTrackView, TheFirstTrackAddedBecomesCurrent) {
  doc.DeleteContents();
  main.told.clear();
  auto* song = new SingTrackData(&doc);
  (void)song->SetSingleSegment(MakeSinging(1920, 19200, 4, 480));
  // The segment is already in the track when the document takes it, so the view can open it as
  // soon as the row becomes current.
  doc.AddTrack(song, TrackKey{});
  ASSERT_NE(view.GetCurrentTrack(), nullptr);
  EXPECT_EQ(view.GetCurrentTrack()->key, song->key);
  EXPECT_EQ(main.Count(VN_CURRENT_TRACK_CHANGED), 1);
  ASSERT_EQ(main.Count(WM_OPEN_SEGMENT), 1);
  EXPECT_EQ(main.told.back().lParam, reinterpret_cast<LPARAM>(song->GetAt(0)));
}

TEST_F(MultiTrackView, StartAndEndTicksGoByTimeNotCreationOrder) {
  // The late line is added before the early one, so taking the first and last in order of creation
  // would give wrong ends. By time they are 480 and 17280 + 960 = 18240.
  speech->AddSegment(new SpeakSegment(1920 * 9, 960));
  speech->AddSegment(new SpeakSegment(480, 960));
  EXPECT_EQ(SpeechRow()->GetStartTick(), 480);
  EXPECT_EQ(SpeechRow()->GetEndTick(), 1920 * 9 + 960);
}

TEST_F(MultiTrackView, ZeroWidthBarsAtTheSmallestZoomDrawAndEnd) {
  view.GetHorZoomSlider().SetPos(0);
  // Moving the slider from code does not notify its parent, so the scroll message that a user's
  // drag would cause is sent by hand.
  view.SendMessage(WM_HSCROLL, 0, reinterpret_cast<LPARAM>(view.GetHorZoomSlider().GetSafeHwnd()));
  doc.AddBeat(new Beat{4, 1, 16});  // 8 * 1 / 16 = 0 pixels a bar, to the end
  view.Redraw();
  view.UpdateWindow();
  EXPECT_EQ(view.GetPixelsPerWholeNote(), 8);
}

TEST_F(MultiTrackView, TheHeaderColumnLineRunsDownEveryRow) {
  doc.SetPlayPos(19200);  // the cursor away from the column's edge
  view.Redraw();
  view.UpdateWindow();
  const QImage* picture = view.GetBackBuffer();
  const QColor line(124, 124, 124);
  // One height is probed in each of the three rows: 45, 103 and 146. The rows end at 40 + 129 =
  // 169, so the probe at 189 below must not find the line.
  for (const int y : {45, 40 + 43 + 20, 40 + 2 * 43 + 20}) EXPECT_EQ(picture->pixelColor(307, y), line) << y;
  EXPECT_NE(picture->pixelColor(307, 40 + 3 * 43 + 20), line);
}

}  // namespace
