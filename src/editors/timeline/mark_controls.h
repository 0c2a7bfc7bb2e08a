// The header's windowless controls: one per tempo entry, one per time
// signature and one per enabled play marker.
#pragma once

#include "check_controls.h"
#include "picture_cache.h"
#include "time_base.h"

// Selected marks are filled in their own colour, the others grey; the text
// is written in the context's current font, text colour and background mode.
constexpr COLORREF TEMPO_MARK_SELECTED_COLOR = RGB(128, 0, 128);
constexpr COLORREF BEAT_MARK_SELECTED_COLOR = RGB(0, 128, 128);
constexpr COLORREF MARK_COLOR = RGB(128, 128, 128);

class CTempoWLCtrl : public CCheckWLCtrl {
public:
  int Draw(CDC* pDC) override;
  void SetTempo(Tempo* tempo) { m_pTempo = tempo; }
  Tempo* GetTempo() const { return m_pTempo; }

private:
  Tempo* m_pTempo = nullptr;  // the document's
};

class CBeatWLCtrl : public CCheckWLCtrl {
public:
  int Draw(CDC* pDC) override;
  void SetBeat(Beat* beat) { m_pBeat = beat; }
  Beat* GetBeat() const { return m_pBeat; }

private:
  Beat* m_pBeat = nullptr;  // the document's
};

// "120.00" for 12000.
CString FormatTempoText(int bpmX100);
// "6/8".
CString FormatBeatText(const Beat& beat);

// A play flag: the start or end marker's picture in the flag band.
class CPPFlagWLCtrl : public LibUIDK::CWLWnd {
public:
  ~CPPFlagWLCtrl() override;
  // 1 when not created or hidden, else 0.
  int Draw(CDC* pDC) override;
  // 1 when it cannot be grabbed (disabled or hidden), else 22 with the hand.
  int HitTestDragZone(int x, int y, BOOL setCursor) override;

  void SetMarker(Marker* marker) { m_pMarker = marker; }
  Marker* GetMarker() const { return m_pMarker; }
  // The pictures for the enabled and the disabled state, from the cache.
  void SetPictures(LPCTSTR enabled, LPCTSTR disabled);
  // 0, or -1 for a null point.
  int SetResizePoint(const POINT* point);

private:
  Marker* m_pMarker = nullptr;  // the document's
  LibUIDK::HKITIMAGE m_pEnabledPicture = nullptr;
  LibUIDK::HKITIMAGE m_pDisabledPicture = nullptr;
  CPoint m_ptResize{2, 2};
};
