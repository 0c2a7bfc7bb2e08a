// The timeline base of both editors: the header strip (ruler, flag, tempo and
// time-signature bands), the header column, the skinned scroll bars and zoom
// sliders, tick/pixel conversion, snapping, scrolling, the play cursor, the
// ruler click, back-buffer painting, and the tempo marks, time-signature marks
// and play flags of the header.
//
// A derived view supplies the zoom (GetPixelsPerWholeNote, WM_GET_BAR_WIDTH,
// WM_GET_ZOOM_X), the content size (UpdateScrollSizes), its rows and its own
// drawing (OnDraw). The base asks through these virtuals and through messages
// sent to its own window, so the derived view answers first.
#pragma once

#include <vector>

#include "gdi_objects.h"
#include "mark_controls.h"
#include "picture_cache.h"
#include "scroll_bar.h"
#include "slider.h"
#include "time_base.h"
#include "ui_wnd.h"
#include "view_messages.h"
#include "wnd.h"

class CZovaDoc;
class Segment;
class SingSegment;
class TrackData;
struct Note;
struct TrackKey;

// The window class both editors register.
inline constexpr const char16_t* LINE_VIEW_CLASS = u"LineView32";

// Guides drawn while a mark or flag is dragged.
constexpr COLORREF GUIDE_COLOR = RGB(94, 94, 206);
constexpr int GUIDE_WIDTH = 2;
constexpr int GUIDE_HEIGHT = 15;
// The play flags keep at least this many ticks between them.
constexpr int FLAG_MIN_DISTANCE = 480;

class CLineWnd : public CWnd, public LibUIDK::CControlBase {
public:
  CLineWnd();
  ~CLineWnd() override;

  // Window creation, virtual in this order.
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  virtual BOOL CreateInRect(DWORD style, LibUIDK::CRectCtrl* placeholder, CWnd* parent, UINT id);
  using CWnd::Create;

  // Scrolling: low byte of the code pair the horizontal SB_* code, high byte
  // the vertical (0xFF keeps an axis). Both answer 1 when something moved.
  virtual int ScrollByCode(UINT codePair, int thumbPos, BOOL doScroll);
  virtual int ScrollBy(int dx, int dy, BOOL doScroll);

  // Hooks of the derived views.
  virtual int GetPixelsPerWholeNote();
  virtual void LayoutRows();
  virtual void LayoutTimeItems();
  virtual int OnMarkerChanged(Marker* marker, int code);
  virtual int OnTempoChanged(Tempo* tempo, int code);
  virtual int OnBeatChanged(Beat* beat, int code);
  virtual int OnSegmentChanged(const TrackKey& key, Segment* segment, int code);
  virtual int OnTrackChanged(const TrackKey& key, TrackData* track, int code);
  virtual int OnNoteChanged(SingSegment* segment, Note* note, int code);
  // The windowless control under a client point: the flags, then the tempo
  // and time-signature marks, last created first; null when none.
  virtual LibUIDK::CWLWnd* HitTest(int x, int y, int flag);
  virtual void OnScrolled(int dx, int dy, int flag);
  // Computes the content size and calls SetScrollSizes; -1 in the base.
  virtual int UpdateScrollSizes();
  virtual void SetTool(int tool);
  virtual void Redraw();
  virtual void OnDraw(CDC* pDC);
  virtual int DrawSkinBackground(CDC* pDC);
  virtual void DrawRulerLine(CDC* pDC);
  virtual void DrawFlagBandLine(CDC* pDC);
  virtual void DrawTempoBand(CDC* pDC);
  virtual void DrawBeatBand(CDC* pDC);
  virtual void DrawTempoMarks(CDC* pDC);
  virtual void DrawBeatMarks(CDC* pDC);
  virtual void DrawFlags(CDC* pDC);
  // 1 when the cursor lies left of the header edge or has no picture.
  virtual int DrawPlayCursor(CDC* pDC, int scrollX);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  // Geometry, in client pixels.
  int GetHeaderHeight() const;
  int GetRulerRect(LPRECT rect) const;
  int GetTempoBandRect(LPRECT rect) const;
  int GetBeatBandRect(LPRECT rect) const;
  int TickToX(int tick);
  int XToTick(int x);
  // Down onto the quantize grid, toward tick 0.
  int XToSnappedTick(int x);
  // A distance rounded to whole grid units (a half rounds down).
  int SnapX(int distance);
  int BarToX(int bar);
  // 0 with the bar and the 1-based beat under x; -1 when no bar lies there.
  int XToBarBeat(int x, int* bar, int* beat);
  // The bars that begin at a client x from left up to (not including)
  // right, in time order, up to the last bar. The views draw their grids from
  // it: bars of no width (a small signature at a small zoom) are left out, so
  // a grid always ends.
  struct BarLine {
    int bar;
    int x;
  };
  std::vector<BarLine> GetBarLines(int left, int right);
  // The snapped tick of a dragged control's left edge for a point given in
  // the control's coordinates.
  int ControlPosToTick(LibUIDK::CWLWnd* control, int x, int y);
  void GetScrollPosition(LPPOINT point) const;
  int ScrollToPosition(int x, int y);
  void ApplyScroll(int x, int y);
  void SetScrollSizes(int width, int height);
  void UpdateScrollBars();
  int WheelScroll(BOOL vertical, int delta);
  void HandleWheel(UINT flags, short delta, int screenX, int screenY);
  // 1 when it scrolled left to right, 2 right to left, 0 when the cursor
  // was visible.
  int EnsureCursorVisible();
  void Activate();
  BOOL IsActive() const { return m_bActive; }
  int GetQuantizeDivision();
  int GetGridDivision();
  void NotifyQuantizeChanged();
  int GetTool() const { return m_nTool; }
  CPoint GetPressPoint() const { return m_ptPress; }
  LibUIDK::CWLWnd* GetScrollArea() { return &m_wndScrollArea; }
  int GetHeaderWidth() const { return m_nHeaderWidth; }
  int GetMarginX() const { return m_nMarginX; }
  int GetScrollBarSize() const { return m_nScrollBarSize; }
  LibUIDK::CSliderCtrlEx& GetHorZoomSlider() { return m_sldHorZoom; }
  LibUIDK::CSliderCtrlEx& GetVerZoomSlider() { return m_sldVerZoom; }
  LibUIDK::CScrollBarEx& GetHorScrollBar() { return m_wndHScrollBar; }
  LibUIDK::CScrollBarEx& GetVerScrollBar() { return m_wndVScrollBar; }
  CBitmap* GetBackBufferBitmap() { return &m_bmpBack; }

  // Tempo and time-signature marks and play flags.
  int AddTempoMark(Tempo* tempo);
  int RemoveTempoMarkAt(int index);
  int PlaceTempoMarks();
  int GetTempoMarkRect(const Tempo* tempo, LPRECT rect);
  int TempoMarkHitTest(int x, int y) const;
  int SelectTempoMark(BOOL ctrlDown, BOOL shiftDown, int index, BOOL onPress);
  int ClearTempoSelection();
  int OnTempoMarkReleased(CTempoWLCtrl* control, int x, int y);
  int DeleteSelectedTempos();
  int AddBeatMark(Beat* beat);
  int RemoveBeatMarkAt(int index);
  int PlaceBeatMarks();
  int GetBeatMarkRect(const Beat* beat, LPRECT rect);
  int BeatMarkHitTest(int x, int y) const;
  int SelectBeatMark(BOOL ctrlDown, BOOL shiftDown, int index, BOOL onPress);
  int ClearBeatSelection();
  int OnBeatMarkReleased(CBeatWLCtrl* control, int x, int y);
  int DeleteSelectedBeats();
  int ShowStartFlag(BOOL show, Marker* marker);
  int ShowEndFlag(BOOL show, Marker* marker);
  int GetFlagRect(BOOL isStart, int tick, LPRECT rect);
  int PlaceFlags();
  const std::vector<CTempoWLCtrl*>& GetTempoMarks() const { return m_tempoMarks; }
  const std::vector<CBeatWLCtrl*>& GetBeatMarks() const { return m_beatMarks; }
  CPPFlagWLCtrl& GetStartFlag() { return m_startFlag; }
  CPPFlagWLCtrl& GetEndFlag() { return m_endFlag; }

  // Message-map handlers.
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
  LRESULT OnSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
  LRESULT OnWindowlessCreated(WPARAM wParam, LPARAM lParam);
  LRESULT OnPlayPosChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnDocMarkerChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnDocTempoChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnDocBeatChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnDocSegmentChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnDocTrackChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnDocNoteChanged(WPARAM wParam, LPARAM lParam);

protected:
  // The document the view edits, through the main window; may be null.
  CZovaDoc* GetDocument() const;
  // WM_GET_QUANTIZE_TICKS and WM_GET_GRID_TICKS asked of the own window.
  int QuantizeTicks();
  int GridTicks();
  // The cursor's picture rectangle at a client x.
  CRect PlayCursorRect(int x);
  int PlayCursorX(int playPos, int scrollX);
  // The windowless mouse messages of the marks and flags; true when the
  // message must be answered 1 (the eraser deleted the control).
  bool OnWindowlessMouse(UINT message, LibUIDK::WLMOUSE* mouse);
  // The pressed control while it still exists: a derived view's control may
  // have been deleted since its press.
  LibUIDK::CWLWnd* GetPressedControl() const;

  // Members, in the order the derived views know them; sizes may be set by
  // a derived view's constructor.
  LibUIDK::CScrollBarEx m_wndVScrollBar;
  LibUIDK::CScrollBarEx m_wndHScrollBar;
  int m_nScrollBarSize = 18;
  LibUIDK::CSliderCtrlEx m_sldHorZoom;
  int m_nHorZoomLength = 70;
  LibUIDK::CSliderCtrlEx m_sldVerZoom;
  int m_nVerZoomLength = 70;
  CPoint m_ptPress{0, 0};
  int m_nTool = TOOL_PENCIL;
  std::vector<CTempoWLCtrl*> m_tempoMarks;  // owned, in time order
  std::vector<CBeatWLCtrl*> m_beatMarks;    // owned, in time order
  int m_bRulerClickPending = 0;
  int m_nSelectAnchor = -1;
  CBitmap m_bmpBack;
  LibUIDK::CWLWnd m_wndScrollArea;
  CPPFlagWLCtrl m_startFlag;
  CPPFlagWLCtrl m_endFlag;
  LibUIDK::HKITIMAGE m_pCursorPicture = nullptr;
  CPoint m_ptCursorResize{5, 0};
  int m_nContentWidth = 0;
  int m_nContentHeight = 0;
  int m_nDeviceWidth = 0;
  int m_nDeviceHeight = 0;
  CPoint m_szPage{0, 0};
  CPoint m_szLine{0, 0};
  CFont m_fontLabel;
  COLORREF m_crLabel = RGB(197, 197, 197);
  COLORREF m_crRulerLine = RGB(35, 105, 107);
  int m_nRulerHeight = 29;
  int m_nRulerTop = 1;
  int m_nFlagBandHeight = 16;
  COLORREF m_crFlagBandLine = RGB(86, 86, 86);
  int m_nTempoBandHeight = 16;
  COLORREF m_crTempoBandLine = RGB(86, 86, 86);
  int m_nBeatBandHeight = 16;
  COLORREF m_crBeatBandLine = RGB(205, 205, 205);
  int m_nBeatLineWidth = 3;
  int m_nHeaderWidth = 307;
  int m_nMarginX = 0;
  int m_bActive = 0;
  LibUIDK::CWLWnd* m_pPressedCtrl = nullptr;
  int m_nDragDelta = 0;
  int m_bStale = 1;

private:
  template <typename Mark, typename Entry>
  int AddMark(std::vector<Mark*>& marks, Entry* entry, LPCTSTR className, UINT firstId);
  template <typename Mark>
  void FileMark(std::vector<Mark*>& marks, Mark* mark);
  void SortMarks();
  void MoveHeaderControl(LibUIDK::CWLWnd* control, const CRect& rect);
  void DrawBand(CDC* pDC, int top, int height, int lineWidth, COLORREF lineColor, LPCTSTR label);
  int ShowFlag(CPPFlagWLCtrl& flag, BOOL show, Marker* marker, UINT id);
  void OnWindowlessPress(LibUIDK::CWLWnd* control, CPoint client, bool& deleted);
  void OnWindowlessMove(LibUIDK::CWLWnd* control, CPoint client);
  void OnWindowlessRelease(LibUIDK::CWLWnd* control, CPoint client);
  bool EraseMark(LibUIDK::CWLWnd* control);
  int FlagDragTick(const CPPFlagWLCtrl& flag, int x);
  int BeatDragDelta(const CBeatWLCtrl& mark, int x, bool* onBar);
  // Guides are painted over the view's drawing at every paint while set.
  void ShowGuides(int delta);
  void HideGuides();
  std::vector<int> GuideXs(int delta);
  int GuideTop() const;
  void RequestMarkAt(CPoint client);
  void NotifyParent(UINT message, WPARAM wParam, LPARAM lParam);

  std::vector<int> m_guideXs;
  int m_nGuideTop = 0;
  unsigned long long m_nPressedSerial = 0;
};

// The line view under a window handle, or null.
CLineWnd* LineWndFromHandle(HWND hWnd);
