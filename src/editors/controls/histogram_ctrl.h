// The syllables of one speech line as a row of upright bars, one per
// phoneme record, the syllable's text under each. The mode picks the byte
// of the records the bars show and edit (volume, length or tone, 0-100);
// pressing or dragging over the bars writes the pointer's height into the
// records. A scroll bar at the bottom scrolls bars that do not fit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi_objects.h"
#include "scroll_bar.h"
#include "segment.h"
#include "state_pictures.h"
#include "ui_wnd.h"
#include "wl_slider.h"
#include "wl_wnd.h"

constexpr int HISTOGRAM_MODE_NONE = 0;
constexpr int HISTOGRAM_MODE_VOLUME = 1;
constexpr int HISTOGRAM_MODE_LENGTH = 2;
constexpr int HISTOGRAM_MODE_TONE = 3;

// The record's byte that a mode shows; null for no mode.
std::uint8_t* HistogramByte(PhonemeRecord* record, int mode);

// A bar: the kit's windowless slider drawn standing on its bottom, so that
// it fills up to its value (the top is 100).
class CHistogramBarWLCtrl : public LibUIDK::CWLSliderCtrl {
public:
  BOOL SetSkinStyle(LPCTSTR name);
  int Draw(CDC* pDC) override;
  // The record it edits, kept as its "ConsonantVowel" property.
  PhonemeRecord* GetRecord() const;

private:
  kit::StatePictures m_groove;
  kit::StatePictures m_thumb;
  bool m_fill = false;
};

struct HistogramBar {
  std::unique_ptr<CHistogramBarWLCtrl> slider;
  std::unique_ptr<LibUIDK::CWLText> label;
};

class CHistogramCtrl : public CWnd, public LibUIDK::CControlBase {
public:
  ~CHistogramCtrl() override;

  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Made over a windowless placeholder, bound to it when it is a rectangle
  // placeholder.
  virtual BOOL CreateInRect(DWORD style, LibUIDK::CWLWnd* placeholder, CWnd* parent, UINT id);
  virtual int Draw(CDC* pDC);
  // A scroll code of the bar; moves the content when doScroll is set. The
  // new position.
  virtual int OnScroll(UINT code, int pos, BOOL doScroll);
  virtual int OnScrollBy(int dx, int dy, BOOL doScroll);
  virtual void ScrollContent(int dx, int dy);
  using CWnd::Create;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Appends a bar for the record; the new slider, or null when it could not
  // be made.
  LibUIDK::CWLSliderCtrl* SetPhonemes(PhonemeRecord* record);
  // Every bar re-reads its byte of the segment's record at its index; a mode
  // other than 1-3 is kept and leaves the bars as they are.
  int SetMode(int mode);
  int GetMode() const { return m_mode; }
  // Removes every bar and repaints.
  int Clear();
  int GetBarCount() const { return static_cast<int>(m_bars.size()); }
  const HistogramBar* GetBar(int index) const;
  int GetScrollPos() const { return m_scrollPos; }
  LibUIDK::CScrollBarEx& GetScrollBar() { return m_scrollBar; }
  void SetBkResizePoint(CPoint point) { m_bkResize = point; }

  // The line whose records the bars edit, set and cleared by the owner,
  // which refills the bars whenever its records may have changed.
  SpeakSegment* m_pSegment = nullptr;

  static constexpr int kBarWidth = 14;
  static constexpr int kBarGap = 40;
  static constexpr int kBarPitch = kBarWidth + kBarGap;
  static constexpr int kScrollBarHeight = 16;

private:
  CRect SliderHome(int index) const;
  CRect LabelHome(int index) const;
  // Home rectangles shifted by the scroll and stretched with the height.
  void PlaceBar(int index);
  void PlaceAll();
  void SetScrollSizes();
  int ContentWidth() const { return GetBarCount() * kBarPitch; }
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnSize();
  LRESULT OnBarMouse(UINT message, const LibUIDK::WLMOUSE* mouse);
  void OnDragBeside(CPoint point);
  void SetBarFromPointer(CHistogramBarWLCtrl* slider, int y);
  void StoreValue(CHistogramBarWLCtrl* slider);

  int m_mode = HISTOGRAM_MODE_NONE;
  std::vector<HistogramBar> m_bars;
  int m_nCreateWidth = 0;
  int m_nCreateHeight = 0;
  int m_scrollPos = 0;
  int m_pageStep = 0;
  int m_lineStep = 0;
  CPoint m_bkResize;
  LibUIDK::CScrollBarEx m_scrollBar;
};
