// The standard controls' messages to their parent, from real Qt input.
#include <gtest/gtest.h>

#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <thread>

#include "app.h"
#include "buttons.h"
#include "list_ctrl.h"
#include "panels.h"
#include "progress.h"
#include "edit.h"
#include "parent_wnd.h"
#include "scroll_bar.h"
#include "slider.h"

namespace {

using ButtonsTest = ControlsTest;

// Each case presses, moves and releases on a fresh button, then compares the complete list of
// messages the parent got, so an extra message fails the test as surely as a missing one.
TEST_F(ButtonsTest, ClicksTellTheParentAndSetChecks) {
  struct Case {
    const char* name;
    DWORD style;
    bool releaseInside;
    // The check state after one click on a button that starts unchecked.
    int checkAfter;
  };
  const Case cases[] = {
      {"push", BS_PUSHBUTTON, true, BST_UNCHECKED},
      {"auto check", BS_AUTOCHECKBOX, true, BST_CHECKED},
      {"plain check leaves the mark to the program", BS_CHECKBOX, true, BST_UNCHECKED},
      {"released outside is no click", BS_AUTOCHECKBOX, false, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CButton button;
    ASSERT_TRUE(button.Create(u"M", WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 60, 30), &parent, 1096));
    // Whatever was recorded during creation is dropped, so the comparison below sees just what the
    // mouse causes.
    parent.told.clear();
    QWidget* w = button.GetWidget();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    // The button is 50 by 20, so (6, 6) is still on it and (200, 200) is well off it. The release
    // repeats the same point, because where the button is let go decides whether it was a click.
    QTest::mouseMove(w, c.releaseInside ? QPoint(6, 6) : QPoint(200, 200));
    QTest::mouseRelease(w, Qt::LeftButton, {}, c.releaseInside ? QPoint(6, 6) : QPoint(200, 200));
    const std::vector<Told> clicked{{WM_COMMAND, 1096, BN_CLICKED, 0}};
    EXPECT_EQ(parent.told, c.releaseInside ? clicked : std::vector<Told>{});
    EXPECT_EQ(button.GetCheck(), c.checkAfter);
    // The state must read the same through the message as through the method.
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), c.checkAfter);
  }
}

TEST_F(ButtonsTest, AutoRadiosTakeTheMarkWithinTheirGroupAndTheParentCanSetIt) {
  // Groups follow from the order of creation and WS_GROUP: the first three radios form one group,
  // and the fourth starts the next. Creating them in another order would change who shares a mark.
  CButton radios[4];
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
  ASSERT_TRUE(radios[0].Create(u"a", style | WS_GROUP, CRect(0, 0, 40, 20), &parent, 1015));
  ASSERT_TRUE(radios[1].Create(u"b", style, CRect(0, 20, 40, 40), &parent, 1016));
  ASSERT_TRUE(radios[2].Create(u"c", style, CRect(0, 40, 40, 60), &parent, 1017));
  ASSERT_TRUE(radios[3].Create(u"other group", style | WS_GROUP, CRect(0, 60, 40, 80), &parent, 1064));
  CheckRadioButton(&parent, 1015, 1017, 1015);
  // This mark belongs to the second group and has to survive the click in the first one.
  radios[3].SetCheck(BST_CHECKED);
  // The mark goes from 1015 to 1017 by the click alone; nothing in the test unchecks 1015.
  QTest::mouseClick(radios[2].GetWidget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(GetCheckedRadioButton(&parent, 1015, 1017), 1017);
  EXPECT_EQ(IsDlgButtonChecked(&parent, 1015), 0u);
  EXPECT_EQ(IsDlgButtonChecked(&parent, 1064), 1u);
  // The program moves the mark here without a click, and 1017 has to give it up to 1016.
  CheckRadioButton(&parent, 1015, 1017, 1016);
  EXPECT_EQ(GetCheckedRadioButton(&parent, 1015, 1017), 1016);
  EXPECT_EQ(radios[2].GetCheck(), BST_UNCHECKED);
}

TEST_F(ButtonsTest, ADisabledButtonIsNotClicked) {
  CButton button;
  ASSERT_TRUE(button.Create(u"C", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, 1098));
  button.EnableWindow(FALSE);
  parent.told.clear();
  // The point lies inside the button, so the silence comes from its being disabled and not from a
  // miss.
  QTest::mouseClick(button.GetWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(parent.told.empty());
}

// Single-line and multi-line edits answer alike.
class EditTest : public ControlsTest, public ::testing::WithParamInterface<DWORD> {};

// Runs once for each style in the instantiation below. GetEditor gives a widget to type into for
// both kinds, so the body need not know which one it has.
TEST_P(EditTest, TypingChangesTheTextAndLosingFocusIsReported) {
  CEdit edit;
  CButton other;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | GetParam(), CRect(10, 10, 110, 60), &parent, 10));
  ASSERT_TRUE(other.Create(u"x", WS_CHILD | WS_VISIBLE, CRect(10, 70, 60, 90), &parent, 11));
  // Two characters are typed below, well under this limit, so it must not get in their way.
  edit.SetLimitText(8);
  // Focus is taken before the list is cleared, so that a message about gaining it would not count
  // in the comparison.
  edit.SetFocus();
  parent.told.clear();
  QTest::keyClicks(edit.GetEditor(), u8"ab");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, u"ab");
  // Moving the focus to a sibling ends the edit's turn. The expected list holds one EN_CHANGE for
  // each of the two keys and then EN_KILLFOCUS, in that order.
  other.SetFocus();
  const std::vector<Told> expected{
      {WM_COMMAND, 10, EN_CHANGE, 0}, {WM_COMMAND, 10, EN_CHANGE, 0}, {WM_COMMAND, 10, EN_KILLFOCUS, 0}};
  EXPECT_EQ(parent.told, expected);
}

TEST_P(EditTest, SetTextAndSelection) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | GetParam(), CRect(10, 10, 110, 60), &parent, 10));
  parent.told.clear();
  // Setting the whole text counts as a single change, although it brings two characters; typing
  // reports once per character.
  edit.SetWindowText(u"歌词");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, u"歌词");
  EXPECT_EQ(parent.told, (std::vector<Told>{{WM_COMMAND, 10, EN_CHANGE, 0}}));
  // An end of -1 means the end of the text, so with two characters the selection reads back as 0
  // to 2.
  edit.SetSel(0, -1);
  // Starting from -1 makes a GetSel that writes nothing fail the checks.
  int start = -1, end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);
  edit.SetSel(1, 2);
  edit.GetSel(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 2);
  // A start of -1 removes the selection. The check asks for start and end to be equal and leaves
  // open where the caret stands.
  edit.SetSel(-1, 0);
  edit.GetSel(start, end);
  EXPECT_EQ(start, end);
  edit.SetFocus();
  EXPECT_EQ(GetCaretOwner(), edit.GetSafeHwnd());
}

// ES_AUTOHSCROLL stands for the single-line kind, since it lacks ES_MULTILINE.
INSTANTIATE_TEST_SUITE_P(Lines, EditTest, ::testing::Values(ES_AUTOHSCROLL, ES_MULTILINE),
                         [](const ::testing::TestParamInfo<DWORD>& info) {
                           // GoogleTest needs a unique name for each parameter. Another style
                           // without its own branch here would also be called SingleLine and
                           // clash.
                           return info.param == ES_MULTILINE ? "MultiLine" : "SingleLine";
                         });

using SingleLineEditTest = ControlsTest;

// The limit counts what is already there: two characters are set and ten are typed, but six of
// those fit, which makes 8.
TEST_F(SingleLineEditTest, TypingStopsAtTheLimit) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &parent, 10));
  edit.SetLimitText(8);
  edit.SetWindowText(u"歌词");
  EXPECT_EQ(edit.GetLineEdit()->text(), QString::fromUtf8("歌词"));
  // An edit has one of the two Qt widgets, chosen by its style, and the getter for the other kind
  // gives null.
  EXPECT_EQ(edit.GetPlainTextEdit(), nullptr);
  edit.SetFocus();
  QTest::keyClicks(edit.GetLineEdit(), "abcdefghij");
  EXPECT_EQ(edit.GetWindowTextLength(), 8);
}

using MultiLineEditTest = ControlsTest;

// Enter breaks the line; breaks set as "\r\n" read back as typed ones.
TEST_F(MultiLineEditTest, EnterBreaksTheLineAndBreaksReadBackAsTyped) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 210, 110), &parent, 10));
  ASSERT_NE(edit.GetPlainTextEdit(), nullptr);
  EXPECT_EQ(edit.GetLineEdit(), nullptr);
  edit.SetFocus();
  // The keys go in as real input, with Return between the two words, so the break comes from the
  // editor itself and not from a string.
  QTest::keyClicks(edit.GetEditor(), "ni");
  QTest::keyClick(edit.GetEditor(), Qt::Key_Return);
  QTest::keyClicks(edit.GetEditor(), "hao");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, u"ni\nhao");
  // Both kinds of break are mixed on purpose. Each reads back as a single "\n", so a caller that
  // compares this text with what was set must allow for the lost "\r".
  edit.SetWindowText(u"一\r\n二\n三");
  edit.GetWindowText(text);
  EXPECT_EQ(text, u"一\n二\n三");
  // Three lines must be three blocks in the document; a "\r" taken as a break of its own would add
  // a fourth.
  EXPECT_EQ(edit.GetPlainTextEdit()->document()->blockCount(), 3);
}

// Keys typed into an edit meet pre-translation of its parents first.
class SwallowingParent : public ParentWnd {
public:
  // TRUE means the message is dealt with and goes no further. Tab is swallowed on key down, and
  // other keys get FALSE and carry on to the edit.
  BOOL PreTranslateMessage(MSG* msg) override { return msg->message == WM_KEYDOWN && msg->wParam == VK_TAB; }
};

TEST(EditKeys, TabIsOfferedToTheParentsFirst) {
  SwallowingParent parent;
  ASSERT_TRUE(parent.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 10));
  edit.SetFocus();
  // The plain letter shows that ordinary keys still get through a parent that looks at them first.
  QTest::keyClick(edit.GetLineEdit(), Qt::Key_A);
  // Left to Qt, Tab could move the focus away. Swallowed by the parent, it neither changes the
  // text nor takes the focus from the edit.
  QTest::keyClick(edit.GetLineEdit(), Qt::Key_Tab);
  EXPECT_EQ(edit.GetLineEdit()->text(), QString("a"));
  EXPECT_EQ(CWnd::GetFocus(), &edit);
}

using SliderTest = ControlsTest;

TEST_F(SliderTest, DraggingTheThumbTracksThenEndsAndReleasesCapture) {
  LibUIDK::CSliderCtrlEx slider;
  ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(0, 0, 110, 20), &parent, 1100));
  slider.SetRange(0, 100);
  slider.SetPos(0);
  parent.told.clear();
  QWidget* w = slider.GetWidget();
  // The thumb is 10 wide: 100 pixels of track for 100 steps.
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 10));
  // The press was at 5, in the middle of the thumb at position 0. Moving to 35 is 30 pixels, and
  // at one pixel per step that is position 30.
  QTest::mouseMove(w, QPoint(35, 10));
  // This point is far past the end of the track, so the position stops at 100 instead of following
  // the pointer.
  QTest::mouseMove(w, QPoint(300, 10));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(300, 10));
  // The scroll messages carry 0 where WM_NOTIFY carries the control's id, so a parent can't tell
  // sliders apart by that field. The final position comes before the end of tracking, and the
  // released capture is told last.
  const std::vector<Told> expected{{WM_HSCROLL, 0, TB_THUMBTRACK, 30},
                                   {WM_HSCROLL, 0, TB_THUMBTRACK, 100},
                                   {WM_HSCROLL, 0, TB_THUMBPOSITION, 100},
                                   {WM_HSCROLL, 0, TB_ENDTRACK, 100},
                                   {WM_NOTIFY, 1100, NM_RELEASEDCAPTURE, 0}};
  EXPECT_EQ(parent.told, expected);
  EXPECT_EQ(slider.GetPos(), 100);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(SliderTest, PositionsStayInRangeAndPressesBesideTheThumbPage) {
  LibUIDK::CSliderCtrlEx slider;
  ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, CRect(0, 0, 20, 110), &parent, 4));
  slider.SetRange(0, 9);
  // Positions outside the range go to its nearest end: with 0 to 9, 42 becomes 9 and -3 becomes 0.
  slider.SetPos(42);
  EXPECT_EQ(slider.GetPos(), 9);
  slider.SetPos(-3);
  EXPECT_EQ(slider.GetPos(), 0);
  parent.told.clear();
  // At position 0 the thumb is at the top, so y 100 of 110 lies below it. The press pages from 0
  // to 1 and the release ends the track; since no thumb was dragged, no released capture is
  // expected.
  QTest::mouseClick(slider.GetWidget(), Qt::LeftButton, {}, QPoint(10, 100));
  const std::vector<Told> expected{{WM_VSCROLL, 0, TB_PAGEDOWN, 1}, {WM_VSCROLL, 0, TB_ENDTRACK, 1}};
  EXPECT_EQ(parent.told, expected);
}

class TipParent : public ParentWnd {
public:
  // The tip text arrives as a pointer to the sender's CString in wParam. It is rewritten in place,
  // and this message is answered here without going on to the base class.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IUI_GET_TIP_TEXT) {
      auto* text = reinterpret_cast<CString*>(wParam);
      seen = *text;
      *text = u"音量 " + *text;
      return 0;
    }
    return ParentWnd::WindowProc(message, wParam, lParam);
  }
  // The text as the slider proposed it, kept before the parent puts its own words in front.
  CString seen;
};

TEST(SliderTip, TheParentRewritesTheTrackingTipAndMembersAreFoundByName) {
  TipParent parent;
  ASSERT_TRUE(parent.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  // The pointer moves to whatever window the platform last saw there; a window
  // an earlier test closed is gone only once the events have run.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.GetWidget()));
  LibUIDK::CSliderCtrlEx slider;
  ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 110, 20), &parent, 1100));
  slider.SetRange(0, 100);
  slider.SetPos(40);
  slider.AddToolTip();
  // QTest moves the pointer by setting the cursor, which is no move where an
  // earlier test left it.
  QCursor::setPos(300, 300);
  // With the position at 40 the thumb covers 40 to 50, so the pointer at 20 is beside it. The tip
  // still shows the position, 40, and not the place under the pointer.
  QTest::mouseMove(slider.GetWidget(), QPoint(20, 10));
  EXPECT_EQ(parent.seen, u"40");
  EXPECT_TRUE(slider.IsToolTipShown());
  // The member is asked for by its name as UTF-16 text, and the answer is the address of the
  // member itself, not a copy of its value. The caller must therefore know its type and must not
  // use it after the slider is gone.
  auto* capture =
      reinterpret_cast<BOOL*>(slider.SendMessage(WM_IUI_GET_MEMBER, reinterpret_cast<WPARAM>(u"m_bCaptureThumb")));
  EXPECT_EQ(capture, &slider.m_bCaptureThumb);
  // An unknown name is answered with 0, which a caller has to check before using the result as a
  // pointer.
  EXPECT_EQ(slider.SendMessage(WM_IUI_GET_MEMBER, reinterpret_cast<WPARAM>(u"m_nothing")), 0);
}

using ScrollBarTest = ControlsTest;

TEST_F(ScrollBarTest, PressesGiveTheirCodesAndTheThumbTracks) {
  LibUIDK::CScrollBarEx bar;
  // The width is chosen for round numbers: 236 less two arrows of 18 leaves 200 for the track.
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 236, LibUIDK::SCROLLBAR_THICKNESS), &parent, 1));
  // The range 0 to 199 holds 200 positions and a page shows 100 of them, so the last position that
  // can be scrolled to is 199 - 100 + 1 = 100.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 199, 100, 0, 0};
  bar.SetScrollInfo(&info);
  EXPECT_EQ(bar.GetScrollLimit(), 100);
  // Arrows 18 each, a track of 200 and a thumb of 100 at 18..118.
  struct Case {
    const char* name;
    // Where the click lands: 5 is within the first arrow, 230 within the last one, which starts at
    // 218, and 150 is on the track after the thumb's end at 118.
    int x;
    std::vector<Told> expected;
  };
  const Case cases[] = {
      {"start arrow", 5, {{WM_HSCROLL, 0, SB_LINELEFT, 0}, {WM_HSCROLL, 0, SB_ENDSCROLL, 0}}},
      {"end arrow", 230, {{WM_HSCROLL, 0, SB_LINERIGHT, 0}, {WM_HSCROLL, 0, SB_ENDSCROLL, 0}}},
      {"page after the thumb", 150, {{WM_HSCROLL, 0, SB_PAGERIGHT, 0}, {WM_HSCROLL, 0, SB_ENDSCROLL, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parent.told.clear();
    QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, {}, QPoint(c.x, 9));
    EXPECT_EQ(parent.told, c.expected);
    // The bar reports the press but does not move itself; the position stays 0 until the owner
    // sets it. Because of that the thumb is in the same place for each case.
    EXPECT_EQ(bar.GetScrollPos(), 0);
  }
  parent.told.clear();
  // The press is inside the thumb. A thumb of 100 on a track of 200 has 100 pixels to travel for
  // 100 positions, so dragging from 50 to 100 gives 50.
  QTest::mousePress(bar.GetWidget(), Qt::LeftButton, {}, QPoint(50, 9));
  QTest::mouseMove(bar.GetWidget(), QPoint(100, 9));
  // The track position is read while the button is still held, since it belongs to the drag.
  EXPECT_EQ(bar.GetTrackPos(), 50);
  QTest::mouseRelease(bar.GetWidget(), Qt::LeftButton, {}, QPoint(100, 9));
  const std::vector<Told> dragged{
      {WM_HSCROLL, 0, SB_THUMBTRACK, 50}, {WM_HSCROLL, 0, SB_THUMBPOSITION, 50}, {WM_HSCROLL, 0, SB_ENDSCROLL, 0}};
  EXPECT_EQ(parent.told, dragged);
  // The old position comes back as 0, so the drag did not change it either: tracking reports 50,
  // and applying it is left to the owner. The new value of 500 is cut to 100.
  EXPECT_EQ(bar.SetScrollPos(500), 0);
  EXPECT_EQ(bar.GetScrollPos(), 100);
}

}  // namespace

namespace {

using ListTest = ControlsTest;

TEST_F(ListTest, ClicksOnCellsAndRowsTellTheParent) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 300, 200), &parent, 1068));
  list.InsertColumn(0, u"台词", LVCFMT_LEFT, 150);
  list.InsertColumn(1, u"角色", LVCFMT_LEFT, 100);
  // Inserting at the current count appends the row, and the index that returns is used to fill its
  // second column.
  for (const char16_t* text : {u"一", u"二"}) list.SetItemText(list.InsertItem(list.GetItemCount(), text), 1, u"r");
  parent.told.clear();
  RECT cellRect;
  ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, &cellRect));
  // The middle of the cell keeps the point clear of grid lines and borders.
  const QPoint inCell((cellRect.left + cellRect.right) / 2, (cellRect.top + cellRect.bottom) / 2);
  // Row and column start at -1, so the hit test has to fill them in. It returns the row and also
  // writes the column into the structure.
  LVHITTESTINFO hit{{inCell.x(), inCell.y()}, 0, -1, -1};
  EXPECT_EQ(list.SubItemHitTest(&hit), 1);
  EXPECT_EQ(hit.iSubItem, 1);
  QWidget* viewport = list.GetTable()->viewport();
  // The cell's rectangle is in the list's coordinates, but the table's viewport takes the mouse.
  // Without the mapping the click would be off by the viewport's offset inside the list.
  const QPoint at = viewport->mapFrom(list.GetWidget(), inCell);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  // NM_RCLICK is expected from the press alone. The row is already selected by then, so there is
  // no second LVN_ITEMCHANGED.
  QTest::mousePress(viewport, Qt::RightButton, {}, at);
  const std::vector<Told> expected{
      {WM_NOTIFY, 1068, LVN_ITEMCHANGED, 0}, {WM_NOTIFY, 1068, LVN_CELLCLICKED, 0}, {WM_NOTIFY, 1068, NM_RCLICK, 0}};
  EXPECT_EQ(parent.told, expected);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(list.GetItemText(1, 0), u"二");
  QTest::mouseRelease(viewport, Qt::RightButton, {}, at);  // no button stays held for the tests after this
}

class RecordingList : public ParentWnd {
public:
  // Notification records begin with an NMHDR, so its code is read first and tells which larger
  // record lParam really points to.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == LVN_CELLCLICKED) {
        const auto* record = reinterpret_cast<const NMLISTVIEW*>(lParam);
        cells.emplace_back(record->iItem, record->iSubItem);
      }
      if (header->code == LVN_ENDLABELEDITW) {
        const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        // A null text means the edit was cancelled. It is recorded as a marker, so that it differs
        // from a label typed as empty.
        edits.push_back(info->item.pszText ? CString(info->item.pszText) : CString(u"<cancel>"));
        // The list takes the answer as the verdict on the typed text: nonzero keeps it and 0
        // refuses it.
        return keep;
      }
    }
    return ParentWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<int, int>> cells;
  std::vector<CString> edits;
  LRESULT keep = 1;
};

TEST(ListEdit, TheParentKeepsOrRefusesATypedLabel) {
  RecordingList parent;
  ASSERT_TRUE(parent.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, CRect(0, 0, 300, 200), &parent, 1068));
  list.InsertColumn(0, u"台词", LVCFMT_LEFT, 150);
  list.InsertItem(0, u"old");
  parent.GetWidget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.GetWidget()));
  // Refusing comes first, so that "old" has to be still there; the second pass then replaces it
  // with "kept".
  for (LRESULT keep : {0, 1}) {
    parent.keep = keep;
    ASSERT_TRUE(list.EditLabel(0));
    // The line editor belongs to the edit in progress, so it is looked up after EditLabel on each
    // pass and not held from one to the next.
    auto* editor = list.GetTable()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(keep ? "kept" : "refused");
    QTest::keyClick(editor, Qt::Key_Return);
    kit::ProcessEvents();  // the delegate commits through a queued call
    EXPECT_EQ(list.GetItemText(0, 0), keep ? u"kept" : u"old");
  }
  ASSERT_TRUE(list.EditLabel(0));
  // Escape still reaches the parent, as a notification without text. The parent would answer 1
  // here, yet the label stays "kept", as there is nothing to store.
  QTest::keyClick(list.GetTable()->findChild<QLineEdit*>(), Qt::Key_Escape);
  kit::ProcessEvents();
  EXPECT_EQ(parent.edits, (std::vector<CString>{u"refused", u"kept", u"<cancel>"}));
  EXPECT_EQ(list.GetItemText(0, 0), u"kept");
}

// A parent that lends its own picture for the see-through parts of its
// skinned controls.
class PictureParent : public ParentWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The answer is the address of the parent's own bitmap, which stays with the parent. It has to
    // live as long as controls may ask for it.
    if (message == WM_IUI_QUERY_BKBITMAP) return reinterpret_cast<LRESULT>(&picture);
    return ParentWnd::WindowProc(message, wParam, lParam);
  }
  CBitmap picture;
};

TEST(ControlBackground, SkinnedControlsPaintTheParentsBitmapUnderThem) {
  PictureParent parent;
  ASSERT_TRUE(parent.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CDC screen;
  ASSERT_TRUE(parent.picture.CreateCompatibleBitmap(&screen, 200, 100));
  QImage* image = parent.picture.GetQImage();
  image->fill(QColor(0, 0, 255));
  // A single yellow column on blue makes an offset of even one pixel show up.
  for (int y = 0; y < 100; ++y) image->setPixelColor(150, y, QColor(255, 255, 0));
  LibUIDK::CScrollBarEx bar;
  // The bar starts at the parent's x 100, so its pixel 50 lies over the yellow column at 150, and
  // pixel 49 over the blue next to it.
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(100, 40, 200, 58), &parent, 1));
  // The back buffer is read directly below, so the painting has to be done first.
  bar.RedrawWindow();
  EXPECT_EQ(bar.GetBackBuffer()->pixelColor(50, 9), QColor(255, 255, 0));  // parent's x 150
  EXPECT_EQ(bar.GetBackBuffer()->pixelColor(49, 9), QColor(0, 0, 255));
}

using ProgressTest = ControlsTest;

TEST_F(ProgressTest, PositionsPostedFromAnotherThreadArriveInRange) {
  CProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &parent, 1109));
  // The range is packed into one parameter, the minimum in the low word and the maximum in the
  // high word.
  bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  // The handle is taken before the thread starts, so the worker posts to it and never touches the
  // control object.
  const HWND hWnd = bar.GetSafeHwnd();
  std::thread worker([hWnd] {
    ::PostMessage(hWnd, PBM_SETPOS, 40, 0);
    ::PostMessage(hWnd, PBM_SETPOS, 140, 0);
  });
  worker.join();
  // The posted messages wait until this thread pumps them. The wait ends once 140 has arrived as
  // 100, and the two seconds are just an upper bound, so the position is checked again afterwards.
  msgcore::PumpUntil([&] { return bar.GetPos() == 100; }, std::chrono::milliseconds(2000));
  EXPECT_EQ(bar.GetPos(), 100);
  // SetPos returns the position before the call, 100, and -5 is raised to the start of the range.
  EXPECT_EQ(bar.SetPos(-5), 100);
  EXPECT_EQ(bar.GetPos(), 0);
}

class SplitParent : public ParentWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The splitter's id is noted, and the message still goes on to the base class.
    if (message == WM_IUI_SPLITTER_MOVED) moved.push_back(static_cast<UINT>(wParam));
    return ParentWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> moved;
};

TEST(Splitter, ADragMovesThePanesThenTellsTheParentWhoseDockPanelLaysOut) {
  SplitParent parent;
  ASSERT_TRUE(parent.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0));
  parent.GetWidget()->show();
  CWnd toolbar, top, bottom;
  ASSERT_TRUE(toolbar.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 40), &parent, 1));
  ASSERT_TRUE(top.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 200), &parent, 3000));
  LibUIDK::CSplitterBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | LibUIDK::SPLS_HORZ, CRect(0, 0, 10, 6), &parent, 1027));
  ASSERT_TRUE(bottom.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 3001));
  LibUIDK::CDockPanel dock;
  ASSERT_TRUE(dock.Create(u"wldockpanel", u"", WS_VISIBLE, CRect(0, 0, 400, 100), &parent, 1026));
  // The panel stacks its children in the order they are added, each with the height it was created
  // with: toolbar 0 to 40, top 40 to 240, bar 240 to 246. The fill child gets what is left, 246 to
  // 400, and the widths stretch to 400.
  dock.AddChild(&toolbar, LibUIDK::DOCK_TOP);
  dock.AddChild(&top, LibUIDK::DOCK_TOP);
  dock.AddChild(&bar, LibUIDK::DOCK_TOP);
  dock.AddChild(&bottom, LibUIDK::DOCK_FILL);
  const CRect all(0, 0, 400, 400);
  dock.MoveWindow(&all);
  // Gives a window's rectangle in the parent's client coordinates, so the numbers don't depend on
  // where the parent is on the screen.
  auto rectOf = [&parent](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
  };
  EXPECT_EQ(rectOf(top), CRect(0, 40, 400, 240));
  EXPECT_EQ(rectOf(bottom), CRect(0, 246, 400, 400));
  // Pane 0 is the one before the bar and pane 1 the one after it; the drag takes height from one
  // and gives it to the other.
  bar.SetPane(0, &top);
  bar.SetPane(1, &bottom);
  QTest::mousePress(bar.GetWidget(), Qt::LeftButton, {}, QPoint(50, 3));
  // From y 3 to -57 is 60 pixels up. No move is sent in between, so the release itself has to
  // bring the distance: the top pane's lower edge goes from 240 to 180.
  QTest::mouseRelease(bar.GetWidget(), Qt::LeftButton, {}, QPoint(50, -57));
  EXPECT_EQ(parent.moved, std::vector<UINT>{1027});
  EXPECT_EQ(rectOf(top), CRect(0, 40, 400, 180));
  EXPECT_EQ(rectOf(bar), CRect(0, 180, 400, 186));
  EXPECT_EQ(rectOf(bottom), CRect(0, 186, 400, 400));
  // Removing a child lays the panel out again at once. The top pane moves up by the toolbar's 40
  // and keeps the height of 140 that the drag gave it.
  dock.RemoveChild(&toolbar);
  EXPECT_EQ(rectOf(top), CRect(0, 0, 400, 140));
}

}  // namespace
