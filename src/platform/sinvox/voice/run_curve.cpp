#include "run_curve.h"

#include <algorithm>
#include <bit>

namespace sinvox {
namespace {

// Equal as bits, so that a curve reads back exactly as it was given (NaNs
// and signed zeros included).
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

RunCurve::RunCurve(const std::vector<float>& frames) : size_(frames.size()) {
  for (size_t f = 0; f < frames.size(); ++f)
    if (runs_.empty() || !Same(runs_.back().value, frames[f])) runs_.push_back({uint32_t(f), frames[f]});
  runs_.shrink_to_fit();
}

void RunCurve::Read(size_t first, size_t count, float* out) const {
  auto run =
      std::upper_bound(runs_.begin(), runs_.end(), first, [](size_t frame, const Run& r) { return frame < r.first; }) -
      1;
  for (size_t f = first; f < first + count; ++f) {
    while (run + 1 != runs_.end() && (run + 1)->first <= f) ++run;
    out[f - first] = run->value;
  }
}

float CurveReader::At(size_t frame) {
  if (frame < first_ || frame >= first_ + count_) {
    // One frame back as well: a reading of a frame and the next one then
    // stays in one window.
    first_ = frame > 0 ? frame - 1 : 0;
    count_ = std::min(kWindow, curve_.size() - first_);
    curve_.Read(first_, count_, values_);
  }
  return values_[frame - first_];
}

}  // namespace sinvox
