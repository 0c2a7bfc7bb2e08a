// The piano editor's note boxes with their timing lines and labels.
#pragma once

#include <array>
#include <memory>

#include "check_controls.h"
#include "picture_cache.h"

struct Note;

// The note pictures every note box draws with, loaded once by the main
// window and shared.
int LoadNotePictures();
void ReleaseNotePictures();

// One of a note's timing marks, moved by the kit along the time axis; the
// generated marks (property "IsInitTMGLine") cannot be grabbed.
class CTMGLineWLCtrl : public LibUIDK::CWLLine {
public:
  int HitTestDragZone(int x, int y, BOOL setCursor) override;
};

constexpr int NOTE_TIMING_LINES = 10;  // five generated marks, five current ones
constexpr int NOTE_LABELS = 2;

class CNoteWLCtrl : public CDragWLCtrl {
public:
  int Draw(CDC* pDC) override;
  // Keeps the zone's cursor unless the eraser is the tool.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetNote(Note* note) { m_pNote = note; }
  Note* GetNote() const { return m_pNote; }
  // The box owns its timing lines and labels, made by the piano editor.
  void SetTimingLine(int index, std::unique_ptr<CTMGLineWLCtrl> line);
  CTMGLineWLCtrl* GetTimingLine(int index) const;
  void SetLabel(int index, std::unique_ptr<LibUIDK::CWLText> label);
  LibUIDK::CWLText* GetLabel(int index) const;

private:
  Note* m_pNote = nullptr;  // the segment's
  std::array<std::unique_ptr<CTMGLineWLCtrl>, NOTE_TIMING_LINES> m_timingLines;
  std::array<std::unique_ptr<LibUIDK::CWLText>, NOTE_LABELS> m_labels;
};
