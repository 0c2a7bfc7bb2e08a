// Writes the piano preview samples "w0".."w74" (white keys) and "b0".."b52"
// (black keys), counted from the top key G10, into the folder given: one
// second of a struck-string tone at each key's pitch, 48 kHz 16-bit mono.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "song_plan.h"
#include "voice_render.h"
#include "wav_file.h"

namespace {

constexpr int kKeys = 128;
constexpr double kSeconds = 1.0;
constexpr double kTopHz = 20000.0;
constexpr double kPi = 3.14159265358979323846;

bool IsBlack(int key) {
  int pitchClass = key % 12;
  return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// Partials that fall off with their number and die away faster the higher
// they are, slightly sharp as a stiff string's are; a key above hearing
// sounds its highest octave that can be sampled.
std::vector<float> PianoTone(int key) {
  double f0 = sinvox::KeyToHz(float(key));
  while (f0 >= kTopHz) f0 /= 2;
  int n = int(kSeconds * sinvox::kSampleRate);
  std::vector<float> out(size_t(n), 0.0f);
  for (int h = 1; h <= 40 && h * f0 < kTopHz; ++h) {
    double freq = h * f0 * std::sqrt(1.0 + 0.0004 * h * h);
    if (freq >= kTopHz) break;
    double amplitude = 0.5 / h;
    double decay = 2.5 + 0.8 * h + f0 / 400.0;
    for (int i = 0; i < n; ++i) {
      double t = double(i) / sinvox::kSampleRate;
      out[size_t(i)] += float(amplitude * std::exp(-decay * t) * std::sin(2 * kPi * freq * t));
    }
  }
  int attack = sinvox::kSampleRate / 500, release = sinvox::kSampleRate / 20;
  for (int i = 0; i < n; ++i) {
    double gain = std::min(1.0, std::min(double(i) / attack, double(n - 1 - i) / release));
    out[size_t(i)] *= float(0.6 * gain);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_piano_samples <folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  int white = 0, black = 0;
  for (int key = kKeys - 1; key >= 0; --key) {
    std::string name = IsBlack(key) ? "b" + std::to_string(black++) : "w" + std::to_string(white++);
    std::vector<float> tone = PianoTone(key);
    sinvox::WaveWriter writer;
    if (!writer.Open(folder + "/" + name, 1) || !writer.Write(tone.data(), int(tone.size())) || !writer.Commit()) {
      std::fprintf(stderr, "make_piano_samples: cannot write %s/%s\n", folder.c_str(), name.c_str());
      return 1;
    }
  }
  return 0;
}
