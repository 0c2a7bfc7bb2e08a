// Offscreen pictures of the speech grid: three lines with one selected,
// and a line of 20 syllables in each histogram mode, saved into the build
// folder to be looked at.
#include <QDir>
#include <QScrollBar>

#include "speech_grid_fixture.h"

namespace {

using SpeechGridScreenshots = SpeechGridTest;

void Save(CWnd& wnd, const QString& name) {
  QDir().mkpath(EDITORS_SCREENSHOT_DIR);
  wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  QApplication::processEvents();
  ASSERT_TRUE(wnd.GetWidget()->grab().save(QString(EDITORS_SCREENSHOT_DIR "/") + name));
}

}  // namespace

TEST_F(SpeechGridScreenshots, ThreeLinesAndALineOfTwentySyllablesInEachMode) {
  Line(1)->normalShare = 50;
  Line(1)->happyShare = 30;
  Line(1)->sadShare = 20;
  selectRow(1);
  Save(frame, "speech_grid_three_lines.png");
  // The columns fill the list inside its frame: nothing to scroll sideways.
  EXPECT_FALSE(grid.GetList()->GetTable()->horizontalScrollBar()->isVisible());

  SpeakSegment* twenty = AddLine(23040, u"春天来了小草从地下探出头来花儿也都开了我");
  ASSERT_EQ(twenty->phonemes.size(), 20u);
  for (std::size_t i = 0; i < twenty->phonemes.size(); ++i) {
    twenty->phonemes[i]->volume = static_cast<std::uint8_t>(30 + (i * 37) % 70);
    twenty->phonemes[i]->length = static_cast<std::uint8_t>(20 + (i * 53) % 80);
    twenty->phonemes[i]->tone = static_cast<std::uint8_t>(10 + (i * 29) % 90);
  }
  selectRow(3);
  ASSERT_EQ(grid.GetHistogram().GetBarCount(), 20);
  const std::pair<UINT, const char*> modes[] = {{IDC_RAD_VOLUMN, "volume"}, {IDC_RAD_LEN, "length"}, {IDC_RAD_TON, "tone"}};
  for (const auto& [radio, name] : modes) {
    QTest::mouseClick(grid.GetDlgItem(static_cast<int>(radio))->GetWidget(), Qt::LeftButton);
    Save(frame, QString("speech_grid_20_syllables_%1.png").arg(name));
  }
}

// Busy mode may come while the grid is hidden behind the piano editor: once
// shown, the grid looks as one that was disabled, or enabled again, in view.
TEST_F(SpeechGridScreenshots, AGridEnabledOrDisabledWhileHiddenShowsSo) {
  selectRow(1);
  const auto picture = [&] {
    QApplication::processEvents();
    return grid.GetWidget()->grab().toImage();
  };
  grid.EnableWindow(FALSE);
  const QImage disabledInView = picture();
  grid.EnableWindow(TRUE);
  const QImage enabledInView = picture();
  ASSERT_NE(disabledInView, enabledInView);
  for (const BOOL enable : {FALSE, TRUE}) {
    grid.ShowWindow(SW_HIDE);
    grid.EnableWindow(enable);
    grid.ShowWindow(SW_SHOW);
    EXPECT_EQ(picture(), enable ? enabledInView : disabledInView) << (enable ? "enabled" : "disabled");
  }
}
