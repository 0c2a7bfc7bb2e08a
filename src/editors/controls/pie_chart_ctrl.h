// One whole (10000) divided among a few parts, shown as a column: the parts
// stacked top to bottom, each as tall as its share, each with its picture
// and label, and a draggable splitter picture between every two
// neighbours. Dropping a splitter re-divides the two shares around it and
// tells the parent with WM_PIE_SHARES_CHANGED.
#pragma once

#include <memory>
#include <vector>

#include "cstring.h"
#include "picture_cache.h"
#include "ui_wnd.h"
#include "wl_wnd.h"
#include "wnd.h"

constexpr int PIE_WHOLE = 10000;

// The chart owns the picture once the part is added.
struct PiePart {
  LibUIDK::HKITIMAGE picture = nullptr;
  int share = 0;  // of PIE_WHOLE
  CString label;
};

// wParam of WM_PIE_SHARES_CHANGED, valid during the call; lParam the chart.
struct PieSplitNotice {
  int splitter;
  int oldShare;
  int newShare;
  int oldNextShare;
  int newNextShare;
};

class CPieChartCtrl : public CWnd, public LibUIDK::CControlBase {
public:
  ~CPieChartCtrl() override;

  // Made over a windowless placeholder and bound to it.
  virtual BOOL CreateInRect(DWORD style, LibUIDK::CRectCtrl* placeholder, CWnd* parent, UINT id);
  // 1 without parts, 2 when the shares sum below 0, else 0.
  virtual int Draw(CDC* pDC);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int AddPart(const PiePart& part);
  // Moves the splitters for the new share; the caller repaints. -1 for an
  // index outside the parts.
  int SetPartValue(int index, int share);
  int SetPartLabel(int index, LPCTSTR text);
  int GetPartCount() const { return static_cast<int>(m_parts.size()); }
  int GetPartValue(int index) const;
  // Splitter n's place: 0; -3 without a rectangle, -1 for n < 0, 1 without
  // parts, -2 for n past the last splitter, 2 without a splitter picture
  // height, 3 when the shares sum below 0. Shares summing to 0 give part 0
  // the whole first.
  int GetSplitterRect(int n, LPRECT rect);
  LibUIDK::CWLPicture* GetSplitter(int n) const;

  // Set by the owner before the parts are added.
  void SetMargins(int left, int top, int right, int bottom) { m_margins = CRect(left, top, right, bottom); }
  void SetLabelMargins(int left, int top, int right, int bottom) { m_labelMargins = CRect(left, top, right, bottom); }
  void SetBkResizePoint(CPoint point) { m_bkResize = point; }
  void SetPartResizePoint(CPoint point) { m_partResize = point; }
  void SetSplitterImages(LPCTSTR normal, LPCTSTR disabled);

private:
  // The column: the client rectangle less the margins.
  CRect Column() const;
  int SplitterHeight() const;
  // The room the shares divide: the column less the splitters.
  int ShareRoom() const;
  int SumOfShares() const;
  // Part 0 takes the whole when no share is left.
  void FillEmptyShares();
  void PlaceSplitters();
  void DrawParts(CDC* pDC);
  LRESULT OnSplitterMoving(LibUIDK::NMWLMOVE* move);
  LRESULT OnSplitterMoved(LibUIDK::NMWLMOVE* move);

  CPoint m_bkResize{3, 3};
  LibUIDK::HKITIMAGE m_splitterPicture = nullptr;
  LibUIDK::HKITIMAGE m_splitterDisabled = nullptr;
  CString m_splitterName;
  CPoint m_partResize{3, 3};
  CRect m_margins{0, 0, 0, 0};
  CRect m_labelMargins{0, 0, 0, 0};
  std::vector<PiePart> m_parts;
  std::vector<std::unique_ptr<LibUIDK::CWLPicture>> m_splitters;
};
