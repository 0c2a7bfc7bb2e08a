#include "speak_grid_wnd.h"

#include <algorithm>

#include "buttons.h"
#include "data_exchange.h"
#include "dialogs.h"
#include "editor_frame.h"
#include "fixed_text.h"
#include "menu.h"
#include "skin.h"
#include "speech_line.h"
#include "voices.h"
#include "window_messages.h"
#include "zova_doc.h"

std::vector<std::u16string> g_speakRoleNames;
SpeakRolePopup g_speakRolePopup;

namespace {

constexpr int kTextColumn = 0;
constexpr int kRoleColumn = 1;
constexpr int kStartColumn = 2;
constexpr int kNewLineTick = 1920;
constexpr int kNewLineLength = 5760;

struct KnobSetting {
  UINT placeholder;
  const char16_t* background;
};
constexpr KnobSetting kKnobs[SPEAK_KNOB_COUNT] = {
    {IDC_WL_RECT_VOLUMN, u"CircularSlider2.png"}, {IDC_WL_RECT_SPEED, u"CircularSlider2.png"},
    {IDC_WL_RECT_PITCH, u"CircularSlider2.png"},  {IDC_WL_RECT_QUALITY, u"CircularSlider2.png"},
    {IDC_WL_RECT_STATE1, u"CircularSlider3.png"}, {IDC_WL_RECT_STATE2, u"CircularSlider4.png"},
    {IDC_WL_RECT_STATE3, u"CircularSlider5.png"},
};
constexpr const char16_t* kMoodNames[3] = {u"普通", u"高兴", u"悲伤"};
constexpr const char16_t* kMoodPictures[3] = {u"State1.png", u"State2.png", u"State3.png"};

// Byte i of a line: volume, speed, pitch, quality, then the three moods.
std::uint8_t& LineByte(SpeakSegment& s, int i) {
  std::uint8_t* bytes[SPEAK_KNOB_COUNT] = {&s.volume,      &s.speed,      &s.pitch,   &s.quality,
                                           &s.normalShare, &s.happyShare, &s.sadShare};
  return *bytes[i];
}

CSpeakGridWnd* GridOf(CWnd* wnd) { return dynamic_cast<CSpeakGridWnd*>(wnd); }

CString StartText(const CZovaDoc* doc, int tick) {
  int bar = 0, beat = 0, offset = 0;
  if (doc) doc->TickToBarBeat(tick, &bar, &beat, &offset);
  CString text;
  text.Format(u"%d:%d:%03d", bar, beat, offset);
  return text;
}

template <typename T>
T* ChildOf(CWnd* parent, int id) {
  return dynamic_cast<T*>(parent->GetDlgItem(id));
}

}  // namespace

// --- the handler ------------------------------------------------------

CSpeakGridWndHandler::CSpeakGridWndHandler() : CUIWndHandler(IDW_SPEAK_GRID) {}

const std::vector<LibUIDK::UIWNDHANDLERENTRY>& CSpeakGridWndHandler::GetHandlerTable() const {
  using H = CSpeakGridWndHandler;
  static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table{
      Message(WM_CREATE, &H::OnCreate),
      Message(WM_IUI_QUERY_HANDLER, &H::Empty),
      Command(IDC_BTN_PLAY, &H::OnPlay),
      Message(WM_PIE_SHARES_CHANGED, &H::OnEmotionSplit),
      Notify(LVN_CELLCLICKED, IDC_LSTCTRL_SEGMENT, &H::OnCellClick),
      Notify(LVN_ENDLABELEDITW, IDC_LSTCTRL_SEGMENT, &H::OnEndLabelEdit),
      Notify(LVN_ITEMCHANGED, IDC_LSTCTRL_SEGMENT, &H::Empty),
      CommandRange(ID_SPEAK_ROLE_FIRST, ID_SPEAK_ROLE_LAST, &H::OnRoleCommand),
  };
  return table;
}

int CSpeakGridWndHandler::OnCreate(CWnd* wnd, WPARAM, LPARAM) {
  for (int i = 0; i < 3; ++i) {
    if (CWnd* label = wnd->GetDlgItem(IDC_STA_STATE1 + i)) label->SetWindowText(kMoodNames[i]);
  }
  return 0;
}

int CSpeakGridWndHandler::OnPlay(CWnd* wnd, WPARAM, LPARAM) {
  if (CSpeakGridWnd* grid = GridOf(wnd)) grid->PlaySelectedLine();
  return 0;
}

int CSpeakGridWndHandler::OnEmotionSplit(CWnd* wnd, WPARAM wParam, LPARAM) {
  CSpeakGridWnd* grid = GridOf(wnd);
  return grid ? grid->ApplySplit(reinterpret_cast<const PieSplitNotice*>(wParam)) : -1;
}

int CSpeakGridWndHandler::OnCellClick(CWnd* wnd, WPARAM, LPARAM lParam) {
  CSpeakGridWnd* grid = GridOf(wnd);
  const auto* click = reinterpret_cast<const NMLISTVIEW*>(lParam);
  if (!grid || !click || click->iSubItem != kRoleColumn || click->iItem < 0) return 0;
  CListCtrl* list = grid->GetList();
  g_speakRolePopup = {static_cast<int>(click->hdr.idFrom), click->iItem};
  CZovaDoc* doc = GetEditorDocument();
  g_speakRoleNames = doc ? doc->speechVoiceNames : std::vector<std::u16string>{};
  CMenu popup;
  popup.CreatePopupMenu();
  // Item i carries ID_SPEAK_ROLE_FIRST + i.
  for (std::size_t i = 0; i < g_speakRoleNames.size() && ID_SPEAK_ROLE_FIRST + i <= ID_SPEAK_ROLE_LAST; ++i) {
    popup.AppendMenu(MF_STRING, ID_SPEAK_ROLE_FIRST + i, g_speakRoleNames[i].c_str());
  }
  CRect cell;
  list->GetSubItemRect(click->iItem, kRoleColumn, LVIR_BOUNDS, &cell);
  CPoint corner(cell.left, cell.bottom);
  list->ClientToScreen(&corner);
  popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, corner.x, corner.y, wnd);
  return 0;
}

int CSpeakGridWndHandler::OnEndLabelEdit(CWnd* wnd, WPARAM, LPARAM lParam) {
  CSpeakGridWnd* grid = GridOf(wnd);
  const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
  if (!grid || !info) return 0;
  return grid->EndLabelEdit(info->item.iItem, info->item.pszText);
}

int CSpeakGridWndHandler::OnRoleCommand(CWnd* wnd, WPARAM wParam, LPARAM lParam) {
  CSpeakGridWnd* grid = GridOf(wnd);
  // Only the popup's own commands, which come without a control.
  if (!grid || lParam != 0) return 0;
  grid->ChooseRole(static_cast<int>(LOWORD(wParam)) - static_cast<int>(ID_SPEAK_ROLE_FIRST));
  return 0;
}

// --- creation ---------------------------------------------------------

CSpeakGridWnd::CSpeakGridWnd() { SetHandler(std::make_unique<CSpeakGridWndHandler>()); }

CSpeakGridWnd::~CSpeakGridWnd() {
  if (GetSafeHwnd()) DestroyWindow();
}

const AFX_MSGMAP* CSpeakGridWnd::GetThisMessageMap() {
  using G = CSpeakGridWnd;
  static const AFX_MSGMAP map{
      LibUIDK::CUIWnd::GetThisMessageMap(),
      {
          MapMessage(WM_CREATE, &G::OnCreate),
          MapNotify(LVN_ITEMCHANGED, IDC_LSTCTRL_SEGMENT, &G::OnRowChanged),
          MapNotify(NM_RCLICK, IDC_LSTCTRL_SEGMENT, &G::OnRowRightClick),
          MapNotify(NM_DBLCLK, IDC_LSTCTRL_SEGMENT, &G::OnRowDblClick),
          MapCommand(IDC_RAD_VOLUMN, &G::OnHistogramMode),
          MapCommand(IDC_RAD_LEN, &G::OnHistogramMode),
          MapCommand(IDC_RAD_TON, &G::OnHistogramMode),
          MapMessage(WM_HSCROLL, &G::OnHScroll),
          MapMessage(WM_DOC_TRACK_CHANGED, &G::OnTrackChanged),
          MapMessage(WM_DOC_SPEAK_SEGMENT_CHANGED, &G::OnSpeakSegmentChanged),
          MapMessage(WM_DOC_SEGMENT_CHANGED, &G::OnSegmentChanged),
          MapCommand(ID_SPEAK_DELETE_LINE, &G::OnDeleteLine),
          MapCommand(ID_SPEAK_ADD_LINE, &G::OnAddLine),
          MapCommand(ID_SPEAK_DELETE_ALL_LINES, &G::OnDeleteAllLines),
          MapCommandRange(ID_SPEAK_ROLE_FIRST, ID_SPEAK_ROLE_LAST, &G::OnRoleCommandMap),
          MapMessage(WM_SIZE, &G::OnSize),
      },
  };
  return &map;
}

void CSpeakGridWnd::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_CMB_PARAM, m_strParam); }

LRESULT CSpeakGridWnd::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) != 0) return -1;
  FetchSkinControls();
  if (m_pHistogramPlace) {
    m_histogram.CreateInRect(WS_CHILD | WS_VISIBLE, m_pHistogramPlace, this, IDC_SPEAK_HISTOGRAM);
    m_histogram.SetBkImages(u"HistogramArea.png", nullptr);
    m_histogram.SetBkResizePoint(CPoint(6, 6));
    m_histogram.SetMode(HISTOGRAM_MODE_VOLUME);
  }
  if (m_pList) {
    m_pList->InsertColumn(kTextColumn, u"台词", LVCFMT_LEFT, 250);
    m_pList->InsertColumn(kRoleColumn, u"角色", LVCFMT_LEFT, 150);
    m_pList->InsertColumn(kStartColumn, u"开始时间", LVCFMT_LEFT, 150);
    const int order[3] = {kRoleColumn, kTextColumn, kStartColumn};
    m_pList->SetColumnOrderArray(3, order);
  }
  if (!GetSkinColor(u"IDR_COLOR_WHITE", &m_knobText)) m_knobText = RGB(0, 0, 0);
  if (!GetSkinColor(u"IDR_COLOR_GRAY2", &m_knobDisabledText)) m_knobDisabledText = RGB(127, 127, 127);
  CreateKnobs();
  CreateChart();
  if (m_modeRadios[0]) m_modeRadios[0]->SetCheck(1);
  m_histogram.SetMode(HISTOGRAM_MODE_VOLUME);
  return 0;
}

void CSpeakGridWnd::FetchSkinControls() {
  m_pList = ChildOf<CListCtrl>(this, IDC_LSTCTRL_SEGMENT);
  m_pPlay = ChildOf<CButton>(this, IDC_BTN_PLAY);
  for (int i = 0; i < 3; ++i) {
    m_moodLabels[i] = ChildOf<CStatic>(this, IDC_STA_STATE1 + i);
    m_modeRadios[i] = ChildOf<CButton>(this, IDC_RAD_VOLUMN + i);
  }
  m_pHistogramPlace = GetWLControl(IDC_WL_PIC_HISTOGRAM_BK);
  for (int i = 0; i < SPEAK_KNOB_COUNT; ++i) {
    m_knobPlaces[i] = dynamic_cast<LibUIDK::CRectCtrl*>(GetWLControl(kKnobs[i].placeholder));
  }
  m_pChartPlace = dynamic_cast<LibUIDK::CRectCtrl*>(GetWLControl(IDC_WL_RECT_PIE_CHART));
}

void CSpeakGridWnd::CreateKnobs() {
  for (int i = 0; i < SPEAK_KNOB_COUNT; ++i) {
    CCircularSliderCtrl& knob = m_knobs[i];
    if (!knob.CreateInRect(WS_CHILD | WS_VISIBLE, m_knobPlaces[i], this, IDC_SPEAK_KNOB_FIRST + i)) continue;
    knob.SetRange(0, 100);
    knob.SetTrackMargins(60, 60);
    knob.SetFill(TRUE);
    knob.SetBkCombineImage(kKnobs[i].background);
    knob.SetThumbCombineImage(u"CircularSliderThumb.png");
    knob.SetOrbitRadius(24);
    knob.SetShowValue(TRUE);
    knob.SetPercentSign(FALSE);
    knob.SetTextColor(m_knobText);
    knob.SetDisabledTextColor(m_knobDisabledText);
  }
}

void CSpeakGridWnd::CreateChart() {
  if (!m_chart.CreateInRect(WS_CHILD | WS_VISIBLE, m_pChartPlace, this, IDC_SPEAK_PIE_CHART)) return;
  m_chart.SetBkImages(u"FeelingBk.png", nullptr);
  m_chart.SetBkResizePoint(CPoint(9, 6));
  m_chart.SetMargins(0, 5, 0, 5);
  m_chart.SetLabelMargins(0, 0, 7, 0);
  m_chart.SetSplitterImages(u"FeelingSplitter.png", u"FeelingSplitter.png");
  m_chart.SetPartResizePoint(CPoint(5, 0));
  for (int i = 0; i < 3; ++i) {
    CString label;
    if (m_moodLabels[i]) m_moodLabels[i]->GetWindowText(label);
    m_chart.AddPart(PiePart{LibUIDK::GetImage(kMoodPictures[i]), 0, label});
  }
}

// --- rows -------------------------------------------------------------

SpeakSegment* CSpeakGridWnd::SegmentAt(int row) const {
  if (!m_pList || row < 0 || row >= m_pList->GetItemCount()) return nullptr;
  return reinterpret_cast<SpeakSegment*>(m_pList->GetItemData(row));
}

void CSpeakGridWnd::FillRow(int row, SpeakSegment* segment) {
  m_pList->SetItemText(row, kRoleColumn, segment->name);
  m_pList->SetItemText(row, kStartColumn, StartText(GetEditorDocument(), segment->pos).GetString());
  m_pList->SetItemData(row, reinterpret_cast<DWORD_PTR>(segment));
}

int CSpeakGridWnd::AddRow(SpeakSegment* segment) {
  if (!m_pList || !segment) return -1;
  const int row = m_pList->InsertItem(m_pList->GetItemCount(), segment->GetText().c_str());
  FillRow(row, segment);
  return row;
}

// The notices of the grid follow only the shown track's lines: a line of
// another track, once gone, must not stay selected here.
void CSpeakGridWnd::SetShownTrack(SpeakTrackData* track) {
  if (track != m_pTrack) ShowNoLine();
  m_pTrack = track;
}

void CSpeakGridWnd::RefillList() {
  if (!m_pList) return;
  m_pList->SetRedraw(FALSE);
  m_pList->DeleteAllItems();
  for (int i = 0; m_pTrack && i < m_pTrack->GetCount(); ++i) {
    if (auto* line = dynamic_cast<SpeakSegment*>(m_pTrack->GetAt(i))) AddRow(line);
  }
  m_pList->SetRedraw(TRUE);
  m_pList->Invalidate();
}

int CSpeakGridWnd::FindRow(const Segment* segment) const {
  for (int row = 0; m_pList && segment && row < m_pList->GetItemCount(); ++row) {
    if (SegmentAt(row) == segment) return row;
  }
  return -1;
}

// --- the selected line ------------------------------------------------

void CSpeakGridWnd::SelectLine(SpeakSegment* segment) {
  m_pSelected = segment;
  m_histogram.m_pSegment = segment;
}

void CSpeakGridWnd::ShowNoLine() {
  SelectLine(nullptr);
  m_histogram.Clear();
  for (CCircularSliderCtrl& knob : m_knobs) {
    knob.SetPos(0);
    knob.SetWindowText(u"0");
  }
  for (int i = 0; i < m_chart.GetPartCount(); ++i) m_chart.SetPartValue(i, 0);
  m_chart.Invalidate();
}

LRESULT CSpeakGridWnd::OnRowChanged(WPARAM, LPARAM) {
  const int row = m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
  SpeakSegment* line = SegmentAt(row);
  if (line && line == m_pSelected) return 0;
  if (line) {
    SelectLine(line);
    for (int i = 0; i < SPEAK_KNOB_COUNT; ++i) m_knobs[i].SetPos(LineByte(*line, i));
    ApplyKnobs();
  } else {
    ShowNoLine();
  }
  if (CZovaDoc* doc = GetEditorDocument()) doc->NotifySpeakSegment(nullptr, line);
  return 0;
}

int CSpeakGridWnd::ApplyKnobs() {
  if (!m_pSelected) return -1;
  for (int i = 0; i < SPEAK_KNOB_COUNT; ++i) {
    LineByte(*m_pSelected, i) = static_cast<std::uint8_t>(m_knobs[i].GetPos());
    CString text;
    text.Format(u"%d", m_knobs[i].GetPos());
    m_knobs[i].SetWindowText(text.GetString());
  }
  ShowMoodShares();
  return 0;
}

void CSpeakGridWnd::ShowMoodShares() {
  const int s1 = m_pSelected->normalShare, s2 = m_pSelected->happyShare, s3 = m_pSelected->sadShare;
  const int sum = s1 + s2 + s3;
  const int share1 = sum > 0 ? s1 * PIE_WHOLE / sum : PIE_WHOLE;
  const int share2 = sum > 0 ? s2 * PIE_WHOLE / sum : 0;
  m_chart.SetPartValue(0, share1);
  m_chart.SetPartValue(1, share2);
  m_chart.SetPartValue(2, PIE_WHOLE - share1 - share2);
  m_chart.Invalidate();
}

LRESULT CSpeakGridWnd::OnHScroll(WPARAM wParam, LPARAM lParam) {
  for (CCircularSliderCtrl& knob : m_knobs) {
    if (reinterpret_cast<HWND>(lParam) != knob.GetSafeHwnd()) continue;
    if (ApplyKnobs() == 0) MarkModified();
    break;
  }
  return CUIWnd::DefWindowProc(WM_HSCROLL, wParam, lParam);
}

// The two moods beside the dragged splitter complete the third to 100, each
// within 0-100.
int CSpeakGridWnd::ApplySplit(const PieSplitNotice* notice) {
  if (!m_pSelected || !notice) return -1;
  int a = m_knobs[4].GetPos(), b = m_knobs[5].GetPos(), c = m_knobs[6].GetPos();
  if (notice->splitter == 0) {
    a = notice->newShare / 100;
    if (a != 0) a = std::min(a + 1, 100);
    a = std::clamp(a, 0, 100);
    c = std::clamp(c, 0, 100 - a);
    b = 100 - c - a;
  } else if (notice->splitter == 1) {
    a = std::clamp(a, 0, 100);
    b = std::clamp(notice->newShare / 100, 0, 100 - a);
    c = 100 - b - a;
  }
  const int moods[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    m_knobs[4 + i].SetPos(moods[i]);
    CString text;
    text.Format(u"%d", moods[i]);
    m_knobs[4 + i].SetWindowText(text.GetString());
    LineByte(*m_pSelected, 4 + i) = static_cast<std::uint8_t>(moods[i]);
  }
  MarkModified();
  return 0;
}

LRESULT CSpeakGridWnd::OnHistogramMode(WPARAM wParam, LPARAM) {
  m_histogram.SetMode(static_cast<int>(LOWORD(wParam)) - IDC_RAD_VOLUMN + HISTOGRAM_MODE_VOLUME);
  return 0;
}

// --- text, role and play ----------------------------------------------

int CSpeakGridWnd::EndLabelEdit(int row, const char16_t* text) {
  SpeakSegment* line = SegmentAt(row);
  CZovaDoc* doc = GetEditorDocument();
  if (!line || !doc || !text || !*text) return 0;
  SetSpeakSegmentText(line, text, doc);
  // The row keeps what the line now holds.
  const bool kept = line->GetText() == text;
  if (kept) MarkModified();
  return kept ? 1 : 0;
}

int CSpeakGridWnd::ChooseRole(int index) {
  SpeakSegment* line = SegmentAt(g_speakRolePopup.row);
  if (!line || index < 0 || index >= static_cast<int>(g_speakRoleNames.size())) return -1;
  SetFixedText(line->name, g_speakRoleNames[static_cast<std::size_t>(index)]);
  line->roleIndex = index;
  m_pList->SetItemText(g_speakRolePopup.row, kRoleColumn, line->name);
  MarkModified();
  if (!line->engine) {
    line->engine = LoadSpeechVoice(line->roleIndex);
    if (!line->engine) AfxMessageBox(u"初始化说话音源失败（E10004）", MB_OK);
  }
  return 0;
}

int CSpeakGridWnd::PlaySelectedLine() {
  if (!m_pSelected) {
    AfxMessageBox(u"请先选择需要播放的语音段!", MB_OK);
    return -1;
  }
  if (m_pSelected->GetText().empty()) {
    AfxMessageBox(u"请先输入台词哦~", MB_OK);
    return -1;
  }
  if (!EnterBusy(&m_busyRelay)) return 1;
  m_busyRelay.SetBusyMode(1);
  if (PlaySpeakSegment(SpeechEngineOf(*m_pSelected), m_pSelected) == 0) return 0;
  LeaveBusy();
  m_busyRelay.SetBusyMode(0);
  return -1;
}

void CSpeakGridWnd::BusyRelay::SetBusyMode(int on) {
  if (HWND frame = GetMainFrameWindow()) ::SendMessage(frame, WM_SET_BUSY_MODE, on ? 1 : 0, 0);
}

// --- the context menu -------------------------------------------------

LRESULT CSpeakGridWnd::OnRowRightClick(WPARAM, LPARAM lParam) {
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
  if (!m_pList || !click) return 0;
  LVHITTESTINFO hit{click->ptAction, 0, -1, -1};
  m_pList->SubItemHitTest(&hit);
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_SPEAK_GRID)) return 0;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return 0;
  if (hit.iItem >= 0 && hit.iSubItem >= 0) {
    popup->EnableMenuItem(ID_SPEAK_ADD_LINE, MF_BYCOMMAND | MF_GRAYED);
  } else {
    popup->RemoveMenu(ID_SPEAK_DELETE_LINE, MF_BYCOMMAND);
  }
  CPoint cursor;
  GetCursorPos(&cursor);
  popup->TrackPopupMenu(TPM_LEFTALIGN, cursor.x, cursor.y, this);
  return 0;
}

LRESULT CSpeakGridWnd::OnRowDblClick(WPARAM, LPARAM lParam) {
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
  if (!m_pList || !click) return 0;
  LVHITTESTINFO hit{click->ptAction, 0, -1, -1};
  m_pList->SubItemHitTest(&hit);
  if (hit.iItem >= 0 && hit.iSubItem == kTextColumn) m_pList->EditLabel(hit.iItem);
  return 0;
}

void CSpeakGridWnd::MarkModified() {
  if (CZovaDoc* doc = GetEditorDocument()) doc->SetModifiedFlag(1);
}

void CSpeakGridWnd::DeleteLines(const std::vector<Segment*>& lines) {
  CZovaDoc* doc = GetEditorDocument();
  if (!m_pTrack || lines.empty()) return;
  CZovaAction action;
  action.kind = ACTION_SEGMENT_DELETE;
  for (Segment* line : lines) {
    if (m_pTrack->DeleteSegment(line) < 0) continue;
    action.segmentDeletes.push_back(CSegmentDelete{line});
    if (doc) doc->GetRecycleBin().HoldSegment(line, m_pTrack);
  }
  if (!doc || action.segmentDeletes.empty()) return;
  doc->PushAction(action);
  doc->SetModifiedFlag(1);
}

LRESULT CSpeakGridWnd::OnDeleteLine(WPARAM, LPARAM) {
  const int row = m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (SpeakSegment* line = SegmentAt(row)) DeleteLines({line});
  return 0;
}

LRESULT CSpeakGridWnd::OnDeleteAllLines(WPARAM, LPARAM) {
  if (!m_pTrack || !m_pList) return 0;
  std::vector<Segment*> lines;
  for (int i = std::min(m_pList->GetItemCount(), m_pTrack->GetCount()) - 1; i >= 0; --i) {
    lines.push_back(m_pTrack->GetAt(i));
  }
  DeleteLines(lines);
  return 0;
}

LRESULT CSpeakGridWnd::OnAddLine(WPARAM, LPARAM) {
  CZovaDoc* doc = GetEditorDocument();
  if (!m_pTrack) return 0;
  SpeakSegment* line = SpeakSegment::Create(GetMainFrameWindow(), kNewLineTick, kNewLineLength).release();
  m_pTrack->AddSegment(line);
  if (!doc) return 0;
  CZovaAction action;
  action.kind = ACTION_SEGMENT_ADD;
  action.segment = line;
  doc->PushAction(action);
  doc->SetModifiedFlag(1);
  return 0;
}

LRESULT CSpeakGridWnd::OnRoleCommandMap(WPARAM, LPARAM) { return 0; }

// --- notices ----------------------------------------------------------

LRESULT CSpeakGridWnd::OnTrackChanged(WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const TrackNotice*>(wParam);
  if (lParam != DOC_OP_REMOVED || !notice || !m_pTrack) return 0;
  if (notice->track != m_pTrack && !(notice->key == m_pTrack->key && !notice->key.IsNull())) return 0;
  if (m_pList) m_pList->DeleteAllItems();
  ShowNoLine();
  m_pTrack = nullptr;
  EnableWindow(FALSE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return 0;
}

LRESULT CSpeakGridWnd::OnSpeakSegmentChanged(WPARAM, LPARAM) {
  m_histogram.Clear();
  if (SpeakSegment* line = m_histogram.m_pSegment) {
    for (PhonemeRecord* record : line->phonemes) m_histogram.SetPhonemes(record);
  }
  m_histogram.Invalidate();
  return 0;
}

LRESULT CSpeakGridWnd::OnSegmentChanged(WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const SegmentNotice*>(wParam);
  if (!m_pTrack || !notice || !(notice->key == m_pTrack->key)) return -1;
  auto* line = dynamic_cast<SpeakSegment*>(notice->segment);
  if (!line) return -1;
  switch (lParam) {
    case DOC_OP_ADDED:
      AddRow(line);
      break;
    case DOC_OP_REMOVED: {
      // Nothing of the grid may point at the line once its row is gone.
      if (line == m_pSelected) ShowNoLine();
      const int row = FindRow(line);
      if (row >= 0) m_pList->DeleteItem(row);
      break;
    }
    case DOC_OP_CHANGED:
      if (const int row = FindRow(line); row >= 0 && line->owner == m_pTrack) {
        m_pList->SetItemText(row, kStartColumn, StartText(GetEditorDocument(), line->pos).GetString());
      }
      break;
    default:
      break;
  }
  return 0;
}

// --- enabling and size ------------------------------------------------

// A hidden grid is painted whole when it shows, so it paints nothing now:
// busy mode turns it off on the way to every play and export.
void CSpeakGridWnd::EnableChildren(BOOL enable) {
  const bool shown = IsWindowVisible();
  for (CWnd* child : std::vector<CWnd*>(GetChildren())) {
    child->SetRedraw(FALSE);
    child->EnableWindow(enable);
    child->SetRedraw(TRUE);
    if (shown) child->RedrawWindow();
  }
}

LRESULT CSpeakGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENABLE) EnableChildren(static_cast<BOOL>(wParam));
  return CUIWnd::WindowProc(message, wParam, lParam);
}

LRESULT CSpeakGridWnd::OnSize(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CUIWnd::DefWindowProc(WM_SIZE, wParam, lParam);
  // The histogram's placeholder is a picture, which carries no window along
  // as the rectangles do: the histogram follows where the skin put it.
  if (m_pHistogramPlace && m_histogram.GetSafeHwnd()) {
    CRect place;
    m_pHistogramPlace->GetRectInParent(&place);
    m_histogram.MoveWindow(&place);
  }
  if (!m_pList) return result;
  CRect client;
  m_pList->GetClientRect(&client);
  m_pList->SetColumnWidth(kRoleColumn, 150);
  m_pList->SetColumnWidth(kTextColumn, client.Width() - 300);
  return result;
}
