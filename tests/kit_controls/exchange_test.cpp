// Dialog data exchange in both directions, and a value out of its range.
#include <gtest/gtest.h>

#include "answers.h"
#include "buttons.h"
#include "data_exchange.h"
#include "dialogs.h"
#include "edit.h"
#include "parent_wnd.h"

namespace {

// Moves four members between a dialog and its controls: UpdateData(FALSE) fills the controls,
// UpdateData(TRUE) reads them back, and both run through DoDataExchange. The ids there must match
// those the fixture gives to Create. Order counts, because a rejected tempo ends the exchange and
// the name listed after it keeps its old value.
class TempoDialog : public ParentWnd {
public:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1096, mute);
    DDX_Text(pDX, 1050, tempo);
    // The check is given the value but no control id, so it has to follow the DDX_Text of 1050,
    // the field that takes the focus on failure.
    DDV_MinMaxInt(pDX, tempo, 20, 300);
    DDX_Text(pDX, 1051, name);
    DDX_CBString(pDX, 1053, voice);
  }
  int mute = 1;
  int tempo = 120;
  CString name = u"台词";
  CString voice = u"b";
};

class ExchangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    kit::SetMessageBoxResponder([this](const kit::MessageBoxRequest& r) {
      shown.push_back(r.text);
      return IDOK;
    });
    ASSERT_TRUE(dialog.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(check.Create(u"M", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 30, 20), &dialog, 1096));
    ASSERT_TRUE(tempo.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 80, 50), &dialog, 1050));
    ASSERT_TRUE(name.Create(WS_CHILD | WS_VISIBLE, CRect(0, 60, 80, 80), &dialog, 1051));
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 90, 80, 110), &dialog, 1053));
    // The items must exist before members are written out: voice "b" is matched by its text and
    // selects index 1.
    for (const char16_t* item : {u"a", u"b", u"c"}) combo.AddString(item);
  }
  void TearDown() override { kit::SetMessageBoxResponder(nullptr); }
  // Declared before the controls and so destroyed after them, as members go in reverse order.
  TempoDialog dialog;
  CButton check;
  CEdit tempo;
  CEdit name;
  CComboBox combo;
  std::vector<CString> shown;
};

TEST_F(ExchangeTest, MembersGoIntoTheControlsAndComeBack) {
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(check.GetCheck(), 1);
  CString text;
  tempo.GetWindowText(text);
  EXPECT_EQ(text, u"120");
  EXPECT_EQ(combo.GetCurSel(), 1);
  check.SetCheck(0);
  // The blanks around the number are accepted and read as 96.
  tempo.SetWindowText(u" 96 ");
  name.SetWindowText(u"新建台词");
  combo.SetCurSel(2);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.mute, 0);
  EXPECT_EQ(dialog.tempo, 96);
  EXPECT_EQ(dialog.name, u"新建台词");
  EXPECT_EQ(dialog.voice, u"c");
  EXPECT_TRUE(shown.empty());
}

TEST_F(ExchangeTest, ABadValueShowsTheMessageFocusesItsFieldAndStopsTheExchange) {
  struct Case {
    const char16_t* typed;
    const char16_t* message;
  };
  // 301 is an integer but above 300, so it gets the range message. The other three never become an
  // int: 99999999999 doesn't fit in 32 bits and is refused rather than wrapped.
  const Case cases[] = {
      {u"301", u"请输入一个介于 20 和 300 之间的整数。"},
      {u"12a", u"请输入一个整数。"},
      {u"", u"请输入一个整数。"},
      {u"99999999999", u"请输入一个整数。"},
  };
  for (const Case& c : cases) {
    shown.clear();
    dialog.name = u"unchanged";
    // Control and member differ on purpose; if the exchange went on past tempo, the member would
    // turn into "typed".
    name.SetWindowText(u"typed");
    tempo.SetWindowText(c.typed);
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(shown, std::vector<CString>{c.message});
    EXPECT_EQ(CWnd::GetFocus(), &tempo);
    EXPECT_EQ(dialog.name, u"unchanged");
  }
}

}  // namespace
