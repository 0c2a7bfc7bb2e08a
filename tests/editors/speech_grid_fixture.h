// A speech grid over a real document: a speech track of three lines
// analysed by the real speech voice, a window standing for the main window
// (it gives new lines their voice and shows busy mode), and a view before
// the grid that writes down the notices, as the multi-track view's rows
// hear them. Input enters through the window system.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "answers.h"
#include "editor_frame.h"
#include "fixed_text.h"
#include "skin.h"
#include "speak_grid_wnd.h"
#include "speech_line.h"
#include "voices.h"
#include "window_messages.h"
#include "zova_doc.h"

// Finds the folder that holds the skin and is handed on as the application's folder: ZOVA_APP_DIR
// if set, otherwise the current directory.
inline std::u16string GridAppDir() {
  const char* dir = std::getenv("ZOVA_APP_DIR");
  return QString::fromUtf8(dir ? dir : ".").toStdU16String();
}

// The main window's part: voices for new lines and the busy mode.
class GridFrame : public CWnd {
public:
  // Answers two messages itself and passes the rest to CWnd. A new line arrives in lParam and
  // leaves with an engine and a voice name; that engine belongs to the test side and is freed in
  // TearDown. A busy call is noted, and a nonzero wParam disables the grid until a call with 0
  // enables it again.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SPEAK_SEGMENT_CREATED) {
      auto* line = reinterpret_cast<SpeakSegment*>(lParam);
      line->engine = LoadSpeechVoice(0);
      SetFixedText(line->name, voiceName);
      return 0;
    }
    if (message == WM_SET_BUSY_MODE) {
      busyCalls.push_back(static_cast<int>(wParam));
      // The pointer stays null until SetUp has created the grid.
      if (grid) grid->EnableWindow(wParam == 0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::u16string voiceName;
  CWnd* grid = nullptr;
  std::vector<int> busyCalls;
};

// Compares the segment by address, so two entries are equal when they speak of the same object and
// code, not of segments with equal content.
struct SegmentHeard {
  Segment* segment;
  int code;
  friend bool operator==(const SegmentHeard&, const SegmentHeard&) = default;
};

// Registered before the grid, as the multi-track view is.
class NoticeView : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DOC_SEGMENT_CHANGED) {
      // Keeps the segment and the code instead of the notice's address, which is handed over for
      // this message.
      heard.push_back({reinterpret_cast<const SegmentNotice*>(wParam)->segment, static_cast<int>(lParam)});
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<SegmentHeard> heard;
};

class SpeechGridTest : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    ASSERT_EQ(InitKitSkin((GridAppDir() + u"/Skins/Zova/the.xui").c_str()), 0);
    g_appFolder = GridAppDir();
    // The voice lists are global, so they are emptied before the scan. At least one voice is
    // required because SetUp takes the first without asking.
    g_speechVoiceNames.clear();
    g_speechVoiceFolders.clear();
    ASSERT_GE(ScanSpeechVoices(g_speechVoiceNames, g_speechVoiceFolders), 1);
  }
  static void TearDownTestSuite() { ReleaseKitSkin(); }

  // The order matters. The frame has its voice name and is the document's main window before lines
  // are made, and rows joins the views ahead of the grid. The lines are on the track before the
  // list is filled from it.
  void SetUp() override {
    frame.voiceName = g_speechVoiceNames[0];
    doc.speechVoiceNames = g_speechVoiceNames;
    ASSERT_TRUE(frame.Create(nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(40, 40, 1040, 410), nullptr, 0));
    doc.SetMainWindow(frame.GetSafeHwnd(), nullptr);
    SetEditorDocument(&doc);
    ASSERT_TRUE(rows.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 1, 1), &frame, 3000));
    doc.AddView(rows.GetSafeHwnd());
    ASSERT_TRUE(grid.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 370), &frame, 3001));
    doc.AddView(grid.GetSafeHwnd());
    frame.grid = &grid;
    doc.CreateDefaultContent();
    track = new SpeakTrackData(&doc);
    ASSERT_EQ(doc.AddTrack(track, TrackKey{}), 0);
    for (const auto& [tick, text] : kLines) AddLine(tick, text);
    grid.SetShownTrack(track);
    grid.RefillList();
    // Building the content has changed the document; a test should see only the changes it makes
    // itself.
    doc.SetModifiedFlag(0);
    frame.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.GetWidget()));
    // For the same reason the notices heard during the set-up are dropped.
    rows.heard.clear();
  }

  void TearDown() override {
    kit::SetPopupResponder({});
    kit::SetMessageBoxResponder({});
    ReleaseLiveMixer();
    // The main window frees the engines of the lines it made.
    for (int i = 0; i < track->GetCount(); ++i) FreeSegmentEngine(*track->GetAt(i));
    for (const auto& [segment, owner] : doc.GetRecycleBin().GetParkedSegments()) FreeSegmentEngine(*segment);
    grid.DestroyWindow();
    rows.DestroyWindow();
    frame.DestroyWindow();
    SetEditorDocument(nullptr);
  }

  SpeakSegment* AddLine(int tick, const char16_t* text) {
    // Create is given the frame's handle, and the frame's WindowProc is what supplies the voice
    // for a created line. release() lets go of the smart pointer's hold, as the line is then
    // handed to the track.
    SpeakSegment* line = SpeakSegment::Create(frame.GetSafeHwnd(), tick, 1920).release();
    EXPECT_EQ(SetSpeakSegmentText(line, text, &doc), 1);
    track->AddSegment(line);
    return line;
  }
  // The cast is unchecked: it relies on this track holding speech lines and on i being a valid
  // index.
  SpeakSegment* Line(int i) { return static_cast<SpeakSegment*>(track->GetAt(i)); }

  // The list's cells as the table shows them (the role column first).
  QWidget* listViewport() { return grid.GetList()->GetTable()->viewport(); }
  QPoint cellPoint(int row, int column) {
    QTableWidget* table = grid.GetList()->GetTable();
    return table->visualRect(table->model()->index(row, column)).center();
  }
  void clickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(listViewport(), button, Qt::NoModifier, cellPoint(row, column));
  }
  void selectRow(int row) { clickCell(row, 0); }
  void rightClickEmpty() {
    QTest::mouseClick(listViewport(), Qt::RightButton, Qt::NoModifier, QPoint(60, listViewport()->height() - 10));
  }
  // The popup's items as the kit shows them, answered with `choice`.
  void answerPopup(UINT choice) {
    kit::SetPopupResponder([this, choice](const kit::PopupRequest& r) {
      popupPoint = r.point;
      popupItems.clear();
      CMenu* menu = CMenu::FromHandle(r.menu);
      for (UINT i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        const UINT state = menu->GetMenuState(i, MF_BYPOSITION);
        popupItems.push_back({menu->GetMenuItemID(static_cast<int>(i)), text, (state & MF_GRAYED) != 0});
      }
      return choice;
    });
  }
  void press(CWnd& wnd, QPoint p) { QTest::mousePress(wnd.GetWidget(), Qt::LeftButton, Qt::NoModifier, p); }
  void release(CWnd& wnd, QPoint p) { QTest::mouseRelease(wnd.GetWidget(), Qt::LeftButton, Qt::NoModifier, p); }
  void moveTo(CWnd& wnd, QPoint p) { QTest::mouseMove(wnd.GetWidget(), p); }

  struct PopupItem {
    UINT id;
    CString text;
    bool grayed;
  };
  static constexpr std::pair<int, const char16_t*> kLines[3] = {
      {1920, u"你好"}, {7680, u"今天天气很好"}, {15360, u"我们一起去公园吧"}};

  CZovaDoc doc;
  GridFrame frame;
  NoticeView rows;
  CSpeakGridWnd grid;
  SpeakTrackData* track = nullptr;
  std::vector<PopupItem> popupItems;
  POINT popupPoint{-1, -1};  // where the popup was asked to open, on the screen
};
