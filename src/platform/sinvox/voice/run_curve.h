// A per-frame curve kept as runs of equal values: a held note or a neutral
// stretch takes one entry however long it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sinvox {

class RunCurve {
public:
  RunCurve() = default;
  explicit RunCurve(const std::vector<float>& frames);
  size_t size() const { return size_; }
  // Frames [first, first + count), all below size(), into out.
  void Read(size_t first, size_t count, float* out) const;

private:
  struct Run {
    uint32_t first;  // the run lasts until the next one's first frame
    float value;
  };
  std::vector<Run> runs_;
  size_t size_ = 0;
};

// Reads a curve at frames that mostly rise, a window of them at a time.
class CurveReader {
public:
  explicit CurveReader(const RunCurve& curve) : curve_(curve) {}
  size_t size() const { return curve_.size(); }
  float At(size_t frame);  // frame below size()

private:
  static constexpr size_t kWindow = 256;
  const RunCurve& curve_;
  size_t first_ = 0;
  size_t count_ = 0;
  float values_[kWindow];
};

}  // namespace sinvox
