// The piano editor's note boxes, in the order they were filed; the queries
// that need time order sort the list by note start first. The list does not
// own the boxes.
#pragma once

#include <vector>

#include "note_controls.h"

class COrderNotes {
public:
  virtual ~COrderNotes() = default;

  int GetCount() const { return static_cast<int>(m_ctrls.size()); }
  CNoteWLCtrl* GetAt(int index) const;
  void Add(CNoteWLCtrl* control) { m_ctrls.push_back(control); }
  void RemoveAt(int index);
  void RemoveAll() { m_ctrls.clear(); }
  const std::vector<CNoteWLCtrl*>& Items() const { return m_ctrls; }

  // Each sorts the list by note start first; notes with equal starts keep
  // the order they stood in, so a Shift range between them is never empty.
  int IndexOf(const CNoteWLCtrl* control);
  int CountAfter(const CNoteWLCtrl* control);
  CNoteWLCtrl* GetNeighbour(const CNoteWLCtrl* control, int next);
  int SelectRange(CNoteWLCtrl* a, CNoteWLCtrl* b);

  // The first box in list order whose rectangle holds the client point.
  CNoteWLCtrl* HitTest(CPoint client) const;
  void Sort();

private:
  std::vector<CNoteWLCtrl*> m_ctrls;
};
