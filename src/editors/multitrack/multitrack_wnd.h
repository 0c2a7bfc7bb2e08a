// The arrangement view: one row per document track, in the document's
// order, each with its header in the header column and its segments as
// windowless controls on the shared timeline; above them a 40-pixel band
// with the play flags, bar numbers and beat ticks. One row is current; the
// main window shows the editor for it below.
#pragma once

#include <memory>
#include <vector>

#include "line_wnd.h"
#include "track_rows.h"

class CMultiTrackWnd : public CLineWnd {
public:
  CMultiTrackWnd();
  ~CMultiTrackWnd() override;

  // Rows.
  CTrack* FindTrack(const TrackKey& key) const;
  CTrack* GetTrackAt(int index) const;
  int IndexOfTrack(const CTrack* row) const;
  int GetTrackCount() const { return static_cast<int>(m_rows.size()); }
  CTrack* FindTrackOfSegment(const Segment* segment) const;
  CTrack* GetCurrentTrack() const { return m_pCurrentTrack; }
  int RowFromY(POINT client);
  int GetRowHeight();
  int GetSegmentRect(const TrackKey& key, const Segment* segment, LPRECT rect);
  int AddSegmentCtrl(Segment* segment, const TrackKey& key);
  int RemoveTrack(const TrackKey& key);
  void LayoutTrackTags();
  void RelayoutSegments();
  int SegmentHitTest(int* rowIndex, POINT client);
  void DeselectAllSegments();
  int DeleteSelectedSegments();
  int EnableTracks(BOOL enable);
  void DragRectToTicks(const RECT& rect, int* tick, int* length);
  // A segment control leaves its row: nothing of the view may point at it.
  void ForgetControl(const LibUIDK::CWLWnd* control);
  int GetDragDelta() const { return m_nDragDelta; }
  CSingSegmentWLCtrl* GetLastDoubleClicked() const { return m_pLastDblClkSing; }
  const RECT& GetBandRect() const { return m_band.rect; }

  // The base's hooks.
  int GetPixelsPerWholeNote() override;
  void LayoutRows() override;
  void LayoutTimeItems() override;
  int OnSegmentChanged(const TrackKey& key, Segment* segment, int code) override;
  int OnTrackChanged(const TrackKey& key, TrackData* track, int code) override;
  LibUIDK::CWLWnd* HitTest(int x, int y, int flag) override;
  void OnScrolled(int dx, int dy, int flag) override;
  int UpdateScrollSizes() override;
  void OnDraw(CDC* pDC) override;

  virtual void DrawGrid(CDC* pDC, int scrollX, int headerOnly);
  virtual void DrawTracks(CDC* pDC, int scrollX, int scrollY, int ppw);
  virtual void DrawPianoViewFrame(CDC* pDC, int scrollX, int ppw);
  virtual int DrawDragPreview(CTrack* row, CDC* pDC, int delta);
  virtual void RebuildBackBuffer(int scrollX, int scrollY);

  // The entry points (multitrack_routing.cpp).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  // Message dispatch goes through this virtual, so without the override the handlers above would
  // not be found.
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
  LRESULT OnWindowlessCreated(WPARAM wParam, LPARAM lParam);
  LRESULT OnSpeakSegmentChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
  LRESULT OnInitialUpdate(WPARAM wParam, LPARAM lParam);
  LRESULT OnImportAccompaniment(WPARAM wParam, LPARAM lParam);

  static constexpr int kRowHeights[] = {8, 16, 32, 43, 128, 192, 256};
  static constexpr int kPixelsPerWholeNote[] = {8,   16,  32,  64,  128, 192, 256,  320,  384,  448,
                                                512, 576, 640, 704, 832, 960, 1216, 1472, 1920, 2432};

private:
  // The client y of the first row when nothing is scrolled; header and segment positions both
  // build on it.
  int TrackTop() const { return GetHeaderHeight(); }
  int RowTop(int index);
  int AddTrackRow(const TrackKey& before, TrackData* track);
  void RemoveTrackRow(TrackData* track);
  // Gives null for a kind without a row class; the track itself must not be null.
  std::unique_ptr<CTrack> MakeRow(TrackData* track);
  void RebuildAndRedraw();
  void RedrawHeaders();
  void SendCurrentTrackChanged(CTrack* row, int x, int y);
  void OpenSegmentOf(CTrack* row);

  // The children's notices that WindowProc hands on
  // (multitrack_routing.cpp).
  void OnChildNotice(const NMHDR* header);

  // Mouse editing (multitrack_mouse.cpp): the handlers the routing calls
  // for the mouse messages and notices before the base sees them.
  void MakeCurrent(CTrack* row, int x, int y);
  void BeginBand(CPoint pt);
  void TrackBand(CPoint pt);
  void EndBand();
  void DrawBandFrame(const RECT& from, const RECT& to);
  bool OnSegmentPress(LibUIDK::WLMOUSE* mouse);
  void OnSegmentMove(LibUIDK::WLMOUSE* mouse);
  void OnMoveOffSegment(WPARAM keys, CPoint client);
  void OnSegmentRelease(LibUIDK::WLMOUSE* mouse);
  void OnSegmentDoubleClick(LibUIDK::WLMOUSE* mouse);
  bool EraseSpeakSegment(CSpeakSegmentWLCtrl* control, CPoint client);
  int SegmentDragDelta(CSegmentWLCtrl* control, int mode, int x, int y);
  void OnHeaderClick(const NMHDR* header);
  void OnKitMoved(const LibUIDK::NMWLMOVE* move);
  void OnRightButtonDown(CPoint pt);
  void OnSegmentDrawn(const NMSEGMENTDRAWN* drawn);
  void DiscardDrawnSegment();

  CBitmap m_bmpCache;
  COLORREF m_crHeaderLine = RGB(124, 124, 124);
  CTrack* m_pCurrentTrack = nullptr;
  // A press on the view, and one on a segment control: each release makes
  // the row under it current.
  int m_bPressed = 0;
  int m_bSegmentPressed = 0;
  // The pencil's or the line tool's band over a speech row, from the press
  // that began it to the release that draws its line.
  struct Band {
    int active = 0;
    int pressRow = -1;  // the row index under the press
    CTrack* row = nullptr;
    RECT rect{0, 0, 0, 0};
  };
  Band m_band;
  CSingSegmentWLCtrl* m_pLastDblClkSing = nullptr;
  CTrack* m_pTargetTrack = nullptr;
  std::unique_ptr<SpeakSegment> m_pDrawnSegment;  // while its row is asked to take it
  UINT m_nNextCtrlId = 3000;
  LibUIDK::HKITIMAGE m_pCurrentRowPicture = nullptr;
  CPoint m_ptCurrentRowResize{4, 4};
  std::vector<std::unique_ptr<CTrack>> m_rows;
};

// Null when the window is null or of another class.
CMultiTrackWnd* MultiTrackWndOf(CWnd* wnd);
