// Edits and combo boxes over Qt's own widgets, so that typing, selection
// and input methods for Chinese work as Qt does them.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "control_wnd.h"

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;

constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr int CB_ERR = -1;

// The edit tells its parent EN_CHANGE after every change of its text (typed
// or set) and EN_SETFOCUS / EN_KILLFOCUS when the kit's focus comes and goes.
// Keys typed into it go through PreTranslateMessage of it and its parents
// first, so frames see them as on Windows. ES_MULTILINE makes it a plain-text
// box whose lines break at "\n" in its window text (a "\r\n" set is read as
// one break); without ES_AUTOHSCROLL its lines wrap at its width.
class CEdit : public kit::ControlWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;
  // Single-line edits only.
  void SetLimitText(UINT max);
  void LimitText(UINT max) { SetLimitText(max); }
  // -1 as end selects to the end; start -1 removes the selection.
  void SetSel(int start, int end);
  void GetSel(int& start, int& end) const;
  // Null for a multi-line edit.
  QLineEdit* GetLineEdit() const { return m_line; }
  // Null for a single-line edit.
  QPlainTextEdit* GetPlainTextEdit() const { return m_lines; }
  // The Qt widget that takes the keys: the line edit or the plain-text box.
  QWidget* GetEditor() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  QWidget* CreateLineEdit();
  QWidget* CreatePlainTextEdit();
  QString EditorText() const;
  void SetEditorText(const QString& text);
  void TextEdited();
  QPointer<QLineEdit> m_line;
  QPointer<QPlainTextEdit> m_lines;
};

// The window whose caret shows: the edit with the kit's focus, or null.
HWND GetCaretOwner();

class CComboBox : public kit::ControlWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;
  int AddString(LPCTSTR text);
  int GetCount() const;
  int GetCurSel() const;
  // -1 clears the selection; an index out of range answers CB_ERR.
  int SetCurSel(int index);
  void GetLBText(int index, CString& text) const;
  void ResetContent();
  QComboBox* GetComboBox() const { return m_combo; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void SyncText();
  QPointer<QComboBox> m_combo;
};
