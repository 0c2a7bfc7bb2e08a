/*
 * Answers where a note box stands in time and acts on it. The queries reach a box through IndexOf,
 * which re-sorts the shared vector before searching, so an index kept from before such a call may
 * name another box afterwards. Sorting reads the notes of the listed boxes, so a box must leave
 * the list before it is deleted.
 */
#include "order_notes.h"

#include <algorithm>

#include "note.h"

namespace {

bool NoteCtrlLess(const CNoteWLCtrl* a, const CNoteWLCtrl* b) { return a->GetNote()->start < b->GetNote()->start; }

}  // namespace

CNoteWLCtrl* COrderNotes::GetAt(int index) const { return index >= 0 && index < GetCount() ? m_ctrls[index] : nullptr; }

void COrderNotes::RemoveAt(int index) {
  if (index >= 0 && index < GetCount()) m_ctrls.erase(m_ctrls.begin() + index);
}

void COrderNotes::Sort() { std::stable_sort(m_ctrls.begin(), m_ctrls.end(), NoteCtrlLess); }

int COrderNotes::IndexOf(const CNoteWLCtrl* control) {
  if (!control) return -1;
  Sort();
  const auto it = std::find(m_ctrls.begin(), m_ctrls.end(), control);
  return it == m_ctrls.end() ? -1 : static_cast<int>(it - m_ctrls.begin());
}

int COrderNotes::CountAfter(const CNoteWLCtrl* control) {
  const int index = IndexOf(control);
  return index < 0 ? -1 : GetCount() - index - 1;
}

CNoteWLCtrl* COrderNotes::GetNeighbour(const CNoteWLCtrl* control, int next) {
  const int index = IndexOf(control);
  if (index < 0) return nullptr;
  // GetAt turns a step past either end into nullptr.
  return GetAt(next ? index + 1 : index - 1);
}

int COrderNotes::SelectRange(CNoteWLCtrl* a, CNoteWLCtrl* b) {
  // Membership first: either may be a box that no longer exists.
  int from = IndexOf(a);
  // This sorts again, but a stable sort leaves a sorted list as it is, so `from` still holds.
  int to = IndexOf(b);
  if (from < 0 || to < 0) return -1;
  if (from > to) std::swap(from, to);
  for (int i = from; i <= to; ++i) m_ctrls[i]->SetCheck(1);
  return 0;
}

CNoteWLCtrl* COrderNotes::HitTest(CPoint client) const {
  for (CNoteWLCtrl* control : m_ctrls) {
    if (control->GetRectInHost().PtInRect(client)) return control;
  }
  return nullptr;
}
