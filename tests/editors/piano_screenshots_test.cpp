// Screenshots of every lane over a sung phrase of 40 notes with lyrics,
// timing marks and drawn lines, at two zooms, saved into the build folder.
#include <QDir>
#include <cmath>

#include "piano_fixture.h"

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
};

TEST_F(PianoScreenshots, EveryLaneAtTwoZooms) {
  Fill();
  // Saving does not create folders, so this has to come first.
  QDir().mkpath(EDITORS_SCREENSHOT_DIR);
  struct Zoom {
    int horizontal;
    int vertical;
    const char* name;
  };
  const Zoom zooms[] = {{4, 4, "normal"}, {9, 6, "close"}};
  const char* lanes[] = {"nor", "tmg", "pit", "vol", "via", "vif"};
  for (const Zoom& z : zooms) {
    // Both zooms are set before loading, because the load computes its scroll position from them.
    editor.GetHorZoomSlider().SetPos(z.horizontal);
    editor.GetVerZoomSlider().SetPos(z.vertical);
    Load(segment, 50);
    editor.CopyNotes(0);
    // Two checked notes put the selected look into the pictures too.
    editor.GetNoteCtrls().GetAt(3)->SetCheck(1);
    editor.GetNoteCtrls().GetAt(4)->SetCheck(1);
    for (int lane = LANE_NOR; lane <= LANE_VIF; ++lane) {
      editor.SetLane(lane);
      editor.UpdateWindow();
      // The lane number picks the name, so the names must follow the lanes' numeric order from
      // LANE_NOR.
      const QString name = QString("%1/piano_%2_%3.png").arg(EDITORS_SCREENSHOT_DIR, lanes[lane], z.name);
      ASSERT_TRUE(main.GetWidget()->grab().save(name)) << name.toStdString();
    }
    editor.SetLane(LANE_NOR);
  }
}
