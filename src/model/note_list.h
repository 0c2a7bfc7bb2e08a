// The notes of a singing segment in start order, with every note's
// overlapped flag kept exact by the ordered insert and the removal.
#pragma once

#include <list>
#include <vector>

#include "note.h"

// New values for one note of a move.
struct NotePlacement {
  Note* note = nullptr;
  int start = 0;
  int length = 0;
  int key = 0;
};

// Does not own its notes: the singing segment frees them.
class NoteList {
public:
  using const_iterator = std::list<Note*>::const_iterator;

  const_iterator begin() const { return m_notes.begin(); }
  const_iterator end() const { return m_notes.end(); }
  bool IsEmpty() const { return m_notes.empty(); }
  int GetCount() const { return static_cast<int>(m_notes.size()); }
  Note* GetHead() const { return m_notes.empty() ? nullptr : m_notes.front(); }
  Note* GetTail() const { return m_notes.empty() ? nullptr : m_notes.back(); }

  // Places the note behind every note with the same or an earlier start.
  void Insert(Note* note);
  // Appends with no order and no flags.
  void Append(Note* note) { m_notes.push_back(note); }
  // Takes out every occurrence; the note is not freed. Always 0.
  int Remove(Note* note);
  void RemoveAll() { m_notes.clear(); }
  // Fills the target with the flagged notes, in order; true when any.
  bool CollectOverlapped(NoteList& target) const;
  // Remove, set the values, insert again: one note at a time, in the
  // order given.
  void RepositionNotes(const std::vector<NotePlacement>& placements);
  Note* GetAt(int index) const;
  int IndexOf(const Note* note) const;

private:
  std::list<Note*> m_notes;
};
