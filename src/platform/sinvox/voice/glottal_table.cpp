#include "glottal_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sinvox {
namespace {

constexpr double kOpen = 0.40;     // opening phase, share of the period
constexpr double kClosing = 0.16;  // closing phase
constexpr double kTopHz = 20000.0;
constexpr int kAnalysisSize = 8192;

// The derivative of a Rosenberg flow pulse: what the lips radiate.
double PulseDerivative(double t) {
  using std::numbers::pi;
  if (t < kOpen) return pi / (2 * kOpen) * std::sin(pi * t / kOpen);
  if (t < kOpen + kClosing) return -pi / (2 * kClosing) * std::sin(pi * (t - kOpen) / (2 * kClosing));
  return 0.0;
}

struct Harmonic {
  double cosine;
  double sine;
};

// cos and sin of 2 pi i / size, so that harmonic n at sample i is entry n * i
// mod size, stepped by n (the sizes are powers of two).
struct Circle {
  explicit Circle(int size) : cosine(size), sine(size) {
    for (int i = 0; i < size; ++i) {
      cosine[i] = std::cos(2 * std::numbers::pi * i / size);
      sine[i] = std::sin(2 * std::numbers::pi * i / size);
    }
  }
  std::vector<double> cosine;
  std::vector<double> sine;
};

// Harmonics are taken four at a time, each summed in the same order as
// alone, so that the sums' additions overlap in the processor.
std::vector<Harmonic> Harmonics(int count) {
  std::vector<double> wave(kAnalysisSize);
  for (int i = 0; i < kAnalysisSize; ++i) wave[i] = PulseDerivative(double(i) / kAnalysisSize);
  const Circle circle(kAnalysisSize);
  std::vector<Harmonic> harmonics(count + 1, {0, 0});
  static_assert((kAnalysisSize & (kAnalysisSize - 1)) == 0);
  constexpr int kTogether = 4;
  for (int first = 1; first <= count; first += kTogether) {
    const int together = std::min(kTogether, count + 1 - first);
    double c[kTogether] = {}, s[kTogether] = {};
    int at[kTogether] = {};
    for (int i = 0; i < kAnalysisSize; ++i) {
      for (int k = 0; k < together; ++k) {
        c[k] += wave[i] * circle.cosine[at[k]];
        s[k] += wave[i] * circle.sine[at[k]];
        at[k] = (at[k] + first + k) & (kAnalysisSize - 1);
      }
    }
    for (int k = 0; k < together; ++k) harmonics[first + k] = {2 * c[k] / kAnalysisSize, 2 * s[k] / kAnalysisSize};
  }
  return harmonics;
}

std::vector<float> Synthesise(const std::vector<Harmonic>& harmonics, int count) {
  const Circle circle(kGlottalTableSize);
  std::vector<double> wave(kGlottalTableSize, 0.0);
  static_assert((kGlottalTableSize & (kGlottalTableSize - 1)) == 0);
  for (int n = 1; n <= count; ++n) {
    for (int i = 0, at = 0; i < kGlottalTableSize; ++i, at = (at + n) & (kGlottalTableSize - 1))
      wave[i] += harmonics[n].cosine * circle.cosine[at] + harmonics[n].sine * circle.sine[at];
  }
  std::vector<float> table(kGlottalTableSize + 1);
  for (int i = 0; i < kGlottalTableSize; ++i) table[i] = float(wave[i]);
  table[kGlottalTableSize] = table[0];
  return table;
}

std::array<std::vector<float>, kGlottalLevels> Build() {
  const int most = int(kTopHz / kGlottalLowestHz);
  const std::vector<Harmonic> harmonics = Harmonics(most);
  std::array<std::vector<float>, kGlottalLevels> tables;
  double peak = 0;
  for (int k = 0; k < kGlottalLevels; ++k) {
    const int count = std::max(1, int(kTopHz / (kGlottalLowestHz * (1 << k))));
    tables[k] = Synthesise(harmonics, count);
    if (k == 0) {
      for (float v : tables[k]) peak = std::max(peak, double(std::fabs(v)));
    }
  }
  for (std::vector<float>& table : tables) {
    for (float& v : table) v = float(v / peak);
  }
  return tables;
}

GlottalTables WithSlopes(const std::array<std::vector<float>, kGlottalLevels>& tables) {
  GlottalTables out;
  for (int k = 0; k < kGlottalLevels; ++k) {
    const std::vector<float>& t = tables[k];
    out[k].resize(t.size());
    for (size_t i = 0; i < t.size(); ++i) out[k][i] = {t[i], i + 1 < t.size() ? t[i + 1] - t[i] : 0.0f};
  }
  return out;
}

}  // namespace

GlottalTables ComputeGlottalTables() { return WithSlopes(Build()); }

}  // namespace sinvox
