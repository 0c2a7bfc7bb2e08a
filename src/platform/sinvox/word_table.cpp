/*
 * Looks words up in a hash table laid in a file and cuts runs of characters into the words of
 * least total cost. WordTable::Read checks the sizes and every index before it hands the table
 * out, which is why the lookups index the arrays without checks of their own. Find goes from slot
 * to entry to key characters; ReadingOf parses the text of the entry found, and Cut calls Find for
 * each candidate word.
 */
#include "word_table.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

#include "dictionary_file.h"

namespace sinvox {
namespace {

constexpr char kMagic[4] = {'S', 'V', 'W', 'T'};
constexpr uint32_t kVersion = 1;

struct Header {
  char magic[4];
  uint32_t version, entries, slots, keys, textBytes;
  float unknownCost;
};
static_assert(sizeof(Header) == 28);

// The slots in the file must have been filled by this same hash over code points, or Find misses
// words that are there.
uint32_t Hash(std::u32string_view word) {
  uint32_t h = 2166136261u;
  for (char32_t c : word) h = (h ^ uint32_t(c)) * 16777619u;
  return h;
}

// Takes `count` items of T off the front of `bytes` as they lie; false
// when too few or out of line for a T.
template <class T>
bool Take(std::string_view& bytes, size_t count, std::span<const T>& out) {
  // Dividing the size, rather than multiplying the count, keeps a huge count from overflowing.
  if (bytes.size() / sizeof(T) < count || reinterpret_cast<uintptr_t>(bytes.data()) % alignof(T) != 0) return false;
  out = {reinterpret_cast<const T*>(bytes.data()), count};
  bytes.remove_prefix(count * sizeof(T));
  return true;
}

// "zhan3 lan3 guan3" as readings; none unless it holds `count` syllables.
std::optional<std::vector<Reading>> ParseReading(std::string_view text, size_t count) {
  std::vector<Reading> out;
  while (!text.empty()) {
    size_t end = std::min(text.find(' '), text.size());
    std::string_view syllable = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // At least one letter and a tone from 1 to 5. A doubled space gives an empty syllable and
    // fails here.
    if (syllable.size() < 2 || syllable.back() < '1' || syllable.back() > '5') return std::nullopt;
    out.push_back({std::string(syllable.substr(0, syllable.size() - 1)), syllable.back() - '0'});
  }
  if (out.size() != count) return std::nullopt;
  return out;
}

}  // namespace

std::unique_ptr<WordTable> WordTable::Read(const std::string& path, std::string& error) {
  static_assert(sizeof(Entry) == 16 && offsetof(Entry, cost) == 12, "entries are read as laid in the file");
  if constexpr (std::endian::native != std::endian::little) {
    error = "the word table is little-endian";
    return nullptr;
  }
  auto table = std::unique_ptr<WordTable>(new WordTable);
  if (!table->file_.Open(path)) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::string_view bytes = table->file_.bytes();
  Header h{};
  if (bytes.size() < sizeof h) {
    error = path + " is too short";
    return nullptr;
  }
  std::memcpy(&h, bytes.data(), sizeof h);
  bytes.remove_prefix(sizeof h);
  table->unknownCost_ = h.unknownCost;
  // Find's mask needs a power of two for the slot count. The text must take up exactly what the
  // arrays leave.
  bool fits = std::memcmp(h.magic, kMagic, 4) == 0 && h.version == kVersion && std::has_single_bit(h.slots) &&
              h.entries < h.slots && Take(bytes, h.slots, table->slots_) && Take(bytes, h.entries, table->entries_) &&
              Take(bytes, h.keys, table->keys_) && bytes.size() == h.textBytes;
  // A slot holds an entry's index plus one, with 0 for empty, so h.entries itself is still valid.
  for (size_t i = 0; fits && i < table->slots_.size(); ++i) fits = table->slots_[i] <= h.entries;
  for (size_t i = 0; fits && i < table->entries_.size(); ++i) {
    const Entry& e = table->entries_[i];
    // Widened to size_t so that the sums cannot wrap round; a NaN cost fails the comparisons too.
    fits = e.chars >= 1 && e.chars <= kMaxChars && size_t(e.key) + e.chars <= h.keys &&
           size_t(e.text) + e.textBytes <= h.textBytes && e.cost >= 0 && e.cost < 1000;
  }
  if (!fits || !(h.unknownCost >= 0 && h.unknownCost < 1000)) {
    error = path + " is not a word table";
    return nullptr;
  }
  table->texts_ = bytes;
  return table;
}

const WordTable::Entry* WordTable::Find(std::u32string_view word) const {
  const size_t mask = slots_.size() - 1;
  // Linear probing: with 8 slots and a hash of 13 it tries 5, 6, 7, then 0. The probe count ends
  // the search in a table without an empty slot.
  for (size_t slot = Hash(word) & mask, probes = 0; probes < slots_.size(); slot = (slot + 1) & mask, ++probes) {
    uint32_t index = slots_[slot];
    if (index == 0) return nullptr;
    const Entry& e = entries_[index - 1];
    if (e.chars == word.size() && std::u32string_view(&keys_[e.key], e.chars) == word) return &e;
  }
  return nullptr;
}

std::optional<std::vector<Reading>> WordTable::ReadingOf(std::u32string_view word) const {
  const Entry* e = Find(word);
  if (!e) return std::nullopt;
  return ParseReading(texts_.substr(e->text, e->textBytes), e->chars);
}

std::vector<size_t> WordTable::Cut(std::u32string_view run, bool wholeWord) const {
  // best[i]: the least cost of the first i characters, reached by a last
  // word of length[i].
  std::vector<float> best(run.size() + 1, std::numeric_limits<float>::infinity());
  // A single character run with wholeWord false has no candidate below; the starting length of 1
  // then returns that character and lets the walk back end.
  std::vector<size_t> length(run.size() + 1, 1);
  best[0] = 0;
  for (size_t end = 1; end <= run.size(); ++end) {
    for (size_t n = 1; n <= std::min(end, kMaxChars); ++n) {
      if (!wholeWord && n == run.size()) continue;
      const Entry* e = Find(run.substr(end - n, n));
      // An unknown single character still counts, at unknownCost_, so a cut exists whatever the
      // table lacks.
      if (!e && n > 1) continue;
      float cost = best[end - n] + (e ? e->cost : unknownCost_);
      // With AB at 5, A at 4 and B at 3, AB wins by 5 to 7. On a tie the shorter last word stays,
      // having been tried first.
      if (cost < best[end]) {
        best[end] = cost;
        length[end] = n;
      }
    }
  }
  std::vector<size_t> words;
  // Walks back from the end: length[5] = 2 and length[3] = 3 give 3, 2.
  for (size_t end = run.size(); end > 0; end -= length[end]) words.insert(words.begin(), length[end]);
  return words;
}

const WordTable* LoadWordTable(const std::string& folder, std::string& error) {
  return LoadDictionaryFile<WordTable>(folder, "words.bin",
                                       [&](const std::string& path) { return WordTable::Read(path, error); });
}

}  // namespace sinvox
