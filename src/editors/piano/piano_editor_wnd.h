// The piano roll of one singing segment: a timeline view whose header column
// is a 128-key keyboard and whose rows are keys (row 0 "G10" at the top, row
// 127 "C0"). Notes are windowless note boxes, each with ten timing marks and
// two labels; the view works in one of six lanes: notes, timing marks, and
// the pitch, volume, vibrato-depth and vibrato-rate lines.
//
// Every message enters in piano_routing.cpp (the message map,
// PreTranslateMessage, OnCommand, WindowProc, OnChildNotify and the mouse
// routing), which hands it to the file holding the work: the window, its
// geometry and the document notices in piano_editor_wnd.cpp; the keyboard in
// piano_keyboard.cpp; note editing in note_editing.cpp; the line lanes in
// piano_lines.cpp; the timing lane in timing_lane.cpp; painting in
// piano_drawing.cpp. The state of each mouse gesture is a struct of
// piano_gestures.h.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Resource.h"
#include "accelerators.h"
#include "edit.h"
#include "line_stroke.h"
#include "line_wnd.h"
#include "note_controls.h"
#include "note.h"
#include "order_notes.h"
#include "piano_gestures.h"
#include "segment.h"
#include "zova_doc.h"

constexpr int PIANO_KEY_COUNT = 128;
constexpr int PIANO_WHITE_KEYS = 75;
constexpr int PIANO_BLACK_KEYS = 53;
constexpr int PIANO_KEY_COLUMN_WIDTH = 83;
constexpr int PIANO_BLACK_KEY_WIDTH = 48;
constexpr int PIANO_LANE_COUNT = 6;
constexpr int PIANO_LYRIC_LIMIT = 8;

// The key names by row, "G10" at row 0 down to "C0" at row 127.
extern std::array<CString, PIANO_KEY_COUNT> g_keyNames;
void FillKeyNames();

// The default lyric of a drawn note by its key number (0 = C0).
void SetSolfegeLyric(Note* note, int key);

// The row of the white or black key with that index, -1 out of range.
int WhiteKeyToRow(int index);
int BlackKeyToRow(int index);

class CPianoEditorWnd : public CLineWnd {
public:
  CPianoEditorWnd();
  ~CPianoEditorWnd() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  using CLineWnd::Create;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The base's hooks.
  int GetPixelsPerWholeNote() override;
  void LayoutRows() override;
  void LayoutTimeItems() override;
  int OnTrackChanged(const TrackKey& key, TrackData* track, int code) override;
  int OnNoteChanged(SingSegment* segment, Note* note, int code) override;
  LibUIDK::CWLWnd* HitTest(int x, int y, int flag) override;
  void OnScrolled(int dx, int dy, int flag) override;
  int UpdateScrollSizes() override;
  void SetTool(int tool) override;
  void OnDraw(CDC* pDC) override;

  virtual BOOL UpdateCursor();
  virtual int DrawBarLines(CDC* pDC, int scrollX, int headerOnly);
  virtual int DrawKeys(CDC* pDC);
  virtual int DrawPressedKeys(CDC* pDC);
  virtual int DrawKeyRows(CDC* pDC, int scrollX, int ppw);
  virtual int DrawVOLScale(CDC* pDC);
  virtual int DrawVIAScale(CDC* pDC);
  virtual int DrawVIFScale(CDC* pDC);
  virtual int DrawNotes(CDC* pDC);
  virtual int DrawDragPreview(CDC* pDC, int deltaTicks, int deltaRows);
  virtual int DrawVOLLines(CDC* pDC);
  virtual int DrawPITLines(CDC* pDC);
  virtual int DrawVIALines(CDC* pDC);
  virtual int DrawVIFLines(CDC* pDC);
  virtual int RenderBackBuffer(int scrollX, int scrollY);

  // The segment and its note boxes.
  int SetSegment(SingSegment* segment, int centerTick);
  SingSegment* GetSegment() const { return m_pEditSegment; }
  int AddNoteCtrl(Note* note, BOOL grow);
  int RemoveNoteCtrlAt(int index);
  int RemoveAllNoteCtrls();
  int FindNoteCtrlIndex(const Note* note) const;
  CNoteWLCtrl* FindNoteCtrl(const Note* note) const;
  COrderNotes& GetNoteCtrls() { return m_noteCtrls; }

  int SetLane(int lane);
  int GetLane();
  int GetVisibleArea(PianoViewRange* range);
  int CenterOnTick(int tick);

  // Geometry.
  int RowHeight() const;
  int RowToY(int row);
  int GetNoteRect(const Note* note, LPRECT rect);
  int RectToNote(const RECT& rect, Note* note);
  CRect GetNoteAreaRect() const;
  int GetNoteAreaMidY() const;
  int GetSegmentStartX();
  int GetSegmentEndX();
  CPoint LinePointToScreen(int tick, int value);
  CPoint ScreenToLinePoint(int x, int y);
  CPoint PitchPointToScreen(int tick, int cents);
  CPoint ScreenToPitchPoint(int x, int y);
  // A line's points as client points; kind 2 the pitch scale, 3 the
  // middle-line scale. Only the stretch over the note area's x range is
  // kept, with one point beyond each edge.
  int LineToPolyline(const ParamLine* line, std::vector<CPoint>& out, int kind, int keepLast);
  int LineToScreenList(const ParamLine* line, std::vector<CPoint>& out, int kind);
  int GetTMGMarkRect(const Note* note, int t, BOOL initial, LPRECT rect);
  static int GetTMGMarkRectAt(const RECT& client, int headerHeight, int ppw, int scrollX, int tickX, BOOL initial,
                              LPRECT rect);

  // The keyboard.
  int CreateWhiteKeys();
  int CreateBlackKeys();
  int LayoutWhiteKeys();
  int LayoutBlackKeys();
  CRect WhiteKeyRect(int index) const;
  CRect BlackKeyRect(int index) const;
  LibUIDK::CWLButton* GetWhiteKey(int index) { return m_whiteKeys[index].get(); }
  LibUIDK::CWLButton* GetBlackKey(int index) { return m_blackKeys[index].get(); }
  int GetPressedWhiteKey() const { return m_nPressedWhiteKey; }
  int GetPressedBlackKey() const { return m_nPressedBlackKey; }

  // Note editing.
  LibUIDK::CWLWnd* HitTestNote(int x, int y);
  int SelectAllNotes(BOOL selected);
  int ClickNote(BOOL ctrlHeld, BOOL shiftHeld, CNoteWLCtrl* note, BOOL press);
  int SelectNotesInBand();
  int FinishNoteDrag(CNoteWLCtrl* note, int deltaTicks, int deltaRows, CPoint point);
  int DeleteSelectedNotes();
  int CopyNotes(int cut);
  BOOL IsNoteCut(const Note* note);
  int PasteNotes();
  int BeginLyricEdit(CNoteWLCtrl* note);
  void OnLyricEditKillFocus();
  int InputLyrics(CNoteWLCtrl* start, const CString& text, BOOL chineseMode);
  CEdit* GetLyricEdit() { return m_pLyricEdit.get(); }
  CNoteWLCtrl* GetLyricNoteCtrl() const { return m_pLyricNoteCtrl; }

  // The line lanes.
  LineStroke& GetStroke(int lane);
  int BuildEffectiveVOLLine(std::vector<CPoint>& out, const std::vector<CPoint>& generated);
  int BuildEffectiveVIALine(std::vector<CPoint>& out, const std::vector<CPoint>& generated);
  int BuildEffectiveVIFLine(std::vector<CPoint>& out, const std::vector<CPoint>& generated);
  int BuildPITDisplayLine(std::vector<CPoint>& out, const std::vector<CPoint>& generated);

  // The timing lane.
  int UpdateTMGLineColor(const Note* note, CTMGLineWLCtrl* mark, int index);

  BOOL GetQuantizeTriplet() const { return m_bQuantizeTriplet; }
  void SetQuantizeTriplet(BOOL on) { m_bQuantizeTriplet = on; }
  BOOL GetGridTriplet() const { return m_bGridTriplet; }
  void SetGridTriplet(BOOL on) { m_bGridTriplet = on; }
  UINT GetClipboardFormat() const { return m_nClipboardFormat; }

  // Message-map handlers.
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnLyricKillFocus(WPARAM wParam, LPARAM lParam);
  LRESULT OnNoteCtrlCreated(WPARAM wParam, LPARAM lParam);
  LRESULT OnNoteTimingChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnInitialScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnButtonClicked(WPARAM wParam, LPARAM lParam);

private:
  // Window and notices.
  void OnLaneChanged(int lane);
  void PlaceNoteCtrl(CNoteWLCtrl* control, bool invalidate);
  void PlaceTimingMarks(CNoteWLCtrl* control);
  void CreateTimingMarks(CNoteWLCtrl* control);
  void BindStrokes();
  void RebuildPitContour();
  // Reads which notes a pending cut lists; the clipboard tells each change.
  void ReadPendingCut();
  void GrowForNote(const Note* note);
  void NotifySegmentChanged();
  void ShowTimingMarks(int lane);
  bool NearView(CNoteWLCtrl* control) const;
  void DropTimingMarks(CNoteWLCtrl* control);
  CZovaDoc* Doc() const { return GetDocument(); }
  // Keyboard.
  void OnKeyMouse(UINT id, UINT message);
  // A key released on the computer keyboard stops every previewed key.
  void ReleasePlayedKeys();
  void PlayKeyCommand(UINT command);
  bool KeyReachable(const CRect& rect) const;
  void SendToParent(UINT message, WPARAM wParam);
  // Note editing.
  bool OnNoteMouse(UINT message, LibUIDK::WLMOUSE* mouse);
  void UpdateNoteDrag(CNoteWLCtrl* control, CPoint pt);
  void EndNoteDrag(CNoteWLCtrl* control, CPoint host);
  void DeleteNotes(const std::vector<CNoteWLCtrl*>& controls);
  void UpdateNewNoteFrame(CPoint pt);
  void DrawNewNote();
  LRESULT OnNoteDrawn(Note* note);
  void UpdateBand(CPoint pt);
  void EndFrameDrag();
  void CancelPendingCut();
  // WM_NOTIFY to the parent, which reflects it back.
  LRESULT SendNotify(int code, NMHDR* header);
  std::vector<CNoteWLCtrl*> SelectedCtrls() const;
  // Line lanes.
  bool IsStrokeLane(int lane) const { return lane >= LANE_PIT && lane <= LANE_VIF; }
  CPoint LanePoint(int lane, CPoint client);
  int LaneDefault(int lane) const;
  void BeginStroke(CPoint pt);
  void ContinueStrokes(CPoint pt);
  void FinishStrokes();
  void ApplyStroke(int lane);
  void DrawLaneLines(CDC* pDC, int lane);
  void DrawScale(CDC* pDC, const char16_t* top, const char16_t* middle, const char16_t* bottom);
  int BuildEffectiveLine(std::vector<CPoint>& out, const std::vector<CPoint>& generated, int lane);
  // Timing lane.
  void OnTimingNotify(UINT code, NMHDR* header);
  void RubberResetMark(CTMGLineWLCtrl* mark);
  void BoundMarkRect(CTMGLineWLCtrl* mark, RECT& rect);
  // Drawing.
  void DrawTimingMarks(CDC* pDC, CNoteWLCtrl* control);
  void DrawBandFrame(CDC* pDC, const RECT& rect);

  int m_nViewWholeNotes = 30;
  std::array<int, 17> m_zoomXTable{64,  128, 192, 256, 320,  384,  448,  512, 576,
                                   640, 704, 832, 960, 1216, 1472, 1920, 2432};
  std::array<int, 10> m_rowHeightTable{4, 8, 10, 14, 18, 20, 24, 28, 32, 36};
  int m_nScaleWidth = 12;
  int m_nScaleHeight = 200;
  // One struct per mouse gesture, reset where the gesture ends.
  NoteDrag m_noteDrag;
  FrameDrag m_frameDrag;
  StrokeDrag m_strokeDrag;
  MarkDrag m_markDrag;
  int m_nPressedWhiteKey = -1;
  int m_nPressedBlackKey = -1;
  unsigned long long m_nAnchorSerial = 0;  // the Shift-range anchor, by serial
  BOOL m_bQuantizeTriplet = FALSE;
  BOOL m_bGridTriplet = FALSE;
  int m_nLane = LANE_NOR;
  COrderNotes m_noteCtrls;
  SingSegment* m_pEditSegment = nullptr;
  UINT m_nClipboardFormat = 0;
  std::unordered_map<const Note*, Note> m_pendingCut;  // each cut note's values when it was cut
  CNoteWLCtrl* m_pLyricNoteCtrl = nullptr;
  std::unique_ptr<CEdit> m_pLyricEdit;
  LineStroke m_volStroke;
  LineStroke m_pitStroke;
  LineStroke m_viaStroke;
  LineStroke m_vifStroke;
  ParamLine m_pitBaseContour;
  std::array<std::unique_ptr<LibUIDK::CWLButton>, PIANO_WHITE_KEYS> m_whiteKeys;
  std::array<std::unique_ptr<LibUIDK::CWLButton>, PIANO_BLACK_KEYS> m_blackKeys;
  LibUIDK::HKITIMAGE m_pHeaderImage = nullptr;
  LibUIDK::HKITIMAGE m_pPressedRowImage = nullptr;
  std::array<LibUIDK::HKITIMAGE, PIANO_LANE_COUNT> m_laneImages{};
  COLORREF m_crTmgB = RGB(179, 149, 255);
  COLORREF m_crTmgA = RGB(255, 174, 201);
  HACCEL m_hAccel = nullptr;
  CBitmap m_bmpScene;  // the rendered view; the play cursor goes over a copy
};
