// The speech-line grid: the lines of the current speech track, each with its
// text (edited in place), its role, four prosody knobs, three mood knobs
// with their chart, and the syllable histogram; the selected line plays
// alone. It holds no data of its own: every value lives in the segment, and
// the document's notices keep it in step with the other views.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Resource.h"
#include "circular_slider.h"
#include "histogram_ctrl.h"
#include "list_ctrl.h"
#include "pie_chart_ctrl.h"
#include "player.h"
#include "track_data.h"
#include "ui_wnd.h"
#include "ui_wnd_handler.h"

class CButton;
class CStatic;
class CZovaDoc;

constexpr UINT IDC_SPEAK_KNOB_FIRST = 100;
constexpr int SPEAK_KNOB_COUNT = 7;
constexpr UINT IDC_SPEAK_PIE_CHART = 107;
constexpr UINT IDC_SPEAK_HISTOGRAM = 1221;

// The voices the role popup offered last, and the cell it was opened on.
struct SpeakRolePopup {
  int listId = 0;
  int row = -1;
};
extern std::vector<std::u16string> g_speakRoleNames;
extern SpeakRolePopup g_speakRolePopup;

class CSpeakGridWndHandler : public LibUIDK::CUIWndHandler {
public:
  CSpeakGridWndHandler();
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override;

  int OnCreate(CWnd* wnd, WPARAM wParam, LPARAM lParam);
  int OnPlay(CWnd* wnd, WPARAM wParam, LPARAM lParam);
  int OnEmotionSplit(CWnd* wnd, WPARAM wParam, LPARAM lParam);
  int OnCellClick(CWnd* wnd, WPARAM wParam, LPARAM lParam);
  int OnEndLabelEdit(CWnd* wnd, WPARAM wParam, LPARAM lParam);
  int OnRoleCommand(CWnd* wnd, WPARAM wParam, LPARAM lParam);
};

class CSpeakGridWnd : public LibUIDK::CUIWnd {
public:
  CSpeakGridWnd();
  ~CSpeakGridWnd() override;

  int SetSkinWindowId() override { return m_skinWindowId = IDW_SPEAK_GRID; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  // The main window's side: the track whose lines are listed, then a refill.
  // Another track lets the selected line go.
  void SetShownTrack(SpeakTrackData* track);
  SpeakTrackData* GetShownTrack() const { return m_pTrack; }
  void RefillList();
  int AddRow(SpeakSegment* segment);
  int FindRow(const Segment* segment) const;
  SpeakSegment* GetSelectedLine() const { return m_pSelected; }

  // Knob i (0-6) stores its position in byte i of the selected line; -1
  // without one. The chart follows the three mood bytes.
  int ApplyKnobs();
  // The mood knobs after a chart splitter moved; -1 without a line or notice.
  int ApplySplit(const PieSplitNotice* notice);
  // The voice of role popup item `index` for the remembered row; -1 when
  // either is gone.
  int ChooseRole(int index);
  int PlaySelectedLine();
  // The list's answer to an ended label edit: non-zero keeps the typed text.
  int EndLabelEdit(int row, const char16_t* text);

  CListCtrl* GetList() const { return m_pList; }
  CCircularSliderCtrl& GetKnob(int i) { return m_knobs[static_cast<std::size_t>(i)]; }
  CPieChartCtrl& GetChart() { return m_chart; }
  CHistogramCtrl& GetHistogram() { return m_histogram; }

private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnRowChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnRowRightClick(WPARAM wParam, LPARAM lParam);
  LRESULT OnRowDblClick(WPARAM wParam, LPARAM lParam);
  LRESULT OnHistogramMode(WPARAM wParam, LPARAM lParam);
  LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnTrackChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnSpeakSegmentChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnSegmentChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteLine(WPARAM wParam, LPARAM lParam);
  LRESULT OnAddLine(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteAllLines(WPARAM wParam, LPARAM lParam);
  LRESULT OnRoleCommandMap(WPARAM wParam, LPARAM lParam);
  LRESULT OnSize(WPARAM wParam, LPARAM lParam);

  void FetchSkinControls();
  void CreateKnobs();
  void CreateChart();
  void FillRow(int row, SpeakSegment* segment);
  SpeakSegment* SegmentAt(int row) const;
  // The line goes to the grid and the histogram together.
  void SelectLine(SpeakSegment* segment);
  void ShowNoLine();
  void ShowMoodShares();
  // Removed lines are parked and recorded, so an undo brings them back.
  void DeleteLines(const std::vector<Segment*>& lines);
  void MarkModified();
  void EnableChildren(BOOL enable);

  // Carries the player's busy mode to the main window.
  class BusyRelay : public BusyModeTarget {
  public:
    void SetBusyMode(int on) override;
  };

  CListCtrl* m_pList = nullptr;
  CButton* m_pPlay = nullptr;
  std::array<CStatic*, 3> m_moodLabels{};
  std::array<CButton*, 3> m_modeRadios{};
  LibUIDK::CWLWnd* m_pHistogramPlace = nullptr;
  std::array<LibUIDK::CRectCtrl*, SPEAK_KNOB_COUNT> m_knobPlaces{};
  LibUIDK::CRectCtrl* m_pChartPlace = nullptr;
  std::array<CCircularSliderCtrl, SPEAK_KNOB_COUNT> m_knobs;
  CPieChartCtrl m_chart;
  CHistogramCtrl m_histogram;
  SpeakTrackData* m_pTrack = nullptr;
  CString m_strParam;
  SpeakSegment* m_pSelected = nullptr;
  COLORREF m_knobText = RGB(0, 0, 0);
  COLORREF m_knobDisabledText = RGB(127, 127, 127);
  BusyRelay m_busyRelay;
};
