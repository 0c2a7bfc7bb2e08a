// A small timeline view on the real base, as the editors derive theirs: it
// answers the zoom and bar-width queries, sizes its content, draws the
// header and a bar grid, and a main window beside it writes down what the
// view asks of it.
#pragma once

#include <vector>

#include "dc.h"
#include "line_wnd.h"
#include "zova_doc.h"

struct Asked {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  friend bool operator==(const Asked&, const Asked&) = default;
};

// Stands for the main window: the views' parent, answering WM_IS_BUSY.
class TestMainWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_IS_BUSY:
        return busy;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        notified.push_back(static_cast<int>(header->code));
        break;
      }
      case WM_ADD_TEMPO_AT:
      case WM_ADD_BEAT_AT:
      case WM_EDIT_TEMPO:
      case WM_EDIT_BEAT:
      case WM_MARKS_MOVED:
        asked.push_back({message, wParam, lParam});
        break;
      default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int busy = 0;
  std::vector<int> notified;
  std::vector<Asked> asked;
};

class TestLineView : public CLineWnd {
public:
  int ppw = 128;  // pixels per whole note, unless the zoom slider sets it
  bool zoomBySlider = false;
  int contentHeight = 2000;
  int repaints = 0;
  int lane = LANE_NOR;            // answered to WM_GET_LANE
  int piano = 0;                  // answered to WM_IS_PIANO_EDITOR
  const Note* cutNote = nullptr;  // WM_IS_NOTE_CUT answers 1 for it
  static constexpr int kZooms[] = {8, 16, 32, 64, 128, 256, 512, 1024, 2432};

  int GetPixelsPerWholeNote() override { return zoomBySlider ? kZooms[m_sldHorZoom.GetPos()] : ppw; }
  // The zoom sliders step through the table and the row heights.
  void UseZoomSliders() {
    zoomBySlider = true;
    m_sldHorZoom.SetRange(0, 8);
    m_sldHorZoom.SetPos(4);
    m_sldVerZoom.SetRange(0, 6);
    m_sldVerZoom.SetPos(3);
    UpdateScrollSizes();
  }
  int UpdateScrollSizes() override {
    SetScrollSizes(GetPixelsPerWholeNote() * LAST_BAR, contentHeight);
    return 0;
  }
  void OnScrolled(int dx, int dy, int flag) override {
    CLineWnd::OnScrolled(dx, dy, flag);
    Redraw();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GET_BAR_WIDTH) {
      const int n = LOWORD(wParam) ? LOWORD(wParam) : 4;
      const int d = HIWORD(wParam) ? HIWORD(wParam) : 4;
      return static_cast<LRESULT>(GetPixelsPerWholeNote()) * n / d;
    }
    if (message == WM_GET_ZOOM_X) return GetPixelsPerWholeNote();
    if (message == WM_GET_SCROLL_X) {
      CPoint scroll;
      GetScrollPosition(&scroll);
      return scroll.x;
    }
    if (message == WM_GET_HEADER_WIDTH) return m_nHeaderWidth;
    if (message == WM_GET_MARGIN_X) return m_nMarginX;
    if (message == WM_GET_LANE) return lane;
    if (message == WM_IS_PIANO_EDITOR) return piano;
    if (message == WM_IS_NOTE_CUT) return reinterpret_cast<const Note*>(wParam) == cutNote && cutNote;
    return CLineWnd::WindowProc(message, wParam, lParam);
  }
  void OnDraw(CDC* pDC) override {
    ++repaints;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(32, 36, 42));
    CRect column(0, 0, m_nHeaderWidth, client.bottom);
    pDC->FillSolidRect(&column, RGB(24, 27, 32));
    pDC->SetBkMode(TRANSPARENT);
    DrawBarGrid(pDC, client);
    DrawRulerLine(pDC);
    DrawFlagBandLine(pDC);
    DrawTempoBand(pDC);
    DrawBeatBand(pDC);
    DrawTempoMarks(pDC);
    DrawBeatMarks(pDC);
    DrawFlags(pDC);
    CPoint scroll;
    GetScrollPosition(&scroll);
    DrawPlayCursor(pDC, scroll.x);
    m_bStale = 0;
  }

  int Stale() const { return m_bStale; }
  void SetHeaderSizes(int ruler, int flag, int tempo, int beat, int line) {
    m_nRulerHeight = ruler;
    m_nFlagBandHeight = flag;
    m_nTempoBandHeight = tempo;
    m_nBeatBandHeight = beat;
    m_nBeatLineWidth = line;
  }
  CPoint Line() const { return m_szLine; }
  CRect CursorRect(int x) { return PlayCursorRect(x); }
  CPoint Page() const { return m_szPage; }

private:
  // Bar numbers and lines in the ruler, as the editors draw theirs.
  void DrawBarGrid(CDC* pDC, const CRect& client) {
    CPen pen(PS_SOLID, 1, RGB(73, 109, 130));
    CPen* old = pDC->SelectObject(&pen);
    pDC->SetTextColor(RGB(146, 200, 220));
    for (const BarLine& line : GetBarLines(m_nHeaderWidth, client.right)) {
      pDC->MoveTo(line.x, m_nRulerTop + 14);
      pDC->LineTo(line.x, m_nRulerHeight);
      CString number;
      number.Format(u" %d", line.bar + 1);
      pDC->TextOut(line.x, m_nRulerTop + 1, number);
    }
    pDC->SelectObject(old);
  }
};
