/*
 * Divides a column among parts by share and lets the splitters between them be dragged. Shares are
 * the source of the layout: GetSplitterRect and DrawParts both compute positions from them, and
 * PlaceSplitters moves the splitter controls to match. A drag runs the other way: OnSplitterMoving
 * limits each proposed place, and OnSplitterMoved turns the final place back into two shares and
 * tells the parent. The splitter picture has to be set before parts are added, because its height
 * enters every position and new splitters take its name.
 */
#include "pie_chart_ctrl.h"

#include <algorithm>

#include "dc.h"
#include "gdi_objects.h"
#include "control_window.h"
#include "window_messages.h"

namespace {

constexpr const char16_t* PIE_CLASS = u"PieChartCtrl32";
constexpr const char16_t* SPLITTER_INDEX = u"IUISWLPROP_GetSplitterIndex";

int SplitterIndexOf(const LibUIDK::CWLWnd* splitter) {
  return static_cast<int>(LibUIDK::GetWindowlessProp(splitter, SPLITTER_INDEX));
}

}  // namespace

CPieChartCtrl::~CPieChartCtrl() {
  for (PiePart& part : m_parts) LibUIDK::ReleaseImage(part.picture);
  // The pictures of the parts are released here, so whoever added a part must not release its
  // picture too.
  for (auto& splitter : m_splitters) splitter->DestroyWindow();
  m_splitters.clear();
  LibUIDK::ReleaseImage(m_splitterPicture);
  LibUIDK::ReleaseImage(m_splitterDisabled);
}

BOOL CPieChartCtrl::CreateInRect(DWORD style, LibUIDK::CRectCtrl* placeholder, CWnd* parent, UINT id) {
  return CreateOverPlaceholder(this, PIE_CLASS, style, placeholder, parent, id);
}

void CPieChartCtrl::SetSplitterImages(LPCTSTR normal, LPCTSTR disabled) {
  LibUIDK::AssignImage(m_splitterPicture, normal ? normal : u"");
  LibUIDK::AssignImage(m_splitterDisabled, disabled ? disabled : u"");
  // Kept for AddPart, which gives each new splitter its picture by name; splitters already made
  // are not changed here.
  m_splitterName = normal ? normal : u"";
}

// --- geometry ---------------------------------------------------------

CRect CPieChartCtrl::Column() const {
  CRect client;
  GetClientRect(&client);
  return CRect(client.left + m_margins.left, client.top + m_margins.top, client.right - m_margins.right,
               client.bottom - m_margins.bottom);
}

int CPieChartCtrl::SplitterHeight() const { return m_splitterPicture ? m_splitterPicture->GetHeight() : 0; }

// Three parts in a column 320 high with splitters of 10 leave 320 - 2 * 10 = 300.
int CPieChartCtrl::ShareRoom() const { return Column().Height() - (GetPartCount() - 1) * SplitterHeight(); }

int CPieChartCtrl::SumOfShares() const {
  int sum = 0;
  for (const PiePart& part : m_parts) sum += part.share;
  return sum;
}

void CPieChartCtrl::FillEmptyShares() {
  if (!m_parts.empty() && SumOfShares() == 0) m_parts[0].share = PIE_WHOLE;
}

int CPieChartCtrl::GetSplitterRect(int n, LPRECT rect) {
  if (!rect) return -3;
  if (n < 0) return -1;
  if (m_parts.empty()) return 1;
  if (n >= GetPartCount() - 1) return -2;
  const int h = SplitterHeight();
  if (h <= 0) return 2;
  if (SumOfShares() < 0) return 3;
  // This can change part 0's share, which is why the method is not const.
  FillEmptyShares();
  const CRect column = Column();
  const int room = ShareRoom();
  int y = column.top;
  // With a room of 300, splitters of 10 and shares of 2500, 2500 and 5000, splitter 0 lies at
  // 75-85 and splitter 1 at 160-170 below the column's top. Each part is rounded down by itself,
  // exactly as in DrawParts, so splitters and pictures meet.
  for (int k = 0; k <= n; ++k) y += room * m_parts[k].share / PIE_WHOLE + h;
  *rect = CRect(column.left, y - h, column.right, y);
  return 0;
}

LibUIDK::CWLPicture* CPieChartCtrl::GetSplitter(int n) const {
  if (n < 0 || n >= static_cast<int>(m_splitters.size())) return nullptr;
  return m_splitters[n].get();
}

void CPieChartCtrl::PlaceSplitters() {
  for (std::size_t n = 0; n < m_splitters.size(); ++n) {
    CRect rect;
    if (GetSplitterRect(static_cast<int>(n), &rect) != 0) continue;
    LibUIDK::CWLPicture& splitter = *m_splitters[n];
    const BOOL notify = splitter.IsMoveNotify();
    // Notices are off during the move, so that a placement made from the shares is not taken for a
    // drag and turned back into shares. The former setting is restored afterwards.
    splitter.EnableMoveNotify(FALSE);
    splitter.MoveWindow(&rect, FALSE);
    splitter.EnableMoveNotify(notify);
  }
}

// --- parts ------------------------------------------------------------

int CPieChartCtrl::AddPart(const PiePart& part) {
  m_parts.push_back(part);
  const int count = GetPartCount();
  if (count < 2) return 0;
  // One more part means one more splitter, which takes room from all the parts, so the existing
  // splitters move first.
  PlaceSplitters();
  const int n = count - 2;
  CRect rect;
  GetSplitterRect(n, &rect);
  auto splitter = std::make_unique<LibUIDK::CWLPicture>();
  if (!splitter->Create(u"IUIWL_Picture", u"", WS_VISIBLE, rect, this, static_cast<UINT>(n + 1))) return 0;
  // The index lets a move notice find its splitter's two parts; it equals the splitter's place in
  // m_splitters.
  LibUIDK::SetWindowlessProp(splitter.get(), SPLITTER_INDEX, n);
  splitter->SetPicture(m_splitterName);
  // The whole picture drags, held to the vertical by this chart.
  splitter->SetCaptionHeight(-1);
  splitter->SetDragMode(WLDRAG_ONE_AXIS);
  m_splitters.push_back(std::move(splitter));
  return 0;
}

int CPieChartCtrl::SetPartValue(int index, int share) {
  if (index < 0 || index >= GetPartCount()) return -1;
  // The other shares are not adjusted, so the caller has to keep the sum at PIE_WHOLE for the
  // parts to fill the column.
  m_parts[index].share = share;
  PlaceSplitters();
  return 0;
}

int CPieChartCtrl::SetPartLabel(int index, LPCTSTR text) {
  if (index < 0 || index >= GetPartCount()) return -1;
  m_parts[index].label = text ? text : u"";
  return 0;
}

int CPieChartCtrl::GetPartValue(int index) const {
  if (index < 0 || index >= GetPartCount()) return 0;
  return m_parts[index].share;
}

// --- drawing ----------------------------------------------------------

int CPieChartCtrl::Draw(CDC* pDC) {
  if (!pDC) return 1;
  CRect client;
  GetClientRect(&client);
  // Drawn before the checks, so a chart without parts still shows its background.
  DrawBkImage(pDC, &client, m_bkResize);
  if (m_parts.empty()) return 1;
  if (SumOfShares() < 0) return 2;
  FillEmptyShares();
  DrawParts(pDC);
  // Drawn last, since the part pictures reach under the splitters.
  for (auto& splitter : m_splitters) LibUIDK::DrawWindowlessCtrl(pDC, splitter.get());
  return 0;
}

void CPieChartCtrl::DrawParts(CDC* pDC) {
  const CRect column = Column();
  const int h = SplitterHeight();
  const int room = ShareRoom();
  const int count = GetPartCount();
  CFont font;
  font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
  CFont* oldFont = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(255, 255, 255));
  int y = column.top;
  for (int k = 0; k < count; ++k) {
    const int height = room * m_parts[k].share / PIE_WHOLE;
    // The pictures reach half a splitter under each neighbouring splitter.
    CRect picture(column.left, y, column.right, y + height);
    if (count > 1) {
      if (k > 0) picture.top -= h / 2;
      if (k < count - 1) picture.bottom += h / 2;
    }
    LibUIDK::DrawImage(pDC, m_parts[k].picture, &picture, m_partResize);
    // The label is centred in the share's own height, not in the picture widened by the half
    // splitters.
    CRect label(column.left + m_labelMargins.left, y + m_labelMargins.top, column.right - m_labelMargins.right,
                y + height - m_labelMargins.bottom);
    pDC->DrawText(m_parts[k].label.GetString(), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    y += height + h;
  }
  // The font must be out of the context before the local CFont is destroyed.
  pDC->SelectObject(oldFont);
}

// --- splitter drags ---------------------------------------------------

// Held between the neighbouring splitters (or the column's ends), so a
// share can reach 0 but never cross.
LRESULT CPieChartCtrl::OnSplitterMoving(LibUIDK::NMWLMOVE* move) {
  LibUIDK::CWLWnd* splitter = move->pCtrl;
  CRect current;
  splitter->GetRectInParent(&current);
  CRect proposed(move->rcNew);
  if (splitter->SendMessage(WM_IUI_WL_GET_DRAG_MODE) == WLDRAG_ONE_AXIS) {
    proposed.left = current.left;
    proposed.right = current.right;
  }
  const int n = SplitterIndexOf(splitter);
  const CRect column = Column();
  // GetSplitter answers null for -1 and past the last index, and the column's end then serves as
  // the limit.
  const LibUIDK::CWLPicture* above = GetSplitter(n - 1);
  const LibUIDK::CWLPicture* below = GetSplitter(n + 1);
  CRect neighbour;
  int upper = column.top;
  if (above) {
    above->GetRectInParent(&neighbour);
    upper = neighbour.bottom;
  }
  int lower = column.bottom;
  if (below) {
    below->GetRectInParent(&neighbour);
    lower = neighbour.top;
  }
  const int h = proposed.Height();
  if (proposed.top < upper) proposed.MoveToY(upper);
  // Tested last, so the lower limit wins if the space is too small for both.
  if (proposed.bottom > lower) proposed.MoveToY(lower - h);
  // The limited rectangle goes back to the sender through the notice itself.
  move->rcNew = proposed;
  return 0;
}

LRESULT CPieChartCtrl::OnSplitterMoved(LibUIDK::NMWLMOVE* move) {
  const int n = SplitterIndexOf(move->pCtrl);
  if (n < 0 || n + 1 >= GetPartCount()) return 0;
  // A column no taller than its splitters has no room to divide.
  const int room = ShareRoom();
  if (room <= 0) return 0;
  int base = Column().top;
  if (const LibUIDK::CWLPicture* above = GetSplitter(n - 1)) {
    CRect rect;
    above->GetRectInParent(&rect);
    base = rect.bottom;
  }
  // With a room of 300 and no splitter above, a drop 90 pixels below the column's top gives 90 *
  // 10000 / 300 = 3000.
  const int share = (move->rcNew.top - base) * PIE_WHOLE / room;
  int others = 0;
  for (int k = 0; k < GetPartCount(); ++k) {
    if (k != n && k != n + 1) others += m_parts[k].share;
  }
  // The next part takes whatever is left, so rounding is never lost and the sum is exactly
  // PIE_WHOLE. From 2500, 2500 and 5000, a new first share of 3000 leaves the second 10000 - (3000
  // + 5000) = 2000.
  PieSplitNotice notice{n, m_parts[n].share, share, m_parts[n + 1].share, PIE_WHOLE - (share + others)};
  m_parts[n].share = notice.newShare;
  m_parts[n + 1].share = notice.newNextShare;
  // Saved because the parent may destroy the chart while it handles the message; afterwards the
  // chart is touched only if the handle still has a window.
  const HWND self = GetSafeHwnd();
  RedrawWindow();
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_PIE_SHARES_CHANGED, reinterpret_cast<WPARAM>(&notice), reinterpret_cast<LPARAM>(self));
  }
  if (CWnd::FromHandle(self)) RedrawWindow();
  return 0;
}

LRESULT CPieChartCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintBuffered(this, [this](CDC* dc) { Draw(dc); });
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NOTIFY: {
      auto* move = reinterpret_cast<LibUIDK::NMWLMOVE*>(lParam);
      const bool splitter = move->hdr.code == WLN_MOVING || move->hdr.code == WLN_MOVED;
      // Only the header is read until the code shows that this is a move notice; other notices go
      // to the base class.
      if (!splitter || !move->pCtrl || move->pCtrl->GetClassName() != u"IUIWL_Picture") break;
      return move->hdr.code == WLN_MOVING ? OnSplitterMoving(move) : OnSplitterMoved(move);
    }
    case WM_DESTROY:
      ReleaseBkImages();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
