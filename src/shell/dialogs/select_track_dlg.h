// The MIDI import's track dialog: one row per track of the file with its
// number, name and note count; OK takes the selected row.
#pragma once

#include <string>
#include <vector>

#include "zova_dialog.h"

class CListCtrl;

struct MidiTrackRow {
  std::u16string number;
  std::u16string name;
  int noteCount = 0;
};

class CSelectTrackDlg : public CZovaDialog {
public:
  int SetSkinWindowId() override { return m_skinWindowId = IDW_TRACK_SELECT; }
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  // Rows are added before the run, in track order.
  int AddTrack(std::u16string number, std::u16string name, int noteCount);
  // The first selected row, or -1.
  int GetSelectedRow() const;

  std::vector<MidiTrackRow> rows;
  // What OK took.
  std::u16string chosenNumber;
  std::u16string chosenName;
  int chosenNoteCount = 0;
  int chosenRow = -1;

private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnOK(WPARAM wParam, LPARAM lParam);
  LRESULT OnItemChanged(WPARAM wParam, LPARAM lParam);
  CListCtrl* List() const;
};
