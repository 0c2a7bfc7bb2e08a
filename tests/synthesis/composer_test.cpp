/*
 * Tests the path from a Python script to notes in a segment. RunComposer loads main.py from a
 * folder, calls its make() and fills a ComposedNotes with parallel lists of starts, lengths and
 * keys, returning the number of notes or a COMPOSER_ code. ApplyComposedNotes then turns such
 * lists into the notes of a SingSegment, dropping those that break its limits. The first tests
 * share a fixture that swaps the current folder; the later ones build the lists by hand and need
 * no script.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <tuple>

#include "composer.h"
#include "synthesis_test_support.h"

using namespace synthesis_test;

namespace {

// Runs the composer of one folder, with main.py as given (none for an
// empty script); the current folder is another one.
class Composer : public ::testing::Test {
protected:
  // m_saved is initialised before this body runs, so it still holds the folder that was current
  // before the change.
  Composer() { std::filesystem::current_path(m_current.path()); }
  // Leaves m_current before the TempDir members are destroyed, as Windows won't remove a folder
  // that is a process's current one.
  ~Composer() override { std::filesystem::current_path(m_saved); }

  int Run(const std::string& script) {
    // Python by default matches cached bytecode by the source's size and its time in whole
    // seconds, so a same-sized script written within the same second could run the previous one.
    std::filesystem::remove_all(m_dir.path() / "__pycache__");
    std::filesystem::remove(m_dir.path() / "main.py");
    if (!script.empty()) m_dir.Write("main.py", script);
    return RunComposer(notes, m_dir.path().u16string());
  }

  ComposedNotes notes;
  TempDir m_current;

private:
  std::filesystem::path m_saved = std::filesystem::current_path();
  TempDir m_dir;
};

}  // namespace

TEST_F(Composer, AListOfTriplesIsRead) {
  ASSERT_EQ(Run("def make():\n    return [[60, 0, 16], [62, 16, 16]]\n"), 2);
  EXPECT_EQ(notes.keys, (std::vector<int>{60, 62}));
  EXPECT_EQ(notes.starts, (std::vector<int>{0, 16}));
  EXPECT_EQ(notes.lengths, (std::vector<int>{16, 16}));
  // An empty list is a success with zero notes, not a bad result.
  EXPECT_EQ(Run("def make():\n    return []\n"), 0);
}

TEST_F(Composer, BadResultsAndErrorsAreFailures) {
  struct Case {
    const char* label;
    std::string script;
    int result;
  };
  // The code tells how far the script got: a failure while loading gives COMPOSER_NO_MODULE,
  // anything wrong with make or its value gives COMPOSER_BAD_RESULT. The sys.exit cases also show
  // that a script can't end the host process.
  const Case cases[] = {
      {"no module", "", COMPOSER_NO_MODULE},
      {"syntax error", "def make(:\n", COMPOSER_NO_MODULE},
      {"exits on import", "import sys\nsys.exit(0)\n", COMPOSER_NO_MODULE},
      {"no make", "x = 1\n", COMPOSER_BAD_RESULT},
      {"make exits", "import sys\ndef make():\n    sys.exit(3)\n", COMPOSER_BAD_RESULT},
      {"make is no function", "make = 3\n", COMPOSER_BAD_RESULT},
      {"exception", "def make():\n    raise RuntimeError('no tune today')\n", COMPOSER_BAD_RESULT},
      {"needs arguments", "def make(seed):\n    return []\n", COMPOSER_BAD_RESULT},
      {"not a list", "def make():\n    return 42\n", COMPOSER_BAD_RESULT},
      {"a tuple", "def make():\n    return ((60, 0, 16),)\n", COMPOSER_BAD_RESULT},
      {"items not lists", "def make():\n    return [60, 0, 16]\n", COMPOSER_BAD_RESULT},
      {"two values", "def make():\n    return [[60, 0]]\n", COMPOSER_BAD_RESULT},
      {"four values", "def make():\n    return [[60, 0, 16, 1]]\n", COMPOSER_BAD_RESULT},
      {"a float", "def make():\n    return [[60, 0.5, 16]]\n", COMPOSER_BAD_RESULT},
      {"a text", "def make():\n    return [['C4', 0, 16]]\n", COMPOSER_BAD_RESULT},
      {"too large", "def make():\n    return [[60, 2**40, 16]]\n", COMPOSER_BAD_RESULT},
      {"a later bad item", "def make():\n    return [[60, 0, 16], None]\n", COMPOSER_BAD_RESULT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), c.result) << c.label;
    // Holds for "a later bad item" too: the valid first triple must not remain.
    EXPECT_TRUE(notes.starts.empty()) << c.label;
  }
  // A good script still works after all those failures.
  EXPECT_EQ(Run("def make():\n    return [[1, 2, 3]]\n"), 1);
}

TEST_F(Composer, TheFolderJoinsTheModulePathOnce) {
  // Returns as the key how often the script's folder occurs in sys.path; adding it on each run
  // would give 2 on the second.
  const std::string script =
      "import os, sys\n"
      "def make():\n"
      "    return [[sys.path.count(os.path.dirname(os.path.abspath(__file__))), 0, 1]]\n";
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(Run(script), 1);
    EXPECT_EQ(notes.keys, std::vector<int>{1});
  }
}

TEST_F(Composer, AModuleInTheCurrentFolderIsNeverRun) {
  m_current.Write("main.py", "def make():\n    return [[60, 0, 16]]\n");
  EXPECT_EQ(Run(""), COMPOSER_NO_MODULE);
  EXPECT_TRUE(notes.keys.empty());
}

TEST(ComposedNotes, ReplaceTheSegmentsNotesUnderTheImportLimits) {
  struct Case {
    const char* label;
    ComposedNotes in;
    std::vector<std::tuple<int, int, int>> notes;  // start, length, key value
  };
  // One unit is 30 ticks and the key value is 127 minus the key: start 16, length 16, key 62
  // become 480, 480, 65.
  const Case cases[] = {
      {"two notes", {{0, 16}, {16, 16}, {60, 62}}, {{0, 480, 67}, {480, 480, 65}}},
      {"one starts inside the other", {{0, 8}, {16, 16}, {60, 62}}, {{0, 480, 67}}},
      {"zero and negative lengths", {{0, 1, 2}, {0, -3, 16}, {60, 61, 62}}, {{60, 480, 65}}},
      {"ending at tick 576000", {{0}, {19200}, {60}}, {}},
      {"one unit shorter", {{0}, {19199}, {60}}, {{0, 575970, 67}}},
      {"keys outside 0-127", {{0, 16, 32, 48}, {16, 16, 16, 16}, {-1, 128, 127, 0}}, {{960, 480, 0}, {1440, 480, 127}}},
  };
  for (const Case& c : cases) {
    Project p;
    SingSegment s(0, 1920);
    Project::AddNote(&s, 100, 200, 50, u"la");
    s.volUser->push_front({5, 5});
    // Drops what the setup logged, so the count below covers only the apply call.
    p.log.clear();
    ASSERT_EQ(ApplyComposedNotes(&p.doc, &s, c.in), static_cast<int>(c.notes.size())) << c.label;
    std::vector<std::tuple<int, int, int>> got;
    for (const Note* n : *s.notes) got.emplace_back(n->start, n->length, n->key);
    EXPECT_EQ(got, c.notes) << c.label;
    EXPECT_EQ(*s.volUser, (ParamLine{{-1, 0}, {1921, 0}})) << c.label;
    EXPECT_TRUE(p.doc.GetRecycleBin().GetParkedNotes().empty()) << c.label << ": the old note is freed, not parked";
    // One removal and one addition per note, each to every window.
    EXPECT_EQ(p.log.size(), 4 * (1 + c.notes.size())) << c.label;
  }
}

// The notes touch without overlapping and the last ends at tick 93000, far below 576000, so only
// the count limit can drop any.
TEST(ComposedNotes, AtMost3000AreTaken) {
  ComposedNotes in;
  for (int i = 0; i < 3100; ++i) {
    in.starts.push_back(i);
    in.lengths.push_back(1);
    in.keys.push_back(60);
  }
  CZovaDoc doc;
  doc.CreateDefaultContent();
  SingSegment s(0, 1920);
  EXPECT_EQ(ApplyComposedNotes(&doc, &s, in), 3000);
  EXPECT_EQ(s.notes->GetCount(), 3000);
}
