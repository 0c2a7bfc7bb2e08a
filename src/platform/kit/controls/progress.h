// The progress bar.
#pragma once

#include "control_wnd.h"
#include "picture_cache.h"

// Its range and position come by message too, so another thread may post
// PBM_SETPOS; the position is kept in the range.
class CProgressCtrl : public kit::ControlWnd {
public:
  ~CProgressCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;
  void SetRange(int min, int max) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(min), max); }
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
  int GetPos() const { return m_pos; }
  // The bar's pictures: the empty track and the filled part, stretched.
  void SetImages(LPCTSTR track, LPCTSTR filled);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  int m_min = 0;
  int m_max = 100;
  int m_pos = 0;
  LibUIDK::HKITIMAGE m_track = nullptr;
  LibUIDK::HKITIMAGE m_filled = nullptr;
};
