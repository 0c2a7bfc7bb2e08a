/*
 * Keeps edit records in two deques and frees the objects of records that are dropped. Records on
 * the undo list stand for done edits and those on the redo list for undone ones, which decides the
 * free call used. Taking a record out frees nothing, as it is bound for the other list.
 */
#include "undo_history.h"

#include <utility>

namespace {

bool TakeHead(std::deque<CZovaAction>& list, CZovaAction& action) {
  if (list.empty()) return false;
  action = std::move(list.front());
  list.pop_front();
  return true;
}

}  // namespace

void UndoHistory::Push(const CZovaAction& action) {
  PushUndo(action);
  ClearRedo();
}

void UndoHistory::PushUndo(CZovaAction action) {
  m_undoList.push_front(std::move(action));
  while (m_undoList.size() > MAX_UNDO_ACTIONS) {
    // The objects are freed first, while the record that names them still exists.
    m_undoList.back().FreeObjectsHeldWhenDone();
    m_undoList.pop_back();
  }
}

void UndoHistory::PushRedo(CZovaAction action) {
  m_redoList.push_front(std::move(action));
  while (m_redoList.size() > MAX_UNDO_ACTIONS) {
    m_redoList.back().FreeObjectsHeldWhenUndone();
    m_redoList.pop_back();
  }
}

bool UndoHistory::TakeUndo(CZovaAction& action) { return TakeHead(m_undoList, action); }
bool UndoHistory::TakeRedo(CZovaAction& action) { return TakeHead(m_redoList, action); }

void UndoHistory::ClearRedo() {
  for (CZovaAction& action : m_redoList) action.FreeObjectsHeldWhenUndone();
  m_redoList.clear();
}

void UndoHistory::Clear() {
  for (CZovaAction& action : m_undoList) action.FreeObjectsHeldWhenDone();
  m_undoList.clear();
  ClearRedo();
}
