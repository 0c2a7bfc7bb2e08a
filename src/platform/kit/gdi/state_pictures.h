// The pictures of a control's four states (normal, highlight, pressed,
// disabled): one combined picture holding them side by side, or one picture
// per state, the normal one standing in for a missing one.
#pragma once

#include "geometry.h"
#include "picture_cache.h"

namespace kit {

class StatePictures {
public:
  static constexpr int kStates = 4;

  StatePictures() = default;
  StatePictures(const StatePictures&) = delete;
  StatePictures& operator=(const StatePictures&) = delete;
  ~StatePictures() { Release(); }

  // An empty name releases what the slot held.
  void SetCombined(LPCTSTR name);
  void Set(int state, LPCTSTR name);
  void SetEach(LPCTSTR normal, LPCTSTR highlight, LPCTSTR pressed, LPCTSTR disabled);
  void Release();

  bool IsEmpty() const { return !m_combined && !m_single[0]; }
  bool IsCombined() const { return m_combined != nullptr; }
  // The picture of one state when there is no combined one, the normal
  // one standing in for a missing one.
  LibUIDK::HKITIMAGE Single(int state) const { return m_single[state] ? m_single[state] : m_single[0]; }
  bool HasAlphaChannel() const;
  // A state's size: a quarter of the combined picture, else the normal one.
  CSize Size() const;
  // The state's picture over `dest`, nine-grid about `resize` when it is
  // not (0, 0); -1 when there is none.
  int Draw(CDC* dc, int state, const RECT* dest, POINT resize = POINT{0, 0}) const;

private:
  LibUIDK::HKITIMAGE m_combined = nullptr;
  LibUIDK::HKITIMAGE m_single[kStates] = {};
};

}  // namespace kit
