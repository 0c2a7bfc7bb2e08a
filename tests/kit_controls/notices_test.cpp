// What a control tells its parent when the user works it, read inside the
// parent's handler: a spin steps from the number typed in its buddy; a right
// click or double click on a list row reports that row, already selected,
// with the point of the click. Input enters through the window system.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QWindow>

#include "edit.h"
#include "list_ctrl.h"
#include "parent_wnd.h"
#include "spin.h"

namespace {

using SpinTest = ControlsTest;

TEST_F(SpinTest, AClickStepsFromTheBuddysNumber) {
  struct Case {
    const char* typed;
    bool up;
    const char16_t* shown;
  };
  const Case cases[] = {
      {"120", true, u"121"}, {"120", false, u"119"}, {"400", true, u"400"},  // the range's end holds
      {"5", true, u"21"},                                                    // below the range: from its start
      {"", true, u"21"},                                                     // no number: from the spin's own position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CEdit edit;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, CRect(10, 10, 90, 32), &parent, 1041));
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, CRect(90, 10, 108, 32), &parent, 1042));
    spin.SetBuddy(&edit);
    spin.SetRange32(20, 400);
    spin.SetPos(20);
    QTest::mouseClick(edit.GetLineEdit(), Qt::LeftButton);
    edit.GetLineEdit()->selectAll();
    QTest::keyClick(edit.GetLineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(edit.GetLineEdit(), QString::fromLatin1(c.typed));
    parent.told.clear();
    QTest::mouseClick(spin.GetWidget(), Qt::LeftButton, {}, QPoint(9, c.up ? 3 : 19));
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, c.shown);
    // The buddy's own EN_CHANGE aside, the parent hears the new position.
    std::erase_if(parent.told, [](const Told& t) { return t.message == WM_COMMAND; });
    const int value = static_cast<int>(QString::fromUtf16(c.shown).toInt());
    EXPECT_EQ(parent.told, (std::vector<Told>{{WM_VSCROLL, 0, SB_THUMBPOSITION, value}}));
  }
}

// Writes down, inside its handler, what a list's row notice says and which
// row is selected at that moment.
class ListParent : public ParentWnd {
public:
  struct Heard {
    UINT code;
    int item;
    int selected;
    CPoint action;
    friend bool operator==(const Heard&, const Heard&) = default;
  };
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* record = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      if (record->hdr.code == NM_RCLICK || record->hdr.code == NM_DBLCLK) {
        auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(record->hdr.hwndFrom));
        heard.push_back({record->hdr.code, record->iItem, list->GetNextItem(-1, LVNI_SELECTED), record->ptAction});
      }
    }
    return ParentWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<Heard> heard;
};

void PrintTo(const ListParent::Heard& h, std::ostream* os) {
  *os << "{" << static_cast<int>(h.code) << ", " << h.item << ", " << h.selected << ", (" << h.action.x << ", "
      << h.action.y << ")}";
}

TEST(ListRowNotices, CarryTheClickedRowSelectedAndThePoint) {
  ListParent parent;
  ASSERT_TRUE(parent.Create(nullptr, u"parent", WS_POPUP | WS_VISIBLE, CRect(50, 50, 450, 350), nullptr, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.GetWidget()));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 300, 200), &parent, 1068));
  list.InsertColumn(0, u"台词", LVCFMT_LEFT, 150);
  for (const char16_t* text : {u"一", u"二", u"三"}) list.InsertItem(list.GetItemCount(), text);
  QWidget* viewport = list.GetTable()->viewport();
  auto clientPoint = [&](int row) {
    RECT r;
    list.GetSubItemRect(row, 0, LVIR_BOUNDS, &r);
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  auto inViewport = [&](CPoint p) {
    list.ClientToScreen(&p);
    return viewport->mapFromGlobal(QPoint(p.x, p.y));
  };
  QTest::mouseClick(viewport, Qt::LeftButton, {}, inViewport(clientPoint(0)));
  ASSERT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);

  QTest::mouseClick(viewport, Qt::RightButton, {}, inViewport(clientPoint(2)));
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, inViewport(clientPoint(1)));
  const std::vector<ListParent::Heard> expected{{NM_RCLICK, 2, 2, clientPoint(2)}, {NM_DBLCLK, 1, 1, clientPoint(1)}};
  EXPECT_EQ(parent.heard, expected);
}

// The table's frame stands outside the client area, as a list's border does:
// columns as wide as the client area need no scroll bar, and client points
// (cell rectangles, hit tests, the point of a right click) start inside it.
TEST(ListClientArea, TheFrameLiesOutsideTheClientArea) {
  ListParent parent;
  ASSERT_TRUE(parent.Create(nullptr, u"parent", WS_POPUP | WS_VISIBLE, CRect(50, 50, 650, 450), nullptr, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.GetWidget()));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 310, 210), &parent, 1068));
  list.InsertColumn(0, u"台词", LVCFMT_LEFT, 100);
  list.InsertColumn(1, u"角色", LVCFMT_LEFT, 100);
  list.InsertItem(0, u"一");
  QTableWidget* table = list.GetTable();
  const int frame = table->frameWidth();
  ASSERT_GT(frame, 0);
  for (const CSize size : {CSize(300, 200), CSize(420, 260)}) {
    SCOPED_TRACE(size.cx);
    list.MoveWindow(10, 10, size.cx, size.cy);
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, size.cx - 2 * frame, size.cy - 2 * frame));
    EXPECT_EQ(table->size(), QSize(size.cx, size.cy));  // the table draws the frame around it
    list.SetColumnWidth(1, client.Width() - 100);
    QTest::qWait(20);
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
  }
  RECT cell;
  ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_BOUNDS, &cell));
  const CPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  LVHITTESTINFO hit{centre, 0, -1, -1};
  EXPECT_EQ(list.SubItemHitTest(&hit), 0);
  EXPECT_EQ(hit.iSubItem, 1);
  CPoint screen = centre;
  list.ClientToScreen(&screen);
  QWindow* window = parent.GetWidget()->windowHandle();
  QTest::mouseClick(window, Qt::RightButton, {}, window->mapFromGlobal(QPoint(screen.x, screen.y)));
  ASSERT_EQ(parent.heard.size(), 1u);
  EXPECT_EQ(parent.heard[0].action, centre);
}

}  // namespace
