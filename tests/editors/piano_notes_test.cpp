// Note editing through real input: drawing, selecting, moving, resizing,
// deleting, the clipboard, the lyric box and the batch lyrics, each change
// undone and redone through the document.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>

#include "piano_fixture.h"

namespace {

// Start, length and key are copied out of a note by value, so a list of these can still be
// compared after an undo or redo has changed or removed the notes themselves.
struct Placed {
  int start;
  int length;
  int key;
  // The defaulted comparison goes member by member, which is what lets EXPECT_EQ compare whole
  // vectors of placements.
  friend bool operator==(const Placed&, const Placed&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the same namespace as
// Placed. A failed comparison then prints triples such as {480, 960, 62} rather than raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << "{" << p.start << ", " << p.length << ", " << p.key << "}"; }

// Keeps the order of the segment's own list, so a comparison against the result checks the sorting
// of the notes as well as their values.
std::vector<Placed> Placements(const SingSegment* s) {
  std::vector<Placed> out;
  for (const Note* n : *s->notes) out.push_back({n->start, n->length, n->key});
  return out;
}

}  // namespace

class PianoNotes : public PianoTest {
protected:
  // The base fixture is set up first, then both settings go to 16. The expected values depend on
  // this: in the resize test the shortest note comes out at 120 ticks.
  void SetUp() override {
    PianoTest::SetUp();
    SetQuantizeSetting(16);
    SetGridSetting(16);
  }
  // Turns a distance in ticks into pixels at the current zoom; X() is used for positions. The
  // multiplication comes first because the division is on integers: dividing first would reduce
  // any part of a whole note to 0.
  int Px(int ticks) { return ticks * editor.GetPixelsPerWholeNote() / TICKS_PER_WHOLE; }
};

// Each case drags once on a segment that holds one note at 1920. Only the first may add a note;
// the others must leave the list as it was.
TEST_F(PianoNotes, ThePencilDrawsANoteWithItsSolfegeLyric) {
  Note* existing = AddNote(segment, 1920, 480, 62);
  Load(segment);
  editor.SetTool(TOOL_PENCIL);
  struct Case {
    const char* what;
    int fromTick;
    int row;
    int dragPx;
    std::vector<Placed> expected;
  };
  // In the first case the new note ends at 480 + 960 = 1440, clear of the note at 1920. In the
  // last it would run from 1440 to 2400 on the same row, across the existing 1920 to 2400, so
  // nothing is drawn.
  const Case cases[] = {
      {"rightwards", 480, 62, Px(960), {{480, 960, 62}, {1920, 480, 62}}},
      {"narrower than 5 pixels", 480, 64, 3, {{1920, 480, 62}}},
      {"leftwards", 960, 64, -Px(480), {{1920, 480, 62}}},
      {"over another note", 1440, 62, Px(960), {{1920, 480, 62}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The press lands 3 pixels right of the tick, yet the note is expected to start exactly at
    // 480, so the start must snap back to the grid.
    const CPoint from(X(c.fromTick) + 3, RowY(c.row));
    drag(from, CPoint(from.x + c.dragPx, from.y));
    EXPECT_EQ(Placements(segment), c.expected);
    // Two expected placements mean that the case draws a note. The list is in order of start, so
    // the new note at 480 is the head, before the one at 1920.
    if (c.expected.size() == 2) {
      const Note* drawn = segment->notes->GetHead();
      EXPECT_EQ(std::u16string(drawn->lyric), u"发") << "key 65 is an F";
      EXPECT_EQ(std::u16string(drawn->pinyin), u"fa");
      ASSERT_NE(editor.FindNoteCtrl(drawn), nullptr);
      EXPECT_EQ(doc.GetUndoList().front().kind, ACTION_NOTE_ADD);
      doc.Undo();
      EXPECT_EQ(Placements(segment), (std::vector<Placed>{{1920, 480, 62}}));
      EXPECT_EQ(editor.GetNoteCtrls().GetCount(), 1);
      doc.Redo();
      EXPECT_EQ(Placements(segment), c.expected);
      EXPECT_EQ(editor.GetNoteCtrls().GetCount(), 2);
      // Takes the redone note out again, so the next case starts from the single existing note.
      doc.Undo();
    }
  }
  EXPECT_NE(editor.FindNoteCtrl(existing), nullptr);
}

// The box of a note being drawn starts afresh with each press: the same
// stretch drawn again on another row in one move lands on that row.
TEST_F(PianoNotes, ANoteDrawnAgainOverTheSameTicksTakesItsOwnRow) {
  Load(segment);
  editor.SetTool(TOOL_PENCIL);
  const int x = X(480) + 3;
  for (const int row : {62, 66}) {
    SCOPED_TRACE(row);
    press(CPoint(x, RowY(row)));
    moveTo(CPoint(x + Px(960), RowY(row)));
    release(CPoint(x + Px(960), RowY(row)));
    EXPECT_EQ(Placements(segment), (std::vector<Placed>{{480, 960, row}}));
    // Empties the segment, so the pass on row 66 can also expect exactly one note.
    doc.Undo();
  }
}

// Rows are counted from the top, so the area under row PIANO_KEY_COUNT - 1 belongs to no key. A
// drag there must leave the count at the one note added first.
TEST_F(PianoNotes, ANoteIsNeverDrawnBelowTheLastKey) {
  AddNote(segment, 0, 480, 0);
  // Small rows in a tall window leave room below the keyboard.
  main.MoveWindow(40, 40, kWidth, 700);
  editor.MoveWindow(0, 0, kWidth, 700);
  editor.GetVerZoomSlider().SetPos(0);
  // Done after the resize and the zoom change, and before RowToY is asked where the keyboard ends.
  editor.LayoutRows();
  Load(segment, 0);
  const int below = editor.RowToY(PIANO_KEY_COUNT) + 4;
  // Makes sure the point is still inside the note area. Without this the drag could miss the notes
  // altogether and the test would pass without trying anything.
  ASSERT_LT(below, editor.GetNoteAreaRect().bottom);
  drag(CPoint(X(960) + 3, below), CPoint(X(960) + 3 + Px(960), below));
  EXPECT_EQ(segment->notes->GetCount(), 1);
}

TEST_F(PianoNotes, ClicksShiftRangesCtrlTogglesAndBandsSelect) {
  Note* a = AddNote(segment, 0, 480, 62);
  Note* b = AddNote(segment, 480, 480, 64);
  Note* c = AddNote(segment, 960, 480, 66);
  Load(segment);
  editor.SetTool(TOOL_ARROW);
  struct Step {
    const char* what;
    const Note* on;  // null: the band below
    Qt::KeyboardModifiers mods;
    std::vector<int> selected;
  };
  // The steps build on each other, so their order matters. The first click makes b the anchor;
  // shift-clicking a afterwards gives {0, 480}, dropping c, because the range is measured from b
  // again and not from the last click.
  const Step steps[] = {
      {"click", b, Qt::NoModifier, {480}},
      {"shift-click after", c, Qt::ShiftModifier, {480, 960}},
      {"shift-click before measures from the same anchor", a, Qt::ShiftModifier, {0, 480}},
      {"ctrl-click toggles", c, Qt::ControlModifier, {0, 480, 960}},
      {"ctrl-click again", c, Qt::ControlModifier, {0, 480}},
      {"band over the first two", nullptr, Qt::NoModifier, {0, 480}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.on) {
      click(NoteBody(s.on), s.mods);
    } else {
      // The band ends only 5 pixels into the second note, which is still selected: touching a note
      // is enough. The third note starts at 960 and stays out.
      drag(CPoint(X(0) + 1, RowY(60)), CPoint(X(480) + 5, RowY(64) + 2));
    }
    EXPECT_EQ(Selected(), s.selected);
  }
  // Tick 3000 lies past the end of the last note at 1440, and row 70 holds no notes.
  click(CPoint(X(3000), RowY(70)));
  EXPECT_EQ(Selected(), std::vector<int>{}) << "a click on no note unselects all";
}

// Deletes the note that a shift-click would measure from. The next shift-click must then select
// just the clicked note, without reaching for the one that is gone.
TEST_F(PianoNotes, TheShiftAnchorMayBeDeleted) {
  Note* a = AddNote(segment, 0, 480, 62);
  Note* b = AddNote(segment, 960, 480, 64);
  Load(segment);
  editor.SetTool(TOOL_ARROW);
  click(NoteBody(a));
  QTest::keyClick(widget(), Qt::Key_Delete);
  ASSERT_EQ(segment->notes->GetCount(), 1);
  click(NoteBody(b), Qt::ShiftModifier);
  EXPECT_EQ(Selected(), std::vector<int>{960}) << "the deleted anchor gives way to the clicked note";
}

// Both notes are selected and only the first is dragged, so each expected pair shows the change
// applied to the two alike. Each case rebuilds the notes, drags, and then goes through undo and
// redo if anything changed.
TEST_F(PianoNotes, DragsMoveAndResizeOnTheGridWithOneUndoStep) {
  editor.SetTool(TOOL_ARROW);
  struct Case {
    const char* what;
    int key;    // of the first note; the second is 4 rows lower
    int grabX;  // from the box's left (negative: from its right)
    int dx;
    int drows;
    std::vector<Placed> expected;
  };
  // Limits differ by direction. Upwards the move is shortened: key 3 less 5 rows would be -2, so
  // both notes go up 3, to 0 and 4, and stay 4 rows apart. Leftwards it is refused as a whole: 960
  // - 1200 is below 0, so neither note moves. With the left edge, the start goes to 720 and the
  // length to 720, which keeps the end at 1440. With the right edge, 480 - 960 is negative, so the
  // length stops at 120.
  const Case cases[] = {
      {"body right and up", 62, 30, Px(480), -2, {{1440, 480, 60}, {2400, 480, 64}}},
      {"body up past the top key stops there", 3, 30, 0, -5, {{960, 480, 0}, {1920, 480, 4}}},
      {"right edge longer", 62, -2, Px(240), 0, {{960, 720, 62}, {1920, 720, 66}}},
      {"right edge to less than a grid unit", 62, -2, -Px(960), 0, {{960, 120, 62}, {1920, 120, 66}}},
      {"left edge keeps the end", 62, 2, -Px(240), 0, {{720, 720, 62}, {1680, 720, 66}}},
      {"before bar 1 is refused", 62, 30, -Px(1200), 0, {{960, 480, 62}, {1920, 480, 66}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.DiscardNotes(segment);
    Note* first = AddNote(segment, 960, 480, c.key);
    Note* second = AddNote(segment, 1920, 480, c.key + 4);
    // The max keeps the row from going negative: key 3 gives 0, key 62 gives 56.
    Load(segment, std::max(0, c.key - 6));
    click(NoteBody(first));
    click(NoteBody(second), Qt::ShiftModifier);
    // Counted just before the drag and compared as a difference, so records left from earlier
    // cases do not matter.
    const std::size_t records = doc.GetUndoList().size();
    const CRect box = NoteBox(first);
    // The grab point decides what the drag does: 2 pixels inside either edge resizes, 30 pixels
    // from the left moves the note.
    const CPoint from(c.grabX >= 0 ? box.left + c.grabX : box.right + c.grabX, box.top + 4);
    drag(from, CPoint(from.x + c.dx, from.y + c.drows * editor.RowHeight()));
    EXPECT_EQ(Placements(segment), c.expected);
    const std::vector<Placed> before{{960, 480, c.key}, {1920, 480, c.key + 4}};
    const bool moved = c.expected != before;
    // Two notes change but only one record may be added; a refused drag adds none.
    EXPECT_EQ(doc.GetUndoList().size(), records + (moved ? 1 : 0));
    if (!moved) continue;
    // Resizes are recorded under the same kind as moves.
    EXPECT_EQ(doc.GetUndoList().front().kind, ACTION_NOTE_MOVE);
    EXPECT_EQ(NoteBox(first).left, X(c.expected[0].start)) << "the box follows its note";
    doc.Undo();
    EXPECT_EQ(Placements(segment), before);
    doc.Redo();
    EXPECT_EQ(Placements(segment), c.expected);
  }
}

// A resize keeps the rows, so its ghost stands on the note's own row
// whatever the move before it did.
TEST_F(PianoNotes, AResizeAfterAMoveShowsItsGhostOnTheNotesRow) {
  Note* a = AddNote(segment, 960, 480, 62);
  Load(segment, 56);
  editor.SetTool(TOOL_ARROW);
  const CPoint body = NoteBody(a);
  drag(body, CPoint(body.x, body.y - 2 * editor.RowHeight()));
  ASSERT_EQ(a->key, 60);
  // Paints what is pending before the back buffer is read. The copy is a deep one, so later
  // painting cannot change it.
  editor.UpdateWindow();
  const QImage before = editor.GetBackBuffer()->copy();
  const CRect box = NoteBox(a);
  const CPoint edge(box.right - 2, box.top + 4);
  press(edge);
  moveTo(CPoint(edge.x + Px(240), edge.y));
  moveTo(CPoint(edge.x + Px(480), edge.y));
  editor.UpdateWindow();
  const QImage resizing = editor.GetBackBuffer()->copy();
  release(CPoint(edge.x + Px(480), edge.y));
  EXPECT_EQ(a->length, 960);
  // The drag adds Px(480) to the right of the old box, so this is the middle of the added part,
  // where neither the old note nor the end guide is drawn.
  const int x = box.right + Px(240);  // in the added length, away from the guide at its end
  // Takes the pixel at half the row's height in both pictures; a difference means that the resize
  // drew something there.
  const auto ghostOn = [&](int row) {
    const int y = editor.RowToY(row) + editor.RowHeight() / 2;
    return resizing.pixel(x, y) != before.pixel(x, y);
  };
  EXPECT_TRUE(ghostOn(60)) << "on the note's row";
  // The move went up 2 rows, from 62 to 60. If that offset were still applied, the ghost would
  // stand on 60 - 2 = 58.
  EXPECT_FALSE(ghostOn(58)) << "not where the move went";
}

TEST_F(PianoNotes, DeleteKeyAndRubberTakeNotesOutUndoably) {
  Note* a = AddNote(segment, 0, 480, 62);
  Note* b = AddNote(segment, 960, 480, 64);
  AddNote(segment, 1920, 480, 66);
  Load(segment);
  editor.SetTool(TOOL_ARROW);
  click(NoteBody(a));
  QTest::keyClick(widget(), Qt::Key_Delete);
  EXPECT_EQ(Starts(segment), (std::vector<int>{960, 1920}));
  EXPECT_EQ(editor.GetNoteCtrls().GetCount(), 2);
  editor.SetTool(TOOL_RUBBER);
  click(NoteBody(b));
  EXPECT_EQ(Starts(segment), (std::vector<int>{1920}));
  EXPECT_EQ(doc.GetUndoList().front().kind, ACTION_NOTE_DELETE);
  // One undo for the rubber and one for the Delete key, in reverse order.
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Starts(segment), (std::vector<int>{0, 960, 1920}));
  EXPECT_EQ(editor.GetNoteCtrls().GetCount(), 3);
  // A rubber band deletes what it spans.
  drag(CPoint(X(0) + 1, RowY(60)), CPoint(X(960) + 5, RowY(64) + 2));
  EXPECT_EQ(Starts(segment), (std::vector<int>{1920}));
}

TEST_F(PianoNotes, CopyCutAndPasteCarryNotesByValue) {
  Note* a = AddNote(segment, 0, 480, 62, u"你");
  AddNote(segment, 480, 480, 64, u"好");
  SingSegment* other = AddSegment(1920 * 12, 1920 * 8);
  Load(segment);
  editor.SetTool(TOOL_ARROW);
  click(NoteBody(a));
  click(NoteBody(segment->notes->GetAt(1)), Qt::ShiftModifier);
  struct Step {
    const char* what;
    Qt::Key key;
    int playPos;
    std::vector<int> starts;
  };
  // The segment starts at 1920; the play position gives the paste's start.
  const Step steps[] = {
      {"copy", Qt::Key_C, 0, {0, 480}},
      {"paste at the start of bar 1 when the cursor is before it", Qt::Key_V, 0, {0, 0, 480, 480}},
      {"paste again at the play position", Qt::Key_V, 1920 + 3840, {0, 0, 480, 480, 3840, 4320}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    doc.SetPlayPos(s.playPos);
    QTest::keyClick(widget(), s.key, Qt::ControlModifier);
    EXPECT_EQ(Starts(segment), s.starts);
  }
  EXPECT_EQ(std::u16string(segment->notes->GetAt(5)->lyric), u"好");
  // Two undos remove the two pastes; the copy left no record.
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Starts(segment), (std::vector<int>{0, 480}));

  // Cut in one segment and paste in another: the notes move, once.
  click(NoteBody(a));
  QTest::keyClick(widget(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(editor.IsNoteCut(a));
  EXPECT_EQ(segment->notes->GetCount(), 2) << "a cut leaves the notes until they are pasted";
  Load(other);
  doc.SetPlayPos(other->pos + 960);
  click(CPoint(X(3000), RowY(70)));
  QTest::keyClick(widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Starts(other), (std::vector<int>{960}));
  EXPECT_EQ(segment->notes->GetCount(), 1);
  QTest::keyClick(widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Starts(other), (std::vector<int>{960})) << "a cut pastes once";
  // A single undo reverses both sides of the move: the note leaves the second segment and returns
  // to the first.
  doc.Undo();
  EXPECT_EQ(Starts(other), std::vector<int>{});
  EXPECT_EQ(segment->notes->GetCount(), 2) << "the cut note goes back to the segment it came from";
  // Reads the note through the pointer from the start of the test, so this relies on the same
  // object lasting through cut, paste and undo.
  EXPECT_EQ(a->owner, segment);
}

// Nothing is selected, so the copy returns -3 and must leave the clipboard as it was instead of
// replacing it with an empty selection.
TEST_F(PianoNotes, ACopyOfNothingKeepsTheClipboard) {
  AddNote(segment, 0, 480, 62);
  Load(segment);
  QGuiApplication::clipboard()->setText("kept");
  EXPECT_EQ(editor.CopyNotes(0), -3);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// The pasted note lands at 960, between the two others. Adding it at the end of the list would
// give 0, 3840, 960.
TEST_F(PianoNotes, ThePastedNotesKeepTheListInOrder) {
  AddNote(segment, 0, 480, 62);
  Note* late = AddNote(segment, 3840, 480, 64);
  Load(segment);
  editor.SetTool(TOOL_ARROW);
  click(NoteBody(late));
  editor.CopyNotes(0);
  doc.SetPlayPos(segment->pos + 960);
  editor.PasteNotes();
  EXPECT_EQ(Starts(segment), (std::vector<int>{0, 960, 3840}));
}

TEST_F(PianoNotes, TheLyricBoxTakesChineseAndLettersWithOneRecordEach) {
  Note* a = AddNote(segment, 0, 480, 62);
  AddNote(segment, 960, 480, 64);
  Load(segment);
  editor.SetTool(TOOL_ARROW);
  struct Case {
    const char* what;
    bool inputMethod;
    QString text;
    const char16_t* lyric;
    const char16_t* pinyin;
    bool recorded;
  };
  // The cases run on the same note, each starting from the lyric the one before left. Typing "la"
  // over "你" must give "la" and not "你la", so the old text has to be replaced when typing starts.
  const Case cases[] = {
      {"Chinese through the input method", true, QString::fromUtf16(u"你"), u"你", u"ni", true},
      {"letters typed", false, "la", u"la", u"la", true},
      {"left unchanged records nothing", false, "", u"la", u"la", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t records = doc.GetUndoList().size();
    doubleClick(NoteBody(a));
    CEdit* box = editor.GetLyricEdit();
    ASSERT_TRUE(box && box->IsWindowVisible());
    QWidget* input = box->GetEditor();
    if (c.inputMethod) {
      // Committed text reaches the widget as one input method event, with no key presses.
      QInputMethodEvent event;
      event.setCommitString(c.text);
      QApplication::sendEvent(input, &event);
    } else if (!c.text.isEmpty()) {
      QTest::keyClicks(input, c.text);
    }
    click(CPoint(X(3000), RowY(70)));  // the box loses the focus and commits
    EXPECT_FALSE(box->IsWindowVisible());
    EXPECT_EQ(std::u16string(a->lyric), c.lyric);
    EXPECT_EQ(std::u16string(a->pinyin), c.pinyin);
    EXPECT_EQ(doc.GetUndoList().size(), records + (c.recorded ? 1 : 0));
  }
  // The last case recorded nothing, so this undoes the typed "la" and brings back the Chinese
  // lyric from the first case.
  doc.Undo();
  EXPECT_EQ(std::u16string(a->lyric), u"你");
  EXPECT_EQ(std::u16string(a->pinyin), u"ni") << "the pinyin goes back with the lyric";
}

// No pinyin is found for "zz", so the click elsewhere, which would normally commit and close the
// box, must change nothing. The note keeps the lyric it was given by default.
TEST_F(PianoNotes, ALyricWithoutPinyinLeavesTheBoxOpen) {
  Note* a = AddNote(segment, 0, 480, 62);
  Load(segment);
  editor.SetTool(TOOL_ARROW);
  doubleClick(NoteBody(a));
  QTest::keyClicks(editor.GetLyricEdit()->GetEditor(), "zz");
  click(CPoint(X(3000), RowY(70)));
  EXPECT_TRUE(editor.GetLyricEdit()->IsWindowVisible());
  EXPECT_EQ(std::u16string(a->lyric), u"啊");
  EXPECT_EQ(editor.GetLyricNoteCtrl(), editor.FindNoteCtrl(a)) << "the typed text is still the note's";
}

TEST_F(PianoNotes, BatchLyricsFillTheNotesFromTheStartNote) {
  struct Case {
    const char* what;
    const char16_t* text;
    bool chinese;
    std::vector<std::u16string> lyrics;
    std::vector<std::u16string> pinyins;
  };
  // Filling starts at the second note, so the first keeps its default lyric. Doubled spaces must
  // not produce an empty word that uses up a note. Six characters for three notes leave the last
  // three unused. In the last case "x" ends the filling, and "好" is not carried on to a later
  // note.
  const Case cases[] = {
      {"pinyin words with doubled spaces",
       u"ni hao  hao",
       false,
       {u"啊", u"ni", u"hao", u"hao"},
       {u"a", u"ni", u"hao", u"hao"}},
      {"Chinese longer than the notes",
       u"你好我们你好",
       true,
       {u"啊", u"你", u"好", u"我"},
       {u"a", u"ni", u"hao", u"wo"}},
      {"stops at a syllable without pinyin", u"你zz好", false, {u"啊", u"啊", u"啊", u"啊"}, {u"a", u"a", u"a", u"a"}},
      {"Chinese stops where no pinyin is found",
       u"你x好",
       true,
       {u"啊", u"你", u"啊", u"啊"},
       {u"a", u"ni", u"a", u"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.DiscardNotes(segment);
    for (int i = 0; i < 4; ++i) AddNote(segment, i * 480, 480, 62);
    // Loaded after the notes are added, since the start note is picked from the editor's note
    // controls.
    Load(segment);
    const std::size_t records = doc.GetUndoList().size();
    editor.InputLyrics(editor.GetNoteCtrls().GetAt(1), CString(c.text), c.chinese);
    std::vector<std::u16string> lyrics, pinyins;
    for (const Note* n : *segment->notes) {
      lyrics.emplace_back(n->lyric);
      pinyins.emplace_back(n->pinyin);
    }
    EXPECT_EQ(lyrics, c.lyrics);
    EXPECT_EQ(pinyins, c.pinyins) << "a lyric never keeps another syllable's pinyin";
    // The second note is the first to be filled, so if its lyric is still the default, nothing was
    // filled and no record is expected. Otherwise the whole batch makes one record, however many
    // notes it reached.
    const bool changed = c.lyrics[1] != u"啊";
    EXPECT_EQ(doc.GetUndoList().size(), records + (changed ? 1 : 0));
    if (changed) {
      EXPECT_TRUE(doc.IsModified());
      doc.Undo();
      EXPECT_EQ(std::u16string(segment->notes->GetAt(1)->lyric), u"啊");
    }
  }
}

TEST_F(PianoNotes, CtrlASelectsAllAndEscCancelsAPendingCut) {
  Note* a = AddNote(segment, 0, 480, 62);
  AddNote(segment, 960, 480, 64);
  Load(segment);
  editor.SetTool(TOOL_ARROW);
  click(NoteBody(a));
  QTest::keyClick(widget(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 960}));
  QTest::keyClick(widget(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(editor.IsNoteCut(a));
  QTest::keyClick(widget(), Qt::Key_Escape);
  EXPECT_FALSE(editor.IsNoteCut(a));
  QTest::keyClick(widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Starts(segment), (std::vector<int>{0, 960})) << "nothing is left to paste";

  // Nothing is clicked again before this second cut, so the selection has to outlast both Esc and
  // the paste that did nothing.
  QTest::keyClick(widget(), Qt::Key_X, Qt::ControlModifier);
  ASSERT_TRUE(editor.IsNoteCut(a));
  QGuiApplication::clipboard()->setText("from another program");
  EXPECT_FALSE(editor.IsNoteCut(a)) << "another program's copy ends the cut";
}

// While a note is dragged its ghost stands where it would land, in the
// highlight colour over the picture; the band shows as an inverted frame.
TEST_F(PianoNotes, DragsShowTheirGhostAndBandsTheirFrame) {
  Note* a = AddNote(segment, 960, 480, 62);
  Load(segment, 56);
  editor.SetTool(TOOL_ARROW);
  const CPoint from = NoteBody(a);
  const int dx = Px(960);
  press(from);
  // The pointer travels in two moves with the button held, and the picture is taken before the
  // release, while the ghost is still up.
  moveTo(CPoint(from.x + dx / 2, from.y));
  moveTo(CPoint(from.x + dx, from.y));
  editor.UpdateWindow();
  const QImage dragging = editor.GetBackBuffer()->copy();
  release(CPoint(from.x + dx, from.y));
  editor.UpdateWindow();
  const QImage after = editor.GetBackBuffer()->copy();
  // A point inside the place where the note will land, 960 ticks to the right on the same row.
  const CPoint ghost(X(960 + 960) + 20, editor.RowToY(62) + 4);
  // After the release the note itself covers that point, so the colour to compare with is taken
  // 400 pixels further right on the row.
  EXPECT_NE(dragging.pixel(ghost.x, ghost.y), after.pixel(ghost.x + 400, ghost.y)) << "the ghost is drawn";
  EXPECT_EQ(a->start, 1920);

  const CPoint bandFrom(X(3000), RowY(66));
  const CPoint bandTo(X(3000) + 100, RowY(66) + 60);
  editor.UpdateWindow();
  const QImage before = editor.GetBackBuffer()->copy();
  press(bandFrom);
  moveTo(CPoint(bandFrom.x + 50, bandFrom.y + 30));
  moveTo(bandTo);
  editor.UpdateWindow();
  const QImage banded = editor.GetBackBuffer()->copy();
  // On the bottom edge, which is drawn one pixel above the end of the band, and halfway along its
  // width of 100, away from the corners.
  const CPoint edge(bandFrom.x + 50, bandTo.y - 1);
  // The mask drops the alpha byte, so only red, green and blue are compared. A white pixel,
  // 0xFFFFFF, must have become 0.
  EXPECT_EQ(banded.pixel(edge.x, edge.y) & 0xFFFFFF, ~before.pixel(edge.x, edge.y) & 0xFFFFFF) << "inverted edge";
  EXPECT_EQ(banded.pixel(edge.x, edge.y - 10), before.pixel(edge.x, edge.y - 10)) << "the inside stays";
  release(bandTo);
  editor.UpdateWindow();
  EXPECT_EQ(editor.GetBackBuffer()->pixel(edge.x, edge.y), before.pixel(edge.x, edge.y)) << "the frame goes";
}
