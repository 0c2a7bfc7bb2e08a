#include "segment_controls.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "dc.h"
#include "editor_frame.h"
#include "line_wnd.h"
#include "segment.h"
#include "zova_doc.h"

CSegmentWLCtrl::CSegmentWLCtrl() {
  m_pNormalPicture = LibUIDK::GetImage(u"SegmentN.png");
  m_pSelectedPicture = LibUIDK::GetImage(u"SegmentS.png");
}

CSegmentWLCtrl::~CSegmentWLCtrl() {
  if (m_pNormalPicture) LibUIDK::ReleaseImage(m_pNormalPicture);
  if (m_pSelectedPicture) LibUIDK::ReleaseImage(m_pSelectedPicture);
}

bool CSegmentWLCtrl::GetBoxRects(CRect& box, CRect& visible) const {
  box = GetRectInHost();
  CRect client;
  if (CWnd* host = GetParent()) host->GetClientRect(&client);
  return visible.IntersectRect(&box, &client) != FALSE;
}

void CSegmentWLCtrl::DrawBox(CDC* pDC, const CRect& box, const CRect& visible, const CString& text) {
  if (GetCheck()) {
    LibUIDK::DrawImage(pDC, m_pSelectedPicture, &visible, m_ptSelectedResize);
  } else {
    LibUIDK::DrawImage(pDC, m_pNormalPicture, &visible, m_ptNormalResize);
  }
  if (text.IsEmpty()) return;
  const int saved = pDC->SaveDC();
  pDC->SetTextColor(SEGMENT_TEXT_COLOR);
  pDC->SetBkMode(TRANSPARENT);
  // Placed from the whole box, not its visible part, so the text scrolls with the segment.
  CRect textRect = box;
  textRect.OffsetRect(2, 2);
  pDC->DrawText(text, &textRect, DT_SINGLELINE | DT_LEFT | DT_TOP);
  pDC->RestoreDC(saved);
}

int CSpeakSegmentWLCtrl::Draw(CDC* pDC) {
  CRect box, visible;
  if (!pDC || !GetBoxRects(box, visible)) return 0;
  DrawBox(pDC, box, visible, m_pSegment ? CString(m_pSegment->GetText().c_str()) : CString());
  return 0;
}

int CSingSegmentWLCtrl::Draw(CDC* pDC) {
  CRect box, visible;
  if (!pDC || !GetBoxRects(box, visible)) return 0;
  DrawBox(pDC, box, visible, GetWindowText());
  if (!m_pSegment || !m_pSegment->notes || !GetParent()) return 0;
  CRect inner = box;
  inner.OffsetRect(2, 2);
  const int h = inner.Height();
  const long long ppw = GetParent()->SendMessage(WM_GET_ZOOM_X);
  // The miniature is not clipped to the box; bars wholly left or right of
  // what can be drawn are skipped.
  CRect drawable;
  pDC->GetClipBox(&drawable);
  // Each fill leaves its colour as the background colour, skipped or not.
  if (m_pSegment->notes->GetCount() > 0) pDC->SetBkColor(SEGMENT_DETAIL_COLOR);
  for (const Note* note : *m_pSegment->notes) {
    const int left = static_cast<int>(ppw * note->start / TICKS_PER_WHOLE) + inner.left;
    const int right = left + static_cast<int>(ppw * note->length / TICKS_PER_WHOLE);
    if (left >= drawable.right || right <= drawable.left) continue;
    const int top = h * note->key / 128 + inner.top - 2;
    const CRect bar(left, top, right, top + std::max(3, h / 128));
    pDC->FillSolidRect(&bar, SEGMENT_DETAIL_COLOR);
  }
  return 0;
}

int CAudioSegmentWLCtrl::Draw(CDC* pDC) {
  CRect box, visible;
  if (!pDC || !GetBoxRects(box, visible)) return 0;
  // Taken before box shrinks. DrawWave lays its columns out over the control's full rectangle, and
  // this clip trims them.
  const CRect wave(box.left + 4, box.top + 4, box.right + 1, box.bottom);
  box.DeflateRect(1, 1, 0, 1);
  visible.DeflateRect(1, 1, 0, 1);
  DrawBox(pDC, box, visible, GetWindowText());
  if (!m_pSegment) return 0;
  const AudioSegment& s = *m_pSegment;
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&wave);
  if (s.channels == 1) {
    DrawWave(pDC, s.pos, s.bits, s.frameCount, s.sampleRate, s.left, 0);
  } else if (s.channels == 2) {
    DrawWave(pDC, s.pos, s.bits, s.frameCount, s.sampleRate, s.left, 1);
    DrawWave(pDC, s.pos, s.bits, s.frameCount, s.sampleRate, s.right, 2);
  }
  pDC->RestoreDC(saved);
  return 0;
}

namespace {

// Reads sample k as a signed value: 16 bits little-endian, so bytes 0x00 0x80 give -32768; 8 bits
// unsigned around 128, so 0 gives -128. Other depths read as 0 and draw a flat line.
int SampleAt(const std::uint8_t* samples, int bits, long long k) {
  if (bits == 16) return static_cast<std::int16_t>(samples[2 * k] | (samples[2 * k + 1] << 8));
  if (bits == 8) return samples[k] - 128;
  return 0;
}

}  // namespace

// Columns are laid out in real time: each tempo stretch has its own pixels
// per second, and the sample positions carry on from stretch to stretch.
// Positions are counted in 64 bits, so that a long recording at a large zoom
// stays inside its samples.
int CAudioSegmentWLCtrl::DrawWave(CDC* pDC, int startTick, int bitsPerSample, int frameCount, int sampleRate,
                                  const std::uint8_t* samples, int part) {
  auto* view = dynamic_cast<CLineWnd*>(GetParent());
  CZovaDoc* doc = GetEditorDocument();
  if (!pDC || !view || !doc || !samples || bitsPerSample < 1 || bitsPerSample > 31) return 0;
  const CRect r = GetRectInHost();
  const long long full = 1LL << (bitsPerSample - 1);
  const int g = part == 0 ? r.Height() : r.Height() / 2;
  const int top = part == 2 ? r.top + g : r.top;
  const long long sx = view->SendMessage(WM_GET_SCROLL_X);
  const long long hw = view->SendMessage(WM_GET_HEADER_WIDTH);
  const long long mx = view->SendMessage(WM_GET_MARGIN_X);
  const long long ppw = view->GetPixelsPerWholeNote();
  const long long q = ppw / 4;
  const long long sb = view->GetScrollBarSize();
  CRect client;
  view->GetClientRect(&client);
  const long long width = client.Width();
  const auto y = [&](long long k) {
    return static_cast<int>((full - SampleAt(samples, bitsPerSample, k)) * g / (2 * full) + top);
  };
  CPen pen(PS_SOLID, 1, SEGMENT_DETAIL_COLOR);
  CPen* old = pDC->SelectObject(&pen);
  // Each column starts where the last one ended, so the columns go out as
  // one polyline until a column starts elsewhere.
  std::vector<POINT> run;
  const auto flush = [&] {
    if (run.size() >= 2) pDC->Polyline(run.data(), static_cast<int>(run.size()));
    if (!run.empty()) pDC->MoveTo(run.back().x, run.back().y);
    run.clear();
  };
  const auto done = [&] {
    flush();
    pDC->SelectObject(old);
    return 0;
  };
  const long long segX = ppw * startTick / TICKS_PER_WHOLE;
  long long base = 0;
  const int count = doc->GetTempoCount();
  for (int i = 0; i < count; ++i) {
    const Tempo* tempo = doc->GetTempo(i);
    const long long tx = ppw * tempo->tick / TICKS_PER_WHOLE;
    const long long ex = i + 1 < count ? ppw * doc->GetTempo(i + 1)->tick / TICKS_PER_WHOLE : INT_MAX;
    if (ex <= segX) continue;
    const long long f = tempo->bpmX100 * q / 6000;  // pixels per second
    // A stretch of less than a pixel per second has no columns to draw, and
    // what follows it has no known start in the samples.
    if (f <= 0) break;
    const long long from = tx <= segX ? segX : tx;
    for (long long x = std::max(tx, segX) + 1; x < ex; ++x) {
      const long long i1 = base + sampleRate * (x - from) / f;
      const long long i0 = base + sampleRate * (x - 1 - from) / f;
      if (i1 >= frameCount || i0 >= frameCount) return done();
      const long long vx = x - sx + mx + hw;
      if (vx > width - sb) return done();
      // Columns under the header column draw nothing: go on at the first
      // one right of it.
      if (vx <= hw + mx) {
        x = std::max(x, sx);
        continue;
      }
      const POINT start{static_cast<int>(vx - 1), y(i0)};
      if (!run.empty() && (run.back().x != start.x || run.back().y != start.y)) flush();
      if (run.empty()) run.push_back(start);
      run.push_back({static_cast<int>(vx), y(i1)});
    }
    base = tx <= segX ? sampleRate * (ex - segX) / f : base + sampleRate * (ex - tx) / f;
  }
  return done();
}
