/*
 * Moves values between controls and variables, and checks them on the way back. UpdateData makes
 * one CDataExchange and hands it to DoDataExchange, whose DDX and DDV calls share its direction,
 * last prepared control and failed flag. Once a call fails, the later ones return at once, so the
 * user sees one message per run. A DDV check takes no id and blames the last prepared control, so
 * it must directly follow the DDX call for its value.
 */
#include "data_exchange.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "buttons.h"
#include "dialogs.h"
#include "edit.h"

namespace {

bool active(CDataExchange* pDX) { return pDX && !pDX->Failed(); }

// The message comes before Fail, so that the focus Fail sets is not taken away again by the
// message box.
void failWith(CDataExchange* pDX, const CString& message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  pDX->Fail();
}

CString controlText(CWnd* ctrl) {
  CString text;
  if (ctrl) ctrl->GetWindowText(text);
  return text;
}

// A whole number or decimal with optional spaces around it: the text's
// UTF-8 form read by strtod / strtoll, which must use every character.
bool parseNumber(const CString& text, bool integral, double& out) {
  CString trimmed = text;
  trimmed.Trim();
  std::string ascii;
  for (char16_t c : trimmed.str()) {
    // Characters outside ASCII fail the whole text, full-width digits included.
    if (c > 0x7F) return false;
    ascii += static_cast<char>(c);
  }
  // Empty text needs its own test: strtod and strtoll would stop at its start, which is also its
  // end, and it would pass below as 0.
  if (ascii.empty()) return false;
  char* end = nullptr;
  // The parsers set errno on overflow but do not clear it on success, so an old error would fail a
  // good number.
  errno = 0;
  out = integral ? static_cast<double>(std::strtoll(ascii.c_str(), &end, 10)) : std::strtod(ascii.c_str(), &end);
  // As an integer "3.5" stops at the dot and fails. The finite test turns away "inf" and "nan",
  // which strtod accepts.
  return errno == 0 && end == ascii.c_str() + ascii.size() && std::isfinite(out);
}

// Loading writes `shown` into the control; saving reads the control's text
// into `value`, failing with the framework's message when it is no number of
// the kind or does not fit.
void exchangeNumber(CDataExchange* pDX, int id, bool integral, double min, double max, double& value,
                    const CString& shown) {
  CWnd* ctrl = pDX->PrepareCtrl(id);
  // A missing control is no failure: the value stays as it was and the exchange goes on.
  if (!ctrl) return;
  if (!pDX->m_bSaveAndValidate) {
    ctrl->SetWindowText(shown);
    return;
  }
  double read = 0;
  if (!parseNumber(controlText(ctrl), integral, read) || read < min || read > max) {
    failWith(pDX, integral ? u"请输入一个整数。" : u"请输入一个数字。");
    return;
  }
  value = read;
}

template <class T>
CString formatted(const char16_t* format, T value) {
  CString text;
  text.Format(format, value);
  return text;
}

template <class T>
void checkRange(CDataExchange* pDX, T value, T min, T max, const char16_t* format) {
  // Both bounds belong to the range: with 1 and 10, the values 1 and 10 pass and 11 fails.
  if (!active(pDX) || !pDX->m_bSaveAndValidate || (value >= min && value <= max)) return;
  CString message;
  message.Format(format, min, max);
  failWith(pDX, message);
}

}  // namespace

CWnd* CDataExchange::PrepareCtrl(int id) {
  // A missing control also clears the last one, so a later Fail cannot put the focus on an
  // unrelated field.
  m_lastCtrl = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
  return m_lastCtrl;
}

void CDataExchange::Fail() {
  if (m_lastCtrl) {
    m_lastCtrl->SetFocus();
    // Selecting the whole text lets the next typing replace the bad entry.
    if (auto* edit = dynamic_cast<CEdit*>(m_lastCtrl)) edit->SetSel(0, -1);
  }
  m_failed = true;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return !dx.Failed();
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  if (!active(pDX)) return;
  // A control of another type gives null here and leaves the value untouched, without failing.
  auto* button = dynamic_cast<CButton*>(pDX->PrepareCtrl(id));
  if (!button) return;
  if (pDX->m_bSaveAndValidate) {
    value = button->GetCheck();
  } else {
    button->SetCheck(value);
  }
}

// The value is a position in the group and not an id: with three radios and the third checked,
// saving gives 2. Loading -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int id, int& value) {
  if (!active(pDX)) return;
  CWnd* first = pDX->PrepareCtrl(id);
  if (!first || !first->GetParent()) return;
  const auto& siblings = first->GetParent()->GetChildren();
  auto it = std::find(siblings.begin(), siblings.end(), first);
  if (pDX->m_bSaveAndValidate) value = -1;
  for (int index = 0; it != siblings.end(); ++it) {
    auto* radio = dynamic_cast<CButton*>(*it);
    // The first button may carry WS_GROUP itself, so that style ends the group only from the
    // second on. A sibling that is no CButton ends it as well.
    if (!radio || (index > 0 && ((*it)->GetStyle() & WS_GROUP))) break;
    if (pDX->m_bSaveAndValidate) {
      if (radio->GetCheck()) value = index;
    } else {
      radio->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
    }
    ++index;
  }
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  if (!active(pDX)) return;
  CWnd* ctrl = pDX->PrepareCtrl(id);
  if (!ctrl) return;
  if (pDX->m_bSaveAndValidate) {
    ctrl->GetWindowText(value);
  } else {
    ctrl->SetWindowText(value);
  }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  if (!active(pDX)) return;
  // A double holds every 32-bit integer exactly, so one routine can serve int and UINT without
  // loss.
  double v = value;
  exchangeNumber(pDX, id, true, INT32_MIN, INT32_MAX, v, formatted(u"%d", value));
  if (!pDX->Failed()) value = static_cast<int>(v);
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
  if (!active(pDX)) return;
  double v = value;
  // The text is parsed as signed, so "-1" arrives as -1 and fails the lower bound instead of
  // wrapping to a large number.
  exchangeNumber(pDX, id, true, 0, UINT32_MAX, v, formatted(u"%u", value));
  if (!pDX->Failed()) value = static_cast<UINT>(v);
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
  if (!active(pDX)) return;
  // The variable is passed directly because exchangeNumber writes to it only after every test has
  // passed.
  exchangeNumber(pDX, id, false, -HUGE_VAL, HUGE_VAL, value, formatted(u"%g", value));
}

void DDX_Text(CDataExchange* pDX, int id, float& value) {
  if (!active(pDX)) return;
  double v = value;
  // The bounds lie just inside the float range, which keeps the cast below from overflowing.
  exchangeNumber(pDX, id, false, -3.4e38, 3.4e38, v, formatted(u"%g", static_cast<double>(value)));
  if (!pDX->Failed()) value = static_cast<float>(v);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
  if (!active(pDX)) return;
  auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
  if (!combo) return;
  if (pDX->m_bSaveAndValidate) {
    combo->GetWindowText(value);
    return;
  }
  // The first item equal to the text is selected. Otherwise the text is set as window text, which
  // reaches the visible field only in an editable box.
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString item;
    combo->GetLBText(i, item);
    if (item == value) {
      combo->SetCurSel(i);
      return;
    }
  }
  combo->SetWindowText(value);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& value) {
  if (!active(pDX)) return;
  auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
  if (!combo) return;
  if (pDX->m_bSaveAndValidate) {
    value = combo->GetCurSel();
  } else {
    // An index past the end is refused by SetCurSel and keeps the present selection; -1 clears it.
    combo->SetCurSel(value);
  }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int min, int max) {
  checkRange(pDX, value, min, max, u"请输入一个介于 %d 和 %d 之间的整数。");
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT min, UINT max) {
  checkRange(pDX, value, min, max, u"请输入一个介于 %u 和 %u 之间的整数。");
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double min, double max) {
  checkRange(pDX, value, min, max, u"请输入一个介于 %g 和 %g 之间的数字。");
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float min, float max) {
  // Value and bounds are widened to double together, which is exact, so the comparison gives the
  // same answer as in float.
  checkRange<double>(pDX, value, min, max, u"请输入一个介于 %g 和 %g 之间的数字。");
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count) {
  // The length counts UTF-16 units, so a character outside the basic plane uses two of the allowed
  // count.
  if (!active(pDX) || !pDX->m_bSaveAndValidate || value.GetLength() <= count) return;
  CString message;
  message.Format(u"此处最多只能输入 %d 个字符。", count);
  failWith(pDX, message);
}
