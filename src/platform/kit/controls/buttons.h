// Skinned push, check and radio buttons, and static texts.
#pragma once

#include "control_wnd.h"
#include "picture_cache.h"
#include "state_pictures.h"

constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_TYPEMASK = 0xF;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;

// The picture states of a button, in the order the skin lists them.
enum ButtonState { BUTTON_NORMAL, BUTTON_HOVER, BUTTON_PRESSED, BUTTON_DISABLED, BUTTON_STATE_COUNT };

class CButton : public kit::ControlWnd {
public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  int GetCheck() const { return m_check; }
  void SetCheck(int check);
  // Pictures below the skin folder by state; a check or radio button has a
  // second set for its checked state. An empty name leaves the state
  // without a picture (the normal one is drawn).
  void SetBitmaps(LPCTSTR normal, LPCTSTR hover, LPCTSTR pressed, LPCTSTR disabled);
  void SetCheckedBitmaps(LPCTSTR normal, LPCTSTR hover, LPCTSTR pressed, LPCTSTR disabled);
  void SetTextColor(COLORREF color);
  // The static tool tip shown while the pointer rests on the button.
  void SetToolTip(LPCTSTR text);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  DWORD Kind() const { return GetStyle() & BS_TYPEMASK; }
  bool IsCheckKind() const { return Kind() == BS_CHECKBOX || Kind() == BS_AUTOCHECKBOX || IsRadioKind(); }
  bool IsRadioKind() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }
  void Click();
  void UncheckGroupSiblings();
  void Paint();

  kit::StatePictures m_pictures;
  kit::StatePictures m_checkedPictures;
  COLORREF m_textColor = RGB(0, 0, 0);
  int m_check = BST_UNCHECKED;
  bool m_pressed = false;
  bool m_hover = false;
};

class CStatic : public kit::ControlWnd {
public:
  ~CStatic() override;
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  using CWnd::Create;
  void SetBkImage(LPCTSTR name);
  void SetTextColor(COLORREF color);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void Paint();
  LibUIDK::HKITIMAGE m_background = nullptr;
  COLORREF m_textColor = RGB(0, 0, 0);
};

// Radio groups on a parent: the button `check` among the ids first..last
// gets the mark, the others lose it. GetCheckedRadioButton answers the id
// that has it, or 0.
void CheckRadioButton(CWnd* parent, int first, int last, int check);
int GetCheckedRadioButton(CWnd* parent, int first, int last);
void CheckDlgButton(CWnd* parent, int id, int check);
UINT IsDlgButtonChecked(CWnd* parent, int id);
