// The piano editor's window: zoom answers, loading a segment, the keyboard
// with its preview requests, and what each lane paints.
#include "piano_fixture.h"

#include <QApplication>
#include <tuple>
#include <unordered_map>

namespace {

// Drives the editor through its view queries, zoom sliders, mouse, keys and document changes, and
// checks the answers, the control list, the requests the parent got and single pixels of the
// paint. The helpers turn a row into a key index, the windowless controls into comparable values
// and the back buffer into an image of its own, so a state can be kept and compared after the
// editor has moved on. Most tests load a segment first, since places, boxes and colours depend on
// what is loaded and where the view stands.
int KeyIndexOfRow(int row, bool white) {
  // The white count bounds the search for both colours. Past the last black key BlackKeyToRow
  // gives -1, which matches no row from 0 up.
  for (int i = 0; i < PIANO_WHITE_KEYS; ++i) {
    if ((white ? WhiteKeyToRow(i) : BlackKeyToRow(i)) == row) return i;
  }
  // Also the answer for a row of the other colour: row 1 is F#10, so asking for a white key there
  // gives -1. The tests use the result as an index without a check.
  return -1;
}

// One windowless control of the editor as the host lists it: class, id,
// place, visibility and, for a note box, its note's place in the segment.
using Listed = std::tuple<std::u16string, UINT, CRect, bool, int>;

std::vector<Listed> ListedControls(const CPianoEditorWnd& editor, const SingSegment* s) {
  std::unordered_map<const Note*, int> index;
  // The size is read before the note goes in, so the first note gets 0. Indices stand in for
  // pointers, which would differ between two segments with the same notes.
  for (const Note* n : *s->notes) index.emplace(n, static_cast<int>(index.size()));
  std::vector<Listed> listed;
  for (const LibUIDK::CWLWnd* c : editor.GetWindowlessChildren()) {
    CRect r;
    c->GetRectInParent(&r);
    const auto* box = dynamic_cast<const CNoteWLCtrl*>(c);
    // Controls that are not note boxes get -1. A box whose note is not in the segment makes at()
    // throw, so a stale box cannot pass unseen.
    listed.emplace_back(c->GetClassName().str(), c->GetDlgCtrlID(), r, c->IsWindowVisible() != FALSE,
                        box ? index.at(box->GetNote()) : -1);
  }
  return listed;
}

// Redraws at once and returns a deep copy; without the copy an image kept from before could not be
// relied on after the next paint.
QImage Paint(CPianoEditorWnd& editor) {
  editor.Redraw();
  editor.UpdateWindow();
  return editor.GetBackBuffer()->copy();
}

}  // namespace

TEST_F(PianoTest, StartsAtItsZoomAndAnswersTheViewQueries) {
  EXPECT_EQ(editor.GetPixelsPerWholeNote(), 320);
  EXPECT_EQ(editor.RowHeight(), 18);
  EXPECT_EQ(editor.SendMessage(WM_IS_PIANO_EDITOR), 1);
  EXPECT_EQ(editor.SendMessage(WM_GET_BAR_WIDTH, 0), 320) << "0 counts as 4 over 4";
  // The high word is the beat unit and the low word the number of beats: 6 over 8 is 320 * 6 / 8 =
  // 240 pixels.
  EXPECT_EQ(editor.SendMessage(WM_GET_BAR_WIDTH, (8 << 16) | 6), 240);
  struct Case {
    int division;
    bool triplet;
    int ticks;
  };
  // A plain division gives 1920 / division ticks and a triplet two thirds of that: 1920 / 8 = 240,
  // as a triplet 160.
  const Case cases[] = {{4, false, 480}, {16, false, 120}, {4, true, 320}, {8, true, 160}, {16, true, 80}};
  for (const Case& c : cases) {
    SetQuantizeSetting(c.division);
    SetGridSetting(c.division);
    editor.SetQuantizeTriplet(c.triplet);
    editor.SetGridTriplet(c.triplet);
    EXPECT_EQ(editor.SendMessage(WM_GET_QUANTIZE_TICKS), c.ticks) << c.division << (c.triplet ? " triplet" : "");
    EXPECT_EQ(editor.SendMessage(WM_GET_GRID_TICKS), c.ticks) << c.division << (c.triplet ? " triplet" : "");
  }
  // The divisions are not set through the editor, so they are put back to 16 here.
  SetQuantizeSetting(16);
  SetGridSetting(16);
}

TEST_F(PianoTest, KeyNamesRunFromG10DownToC0) {
  // Row 0 is the highest key and an octave takes 12 rows, so C10 on row 7 puts C0 on row 7 + 120 =
  // 127. The 75 white and 53 black keys fill the 128 rows, and the first index past either kind
  // gives -1.
  EXPECT_EQ(g_keyNames[0], u"G10");
  EXPECT_EQ(g_keyNames[1], u"F#10");
  EXPECT_EQ(g_keyNames[7], u"C10");
  EXPECT_EQ(g_keyNames[8], u"B9");
  EXPECT_EQ(g_keyNames[70], u"A4");
  EXPECT_EQ(g_keyNames[127], u"C0");
  EXPECT_EQ(WhiteKeyToRow(0), 0);
  EXPECT_EQ(WhiteKeyToRow(74), 127);
  EXPECT_EQ(BlackKeyToRow(0), 1);
  EXPECT_EQ(BlackKeyToRow(52), 126);
  EXPECT_EQ(WhiteKeyToRow(75), -1);
  EXPECT_EQ(BlackKeyToRow(53), -1);
}

// Every white key covers its own row whole and meets the next key without
// a gap, at every row height; black keys lie exactly on their rows.
TEST_F(PianoTest, KeysLieOnTheirRowsAtEveryZoom) {
  for (int zoom = 0; zoom < 10; ++zoom) {
    editor.GetVerZoomSlider().SetPos(zoom);
    // Moving the slider is followed by a new layout, so the height and rectangles read below
    // belong to this zoom.
    editor.LayoutRows();
    const int h = editor.RowHeight();
    for (int i = 0; i < PIANO_WHITE_KEYS; ++i) {
      const CRect key = editor.WhiteKeyRect(i);
      const int top = editor.RowToY(WhiteKeyToRow(i));
      EXPECT_LE(key.top, top) << "white key " << i << " at row height " << h;
      EXPECT_GE(key.bottom, top + h) << "white key " << i << " at row height " << h;
      if (i + 1 < PIANO_WHITE_KEYS) {
        EXPECT_EQ(key.bottom, editor.WhiteKeyRect(i + 1).top) << i;
      }
    }
    EXPECT_EQ(editor.WhiteKeyRect(0).top, editor.RowToY(0));
    // Row 128 is one past the last, so its top is the bottom edge of the keyboard. With the top
    // edge and the gapless joins this pins the white keys to the full height.
    EXPECT_EQ(editor.WhiteKeyRect(74).bottom, editor.RowToY(128));
    for (int i = 0; i < PIANO_BLACK_KEYS; ++i) {
      const CRect key = editor.BlackKeyRect(i);
      EXPECT_EQ(key.top, editor.RowToY(BlackKeyToRow(i))) << i;
      EXPECT_EQ(key.Height(), h);
    }
  }
}

TEST_F(PianoTest, KeysPressedWithTheMouseAskForTheirPreview) {
  Load(segment, 60);
  struct Case {
    const char* what;
    bool white;
    int index;
    int x;
  };
  const Case cases[] = {{"white A4", true, KeyIndexOfRow(70, true), 70},
                        {"black A#4", false, KeyIndexOfRow(69, false), 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main.asked.clear();
    const CRect key = c.white ? editor.WhiteKeyRect(c.index) : editor.BlackKeyRect(c.index);
    const CPoint at(c.x, key.top + key.Height() / 2);
    press(at);
    // The pressed key is told as a control id, the first id of its colour plus the index, and -1
    // means none; the requests to the parent carry the bare index.
    EXPECT_EQ(c.white ? editor.GetPressedWhiteKey() : editor.GetPressedBlackKey(),
              (c.white ? IDC_WHITE_KEY_FIRST : IDC_BLACK_KEY_FIRST) + c.index);
    release(at);
    EXPECT_EQ(editor.GetPressedWhiteKey(), -1);
    EXPECT_EQ(editor.GetPressedBlackKey(), -1);
    const UINT preview = c.white ? WM_PREVIEW_WHITE_KEY : WM_PREVIEW_BLACK_KEY;
    const UINT stop = c.white ? WM_STOP_WHITE_KEY : WM_STOP_BLACK_KEY;
    EXPECT_EQ(main.asked,
              (std::vector<Asked>{{preview, static_cast<WPARAM>(c.index)}, {stop, static_cast<WPARAM>(c.index)}}));
  }
}

TEST_F(PianoTest, ComputerKeysPlayTheKeyboardUnlessAnEditHasTheCaret) {
  Load(segment, 60);
  click(CPoint(600, 300));  // the editor takes the focus
  struct Case {
    Qt::Key key;
    bool white;
    int index;
  };
  // Z is C4 (row 79), S is C#4 (row 78), [ is B6 (row 44).
  const Case cases[] = {{Qt::Key_Z, true, KeyIndexOfRow(79, true)},
                        {Qt::Key_S, false, KeyIndexOfRow(78, false)},
                        {Qt::Key_BracketLeft, true, KeyIndexOfRow(44, true)}};
  for (const Case& c : cases) {
    main.asked.clear();
    QTest::keyClick(widget(), c.key);
    const UINT preview = c.white ? WM_PREVIEW_WHITE_KEY : WM_PREVIEW_BLACK_KEY;
    // A click is a press and a release. The press asks for one key of its colour; the release does
    // not say which key ended, so it stops both colours with 0.
    EXPECT_EQ(main.asked, (std::vector<Asked>{
                              {preview, static_cast<WPARAM>(c.index)}, {WM_STOP_WHITE_KEY, 0}, {WM_STOP_BLACK_KEY, 0}}))
        << c.key;
  }
  main.asked.clear();
  QTest::keyClick(widget(), Qt::Key_K);
  EXPECT_EQ(main.asked, (std::vector<Asked>{{WM_STOP_WHITE_KEY, 0}, {WM_STOP_BLACK_KEY, 0}}))
      << "any released key stops both";
  Note* note = AddNote(segment, 0, 480, 60);
  Load(segment, 50);
  doubleClick(NoteBody(note));
  ASSERT_TRUE(editor.GetLyricEdit() && editor.GetLyricEdit()->IsWindowVisible());
  main.asked.clear();
  // Sent to the edit's inner widget, which has the caret. Z would play a white key from the
  // editor, so the white preview is the one that must be missing; stops are let through.
  QTest::keyClick(editor.GetLyricEdit()->GetEditor(), Qt::Key_Z);
  for (const Asked& a : main.asked) {
    EXPECT_NE(a.message, WM_PREVIEW_WHITE_KEY) << "typing in the lyric box plays nothing";
  }
}

TEST_F(PianoTest, AKeyUnderTheHeaderIgnoresTheMouse) {
  Load(segment, 60);
  // A5 (row 58) lies above the first visible row, under the header.
  const int hidden = KeyIndexOfRow(58, true);
  const CRect key = editor.WhiteKeyRect(hidden);
  ASSERT_LE(key.bottom, editor.GetHeaderHeight());
  main.asked.clear();
  // The command is sent without a key press or release, so exactly one preview and no stop is
  // expected.
  editor.SendMessage(WM_COMMAND, 32850);  // E: A5
  EXPECT_EQ(main.asked, (std::vector<Asked>{{WM_PREVIEW_WHITE_KEY, static_cast<WPARAM>(hidden)}}))
      << "its accelerator still plays it";
  EXPECT_EQ(editor.GetPressedWhiteKey(), -1) << "without the pressed row";
}

TEST_F(PianoTest, LoadingASegmentLengthensItPastItsLastNoteByWholeNotes) {
  AddNote(segment, kSegmentWidth - 100, 960, 60);
  std::vector<int> widths;
  for (const int zoom : {0, 16}) {
    // The load before lengthened the segment, so width and line are set back, and the empty load
    // below makes the next one start afresh.
    segment->width = kSegmentWidth;
    segment->ResetVOLLine();
    editor.SetSegment(nullptr, -1);
    editor.GetHorZoomSlider().SetPos(zoom);
    editor.SetSegment(segment, -1);
    widths.push_back(segment->width);
    EXPECT_EQ(segment->volUser->back().x, segment->width + 1) << "the user line reaches the new end";
  }
  // The note's end plus one whole note of 1920 ticks, the same at both zooms. A margin measured in
  // pixels would give two different widths.
  EXPECT_EQ(widths, (std::vector<int>{kSegmentWidth - 100 + 960 + 1920, kSegmentWidth - 100 + 960 + 1920}))
      << "the margin does not depend on the zoom";
}

// A segment of 30,000 notes loaded at once lists its boxes, keys and marks
// in the order, places and states of a load of the same notes one by one;
// the boxes lie together in note order right under the keys.
TEST_F(PianoTest, ALoadOfManyNotesListsTheControlsAsOneByOne) {
  constexpr int kNotes = 30000, kSpacing = 60;
  // The last note ends at 29999 * 60 + 50 = 1,799,990 and the width is 1,805,760, which leaves
  // more than the whole note of margin a load asks for.
  const int width = kNotes * kSpacing + 3 * 1920;
  // Appended, as a file read does: the notes come in order and apart.
  const auto append = [&](SingSegment* s, int i) {
    auto* note = new Note;
    note->start = i * kSpacing;
    note->length = kSpacing - 10;
    // Seven steps through the 30 rows from 40 to 69 without repeating one before all are used: 40,
    // 47, 54, 61, 68, 45.
    note->key = 40 + (i * 7) % 30;
    doc.AddNote(note, s, false);
    return note;
  };
  SingSegment* many = AddSegment(kSegmentPos, width);
  for (int i = 0; i < kNotes; ++i) append(many, i);
  Load(many);
  // Holds values and not controls, so it outlasts the load of the second segment, which has the
  // same place and width to make the rectangles comparable.
  const std::vector<Listed> atOnce = ListedControls(editor, many);

  SingSegment* single = AddSegment(kSegmentPos, width);
  Load(single);
  for (int i = 0; i < kNotes; ++i) doc.NotifyNote(nullptr, single, append(single, i), DOC_OP_ADDED);
  // The rectangles depend on the scroll, so the view is put at the segment's start and row 60
  // before the lists are compared.
  editor.ScrollToPosition(editor.TickToX(single->pos) - editor.TickToX(0), 60 * editor.RowHeight());
  EXPECT_EQ(ListedControls(editor, single), atOnce);

  const auto first = std::find_if(atOnce.begin(), atOnce.end(), [](const Listed& c) { return std::get<4>(c) >= 0; });
  // Makes sure that one control follows the last box, as first[kNotes] is read below.
  ASSERT_GE(atOnce.end() - first, kNotes + 1);
  for (int i = 0; i < kNotes; ++i) ASSERT_EQ(std::get<4>(first[i]), i) << "the boxes lie together in note order";
  EXPECT_EQ(std::get<0>(first[kNotes]), u"IUIWL_Button") << "right under the keys";
}

TEST_F(PianoTest, ANoteAddedNearTheEndGrowsTheSegmentWithoutDoubledEndPoints) {
  Load(segment);
  const int oldWidth = segment->width;
  // The note ends 480 ticks before the old end, inside the segment but too near to it, so the
  // width has to grow, and by whole notes.
  Note* note = AddNote(segment, oldWidth - 960, 480, 60);
  doc.NotifyNote(nullptr, segment, note, DOC_OP_ADDED);
  EXPECT_GT(segment->width, oldWidth);
  EXPECT_EQ((segment->width - oldWidth) % 1920, 0);
  for (const ParamLine* line : {segment->pitUser, segment->volUser, segment->viaUser, segment->vifUser}) {
    // The loop below takes the successor of the first point before any test, so the line must not
    // be empty.
    ASSERT_GE(line->size(), 2u);
    for (auto it = line->begin(); std::next(it) != line->end(); ++it) {
      EXPECT_LT(it->x, std::next(it)->x) << "two points at one tick";
    }
    EXPECT_EQ(line->back().x, segment->width + 1);
  }
}

// One pixel of each lane's paint: the row background inside the segment,
// the scale triangle of the middle-line lanes and nothing of it elsewhere.
TEST_F(PianoTest, EachLanePaintsItsRowsAndScale) {
  Load(segment);
  // The scale is 200 pixels high and centred in the space under the header; y0 is its top.
  const int y0 = editor.GetHeaderHeight() + (kHeight - editor.GetHeaderHeight() - 200) / 2;
  const CPoint triangle(editor.GetHeaderWidth() + 2, y0 + 20);
  const CPoint row(X(1000), RowY(61) - 2);  // a white row inside the segment, off the beat lines
  std::vector<QRgb> rows;
  for (int lane = LANE_NOR; lane <= LANE_VIF; ++lane) {
    editor.SetLane(lane);
    const QImage image = Paint(editor);
    rows.push_back(image.pixel(row.x, row.y));
    const bool scaled = lane >= LANE_VOL;
    // Compares two truths, so a lane without the scale fails if the triangle's colour shows there,
    // just as a scaled lane fails without it.
    EXPECT_EQ(image.pixel(triangle.x, triangle.y) == qRgb(7, 214, 232), scaled) << "lane " << lane;
  }
  for (int lane = 1; lane < static_cast<int>(rows.size()); ++lane) {
    EXPECT_NE(rows[lane], rows[0]) << "lane " << lane << " has its own row picture";
  }
  editor.SetLane(LANE_NOR);
  const QImage image = Paint(editor);
  EXPECT_NE(image.pixel(X(-200), row.y), image.pixel(row.x, row.y)) << "rows before the segment take the outside tile";
}

// The keys' and the header's pictures have soft edges: a render over the
// last one must not blend them darker each time.
TEST_F(PianoTest, RenderingAgainPaintsTheSamePicture) {
  AddNote(segment, 0, 480, 60);
  Load(segment);
  const QImage first = Paint(editor);
  // Several renders let a slight darkening add up before the comparison with the first picture.
  for (int i = 0; i < 3; ++i) Paint(editor);
  EXPECT_TRUE(Paint(editor) == first);
}

TEST_F(PianoTest, RemovingTheSegmentsTrackEmptiesAndDisablesTheEditor) {
  AddNote(segment, 0, 480, 60);
  Load(segment);
  ASSERT_EQ(editor.GetNoteCtrls().GetCount(), 1);
  // Taken before the deletion; afterwards just the editor is asked, and the segment's pointer is
  // not used again.
  TrackData* track = segment->owner;
  doc.DeleteTrack(track->key);
  EXPECT_EQ(editor.GetSegment(), nullptr);
  EXPECT_EQ(editor.GetNoteCtrls().GetCount(), 0);
  EXPECT_FALSE(editor.IsWindowEnabled());
}

TEST_F(PianoTest, EachToolShowsItsCursorOverTheSegment) {
  Load(segment);
  struct Case {
    int tool;
    UINT cursor;
  };
  const Case cases[] = {{TOOL_ARROW, IDC_CURSOR_ARROW},
                        {TOOL_PENCIL, IDC_CURSOR_PENCIL},
                        {TOOL_LINE, IDC_CURSOR_LINE},
                        {TOOL_RUBBER, IDC_CURSOR_RUBBER}};
  for (const Case& c : cases) {
    editor.SetTool(c.tool);
    // Clears the cursor of the case before. The second move, 7 pixels on, makes sure the pointer
    // really moves even if it already stood at the first place.
    SetCursor(nullptr);
    moveTo(CPoint(X(3000), RowY(66)));
    moveTo(CPoint(X(3000) + 7, RowY(66)));
    // Without this a cursor that failed to load would be null and equal to the cleared one, and
    // the comparison would pass.
    ASSERT_NE(LoadCursor(&editor, MAKEINTRESOURCE(c.cursor)), nullptr);
    EXPECT_EQ(GetCursor(), LoadCursor(&editor, MAKEINTRESOURCE(c.cursor))) << "tool " << c.tool;
  }
}
