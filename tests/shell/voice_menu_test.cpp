// The voices of segments: the song-voice menu switching every singing track,
// and a speech line brought back by undo speaking again.
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app.h"
#include "shell_test_support.h"
#include "voices.h"
#include "window_messages.h"

namespace shell_test {
namespace {

class VoiceMenuTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenMainFrame();
    ASSERT_GE(g_songVoiceNames.size(), 2u) << "the runnable tree's two song voices";
    ASSERT_GE(frame->AddSingTrack(TrackKey{}), 0);
    frame->GetDocument()->SetModifiedFlag(0);
  }
  void TearDown() override {
    g_songVoice = 0;
    ShellTest::TearDown();
  }
  std::vector<SingSegment*> Singing() {
    std::vector<SingSegment*> segments;
    CZovaDoc& doc = *frame->GetDocument();
    for (int i = 0; i < doc.GetTrackCount(); ++i) {
      if (doc.GetTrack(i)->GetType() == SEGMENT_SING)
        segments.push_back(static_cast<SingSegment*>(doc.GetTrack(i)->GetAt(0)));
    }
    return segments;
  }
};

// A voice chosen and confirmed goes to every singing track; the question
// declined, or a speech voice's item, changes nothing.
TEST_F(VoiceMenuTest, ChoosingASongVoiceSwitchesEverySingingTrack) {
  const UINT speechItem = ID_SONG_VOICE_FIRST + static_cast<UINT>(g_songVoiceNames.size()) + 1;
  struct Case {
    const char* name;
    UINT command;
    int answer;
    std::size_t questions;
    int voice;
  };
  const Case cases[] = {
      {"the second voice", ID_SONG_VOICE_FIRST + 1, IDYES, 1, 1},
      {"declined", ID_SONG_VOICE_FIRST, IDNO, 1, 1},
      {"a speech voice's item", speechItem, IDYES, 0, 1},
      {"the first voice", ID_SONG_VOICE_FIRST, IDYES, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    answer = c.answer;
    frame->SendMessage(WM_COMMAND, c.command);
    EXPECT_EQ(messages.size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(messages[0], u"是否修改所有唱歌轨道的音源？");
    }
    EXPECT_EQ(g_songVoice, c.voice);
    for (SingSegment* segment : Singing()) {
      EXPECT_EQ(segment->songVoiceIndex, c.voice);
      EXPECT_EQ(CString(segment->name), CString(g_songVoiceNames[static_cast<std::size_t>(c.voice)]));
      EXPECT_NE(segment->engine, nullptr);
      EXPECT_NE(segment->bank, nullptr);
    }
  }
  EXPECT_EQ(frame->GetDocument()->IsModified(), 1) << "the names are saved with the project";
}

// As a user chooses it: the voice popup of the menu bar, its song-voice
// submenu, a voice's item.
TEST_F(VoiceMenuTest, ChosenFromTheMenuBar) {
  answer = IDYES;
  QMenu* voices = ClickMenuItem(MenuBarOf(frame.get()), QStringLiteral("音源"));
  ASSERT_NE(voices, nullptr);
  QMenu* songs = ClickMenuItem(voices, QStringLiteral("歌声音源"));
  ASSERT_NE(songs, nullptr);
  ASSERT_NE(MenuItemNamed(songs, QString::fromStdU16String(g_songVoiceNames[1])), nullptr);
  ClickMenuItem(songs, QString::fromStdU16String(g_songVoiceNames[1]));
  kit::ProcessEvents();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(g_songVoice, 1);
  for (SingSegment* segment : Singing()) EXPECT_EQ(segment->songVoiceIndex, 1);
}

TEST_F(VoiceMenuTest, TheCurrentVoiceAgainLeavesEnginesAlone) {
  answer = IDYES;
  std::vector<void*> engines;
  for (SingSegment* segment : Singing()) engines.push_back(segment->engine);
  frame->SendMessage(WM_COMMAND, ID_SONG_VOICE_FIRST);
  std::vector<void*> after;
  for (SingSegment* segment : Singing()) after.push_back(segment->engine);
  EXPECT_EQ(after, engines);
}

// A deleted line loses its engine; undoing the deletion gives it one again
// and leaves it where it was, also at the start of the track.
TEST_F(VoiceMenuTest, AnUndoneDeletionSpeaksAgain) {
  CZovaDoc& doc = *frame->GetDocument();
  TrackData* talk = doc.GetTrack(0);
  ASSERT_EQ(talk->GetType(), SEGMENT_SPEAK);
  auto made = SpeakSegment::Create(frame->GetSafeHwnd(), 4800, 480);
  SpeakSegment* line = made.get();
  ASSERT_GE(talk->AddSegment(made.release()), 0);
  ASSERT_NE(line->engine, nullptr);
  line->pos = 960;
  // The deletion as the views make it.
  ASSERT_GE(talk->DeleteSegment(line), 0);
  doc.GetRecycleBin().HoldSegment(line, talk);
  CZovaAction deletion;
  deletion.kind = ACTION_SEGMENT_DELETE;
  deletion.segmentDeletes.push_back({line});
  doc.PushAction(deletion);
  EXPECT_EQ(line->engine, nullptr);
  ASSERT_EQ(doc.Undo(), 0);
  ASSERT_EQ(talk->GetCount(), 1);
  EXPECT_NE(line->engine, nullptr);
  EXPECT_EQ(line->pos, 960);
}

}  // namespace
}  // namespace shell_test
