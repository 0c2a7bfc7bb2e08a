// The document's undo and redo lists, newest first, each holding at most
// MAX_UNDO_ACTIONS records. A record that leaves a list for good frees
// what it alone still holds.
#pragma once

#include <deque>

#include "zova_action.h"

class UndoHistory {
public:
  UndoHistory() = default;
  ~UndoHistory() { Clear(); }
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  // A new edit: onto the undo list, and the redo list is emptied.
  void Push(const CZovaAction& action);
  // Onto the head of one list, dropping its oldest beyond the limit.
  void PushUndo(CZovaAction action);
  void PushRedo(CZovaAction action);
  // Takes the head record out; false when the list is empty.
  bool TakeUndo(CZovaAction& action);
  bool TakeRedo(CZovaAction& action);
  void ClearRedo();
  void Clear();

  const std::deque<CZovaAction>& GetUndoList() const { return m_undoList; }
  const std::deque<CZovaAction>& GetRedoList() const { return m_redoList; }

private:
  std::deque<CZovaAction> m_undoList;
  std::deque<CZovaAction> m_redoList;
};
