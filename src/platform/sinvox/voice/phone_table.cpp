/*
 * Holds the tables of vowel targets, finals and initials, and combines them into the sounds of one
 * syllable. Finals and initials are found by exact spelling, and vowel targets by their enum
 * value. ResolvePhones looks up both parts, changing the final's spelling before its lookup and
 * the nucleus after it where the initial calls for that. A failed lookup leaves the caller's
 * output untouched.
 */
#include "phone_table.h"

#include <array>
#include <string>

namespace sinvox {
namespace {

constexpr float kVowelBw[4] = {80, 80, 140, 250};

// The bandwidths are shared by all the shapes made here; just the formants and the level differ.
constexpr FormantTarget Vowel4(float f1, float f2, float f3, float f4, float level) {
  return {{f1, f2, f3, f4}, {kVowelBw[0], kVowelBw[1], kVowelBw[2], kVowelBw[3]}, level};
}

// Wider bandwidths than a vowel's flatten the resonances, and F4 is the same for each murmur.
constexpr FormantTarget Murmur(float f1, float f2, float f3, float level) {
  return {{f1, f2, f3, 3400}, {100, 300, 400, 500}, level};
}

// Indexed by Vowel; values for a mid-range adult voice.
constexpr std::array<FormantTarget, 25> kTargets = {{
    Vowel4(500, 1400, 2550, 3450, 0.0f),  // None
    Vowel4(800, 1250, 2550, 3500, 1.0f),  // A
    Vowel4(780, 1500, 2550, 3500, 1.0f),  // AFront
    Vowel4(750, 1100, 2500, 3400, 1.0f),  // ABack
    Vowel4(520, 850, 2500, 3400, 1.0f),   // O
    Vowel4(500, 950, 2500, 3400, 1.0f),   // OU
    Vowel4(420, 800, 2450, 3400, 1.0f),   // Ong
    Vowel4(500, 1200, 2550, 3450, 1.0f),  // E
    Vowel4(420, 2050, 2650, 3500, 1.0f),  // EMid
    Vowel4(560, 1850, 2550, 3500, 1.0f),  // Eh
    Vowel4(520, 1400, 2550, 3450, 1.0f),  // Schwa
    Vowel4(520, 1150, 2500, 3400, 1.0f),  // SchwaBack
    Vowel4(280, 2250, 3000, 3700, 1.0f),  // I
    Vowel4(350, 2050, 2700, 3600, 0.9f),  // IOff
    Vowel4(320, 700, 2450, 3400, 1.0f),   // U
    Vowel4(420, 820, 2450, 3400, 0.9f),   // UOff
    Vowel4(290, 1900, 2250, 3300, 1.0f),  // V
    Vowel4(370, 1400, 2600, 3500, 1.0f),  // Apical
    Vowel4(370, 1600, 2000, 3300, 1.0f),  // Retroflex
    Vowel4(500, 1350, 1700, 3300, 1.0f),  // Er
    Murmur(260, 1100, 2400, 0.4f),        // MurmurM
    Murmur(260, 1600, 2600, 0.4f),        // MurmurN
    Murmur(260, 1000, 2500, 0.4f),        // MurmurNg
    Vowel4(350, 1100, 2800, 3500, 0.7f),  // Lateral
    Vowel4(360, 1350, 1750, 3300, 0.7f),  // Rhotic
}};

// FindNamed reads the members name and shape, so both row types must keep these names.
struct NamedFinal {
  std::string_view name;
  FinalShape shape;
};

using enum Vowel;
constexpr Vowel kNo = Vowel::None;

constexpr NamedFinal kFinals[] = {
    {"a", {kNo, A, kNo, Coda::None}},         {"o", {kNo, O, kNo, Coda::None}},
    {"e", {kNo, E, kNo, Coda::None}},         {"i", {kNo, I, kNo, Coda::None}},
    {"u", {kNo, U, kNo, Coda::None}},         {"v", {kNo, V, kNo, Coda::None}},
    {"ai", {kNo, AFront, IOff, Coda::None}},  {"ei", {kNo, EMid, IOff, Coda::None}},
    {"ao", {kNo, ABack, UOff, Coda::None}},   {"ou", {kNo, OU, UOff, Coda::None}},
    {"an", {kNo, AFront, kNo, Coda::N}},      {"en", {kNo, Schwa, kNo, Coda::N}},
    {"ang", {kNo, ABack, kNo, Coda::Ng}},     {"eng", {kNo, SchwaBack, kNo, Coda::Ng}},
    {"ong", {kNo, Ong, kNo, Coda::Ng}},       {"er", {kNo, Er, kNo, Coda::None}},
    {"ia", {I, A, kNo, Coda::None}},          {"ie", {I, Eh, kNo, Coda::None}},
    {"io", {I, O, kNo, Coda::None}},          {"iao", {I, ABack, UOff, Coda::None}},
    {"iu", {I, OU, UOff, Coda::None}},        {"ian", {I, Eh, kNo, Coda::N}},
    {"in", {kNo, I, kNo, Coda::N}},           {"iang", {I, ABack, kNo, Coda::Ng}},
    {"ing", {kNo, I, kNo, Coda::Ng}},         {"iong", {V, Ong, kNo, Coda::Ng}},
    {"ua", {U, A, kNo, Coda::None}},          {"uo", {U, O, kNo, Coda::None}},
    {"uai", {U, AFront, IOff, Coda::None}},   {"ui", {U, EMid, IOff, Coda::None}},
    {"uan", {U, AFront, kNo, Coda::N}},       {"un", {U, Schwa, kNo, Coda::N}},
    {"uang", {U, ABack, kNo, Coda::Ng}},      {"ueng", {U, SchwaBack, kNo, Coda::Ng}},
    {"ve", {V, Eh, kNo, Coda::None}},         {"ue", {V, Eh, kNo, Coda::None}},
    {"van", {V, Eh, kNo, Coda::N}},           {"vn", {kNo, V, kNo, Coda::N}},
    {"m", {kNo, MurmurM, kNo, Coda::None}},   {"n", {kNo, MurmurN, kNo, Coda::None}},
    {"ng", {kNo, MurmurNg, kNo, Coda::None}},
};

struct NamedInitial {
  std::string_view name;
  InitialShape shape;
};

// manner, aspirated, noise centre, noise bandwidth, noise level, F2 locus, default length
constexpr NamedInitial kInitials[] = {
    {"b", {Manner::Stop, false, 1200, 2000, 0.12f, 900, 25}},
    {"p", {Manner::Stop, true, 1200, 2000, 0.12f, 900, 90}},
    {"d", {Manner::Stop, false, 4000, 2500, 0.17f, 1700, 25}},
    {"t", {Manner::Stop, true, 4000, 2500, 0.17f, 1700, 90}},
    {"g", {Manner::Stop, false, 2000, 1200, 0.17f, 0, 30}},
    {"k", {Manner::Stop, true, 2000, 1200, 0.17f, 0, 95}},
    {"z", {Manner::Affricate, false, 6500, 3000, 0.15f, 1600, 70}},
    {"c", {Manner::Affricate, true, 6500, 3000, 0.15f, 1600, 120}},
    {"zh", {Manner::Affricate, false, 3200, 1800, 0.15f, 1500, 70}},
    {"ch", {Manner::Affricate, true, 3200, 1800, 0.15f, 1500, 120}},
    {"j", {Manner::Affricate, false, 4500, 2500, 0.15f, 2200, 70}},
    {"q", {Manner::Affricate, true, 4500, 2500, 0.15f, 2200, 120}},
    {"f", {Manner::Fricative, false, 7000, 7000, 0.02f, 900, 90}},
    {"s", {Manner::Fricative, false, 6500, 3000, 0.15f, 1600, 110}},
    {"sh", {Manner::Fricative, false, 3200, 1800, 0.15f, 1500, 110}},
    {"x", {Manner::Fricative, false, 4500, 2500, 0.15f, 2200, 110}},
    {"h", {Manner::Fricative, true, 1400, 1500, 0.06f, 0, 80}},
    {"m", {Manner::Nasal, false, 0, 0, 0, 900, 60}},
    {"n", {Manner::Nasal, false, 0, 0, 0, 1700, 60}},
    {"l", {Manner::Lateral, false, 0, 0, 0, 1500, 50}},
    {"r", {Manner::Rhotic, false, 2800, 1500, 0.02f, 1400, 60}},
};

// Compares whole initials, so "zh", "ch" and "sh" do not match here.
bool IsSibilant(std::string_view initial) { return initial == "z" || initial == "c" || initial == "s"; }

// Includes "r", though its manner is not that of the other three.
bool IsRetroflex(std::string_view initial) {
  return initial == "zh" || initial == "ch" || initial == "sh" || initial == "r";
}

bool IsPalatal(std::string_view initial) { return initial == "j" || initial == "q" || initial == "x"; }

// The shape named `name` in a table of {name, shape} rows.
template <typename Row, size_t N, typename Shape>
bool FindNamed(const Row (&table)[N], std::string_view name, Shape& out) {
  // The first row with the name wins, so a duplicate further down would never be found. On false,
  // out keeps its old value.
  for (const Row& row : table) {
    if (row.name == name) {
      out = row.shape;
      return true;
    }
  }
  return false;
}

}  // namespace

// The enum value is the row number, so a new vowel needs its row at the same place in kTargets. A
// row left out at the end would compile and read as zeros. The reference stays valid for the whole
// run.
const FormantTarget& TargetOf(Vowel vowel) { return kTargets[static_cast<size_t>(vowel)]; }

bool FindFinal(std::string_view name, FinalShape& out) { return FindNamed(kFinals, name, out); }

bool FindInitial(std::string_view name, InitialShape& out) { return FindNamed(kInitials, name, out); }

bool ResolvePhones(std::string_view initial, std::string_view final, Phones& out) {
  // Filled apart from out, so that a known initial with an unknown final does not leave half a
  // result.
  Phones phones;
  // An empty initial is valid and skips the lookup; an empty final matches no row and fails.
  phones.hasInitial = !initial.empty();
  if (phones.hasInitial && !FindInitial(initial, phones.initial)) return false;
  std::string spelled(final);
  // After j, "uan" becomes "van" and gets V and Eh, whereas after g it stays "uan" with U and
  // AFront. A final with no such counterpart fails: "ui" becomes "vi", which the table does not
  // have.
  if (IsPalatal(initial) && !spelled.empty() && spelled[0] == 'u') spelled[0] = 'v';
  if (!FindFinal(spelled, phones.final)) return false;
  // Must follow FindFinal, which overwrites the whole final. "si" then gets F2 at 1400 instead of
  // the 2250 of I. The match is on "i" alone, so "in" and "ing" keep their vowel.
  if (spelled == "i" && IsSibilant(initial)) phones.final.nucleus = Vowel::Apical;
  // Cannot clash with the line above, as no initial is in both groups. "shi" gets F3 at 2000, well
  // below the 3000 of I.
  if (spelled == "i" && IsRetroflex(initial)) phones.final.nucleus = Vowel::Retroflex;
  out = phones;
  return true;
}

}  // namespace sinvox
