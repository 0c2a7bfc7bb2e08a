// The grid's lines as a user works them: texts typed in place (Chinese
// through the input method), roles from the popup, lines added and deleted
// from the context menu with the other views following, and what stays of
// a line once it is gone.
#include <QInputMethodEvent>
#include <QLineEdit>

#include "speech_grid_fixture.h"

namespace {

using SpeechGridLines = SpeechGridTest;

// Reads one column from the top row down, so a single comparison checks the number of rows, their
// order and their texts together. An empty list gives an empty vector.
std::vector<std::u16string> RowTexts(CListCtrl* list, int column) {
  std::vector<std::u16string> out;
  for (int row = 0; row < list->GetItemCount(); ++row) out.push_back(list->GetItemText(row, column).GetString());
  return out;
}

// The label editor the list opened, after a double click on the text cell.
QLineEdit* OpenEditor(SpeechGridTest& t, int row) {
  // The events are processed before the lookup so that an editor opened through the queue exists
  // by then. The result is null when no editor opened, so callers assert it before typing.
  QTest::mouseDClick(t.listViewport(), Qt::LeftButton, Qt::NoModifier, t.cellPoint(row, 0));
  QApplication::processEvents();
  return t.listViewport()->findChild<QLineEdit*>();
}

void TypeChinese(QWidget* editor, const QString& text) {
  // Input goes as an input method sends it: first the text as an uncommitted preedit, then a
  // second event whose preedit is empty and whose commit string inserts the text. The second event
  // thus also ends the composition, and the text is not left in twice.
  QInputMethodEvent preedit(text, {});
  QApplication::sendEvent(editor, &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(editor, &commit);
}

}  // namespace

TEST_F(SpeechGridLines, RowsShowRoleTextAndStartInThatOrder) {
  QTableWidget* table = grid.GetList()->GetTable();
  std::vector<std::u16string> shown;
  for (int visual = 0; visual < 3; ++visual) {
    shown.push_back(
        table->horizontalHeaderItem(table->horizontalHeader()->logicalIndex(visual))->text().toStdU16String());
  }
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"角色", u"台词", u"开始时间"}));
  EXPECT_EQ(RowTexts(grid.GetList(), 0), (std::vector<std::u16string>{u"你好", u"今天天气很好", u"我们一起去公园吧"}));
  EXPECT_EQ(RowTexts(grid.GetList(), 1), std::vector<std::u16string>(3, frame.voiceName));
  // Bar 0 is the lead-in; 7680 is bar 4, 15360 bar 8.
  EXPECT_EQ(RowTexts(grid.GetList(), 2), (std::vector<std::u16string>{u"1:1:000", u"4:1:000", u"8:1:000"}));
}

TEST_F(SpeechGridLines, ATypedTextIsAnalysedAgainAndTheHistogramFollows) {
  selectRow(1);
  ASSERT_EQ(grid.GetSelectedLine(), Line(1));
  // One bar for each of the six characters of the line's first text; the new text of four must
  // bring this down to four.
  ASSERT_EQ(grid.GetHistogram().GetBarCount(), 6);
  QLineEdit* editor = OpenEditor(*this, 1);
  ASSERT_TRUE(editor);
  // Everything is selected and removed first, since the committed text would otherwise join the
  // old one.
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Backspace);
  TypeChinese(editor, QString::fromUtf16(u"你好世界"));
  ASSERT_EQ(editor->text().toStdU16String(), u"你好世界");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the list commits the edit queued
  EXPECT_EQ(Line(1)->text, u"你好世界");
  EXPECT_EQ(grid.GetList()->GetItemText(1, 0), u"你好世界");
  ASSERT_EQ(Line(1)->phonemes.size(), 4u);
  ASSERT_EQ(grid.GetHistogram().GetBarCount(), 4);
  for (int i = 0; i < 4; ++i) {
    CString label;
    grid.GetHistogram().GetBar(i)->label->GetWindowText(label);
    EXPECT_EQ(label, Line(1)->phonemes[static_cast<std::size_t>(i)]->syllable.c_str()) << i;
  }
  EXPECT_TRUE(doc.IsModified());
  // Exactly one notice may be heard for the whole edit; a second commit of the same text would
  // fail here.
  EXPECT_EQ(rows.heard, (std::vector<SegmentHeard>{{Line(1), DOC_OP_CHANGED}}));
}

TEST_F(SpeechGridLines, AnEmptiedTextIsRefusedAndTheLineKeepsItsOwn) {
  QLineEdit* editor = OpenEditor(*this, 0);
  ASSERT_TRUE(editor);
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Delete);
  // Return commits an empty text. The refusal has to leave the line, the cell and the modified
  // flag as they were.
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the list commits the edit queued
  EXPECT_EQ(Line(0)->text, u"你好");
  EXPECT_EQ(grid.GetList()->GetItemText(0, 0), u"你好");
  EXPECT_FALSE(doc.IsModified());
}

// Every voice the popup lists can be chosen, and the line keeps it.
TEST_F(SpeechGridLines, ARoleChoiceStoresTheVoiceAndSurvivesARefill) {
  doc.speechVoiceNames = {frame.voiceName, u"一", u"二", u"三", u"四", u"五", u"六"};
  // The choices are the first voice after the current one and the last of the seven, so both ends
  // of the command range are tried.
  for (const int choice : {1, 6}) {
    // The answer is prepared before the click, because the popup asks for it while the click is
    // handled. Choice 6 answers with ID_SPEAK_ROLE_FIRST + 6, which must store roleIndex 6.
    answerPopup(ID_SPEAK_ROLE_FIRST + static_cast<UINT>(choice));
    clickCell(2, 1);
    ASSERT_EQ(popupItems.size(), 7u);
    EXPECT_EQ(popupItems[6].text, u"六");
    EXPECT_EQ(popupItems[6].id, ID_SPEAK_ROLE_FIRST + 6);
    EXPECT_EQ(Line(2)->roleIndex, choice);
    EXPECT_EQ(std::u16string(Line(2)->name), doc.speechVoiceNames[static_cast<std::size_t>(choice)]);
    // After the refill the cell can show the chosen voice only if the choice went into the line
    // and not just into the cell.
    grid.RefillList();
    EXPECT_EQ(grid.GetList()->GetItemText(2, 1), doc.speechVoiceNames[static_cast<std::size_t>(choice)].c_str());
    EXPECT_TRUE(Line(2)->engine);
    EXPECT_TRUE(doc.IsModified());
  }
  // The neighbouring line keeps its voice, so a choice touches only the row that was clicked.
  EXPECT_EQ(std::u16string(Line(1)->name), frame.voiceName);
}

// The menu opens where the right button went down, on a row or below the
// rows, though the list's own widgets took every click.
TEST_F(SpeechGridLines, TheContextMenuOpensAtThePointer) {
  answerPopup(0);
  const QPoint points[] = {QPoint(60, listViewport()->height() - 10), QPoint(30, 8), QPoint(200, 30)};
  for (const QPoint& at : points) {
    SCOPED_TRACE(at.x());
    popupPoint = POINT{-1, -1};
    QTest::mouseClick(listViewport(), Qt::RightButton, Qt::NoModifier, at);
    const QPoint screen = listViewport()->mapToGlobal(at);
    EXPECT_EQ(CPoint(popupPoint), CPoint(screen.x(), screen.y()));
  }
}

TEST_F(SpeechGridLines, TheContextMenuAddsAndDeletesLinesAndTheViewsFollow) {
  answerPopup(ID_SPEAK_ADD_LINE);
  rightClickEmpty();
  std::vector<UINT> ids;
  for (const PopupItem& item : popupItems) ids.push_back(item.id);
  EXPECT_EQ(ids, (std::vector<UINT>{ID_SPEAK_ADD_LINE, ID_SPEAK_DELETE_ALL_LINES}));
  ASSERT_EQ(track->GetCount(), 4);
  SpeakSegment* added = Line(3);
  // A bar is 1920 units, as 7680 is bar 4, so the new line starts at bar 1 and is three bars wide.
  // It starts where the first line does and still takes the last row: rows follow the track's
  // order, not the start times.
  EXPECT_EQ(added->pos, 1920);
  EXPECT_EQ(added->width, 5760);
  EXPECT_EQ(RowTexts(grid.GetList(), 2).back(), u"1:1:000");
  EXPECT_EQ(rows.heard, (std::vector<SegmentHeard>{{added, DOC_OP_ADDED}}));
  EXPECT_TRUE(doc.IsModified());

  selectRow(1);
  // The pointer is kept to recognise the line after it has left the track. Undo still holds the
  // object, so it stays valid through the checks below.
  SpeakSegment* second = Line(1);
  answerPopup(ID_SPEAK_DELETE_LINE);
  clickCell(1, 0, Qt::RightButton);
  ASSERT_EQ(popupItems.size(), 3u);
  EXPECT_TRUE(popupItems[1].grayed);  // no adding on a row
  EXPECT_EQ(track->IndexOf(second), -1);
  EXPECT_EQ(RowTexts(grid.GetList(), 0), (std::vector<std::u16string>{u"你好", u"我们一起去公园吧", u""}));
  EXPECT_EQ(rows.heard.back(), (SegmentHeard{second, DOC_OP_REMOVED}));

  // A deleted line is recorded as the timeline records one, and comes back.
  ASSERT_EQ(doc.GetUndoList().front().kind, ACTION_SEGMENT_DELETE);
  ASSERT_EQ(doc.Undo(), 0);
  // Undo brings back the same object but appends it: it was at index 1 and returns at index 3,
  // behind the three lines that stayed.
  EXPECT_EQ(track->IndexOf(second), 3);
  EXPECT_EQ(RowTexts(grid.GetList(), 0).back(), u"今天天气很好");

  answerPopup(ID_SPEAK_DELETE_ALL_LINES);
  rightClickEmpty();
  EXPECT_EQ(track->GetCount(), 0);
  EXPECT_EQ(grid.GetList()->GetItemCount(), 0);
  // Deleting all lines is a single undo step, so one Undo restores all four.
  ASSERT_EQ(doc.Undo(), 0);
  EXPECT_EQ(track->GetCount(), 4);
  EXPECT_EQ(grid.GetList()->GetItemCount(), 4);
}

// The line is freed behind the grid's back: nothing may reach it (the
// sanitizer build runs this offscreen).
TEST_F(SpeechGridLines, ADeletedLineLeavesNothingThatPointsAtIt) {
  selectRow(0);
  ASSERT_EQ(grid.GetHistogram().GetBarCount(), 2);
  answerPopup(ID_SPEAK_DELETE_LINE);
  clickCell(0, 0, Qt::RightButton);
  ASSERT_EQ(track->GetCount(), 2);
  FreeSegmentEngine(*doc.GetRecycleBin().GetParkedSegments().begin()->first);
  doc.ClearUndoHistory();  // frees the parked line
  EXPECT_EQ(grid.GetSelectedLine(), nullptr);
  EXPECT_EQ(grid.GetHistogram().m_pSegment, nullptr);
  EXPECT_EQ(grid.GetHistogram().GetBarCount(), 0);
  for (int i = 0; i < SPEAK_KNOB_COUNT; ++i) EXPECT_EQ(grid.GetKnob(i).GetPos(), 0) << i;
  QTest::mouseClick(grid.GetKnob(0).GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
  EXPECT_EQ(grid.ApplyKnobs(), -1);
  std::vector<std::u16string> boxes;
  kit::SetMessageBoxResponder([&](const kit::MessageBoxRequest& r) {
    boxes.push_back(r.text.GetString());
    return IDOK;
  });
  QTest::mouseClick(grid.GetDlgItem(IDC_BTN_PLAY)->GetWidget(), Qt::LeftButton);
  EXPECT_EQ(boxes, std::vector<std::u16string>{u"请先选择需要播放的语音段!"});
}

TEST_F(SpeechGridLines, OnlyTheRemovalOfTheShownTrackEmptiesAndDisablesTheGrid) {
  selectRow(0);
  auto* other = new SpeakTrackData(&doc);
  doc.AddTrack(other, TrackKey{});
  doc.DeleteTrack(other->key);
  EXPECT_EQ(grid.GetList()->GetItemCount(), 3);
  EXPECT_TRUE(grid.IsWindowEnabled());
  EXPECT_EQ(grid.GetSelectedLine(), Line(0));

  for (int i = 0; i < track->GetCount(); ++i) FreeSegmentEngine(*track->GetAt(i));
  doc.DeleteTrack(track->key);
  track = new SpeakTrackData(&doc);  // for the fixture's clean-up
  doc.AddTrack(track, TrackKey{});
  EXPECT_EQ(grid.GetList()->GetItemCount(), 0);
  EXPECT_EQ(grid.GetShownTrack(), nullptr);
  EXPECT_EQ(grid.GetSelectedLine(), nullptr);
  EXPECT_EQ(grid.GetHistogram().GetBarCount(), 0);
  EXPECT_FALSE(grid.IsWindowEnabled());
  EXPECT_FALSE(grid.GetList()->IsWindowEnabled());
  EXPECT_FALSE(grid.GetKnob(6).IsWindowEnabled());
  EXPECT_FALSE(grid.GetChart().IsWindowEnabled());
}

// The knobs and the chart ride on their rectangles; the histogram follows
// its picture; the list takes the rest.
TEST_F(SpeechGridLines, TheControlsFollowTheGridsSize) {
  grid.MoveWindow(0, 0, 1200, 470);
  const struct {
    CWnd* control;
    UINT place;
  } cases[] = {{&grid.GetHistogram(), IDC_WL_PIC_HISTOGRAM_BK},
               {&grid.GetKnob(6), IDC_WL_RECT_STATE3},
               {&grid.GetChart(), IDC_WL_RECT_PIE_CHART}};
  for (const auto& c : cases) {
    CRect place, shown;
    grid.GetWLControl(c.place)->GetRectInParent(&place);
    c.control->GetWindowRect(&shown);
    grid.ScreenToClient(&shown);
    EXPECT_EQ(shown, place) << c.place;
  }
  CRect histogram;
  grid.GetHistogram().GetClientRect(&histogram);
  EXPECT_EQ(histogram.Height(), 148 + 100);
  CRect list;
  grid.GetList()->GetClientRect(&list);
  EXPECT_EQ(grid.GetList()->GetColumnWidth(0), list.Width() - 300);
  EXPECT_EQ(grid.GetList()->GetColumnWidth(1), 150);
}
