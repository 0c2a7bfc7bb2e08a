// The composer: the Python module main.py of the program's working folder,
// whose function "make" gives [key, start, length] triples.
#pragma once

#include <string_view>
#include <vector>

class CZovaDoc;
class SingSegment;

constexpr int COMPOSER_NO_INTERPRETER = -1;
constexpr int COMPOSER_NO_MODULE = -2;
// No "make", a failing call, or a result that is not a list of lists of
// three integers.
constexpr int COMPOSER_BAD_RESULT = -3;

struct ComposedNotes {
  std::vector<int> starts, lengths, keys;  // in units of 30 ticks; MIDI keys
};

// Runs main.py of the folder (and no module of that name found elsewhere):
// the number of items, or a negative code; the output then stays empty.
int RunComposer(ComposedNotes& out, std::u16string_view folder);

// Replaces the segment's notes by the composed ones (the old ones freed)
// and resets its user lines; each note added is announced, and keys outside
// 0-127 are left out. The number of notes added.
int ApplyComposedNotes(CZovaDoc* doc, SingSegment* segment, const ComposedNotes& notes);
