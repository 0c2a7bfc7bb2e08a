/*
 * Turns the notes of a singing segment into the phoneme arrays the engine takes, runs the engine
 * on them and writes its answer back. Ticks become milliseconds through the document and then
 * frames of 5 ms, and WalkPhonemes alone decides which notes and rests enter the list.
 * GenerateSongParameter builds that list, calls the engine and hands the answer to WriteTiming for
 * kind 0 or to WriteLine for kinds 1 to 4. The count runs before the fill, because the arrays are
 * sized from it. The converters at the end translate between line values, keys and engine units.
 */
#include "song_parameter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ansi_text.h"
#include "fixed_text.h"
#include "zova_doc.h"

namespace {

// The start counts 5 ms frames from the beginning of the range, not of the segment; the key is
// already flipped, and is 0 for rests.
struct PhonemeEntry {
  PhonemeText text{};
  int start = 0;
  int key = 0;
};

struct PhonemeWalk {
  std::vector<PhonemeEntry> entries;
  std::vector<Note*> taken;
  int timingCount = 0;
};

PhonemeEntry MakeEntry(const char* text, int start, int key) {
  PhonemeEntry e;
  // The array starts zeroed and its last byte is not copied to, so a cut text still ends in a
  // zero.
  std::strncpy(e.text.data(), text, SINVOX_TEXT_BYTES - 1);
  e.start = start;
  e.key = key;
  return e;
}

int NoteMs(const CZovaDoc& doc, const SingSegment& s, long long tick) {
  // Note positions are relative to the segment; the sum is made in 64 bits and capped, so a note
  // near the end of the tick range cannot wrap to a negative time.
  return doc.TickToMs(static_cast<int>(std::min<long long>(tick + s.pos, INT_MAX)));
}

// The one walk behind the count and the fill, so both decide alike.
PhonemeWalk WalkPhonemes(const SingSegment& s, const CZovaDoc& doc, int startTick, int endTick) {
  PhonemeWalk w;
  const int a = doc.TickToMs(startTick);
  const int b = doc.TickToMs(endTick);
  // The end of the last note taken, in ms; a later start leaves a rest to fill, an earlier one is
  // an overlap.
  int c = a;
  for (Note* note : *s.notes) {
    const int d = NoteMs(doc, s, note->start);
    const int e = NoteMs(doc, s, static_cast<long long>(note->start) + note->length);
    // A note must lie wholly inside the range: one that starts before it, or ends exactly on its
    // end, is left out.
    if (d < a || e >= b) continue;
    if (w.entries.empty() && d == a) {
      // The list must open with "sil" even when the first note leaves no room for it, so this one
      // gets a length of 0 frames.
      w.entries.push_back(MakeEntry("sil", 0, 0));
    } else if (d > c) {
      w.entries.push_back(MakeEntry(w.entries.empty() ? "sil" : "sp", (c - a) / 5, 0));
    }
    // A note that starts before the last taken one ends is dropped, which keeps the starts from
    // running backwards and the lengths from going negative.
    if (d < c) continue;
    PhonemeEntry entry;
    WideToAnsi(note->pinyin, entry.text.data(), SINVOX_TEXT_BYTES);
    entry.start = (d - a) / 5;
    entry.key = FlipKey(note->key);
    w.entries.push_back(entry);
    w.taken.push_back(note);
    c = e;
    if (!IsDashPinyin(note->pinyin)) ++w.timingCount;
  }
  w.entries.push_back(MakeEntry("sil", (c - a) / 5, 0));
  return w;
}

// The full list as the engine takes it.
struct SongPhonemes {
  std::vector<PhonemeText> texts;
  std::vector<int> starts, lengths, keys;
  std::vector<Note*> taken;
  int timingCount = 0;
  int frameTotal = 0;
  int Count() const { return static_cast<int>(texts.size()); }
};

SongPhonemes BuildList(const SingSegment& s, const CZovaDoc& doc, int startTick, int endTick) {
  SongPhonemes p;
  int count = 0;
  // Gives the counts that size the arrays; the fill below writes through bare pointers and checks
  // no bounds. All three calls must see the same notes and range.
  CountSongPhonemes(&s, &doc, &p.timingCount, &count, startTick, endTick);
  p.texts.resize(static_cast<std::size_t>(count));
  p.starts.resize(p.texts.size());
  p.lengths.resize(p.texts.size());
  p.keys.resize(p.texts.size());
  BuildSongPhonemes(&s, &doc, p.texts.data(), p.starts.data(), p.lengths.data(), p.keys.data(), &p.frameTotal,
                    startTick, endTick);
  p.taken = TakenNotes(&s, &doc, startTick, endTick);
  return p;
}

// The engine's answer for one segment.
struct Generated {
  // Timing values exist per note that is not a dash, curves per frame, and split texts two per
  // phoneme.
  explicit Generated(const SongPhonemes& p)
      : leads(p.timingCount),
        indices(p.timingCount),
        extensions(p.timingCount),
        ratio2(p.timingCount),
        ratio3(p.timingCount),
        pitch(p.frameTotal),
        volume(p.frameTotal),
        amplitude(p.frameTotal),
        frequency(p.frameTotal),
        split(2 * p.texts.size()),
        splitCount(2 * p.Count()) {}
  std::vector<int> leads, indices, extensions;
  std::vector<float> ratio2, ratio3;
  std::vector<float> pitch, volume, amplitude, frequency;
  std::vector<PhonemeText> split;
  int splitCount;
};

void PrintResult(int result) {
  if (result == -1) {
    std::printf(" >> ERROR: the first and last pinyin MUST be 'sil'!");
  } else if (result == -2) {
    std::printf(" >> ERROR: cannot split pinyin to Shengmu & Yunmu!");
  } else if (result == -3) {
    std::printf(" >> ERROR: cannot find pinyin in VOICE file ! ");
  } else {
    std::printf("\n>> ========== parameter done ==========\n");
  }
}

// Returns the segment's own pointer by reference, so that WriteLine can store a newly made line in
// it. Kind 0 has no line and must not come here.
ParamLine*& GeneratedLine(SingSegment& s, int kind) {
  switch (kind) {
    case GENERATE_PIT:
      return s.pitGenerated;
    case GENERATE_VOL:
      return s.volGenerated;
    case GENERATE_VIA:
      return s.viaGenerated;
    default:
      return s.vifGenerated;
  }
}

// Engine value to line value: 440 Hz gives 5700, a volume or amplitude of 0.25 gives 75, and a
// frequency value of 5 gives 0. The last two cases mirror VIALineToEngine and VIFLineToEngine.
int LineValue(const Generated& g, int kind, std::size_t i) {
  switch (kind) {
    case GENERATE_PIT:
      return TruncToInt(HzToCents(g.pitch[i]));
    case GENERATE_VOL:
      return TruncToInt((1.0 - g.volume[i]) * 100.0);
    case GENERATE_VIA:
      return TruncToInt((1.0 - g.amplitude[i]) * 100.0);
    default:
      return TruncToInt((1.0 - g.frequency[i] / 5.0) * 100.0);
  }
}

void WriteLine(SingSegment& s, const CZovaDoc& doc, Generated& g, int kind) {
  ParamLine*& line = GeneratedLine(s, kind);
  if (!line) line = new ParamLine;
  line->clear();
  const int base = kind == GENERATE_PIT || kind == GENERATE_VOL ? 0 : 100;
  // Volume 1.0 becomes line value 0, the same as the base, so the curve's end frames agree with
  // the border points.
  if (kind == GENERATE_VOL && !g.volume.empty()) g.volume.front() = g.volume.back() = 1.0f;
  line->push_back({-1, base});
  int lastX = -1, lastValue = -1;
  for (std::size_t i = 0; i < g.pitch.size(); ++i) {
    const int x = doc.MsToTick(static_cast<int>(5 * i)) - s.pos;
    // Frames count from the start of the song, so those before the segment fall below 0. Where
    // several frames land on one tick the first wins, which keeps x strictly rising.
    if (x < 0 || x <= lastX) continue;
    const int v = LineValue(g, kind, i);
    if (v == lastValue) {
      lastX = x;
      continue;
    }
    // Close the flat stretch, unless its end is the point just written.
    const LinePoint close{lastX, lastValue};
    // Only the corners of the curve are stored. Values 0, 0, 0, 30 at ticks 0, 2, 4, 6 give the
    // points (0,0), (4,0), (6,30); without (4,0) the line would slope from tick 0.
    if (lastX > 0 && line->back() != close) line->push_back(close);
    line->push_back({x, v});
    lastX = x;
    lastValue = v;
  }
  line->push_back({s.width + 1, base});
}

void SetSplitText(char16_t (&field)[NOTE_TEXT_UNITS], const PhonemeText& entry, void (*trim)(char*)) {
  char text[SINVOX_TEXT_BYTES] = {};
  std::memcpy(text, entry.data(), SINVOX_TEXT_BYTES - 1);
  trim(text);
  AnsiToWide(text, field, NOTE_TEXT_UNITS);
}

// A dash note's length extends the syllable of the note before it.
void ExtendByDash(Note& p, int length) {
  // The old end is the divisor, so it is saved before it grows. Marks 0, 60, 360, 480 with a dash
  // of 240 become 0, 90, 540, 720: mark 3 gains 360 / 480 * 240 = 180 and mark 2 gains 30.
  const int g4 = p.timing[4].generated;
  p.timing[4].generated += length;
  p.timing[4].current += length;
  if (g4 == 0) return;
  for (int m : {3, 2}) {
    const int grow = TruncToInt(static_cast<double>(p.timing[m].generated - p.timing[1].generated) / g4 * length);
    p.timing[m].generated += grow;
    p.timing[m].current += grow;
  }
}

struct PlacedNote {
  int start = 0, length = 0, mark3 = 0, mark4 = 0;
};

void WriteTiming(const SongPhonemes& p, const Generated& g) {
  double ticksPerFrame = 0;
  Note* previousSyllable = nullptr;
  bool havePlaced = false;
  PlacedNote placed;
  // Counts syllables only. Dash notes are in the taken list but have no timing values, so j must
  // not advance for them.
  int j = 0;
  for (Note* note : p.taken) {
    if (IsDashPinyin(note->pinyin)) {
      SetFixedText(note->initialText, u"-");
      SetFixedText(note->finalText, u"-");
      for (TimingPoint& t : note->timing) t.generated = t.current = 0;
      if (previousSyllable) ExtendByDash(*previousSyllable, note->length);
      continue;
    }
    if (j >= p.timingCount) continue;
    // A first phoneme of zero frames gives no scale; marks then use ticks.
    if (ticksPerFrame == 0 && p.Count() > 1 && p.lengths[1] > 0) {
      // Index 0 is the opening "sil", so index 1 is the first note's phoneme. A note of 480 ticks
      // over 100 frames gives 4.8 ticks per frame, and that scale then serves the whole list.
      ticksPerFrame = static_cast<double>(note->length) / p.lengths[1];
    }
    if (2 * j + 1 < g.splitCount) {
      SetSplitText(note->initialText, g.split[static_cast<std::size_t>(2 * j)], DropLeadingG);
      SetSplitText(note->finalText, g.split[static_cast<std::size_t>(2 * j + 1)], TrimIbIf);
    }
    const std::size_t k = static_cast<std::size_t>(j);
    const int lead = TruncToInt(g.leads[k] * ticksPerFrame);
    int d = TruncToInt(g.extensions[k] * ticksPerFrame + note->length);
    // A negative extension can use up the whole note; half its length then stands in, so the marks
    // keep some room.
    if (d <= 0) d = note->length / 2;
    // The marks are ticks relative to the note's start. With length 480, extension -20 frames and
    // a scale of 4.8, d is 384; ratios 0.25 and 0.75 then put marks 2 and 3 at 96 and 288.
    const int fresh[TIMING_POINT_COUNT] = {-lead, 0, TruncToInt(g.ratio2[k] * d), TruncToInt(g.ratio3[k] * d), d};
    for (int m = 0; m < TIMING_POINT_COUNT; ++m) {
      TimingPoint& t = note->timing[m];
      // A mark moved 10 ticks or more from its generated place is kept, unless it is 0. The test
      // needs the old generated value, so that is overwritten only afterwards.
      if (std::abs(t.generated - t.current) < 10 || t.current == 0) t.current = fresh[m];
      t.generated = fresh[m];
    }
    // The earliest tick for this note's lead: the segment start for the first syllable, the
    // previous end mark after a gap, or the previous mark 3 when the notes touch, so the lead may
    // run into that note's tail.
    const int limit = !havePlaced                                  ? 0
                      : placed.start + placed.length < note->start ? placed.start + placed.mark4
                                                                   : placed.start + placed.mark3;
    if (note->start + note->timing[0].current < limit) note->timing[0].current = limit - note->start;
    for (int m = 1; m < TIMING_POINT_COUNT; ++m) {
      // Raising the lead or keeping a moved mark can break the order, so each mark is pushed up to
      // at least the one before it.
      note->timing[m].current = std::max(note->timing[m].current, note->timing[m - 1].current);
    }
    placed = {note->start, note->length, note->timing[3].current, note->timing[4].current};
    havePlaced = true;
    previousSyllable = note;
    ++j;
  }
}

}  // namespace

// A range without notes still counts one phoneme, the closing "sil", so the arrays are never
// empty.
int CountSongPhonemes(const SingSegment* segment, const CZovaDoc* doc, int* timingCount, int* phonemeCount,
                      int startTick, int endTick) {
  const PhonemeWalk w = WalkPhonemes(*segment, *doc, startTick, endTick);
  *timingCount = w.timingCount;
  *phonemeCount = static_cast<int>(w.entries.size());
  return 1;
}

int BuildSongPhonemes(const SingSegment* segment, const CZovaDoc* doc, PhonemeText* texts, int* starts, int* lengths,
                      int* keys, int* frameTotal, int startTick, int endTick) {
  const PhonemeWalk w = WalkPhonemes(*segment, *doc, startTick, endTick);
  const std::size_t n = w.entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    texts[i] = w.entries[i].text;
    starts[i] = w.entries[i].start;
    keys[i] = w.entries[i].key;
    // Each length runs to the next start and the closing "sil" gets 10 frames, so the lengths add
    // up to the frame total. Notes at 500-1000 and 1200-1500 ms give starts 0, 100, 200, 240, 300,
    // lengths 100, 100, 40, 60, 10 and a total of 310.
    lengths[i] = i + 1 < n ? w.entries[i + 1].start - w.entries[i].start : 10;
  }
  *frameTotal = w.entries.back().start + 10;
  return 0;
}

// The pointers are borrowed from the segment and go stale once its notes are deleted. Dashes are
// included, rests are not.
std::vector<Note*> TakenNotes(const SingSegment* segment, const CZovaDoc* doc, int startTick, int endTick) {
  return WalkPhonemes(*segment, *doc, startTick, endTick).taken;
}

int GenerateSongParameter(SingSegment* segment, const CZovaDoc* doc, int kind) {
  if (segment && doc && segment->engine && kind >= GENERATE_TMG && kind <= GENERATE_VIF) {
    const SongPhonemes p = BuildList(*segment, *doc, 0, INT_MAX);
    Generated g(p);
    checkInputPinyinListA(SongBankOf(*segment), EngineTexts(p.texts), p.Count());
    const int result = synthesizeSongParameter(
        SongEngineOf(*segment), SongBankOf(*segment), EngineTexts(p.texts), p.starts.data(), p.lengths.data(),
        p.keys.data(), p.Count(), g.leads.data(), g.indices.data(), g.extensions.data(), g.ratio2.data(),
        g.ratio3.data(), p.timingCount, g.pitch.data(), g.volume.data(), g.amplitude.data(), g.frequency.data(),
        p.frameTotal, reinterpret_cast<SinvoxText*>(g.split.data()), &g.splitCount, kind);
    PrintResult(result);
    // The engine can change this count through the pointer, and WriteTiming uses it as the bound
    // for reading the split texts.
    g.splitCount = std::clamp(g.splitCount, 0, static_cast<int>(g.split.size()));
    if (kind == GENERATE_TMG) {
      WriteTiming(p, g);
    } else {
      WriteLine(*segment, *doc, g, kind);
    }
  }
  std::printf("\n ======= done ======== \n");
  return 0;
}

bool IsDashPinyin(const char16_t* pinyin) { return pinyin[0] == u'-' && pinyin[1] == 0; }

// The value 5700 is 440 Hz and 1200 more doubles it, so 6900 gives 880. Values up to 0 mean no
// pitch, those below 100 count as 100, and those above 12700 give 0.
float CentsToHz(float cents) {
  if (cents <= 0) return 0;
  float y = cents / 100.0f;
  if (y < 1) y = 1;
  if (y > 127) return 0;
  return 440.0f * std::pow(2.0f, (y - 57.0f) / 12.0f);
}

float HzToCents(float hz) {
  if (hz <= 0) return 0;
  return (12.0f * std::log2(hz / 440.0f) + 57.0f) * 100.0f;
}

// Line value 0 is the neutral factor 1, 100 is 0, and -100 or lower is held at 2.
float VIALineToEngine(float value) { return std::min(1.0f - value / 100.0f, 2.0f); }

float VIFLineToEngine(float value) { return std::min((1.0f - value / 100.0f) * 5.0f, 10.0f); }

void DropLeadingG(char* text) {
  // Moves strlen bytes from the second character on, which takes the terminator along.
  if (text[0] == 'g') std::memmove(text, text + 1, std::strlen(text));
}

void TrimIbIf(char* text) {
  if (text[0] == 'i' && (text[1] == 'b' || text[1] == 'f')) text[1] = 0;
}

// Its own inverse: 60 becomes 67 and 67 becomes 60.
int FlipKey(int value) { return 127 - value; }

int NnUnitsToTicks(int value) { return value * 30; }

// The step must be above 0. For value 100, scale 1 and step 30, 3.33 + 0.5 is cut to 3 and gives
// 90.
int ScaleAndSnap(int value, float scale, float step) {
  // Far beyond any segment a value stays there instead of overflowing.
  const float limit = std::floor(static_cast<float>(INT_MAX) / step / 2.0f);
  const float snapped = std::trunc(std::clamp(static_cast<float>(value) * scale / step + 0.5f, -limit, limit));
  return static_cast<int>(snapped * step);
}
