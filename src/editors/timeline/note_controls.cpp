/*
 * Draws the piano editor's note boxes and decides when a timing line may be grabbed. The boxes
 * share one table of four pictures, which LoadNotePictures must fill before the first box draws. A
 * box holds just its note, lines and labels; lane, tool and cut state are asked from the host
 * window by message at each use, so a box without a host draws nothing.
 */
#include "note_controls.h"

#include "dc.h"
#include "note.h"
#include "view_messages.h"

namespace {

struct NotePicture {
  const char16_t* name;
  CPoint resizePoint;
  LibUIDK::HKITIMAGE image = nullptr;
};

// Indexes into g_pictures, so the two lists must keep the same order.
enum { PICTURE_NORMAL, PICTURE_SELECTED, PICTURE_CUT, PICTURE_TIMING };

NotePicture g_pictures[] = {
    {u"Note.png", {2, 2}},
    {u"NoteC.png", {2, 2}},
    {u"NoteCut.png", {1, 1}},
    {u"TMGNote.png", {1, 1}},
};

}  // namespace

int LoadNotePictures() {
  int result = 0;
  for (NotePicture& p : g_pictures) {
    if (LibUIDK::AssignImage(p.image, p.name) != 0) result = -1;
  }
  return result;
}

void ReleaseNotePictures() {
  for (NotePicture& p : g_pictures) {
    if (p.image) LibUIDK::ReleaseImage(p.image);
  }
}

int CTMGLineWLCtrl::HitTestDragZone(int, int, BOOL setCursor) {
  if (!IsWindowEnabled() || GetProp(u"IsInitTMGLine")) return HTCLIENT;
  if (setCursor) SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
  return HTCAPTION;
}

// An index out of range destroys the passed line on return; a valid one destroys the line held
// there before.
void CNoteWLCtrl::SetTimingLine(int index, std::unique_ptr<CTMGLineWLCtrl> line) {
  if (index >= 0 && index < NOTE_TIMING_LINES) m_timingLines[index] = std::move(line);
}

CTMGLineWLCtrl* CNoteWLCtrl::GetTimingLine(int index) const {
  return index >= 0 && index < NOTE_TIMING_LINES ? m_timingLines[index].get() : nullptr;
}

void CNoteWLCtrl::SetLabel(int index, std::unique_ptr<LibUIDK::CWLText> label) {
  if (index >= 0 && index < NOTE_LABELS) m_labels[index] = std::move(label);
}

LibUIDK::CWLText* CNoteWLCtrl::GetLabel(int index) const {
  return index >= 0 && index < NOTE_LABELS ? m_labels[index].get() : nullptr;
}

LRESULT CNoteWLCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* host = GetParent();
  if (message == WM_SETCURSOR && host && host->SendMessage(WM_GET_TOOL) != TOOL_RUBBER) {
    // The cursor position comes in screen coordinates, while the hit test wants it relative to the
    // box: hence the two steps.
    POINT pt;
    GetCursorPos(&pt);
    host->ScreenToClient(&pt);
    const CRect rect = GetRectInHost();
    const int code = HitTestDragZone(pt.x - rect.left, pt.y - rect.top, TRUE);
    if (code == HIT_DRAG_BODY || code == HIT_DRAG_LEFT || code == HIT_DRAG_RIGHT) return 1;
  }
  return CDragWLCtrl::WindowProc(message, wParam, lParam);
}

int CNoteWLCtrl::Draw(CDC* pDC) {
  CWnd* host = GetParent();
  if (!pDC || !host) return 0;
  const CRect box = GetRectInHost();
  CRect client, visible;
  host->GetClientRect(&client);
  if (!visible.IntersectRect(&box, &client)) return 0;
  // The picture takes the upper half less one pixel: a box 40 high at top 100 gives 100 to 119.
  const CRect picture(box.left, box.top, box.right, box.top + box.Height() / 2 - 1);
  int kind = PICTURE_NORMAL;
  // The first match wins: a lane other than LANE_NOR hides the cut and selected looks, and a cut
  // note looks cut even when selected.
  if (host->SendMessage(WM_GET_LANE) != LANE_NOR) {
    kind = PICTURE_TIMING;
  } else if (host->SendMessage(WM_IS_NOTE_CUT, reinterpret_cast<WPARAM>(m_pNote))) {
    kind = PICTURE_CUT;
  } else if (GetCheck()) {
    kind = PICTURE_SELECTED;
  }
  LibUIDK::DrawImage(pDC, g_pictures[kind].image, &picture, g_pictures[kind].resizePoint);
  if (!m_pNote) return 0;
  CString label(m_pNote->lyric);
  label += u"[";
  label += m_pNote->pinyin;
  label += u"]";
  CFont font;
  font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  const int saved = pDC->SaveDC();
  pDC->SelectObject(&font);
  pDC->SetTextColor(RGB(255, 255, 255));
  pDC->SetBkMode(TRANSPARENT);
  CRect text = picture;
  text.DeflateRect(2, 1, 2, 1);
  pDC->DrawText(label, &text, DT_SINGLELINE | DT_LEFT | DT_TOP);
  // Takes the font out of the context before its destructor deletes it.
  pDC->RestoreDC(saved);
  return 0;
}
