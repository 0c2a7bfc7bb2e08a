// Screenshots of every lane over a sung phrase of 40 notes with lyrics,
// timing marks and drawn lines, at two zooms, saved into the build folder
// and checked where the notes, their texts, the marks and the lines must be.
#include <cmath>

#include "piano_fixture.h"
#include "picture_checks.h"

namespace {

// Fills a segment with a phrase of 40 notes, gives it generated and user lines, and saves a
// picture of the main window for each lane at each zoom. The notes go in first, because the pitch
// curve is computed from their keys. The test fails if a picture cannot be saved but compares none
// of them, so their content is left to the eye. The three text tables share one index, which
// repeats every 8 notes.
const char16_t* const kLyrics[] = {u"我", u"们", u"一", u"起", u"唱", u"歌", u"吧", u"-"};
const char16_t* const kInitials[] = {u"w", u"m", u"y", u"q", u"ch", u"g", u"b", u"-"};
const char16_t* const kFinals[] = {u"o", u"en", u"i", u"i", u"ang", u"e", u"a", u""};

// Clears the whole array first, so no old text remains behind a shorter one, and copies at most
// one unit less than fits, which keeps the closing zero.
void Copy(char16_t (&to)[NOTE_TEXT_UNITS], const char16_t* from) {
  std::fill(std::begin(to), std::end(to), u'\0');
  for (int i = 0; from[i] && i < NOTE_TEXT_UNITS - 1; ++i) to[i] = from[i];
}

}  // namespace

class PianoScreenshots : public PianoTest {
protected:
  void Fill() {
    const int melody[] = {67, 69, 71, 72, 71, 69, 67, 64};
    for (int i = 0; i < 40; ++i) {
      // Notes start 360 ticks apart and last 340, leaving gaps of 20. The melody holds pitches
      // while keys count from the top, so 67 becomes key 60.
      Note* n = AddNote(segment, i * 360, 340, 127 - melody[i % 8]);
      Copy(n->lyric, kLyrics[i % 8]);
      Copy(n->initialText, kInitials[i % 8]);
      Copy(n->finalText, kFinals[i % 8]);
      std::u16string pinyin = std::u16string(kInitials[i % 8]) + kFinals[i % 8];
      Copy(n->pinyin, i % 8 == 7 ? u"-" : pinyin.c_str());
      // Ticks from the note's start; the first mark lies before it.
      const int marks[TIMING_POINT_COUNT] = {-40, 30, 60, 260, 330};
      for (int k = 0; k < TIMING_POINT_COUNT; ++k) {
        n->timing[k].generated = marks[k];
        // On every fifth note the third mark moves from 60 to 100, so current and generated timing
        // differ there.
        n->timing[k].current = marks[k] + (i % 5 == 0 && k == 2 ? 40 : 0);
      }
    }
    segment->pitGenerated = new ParamLine;
    segment->volGenerated = new ParamLine;
    segment->viaGenerated = new ParamLine;
    segment->vifGenerated = new ParamLine;
    for (int t = 0; t <= 40 * 360; t += 40) {
      // The last step, 14400, would give index 40, so it is held at the last note, 39.
      const Note* n = segment->notes->GetAt(std::min(39, t / 360));
      // Pitch counts 100 per key and 50 is the key's middle: key 60 gives 6750, with a wave of up
      // to 30 around it.
      const int pitch = (127 - n->key) * 100 + 50 + static_cast<int>(30 * std::sin(t / 60.0));
      segment->pitGenerated->push_back({t, t % 360 > 340 ? 0 : pitch});
      segment->volGenerated->push_back({t, -30 + static_cast<int>(20 * std::sin(t / 400.0))});
      segment->viaGenerated->push_back({t, 40 + static_cast<int>(10 * std::sin(t / 300.0))});
      segment->vifGenerated->push_back({t, 30});
    }
    // Drawn stretches on every user line.
    const auto draw = [](ParamLine* line, int from, int to, int value) {
      // Everything is inserted before the closing point, so the four points stay in tick order;
      // this relies on inserts leaving the iterator valid. For volume it gives (1200, default),
      // (1200, -70), (3000, -90), (3000, default).
      auto at = std::prev(line->end());
      line->insert(at, {from, line->front().y});
      line->insert(at, {from, value});
      line->insert(at, {to, value - 20});
      line->insert(at, {to, line->front().y});
    };
    draw(segment->volUser, 1200, 3000, -70);
    draw(segment->viaUser, 2000, 4200, -20);
    draw(segment->vifUser, 800, 2600, 20);
    draw(segment->pitUser, 1500, 2500, 7000);
  }

  // The lines as drawn: the generated line, and the effective (or, for the
  // pitch, the displayed) line built over it.
  enum { GENERATED, EFFECTIVE };
  std::vector<CPoint> Line(int lane, int which) {
    const ParamLine* generated[] = {
        nullptr, nullptr, segment->pitGenerated, segment->volGenerated, segment->viaGenerated, segment->vifGenerated};
    std::vector<CPoint> g;
    editor.LineToPolyline(generated[lane], g, lane == LANE_PIT ? 2 : 3, 0);
    if (which == GENERATED) return g;
    std::vector<CPoint> built;
    if (lane == LANE_PIT) editor.BuildPITDisplayLine(built, g);
    if (lane == LANE_VOL) editor.BuildEffectiveVOLLine(built, g);
    if (lane == LANE_VIA) editor.BuildEffectiveVIALine(built, g);
    if (lane == LANE_VIF) editor.BuildEffectiveVIFLine(built, g);
    return built;
  }
  // A line passes where its polyline crosses a tick of the segment.
  Spot LineAt(const char* what, int lane, int which, int tick, COLORREF colour) {
    const std::vector<CPoint> line = Line(lane, which);
    const int x = X(tick);
    const auto at = std::find_if(line.begin(), line.end(), [&](CPoint p) { return p.x >= x; });
    int y = -10;
    if (at != line.end()) y = at->y;
    if (at != line.end() && at != line.begin() && at->x > x) {
      const CPoint q = *std::prev(at);
      y = q.y + (at->y - q.y) * (x - q.x) / (at->x - q.x);
    }
    return {what, CRect(x - 1, y - 2, x + 2, y + 3), Rgb(colour), Show::Holds};
  }
  // A note's picture, in the upper row of its box, at its right end clear
  // of the text; and its text at the left. Where lines cross the notes,
  // the picture shows between them.
  std::vector<Spot> NoteSpots(int index, const char* picture, Show show = Show::Filled) {
    CRect box;
    editor.GetNoteRect(segment->notes->GetAt(index), &box);
    const int bottom = box.top + box.Height() / 2 - 1;
    const QImage image = SkinPicture(picture);
    const QRgb fill = image.pixel(image.width() / 2, image.height() / 2);
    return {{"a note", CRect(box.right - 8, box.top + 3, box.right - 4, bottom - 3), fill, show},
            {"a note's text", CRect(box.left + 3, box.top + 2, box.left + 16, bottom - 2), fill, Show::Marked}};
  }
  // Rows that hold no note, under the first note's time: ground as they
  // show it under the second's.
  std::vector<Spot> EmptyRows(const QImage& shot) {
    std::vector<Spot> spots;
    const int key = segment->notes->GetAt(0)->key;
    for (const int row : {key - 1, key + 1}) {
      const int y = editor.RowToY(row);
      const QRgb ground = shot.pixel(X(400), y + editor.RowHeight() / 2);
      spots.push_back({"an empty row", CRect(X(40), y + 2, X(300), y + editor.RowHeight() - 2), ground});
    }
    return spots;
  }
  // The shown generated timing marks of a note, in their colours, above
  // the notes.
  std::vector<Spot> TimingMarks(int index) {
    std::vector<Spot> spots;
    CNoteWLCtrl* control = editor.FindNoteCtrl(segment->notes->GetAt(index));
    for (int k = 0; k < TIMING_POINT_COUNT; ++k) {
      CTMGLineWLCtrl* mark = control->GetTimingLine(k);
      if (!mark->IsWindowVisible()) continue;
      CRect r;
      mark->GetRectInParent(&r);
      const int x = r.left + r.Width() / 2;
      spots.push_back({"a timing mark", CRect(x, r.top + 4, x + 1, r.top + 40), Rgb(mark->GetLineColor())});
    }
    return spots;
  }
};

namespace {

// The colours the lanes draw their lines in.
constexpr COLORREF kGeneratedLine = RGB(0, 200, 180);
constexpr COLORREF kEffectiveLine = RGB(180, 0, 0);
constexpr COLORREF kPitchLine = RGB(249, 160, 2);

}  // namespace

TEST_F(PianoScreenshots, EveryLaneAtTwoZooms) {
  Fill();
  struct Zoom {
    int horizontal;
    int vertical;
    const char* name;
  };
  const Zoom zooms[] = {{4, 4, "normal"}, {9, 6, "close"}};
  const char* lanes[] = {"nor", "tmg", "pit", "vol", "via", "vif"};
  // Each user line's drawn stretch, and a tick inside it.
  const int inStretch[] = {0, 0, 2000, 2000, 3000, 1600};
  const int outside = 600;
  for (const Zoom& z : zooms) {
    editor.GetHorZoomSlider().SetPos(z.horizontal);
    editor.GetVerZoomSlider().SetPos(z.vertical);
    Load(segment, 50);
    editor.CopyNotes(0);
    editor.GetNoteCtrls().GetAt(3)->SetCheck(1);
    editor.GetNoteCtrls().GetAt(4)->SetCheck(1);
    for (int lane = LANE_NOR; lane <= LANE_VIF; ++lane) {
      editor.SetLane(lane);
      const QString name = QString("piano_%1_%2.png").arg(lanes[lane], z.name);
      const QImage shot = SaveShot(main, name);
      std::vector<Spot> spots;
      const auto add = [&](const std::vector<Spot>& more) { spots.insert(spots.end(), more.begin(), more.end()); };
      if (lane == LANE_NOR) {
        add(NoteSpots(0, "Note.png"));
        add(NoteSpots(3, "NoteC.png"));
        add(NoteSpots(7, "Note.png"));
        add(EmptyRows(shot));
      } else {
        // Other lanes show every note alike, selected or not.
        add(NoteSpots(0, "TMGNote.png", Show::Holds));
        add(NoteSpots(3, "TMGNote.png", Show::Holds));
      }
      if (lane == LANE_TMG) {
        add(TimingMarks(1));
        add(TimingMarks(5));
      }
      if (lane == LANE_PIT) {
        add(EmptyRows(shot));
        spots.push_back(LineAt("the pitch line", lane, EFFECTIVE, outside, kPitchLine));
        spots.push_back(LineAt("the pitch line over the drawn stretch", lane, EFFECTIVE, inStretch[lane], kPitchLine));
        spots.push_back(
            LineAt("the generated pitch under the stretch", lane, GENERATED, inStretch[lane], kGeneratedLine));
      }
      if (lane >= LANE_VOL) {
        spots.push_back(LineAt("the effective line", lane, EFFECTIVE, outside, kEffectiveLine));
        spots.push_back(
            LineAt("the effective line over the stretch", lane, EFFECTIVE, inStretch[lane], kEffectiveLine));
        spots.push_back(
            LineAt("the generated line under the stretch", lane, GENERATED, inStretch[lane], kGeneratedLine));
      }
      ExpectSpots(shot, spots, name);
    }
    editor.SetLane(LANE_NOR);
  }
}

// A drawn stretch that begins left of the view still shows from the edge.
TEST_F(PianoScreenshots, AStretchBegunLeftOfTheView) {
  Fill();
  editor.GetHorZoomSlider().SetPos(9);
  editor.GetVerZoomSlider().SetPos(6);
  Load(segment, 50);
  editor.ScrollToPosition(editor.TickToX(segment->pos + 3000) - editor.TickToX(0), 50 * editor.RowHeight());
  editor.SetLane(LANE_VIA);
  const QImage shot = SaveShot(main, "piano_via_scrolled.png");
  ExpectSpots(shot,
              {LineAt("the effective line over the stretch", LANE_VIA, EFFECTIVE, 3300, kEffectiveLine),
               LineAt("the generated line under the stretch", LANE_VIA, GENERATED, 3300, kGeneratedLine)},
              "piano_via_scrolled.png");
}
