// The tempo and time-signature lists: ordered inserts, add-or-replace,
// removal and the recorded moves. The two lists work alike, keyed by tick
// and by bar. Both are kept in key order, so places are found by halving,
// and an entry beyond the last goes straight to the end: a file of many
// marks reads in time proportional to its length.
#include <algorithm>
#include <climits>

#include "window_messages.h"
#include "zova_doc.h"

namespace {

int& KeyOf(Tempo& tempo) { return tempo.tick; }
int& KeyOf(Beat& beat) { return beat.bar; }

template <typename T>
using MarkList = std::vector<std::unique_ptr<T>>;

template <typename T>
T* GetAt(const MarkList<T>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[index].get();
}

template <typename T>
int IndexOf(const MarkList<T>& list, const T* item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

// The first entry whose key is not below the given one.
template <typename T>
typename MarkList<T>::const_iterator FirstNotBelow(const MarkList<T>& list, int key) {
  if (list.empty() || KeyOf(*list.back()) < key) return list.end();
  return std::partition_point(list.begin(), list.end(), [key](const auto& e) { return KeyOf(*e) < key; });
}

// The first entry whose key is above the given one.
template <typename T>
typename MarkList<T>::const_iterator FirstAbove(const MarkList<T>& list, int key) {
  if (list.empty() || KeyOf(*list.back()) <= key) return list.end();
  return std::partition_point(list.begin(), list.end(), [key](const auto& e) { return KeyOf(*e) <= key; });
}

// The first entry with the key.
template <typename T>
int IndexOfKey(const MarkList<T>& list, int key) {
  const auto found = FirstNotBelow(list, key);
  return found != list.end() && KeyOf(**found) == key ? static_cast<int>(found - list.begin()) : -1;
}

// Behind every entry with the same key.
template <typename T>
int InsertOrdered(MarkList<T>& list, T* item) {
  const auto inserted = list.insert(FirstAbove(list, KeyOf(*item)), std::unique_ptr<T>(item));
  return static_cast<int>(inserted - list.begin());
}

// Puts the item in, or copies its values into the first entry already at
// its key. Views keep marks for listed entries only, so the caller
// announces the listed one: the item when it went in, else the entry that
// changed.
template <typename T>
int AddOrCopy(MarkList<T>& list, T* item, T*& listed) {
  auto place = FirstNotBelow(list, KeyOf(*item));
  if (place != list.end() && KeyOf(**place) == KeyOf(*item)) {
    **place = *item;
    listed = place->get();
  } else {
    listed = item;
    place = list.insert(place, std::unique_ptr<T>(item));
  }
  return static_cast<int>(place - list.begin());
}

// Takes the entry out of the list without freeing it.
template <typename T>
void TakeOut(MarkList<T>& list, T* item) {
  const int index = IndexOf(list, item);
  if (index < 0) return;
  list[index].release();
  list.erase(list.begin() + index);
}

// The entries the indices name, in ascending index order, the first entry
// left out: moves shorten the list, so indices are resolved up front.
template <typename T>
std::vector<T*> ResolveMovable(const MarkList<T>& list, std::vector<int> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  std::vector<T*> items;
  for (int index : indices) {
    if (index > 0 && index < static_cast<int>(list.size())) items.push_back(list[index].get());
  }
  return items;
}

// Whether every movable entry the indices name stays at or below highest
// after the move; the project reader refuses a file with any beyond it.
template <typename T>
bool StaysWithin(const MarkList<T>& list, const std::vector<int>& indices, int delta, int highest) {
  for (T* e : ResolveMovable(list, indices)) {
    if (static_cast<long long>(KeyOf(*e)) + delta > highest) return false;
  }
  return true;
}

// Moves the entries by delta; an entry landing on another replaces it, one
// falling below lowestKept with a negative delta leaves the list. notify
// announces a removal, record keeps (entry, replaced, old key, new key).
template <typename T, typename Notify, typename Record>
void MoveMarks(MarkList<T>& list, const std::vector<int>& indices, int delta, int lowestKept, Notify notify,
               Record record) {
  std::vector<T*> items = ResolveMovable(list, indices);
  // Taken from the far end first, so an entry moves into room already left.
  if (delta > 0) std::reverse(items.begin(), items.end());
  for (T* e : items) {
    if (IndexOf(list, e) < 0) continue;  // replaced by an earlier move of the same step
    const int oldKey = KeyOf(*e);
    const int target = oldKey + delta;
    const int found = IndexOfKey(list, target);
    T* replaced = nullptr;
    if (delta < 0 && target < lowestKept) {
      notify(e);
      TakeOut(list, e);
    } else if (found >= 0) {
      replaced = list[found].get();
      notify(replaced);
      const int from = IndexOf(list, e);
      list[found].release();
      list[found] = std::move(list[from]);
      list.erase(list.begin() + from);
      KeyOf(*e) = target;
    } else {
      TakeOut(list, e);
      KeyOf(*e) = target;
      InsertOrdered(list, e);
    }
    record(e, replaced, oldKey, target);
  }
}

}  // namespace

int CZovaDoc::InsertTempo(Tempo* tempo) { return tempo ? InsertOrdered(m_tempos, tempo) : -1; }
int CZovaDoc::InsertBeat(Beat* beat) { return beat ? InsertOrdered(m_beats, beat) : -1; }

int CZovaDoc::AddTempo(Tempo* tempo) {
  if (!tempo) return -1;
  Tempo* listed = nullptr;
  const int index = AddOrCopy(m_tempos, tempo, listed);
  NotifyTempo(listed, listed == tempo ? DOC_OP_ADDED : DOC_OP_CHANGED);
  return index;
}

int CZovaDoc::AddBeat(Beat* beat) {
  if (!beat) return -1;
  Beat* listed = nullptr;
  const int index = AddOrCopy(m_beats, beat, listed);
  NotifyBeat(listed, listed == beat ? DOC_OP_ADDED : DOC_OP_CHANGED);
  return index;
}

int CZovaDoc::RemoveTempoAt(int index) {
  Tempo* tempo = GetAt(m_tempos, index);
  if (!tempo) return -1;
  NotifyTempo(tempo, DOC_OP_REMOVED);
  TakeOut(m_tempos, tempo);
  return 0;
}

int CZovaDoc::RemoveBeatAt(int index) {
  Beat* beat = GetAt(m_beats, index);
  if (!beat) return -1;
  NotifyBeat(beat, DOC_OP_REMOVED);
  TakeOut(m_beats, beat);
  return 0;
}

int CZovaDoc::RemoveTempo(Tempo* tempo) {
  const int index = FindTempo(tempo);
  if (index >= 0) RemoveTempoAt(index);
  return index;
}

int CZovaDoc::RemoveBeat(Beat* beat) {
  const int index = FindBeat(beat);
  if (index >= 0) RemoveBeatAt(index);
  return index;
}

int CZovaDoc::TakeOutTempo(Tempo* tempo) {
  const int index = FindTempo(tempo);
  if (index >= 0) TakeOut(m_tempos, tempo);
  return index;
}

int CZovaDoc::TakeOutBeat(Beat* beat) {
  const int index = FindBeat(beat);
  if (index >= 0) TakeOut(m_beats, beat);
  return index;
}

Tempo* CZovaDoc::GetTempo(int index) const { return GetAt(m_tempos, index); }
Beat* CZovaDoc::GetBeat(int index) const { return GetAt(m_beats, index); }
int CZovaDoc::FindTempo(const Tempo* tempo) const { return IndexOf(m_tempos, tempo); }
int CZovaDoc::FindBeat(const Beat* beat) const { return IndexOf(m_beats, beat); }
int CZovaDoc::FindTempoByTick(int tick) const { return IndexOfKey(m_tempos, tick); }
int CZovaDoc::FindBeatByBar(int bar) const { return IndexOfKey(m_beats, bar); }

int CZovaDoc::MoveTempos(const std::vector<int>& indices, int delta) {
  if (delta == 0) return 1;
  if (!StaysWithin(m_tempos, indices, delta, INT_MAX)) return -2;
  CZovaAction action;
  action.kind = ACTION_TEMPO_MOVE;
  MoveMarks(
      m_tempos, indices, delta, 0, [this](Tempo* t) { NotifyTempo(t, DOC_OP_REMOVED); },
      [&](Tempo* t, Tempo* replaced, int oldTick, int newTick) {
        action.tempoMoves.push_back({t, replaced, oldTick, t->bpmX100, newTick, t->bpmX100});
      });
  if (!action.tempoMoves.empty()) {
    PushAction(action);
    SetModifiedFlag(1);
  }
  NotifyTempo(nullptr, DOC_OP_CHANGED);
  return 0;
}

int CZovaDoc::MoveTempoTo(Tempo* tempo, int tick) {
  const int index = FindTempo(tempo);
  if (index < 0 || tick == tempo->tick) return 1;
  if (FindTempoByTick(tick) >= 0) return MoveTempos({index}, tick - tempo->tick);
  TakeOut(m_tempos, tempo);
  tempo->tick = tick;
  InsertOrdered(m_tempos, tempo);
  return 0;
}

int CZovaDoc::MoveBeatTo(Beat* beat, int bar) {
  const int index = FindBeat(beat);
  if (index < 0 || bar == beat->bar) return 1;
  if (FindBeatByBar(bar) >= 0) return MoveBeatsKeeping({index}, bar - beat->bar, 0);
  TakeOut(m_beats, beat);
  beat->bar = bar;
  InsertOrdered(m_beats, beat);
  return 0;
}

int CZovaDoc::MoveBeats(const std::vector<int>& indices, int delta) { return MoveBeatsKeeping(indices, delta, 1); }

int CZovaDoc::MoveBeatsKeeping(const std::vector<int>& indices, int delta, int lowestKept) {
  if (delta == 0) return 1;
  if (!StaysWithin(m_beats, indices, delta, LAST_BAR)) return -2;
  CZovaAction action;
  action.kind = ACTION_BEAT_MOVE;
  MoveMarks(
      m_beats, indices, delta, lowestKept, [this](Beat* b) { NotifyBeat(b, DOC_OP_REMOVED); },
      [&](Beat* b, Beat* replaced, int oldBar, int newBar) {
        action.beatMoves.push_back({b, replaced, oldBar, newBar < lowestKept ? BEAT_MOVED_OUT : newBar});
      });
  if (!action.beatMoves.empty()) {
    PushAction(action);
    SetModifiedFlag(1);
  }
  NotifyBeat(nullptr, DOC_OP_CHANGED);
  return 0;
}
