// The list control in report view over a QTableWidget: columns, rows, cells,
// the selection, label editing and the notices the views use.
#pragma once

#include <QPointer>
#include <QTableWidget>

#include "control_wnd.h"

constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT LVN_ENDLABELEDITW = static_cast<UINT>(-176);
// The kit's own notice: a cell was clicked (NMLISTVIEW with its row and
// sub-item).
constexpr UINT LVN_CELLCLICKED = static_cast<UINT>(-81);

using DWORD_PTR = std::uintptr_t;

struct LVITEM {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPTSTR pszText;
  int cchTextMax;
  LPARAM lParam;
};
// LVN_ITEMCHANGED, LVN_CELLCLICKED, NM_CLICK, NM_DBLCLK, NM_RCLICK.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
using NMITEMACTIVATE = NMLISTVIEW;
// LVN_ENDLABELEDITW: item.pszText is the typed text, or null when the edit
// was cancelled; a non-zero answer keeps the typed text.
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
};

class CListCtrl : public kit::ControlWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;
  DWORD SetExtendedStyle(DWORD style);

  int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1);
  BOOL SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  // order[i] is the column shown at display position i.
  BOOL SetColumnOrderArray(int count, const int* order);
  int GetColumnCount() const;

  // Inserts a row at index (at the end when past it); answers its index.
  int InsertItem(int index, LPCTSTR text);
  int GetItemCount() const;
  BOOL SetItemText(int row, int subItem, LPCTSTR text);
  CString GetItemText(int row, int subItem) const;
  BOOL SetItemData(int row, DWORD_PTR data);
  DWORD_PTR GetItemData(int row) const;
  BOOL DeleteItem(int row);
  BOOL DeleteAllItems();
  // With LVNI_SELECTED: the next selected row after `start`, or -1.
  int GetNextItem(int start, UINT flags) const;
  int GetSelectionMark() const { return GetNextItem(-1, LVNI_SELECTED); }
  BOOL SetItemState(int row, UINT state, UINT mask);
  UINT GetItemState(int row, UINT mask) const;

  // Row under a client point (-1 for none), with its sub-item.
  int SubItemHitTest(LVHITTESTINFO* info) const;
  int HitTest(POINT point) const;
  BOOL GetSubItemRect(int row, int subItem, UINT area, RECT* rect) const;
  // Edits a row's label (its first column) in place.
  BOOL EditLabel(int row);

  QTableWidget* GetTable() const { return m_table; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  friend class ListEvents;
  friend class LabelDelegate;
  void SelectionChanged();
  void NotifyItem(UINT code, int row, int subItem, UINT newState = 0, UINT oldState = 0, UINT changed = 0,
                  POINT action = POINT{0, 0});
  bool EndLabelEdit(int row, const CString* text);
  // Between the table's viewport and the client area, which lies inside the
  // table's frame.
  QPoint ViewportToClient(QPoint point) const;
  QPoint ClientToViewport(QPoint point) const;
  QPointer<QTableWidget> m_table;
  int m_selected = -1;
  bool m_quiet = false;  // changes the program makes while filling
};

namespace LibUIDK {
using CSkinListCtrl = CListCtrl;
}
