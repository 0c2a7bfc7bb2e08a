// What every dialog of the program shares: its end codes and how it runs.
#pragma once

#include <initializer_list>

#include "Resource.h"
#include "ui_wnd.h"

// The ends of a dialog's run: its OK and Cancel buttons' ids.
constexpr int DIALOG_OK = IDC_BTN_OK;
constexpr int DIALOG_CANCEL = IDC_BTN_CANCEL;

// A skinned dialog of the program: OK and Cancel end its run with their
// ids, unless a handler entry answered before; Esc (IDCANCEL) does what its
// cancel button does, or its close box where it has no cancel button.
class CZovaDialog : public LibUIDK::CUIWnd {
public:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

protected:
  LRESULT OnDialogOK(WPARAM wParam, LPARAM lParam);
  LRESULT OnDialogCancel(WPARAM wParam, LPARAM lParam);
  LRESULT OnEscape(WPARAM wParam, LPARAM lParam);
};

// The spin's range and position, when the dialog has that spin.
void SetSpinRange(CWnd* dialog, int id, int lower, int upper, int pos);
// The controls of these ids that the dialog has are disabled.
void DisableControls(CWnd* dialog, std::initializer_list<int> ids);
