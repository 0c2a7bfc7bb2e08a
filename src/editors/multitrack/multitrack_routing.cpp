// Where each message that enters the multi-track view goes: the message
// map, the window procedure (the view's answers to the timeline's
// questions, the segment controls' windowless mouse, the children's
// notices) and the view's own notices that the parent reflects back.
#include <algorithm>

#include "Resource.h"
#include "multitrack_wnd.h"

namespace {

template <size_t N>
int TableAt(const int (&table)[N], int index) {
  // A position outside the table gives the nearest end: -1 reads the first entry, N the last.
  return table[std::clamp<int>(index, 0, static_cast<int>(N) - 1)];
}

// A bar of the signature in wParam (4/4 when a part is 0).
LRESULT BarWidth(int pixelsPerWholeNote, WPARAM signature) {
  // The low word is the number of beats and the high word the beat unit. At 400 pixels per whole
  // note, 3/4 gives 400 * 3 / 4 = 300; multiplying first keeps the fraction from being lost.
  const int n = LOWORD(signature) ? LOWORD(signature) : 4;
  const int d = HIWORD(signature) ? HIWORD(signature) : 4;
  return static_cast<LRESULT>(pixelsPerWholeNote) * n / d;
}

}  // namespace

// Built once, on the first call. The base map is its first member, so the base class's own entries
// stay reachable for messages not listed here.
const AFX_MSGMAP* CMultiTrackWnd::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      CLineWnd::GetThisMessageMap(),
      {
          MapMessage(WM_CREATE, &CMultiTrackWnd::OnCreate),
          MapMessage(WM_DESTROY, &CMultiTrackWnd::OnDestroy),
          MapMessage(WM_IUI_WL_CREATED, &CMultiTrackWnd::OnWindowlessCreated),
          MapMessage(WM_DOC_SPEAK_SEGMENT_CHANGED, &CMultiTrackWnd::OnSpeakSegmentChanged),
          MapMessage(WM_SIZE, &CMultiTrackWnd::OnSize),
          MapMessage(WM_VSCROLL, &CMultiTrackWnd::OnVScroll),
          MapMessage(WM_HSCROLL, &CMultiTrackWnd::OnHScroll),
          MapMessage(WM_LBUTTONDOWN, &CMultiTrackWnd::OnLButtonDown),
          MapMessage(WM_LBUTTONUP, &CMultiTrackWnd::OnLButtonUp),
          MapMessage(WM_MOUSEMOVE, &CMultiTrackWnd::OnMouseMove),
          MapMessage(WM_MOUSEWHEEL, &CMultiTrackWnd::OnMouseWheel),
          MapMessage(WM_IUI_INITIALUPDATE, &CMultiTrackWnd::OnInitialUpdate),
          MapCommand(ID_IMPORT_ACCOMPANIMENT, &CMultiTrackWnd::OnImportAccompaniment),
      },
  };
  return &map;
}

// Sees each message before the message map does. The timeline's questions are answered and
// returned at once; the other cases do the view's part and then let the base class carry on,
// except for a press the eraser used up.
LRESULT CMultiTrackWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND self = GetSafeHwnd();
  // Holds a real mouse record just for the WM_IUI_WLMOUSE_BASE messages; the other cases must not
  // read through it.
  auto* mouse = reinterpret_cast<LibUIDK::WLMOUSE*>(lParam);
  switch (message) {
    case WM_GET_BAR_WIDTH:
      return BarWidth(GetPixelsPerWholeNote(), wParam);
    case WM_GET_ZOOM_X:
      // The slider position is an index into the table, not a pixel count. GetPixelsPerWholeNote
      // gets its value by sending this message.
      return TableAt(kPixelsPerWholeNote, m_sldHorZoom.GetPos());
    case WM_GET_ROW_HEIGHT:
      return TableAt(kRowHeights, m_sldVerZoom.GetPos());
    case WM_GET_CURRENT_TRACK:
      // Null when there is no current row.
      return reinterpret_cast<LRESULT>(m_pCurrentTrack);
    case WM_GET_SCROLL_X: {
      CPoint scroll;
      GetScrollPosition(&scroll);
      return scroll.x;
    }
    case WM_GET_HEADER_WIDTH:
      return m_nHeaderWidth;
    case WM_GET_MARGIN_X:
      return m_nMarginX;
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONDOWN:
      // The eraser deleted the control: nothing may reach it after.
      if (mouse && mouse->pCtrl && OnSegmentPress(mouse)) return 1;
      break;
    case WM_IUI_WLMOUSE_BASE + WM_MOUSEMOVE:
      if (mouse && mouse->pCtrl) OnSegmentMove(mouse);
      break;
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONUP:
      if (mouse && mouse->pCtrl) OnSegmentRelease(mouse);
      break;
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONDBLCLK:
      if (mouse && mouse->pCtrl) OnSegmentDoubleClick(mouse);
      break;
    case WM_NOTIFY:
      OnChildNotice(reinterpret_cast<const NMHDR*>(lParam));
      break;
    case WM_MOUSEMOVE:
      // The view's own mouse move, as opposed to a control's: it keeps a drag going when the
      // pointer has already left the pressed segment. The base class then routes the same message
      // on to OnMouseMove.
      OnMoveOffSegment(wParam, CPoint(lParam));
      break;
    case WM_RBUTTONDOWN:
      OnRightButtonDown(CPoint(lParam));
      break;
    default:
      break;
  }
  // A handler above may have destroyed the view, so the test uses the local handle and the base
  // class is called only if the window still exists.
  if (!CWnd::FromHandle(self)) return 0;
  return CLineWnd::WindowProc(message, wParam, lParam);
}

void CMultiTrackWnd::OnChildNotice(const NMHDR* header) {
  if (!header) return;
  // Clicks the view reports about itself are skipped; OnHeaderClick then checks that the sender is
  // a row header.
  if (header->code == static_cast<UINT>(NM_CLICK) && header->hwndFrom != GetSafeHwnd()) OnHeaderClick(header);
  if (header->code == static_cast<UINT>(WLN_MOVED)) OnKitMoved(reinterpret_cast<const LibUIDK::NMWLMOVE*>(header));
}

BOOL CMultiTrackWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The code, the control id and the sender must all match before the header is read as the larger
  // NMSEGMENTDRAWN record.
  const bool drawn = message == WM_NOTIFY && header && wParam == static_cast<WPARAM>(GetDlgCtrlID()) &&
                     header->hwndFrom == GetSafeHwnd() && header->code == static_cast<UINT>(VN_SEGMENT_DRAWN);
  if (drawn) {
    const HWND self = GetSafeHwnd();
    // Runs inside the SendMessage of OnLButtonUp, while that function's record and the held line
    // still exist. It opens a dialog, so the window is checked again before the base class is
    // called.
    OnSegmentDrawn(reinterpret_cast<const NMSEGMENTDRAWN*>(lParam));
    if (!CWnd::FromHandle(self)) return FALSE;
  }
  return CLineWnd::OnChildNotify(message, wParam, lParam, pResult);
}
