// Dialog data exchange: DoDataExchange moves values between a window's
// controls and its members, in both directions, through UpdateData.
//
// A value that cannot be read or lies outside its range shows the
// framework's message, puts the focus on that control and fails the
// exchange; the members after it are left alone and UpdateData answers
// FALSE. Errors are values here: nothing throws.
#pragma once

#include "cstring.h"
#include "wnd.h"

class CDataExchange {
public:
  CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}
  // The control the next range check speaks of; null when the window has
  // no such child.
  CWnd* PrepareCtrl(int id);
  // Shows nothing itself: puts the focus on the last prepared control and
  // marks the exchange failed.
  void Fail();
  bool Failed() const { return m_failed; }

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

private:
  CWnd* m_lastCtrl = nullptr;
  bool m_failed = false;
};

// Check and radio buttons: the check state, or the index of the checked
// radio in the group that starts at id (-1 when none).
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// Texts of edits, statics and combo boxes; numbers are read whole, spaces
// around them allowed.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
// Combo boxes: the shown text, or the selected index (-1 for none).
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& value);
// Range checks of the value just exchanged, while saving only.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT min, UINT max);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double min, double max);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float min, float max);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count);
