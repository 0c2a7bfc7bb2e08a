/*
 * Checks how NoteList orders notes, marks overlaps and finds, moves and removes entries. The
 * fixture owns the notes and the list refers to them by pointer, so a note stays valid after it is
 * removed and can be inspected or inserted again. Insert sorts and sets flags, while Append and
 * SingSegment::AddNote put a note at the end and leave both alone. Expected flags follow insertion
 * order, expected positions follow list order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "note_list.h"
#include "segment.h"

namespace {

struct Span {
  int start, length;
};

// Notes owned by the fixture, inserted in the order given.
class NoteListTest : public ::testing::Test {
protected:
  Note* Make(int start, int length, int key = 60) {
    // Each note has its own heap block, so the pointers given out stay valid when the vector
    // grows.
    notes.push_back(std::make_unique<Note>());
    Note* n = notes.back().get();
    n->start = start;
    n->length = length;
    n->key = key;
    return n;
  }
  // Returns the notes in the order given, which can differ from their order in the list; the tests
  // index them by this result.
  std::vector<Note*> InsertAll(std::vector<Span> spans) {
    std::vector<Note*> out;
    for (Span s : spans) {
      out.push_back(Make(s.start, s.length));
      list.Insert(out.back());
    }
    return out;
  }
  std::vector<Note*> Order() const { return {list.begin(), list.end()}; }
  static std::vector<bool> Flags(const std::vector<Note*>& ns) {
    std::vector<bool> out;
    for (Note* n : ns) out.push_back(n->overlapped);
    return out;
  }

  std::vector<std::unique_ptr<Note>> notes;
  NoteList list;
};

TEST(Note, DefaultsAndDerivedValues) {
  Note n;
  EXPECT_EQ(n.start, 0);
  EXPECT_FLOAT_EQ(n.glideOut, 0.3f);
  EXPECT_FLOAT_EQ(n.glideIn, 0.2f);
  EXPECT_EQ(std::u16string(n.lyric), u"啊");
  EXPECT_EQ(std::u16string(n.pinyin), u"a");
  EXPECT_EQ(std::u16string(n.initialText), u"");
  EXPECT_FALSE(n.overlapped);
  EXPECT_EQ(n.owner, nullptr);
  n.start = 100;
  n.length = 50;
  // The end tick is the last tick the note covers: 100 + 50 - 1 = 149.
  EXPECT_EQ(n.EndTick(), 149);
}

TEST_F(NoteListTest, OverlapFlagsOnInsert) {
  struct Case {
    const char* what;
    std::vector<Span> spans;
    std::vector<bool> flags;  // in insertion order
  };
  // A note from 0 with length 480 ends at tick 479. A neighbour starting at 480 only touches it;
  // one starting at 479 shares a tick, and both are flagged.
  const Case cases[] = {
      {"touching notes", {{0, 480}, {480, 480}}, {false, false}},
      {"one tick closer", {{0, 480}, {479, 480}}, {true, true}},
      {"inserted before", {{480, 480}, {0, 481}}, {true, true}},
      {"far apart", {{0, 100}, {1000, 100}, {500, 100}}, {false, false, false}},
      {"inside another", {{0, 1000}, {200, 10}, {2000, 5}}, {true, true, false}},
  };
  for (const auto& c : cases) {
    NoteList fresh;
    // Empties the list between cases; the notes of earlier cases live on in the fixture.
    list = fresh;
    EXPECT_EQ(Flags(InsertAll(c.spans)), c.flags) << c.what;
  }
}

TEST_F(NoteListTest, InsertKeepsStartOrderAndEqualStartsGoBehind) {
  std::vector<Note*> n = InsertAll({{500, 10}, {100, 10}, {500, 20}, {300, 10}, {500, 5}});
  // The three notes at 500 keep the order in which they were inserted: n[0], n[2], n[4].
  EXPECT_EQ(Order(), (std::vector<Note*>{n[1], n[3], n[0], n[2], n[4]}));
}

TEST_F(NoteListTest, RemoveRecomputesTheFlagsOfTheNotesItOverlapped) {
  // N2 overlaps N1 and N3; N1 and N3 do not overlap.
  std::vector<Note*> n = InsertAll({{0, 480}, {400, 200}, {500, 480}});
  ASSERT_EQ(Flags(n), (std::vector<bool>{true, true, true}));

  EXPECT_EQ(list.Remove(n[1]), 0);
  // The note taken out loses its own flag too, not just the neighbours it leaves behind.
  EXPECT_EQ(Flags(n), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Order(), (std::vector<Note*>{n[0], n[2]}));

  list.Insert(n[1]);
  ASSERT_EQ(Flags(n), (std::vector<bool>{true, true, true}));
  list.Remove(n[0]);
  EXPECT_EQ(Flags(n), (std::vector<bool>{false, true, true})) << "N2 still overlaps N3";
}

TEST_F(NoteListTest, RemoveTakesOutEveryOccurrence) {
  Note* a = Make(0, 10);
  Note* b = Make(20, 10);
  // Append takes the same pointer twice, and one Remove must clear both entries.
  list.Append(a);
  list.Append(b);
  list.Append(a);
  list.Remove(a);
  EXPECT_EQ(Order(), (std::vector<Note*>{b}));
}

TEST_F(NoteListTest, CollectOverlappedEmptiesTheTargetFirst) {
  std::vector<Note*> n = InsertAll({{0, 100}, {50, 100}, {1000, 10}});
  NoteList target;
  // This note overlaps nothing, so finding it in the result would mean that the old content
  // survived.
  target.Append(n[2]);
  EXPECT_TRUE(list.CollectOverlapped(target));
  EXPECT_EQ((std::vector<Note*>{target.begin(), target.end()}), (std::vector<Note*>{n[0], n[1]}));
  NoteList none;
  none.Append(n[2]);
  EXPECT_FALSE(none.CollectOverlapped(target));
  EXPECT_TRUE(target.IsEmpty());
}

TEST_F(NoteListTest, RepositionNotesMovesOneNoteAtATime) {
  std::vector<Note*> n = InsertAll({{0, 480}, {400, 200}, {2000, 100}});
  // The entry holds the note, then its new start, length and key. From 3000 the note sorts behind
  // the one at 2000, and the first note, which it used to overlap, is cleared as well.
  list.RepositionNotes({{n[1], 3000, 50, 40}});
  EXPECT_EQ(Order(), (std::vector<Note*>{n[0], n[2], n[1]}));
  EXPECT_EQ(n[1]->start, 3000);
  EXPECT_EQ(n[1]->length, 50);
  EXPECT_EQ(n[1]->key, 40);
  EXPECT_EQ(Flags(n), (std::vector<bool>{false, false, false}));
  // The moved note covers 2050 to 2149 and the other 2000 to 2099, so both are flagged.
  list.RepositionNotes({{n[1], 2050, 100, 40}});
  EXPECT_EQ(Flags(n), (std::vector<bool>{false, true, true}));
}

TEST_F(NoteListTest, GetAtAndIndexOf) {
  std::vector<Note*> n = InsertAll({{0, 10}, {20, 10}});
  EXPECT_EQ(list.GetAt(0), n[0]);
  EXPECT_EQ(list.GetAt(1), n[1]);
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.GetAt(2), nullptr);
  EXPECT_EQ(list.IndexOf(n[1]), 1);
  Note stranger;
  EXPECT_EQ(list.IndexOf(&stranger), -1);
}

TEST(SingSegmentNotes, AddNoteAppendsWithoutOrderOrFlags) {
  SingSegment segment(1920, 19200);
  Note* a = new Note;
  a->start = 500;
  a->length = 100;
  Note* b = new Note;
  b->start = 520;
  b->length = 100;
  EXPECT_EQ(segment.AddNote(a), 0);
  EXPECT_EQ(segment.AddNote(b), 0);
  Note* c = new Note;
  c->start = 0;
  c->length = 10;
  segment.AddNote(c);
  // a and b share the ticks 520 to 599 and c starts before both, yet the order stays that of the
  // calls and no flag is set.
  EXPECT_EQ((std::vector<Note*>{segment.notes->begin(), segment.notes->end()}), (std::vector<Note*>{a, b, c}));
  EXPECT_FALSE(a->overlapped);
  EXPECT_FALSE(b->overlapped);
  EXPECT_EQ(c->owner, &segment);
}

}  // namespace
