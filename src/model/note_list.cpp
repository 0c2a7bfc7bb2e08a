/*
 * Keeps notes sorted by start, along with the overlapped flag stored in the notes themselves.
 * Insert raises the flag on both sides of an overlap; Remove lowers it where no partner is left.
 */
#include "note_list.h"

#include <algorithm>
#include <iterator>

void NoteList::Insert(Note* note) {
  auto place = m_notes.end();
  for (auto it = m_notes.begin(); it != m_notes.end(); ++it) {
    Note* other = *it;
    // The first later start marks the place: a note at 10 goes behind 0 and 10, before 20.
    if (place == m_notes.end() && other->start > note->start) place = it;
    if (other->Overlaps(*note)) {
      other->overlapped = true;
      note->overlapped = true;
    }
    // Notes further on start later still and cannot overlap.
    if (other->start >= note->start + note->length) break;
  }
  m_notes.insert(place, note);
}

int NoteList::Remove(Note* note) {
  if (note->overlapped) {
    note->overlapped = false;
    NoteList flagged;
    CollectOverlapped(flagged);
    // Insert flags both partners, so searching the flagged notes is enough. With ranges 0-10, 5-15
    // and 12-20, removing the middle note clears both others.
    for (Note* s : flagged.m_notes) {
      if (!s->Overlaps(*note)) continue;
      s->overlapped =
          std::any_of(flagged.begin(), flagged.end(), [&](Note* t) { return t != s && t != note && s->Overlaps(*t); });
    }
  }
  m_notes.remove(note);
  return 0;
}

bool NoteList::CollectOverlapped(NoteList& target) const {
  target.m_notes.clear();
  std::copy_if(m_notes.begin(), m_notes.end(), std::back_inserter(target.m_notes),
               [](const Note* n) { return n->overlapped; });
  return !target.m_notes.empty();
}

void NoteList::RepositionNotes(const std::vector<NotePlacement>& placements) {
  for (const NotePlacement& p : placements) {
    // Must run before the new values are set: Remove finds the neighbours to recheck by the old
    // range.
    Remove(p.note);
    p.note->start = p.start;
    p.note->length = p.length;
    p.note->key = p.key;
    Insert(p.note);
  }
}

Note* NoteList::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return *std::next(m_notes.begin(), index);
}

int NoteList::IndexOf(const Note* note) const {
  int index = 0;
  for (const Note* n : m_notes) {
    if (n == note) return index;
    ++index;
  }
  return -1;
}
