// The sounds of Mandarin as the voice makes them: formant targets for the
// vowels and sonorants, the finals as sequences of targets, and the manner
// of each initial.
#pragma once

#include <cstdint>
#include <string_view>

namespace sinvox {

enum class Vowel : uint8_t {
  None,
  A,
  AFront,
  ABack,
  O,
  OU,
  Ong,
  E,
  EMid,
  Eh,
  Schwa,
  SchwaBack,
  I,
  IOff,
  U,
  UOff,
  V,
  Apical,
  Retroflex,
  Er,
  MurmurM,
  MurmurN,
  MurmurNg,
  Lateral,
  Rhotic,
};

// A steady vocal-tract shape for a reference voice (formantScale 1).
struct FormantTarget {
  float hz[4];
  float bw[4];
  float level;  // loudness against a vowel's
};
const FormantTarget& TargetOf(Vowel vowel);

enum class Coda : uint8_t { None, N, Ng };

// A final as an on-glide, a nucleus, an off-glide and a nasal coda.
struct FinalShape {
  Vowel medial = Vowel::None;
  Vowel nucleus = Vowel::None;
  Vowel offglide = Vowel::None;
  Coda coda = Coda::None;
};
// A final as written after an initial ("iu", "ui", "un", "v" for ü).
bool FindFinal(std::string_view name, FinalShape& out);

enum class Manner : uint8_t { Stop, Affricate, Fricative, Nasal, Lateral, Rhotic };

struct InitialShape {
  Manner manner = Manner::Stop;
  bool aspirated = false;
  float noiseHz = 0;  // centre of the burst or frication noise
  float noiseBw = 0;
  float noiseLevel = 0;
  float locusF2 = 0;    // where F2 starts in the vowel after it; 0 for the vowel's own
  float defaultMs = 0;  // its length when the caller gives none
};
bool FindInitial(std::string_view name, InitialShape& out);

struct Phones {
  bool hasInitial = false;
  InitialShape initial;
  FinalShape final;
};
// The sounds of one syllable; "u" after j, q, x reads as ü, and "i" after the
// sibilants as their buzzed vowels. False when either part is unknown.
bool ResolvePhones(std::string_view initial, std::string_view final, Phones& out);

}  // namespace sinvox
