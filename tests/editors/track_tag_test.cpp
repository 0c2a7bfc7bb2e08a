// The track headers as a user drives them: mute, solo, the volume slider,
// the pan knob and the voice popup write the track's data and mark the
// project modified; busy mode disables them.
#include "answers.h"
#include "menu.h"
#include "multitrack_fixture.h"
#include "voices.h"

namespace {

// Fixture whose rows are 0 for the speech track, 1 for the singing track and 2 for the
// accompaniment.
class TrackTag : public AnsweredMultiTrackTest {
protected:
  // This static function hides the base's one of the same name, and the test framework calls only
  // the one it finds on this class, so the base's set-up has to be called by hand.
  static void SetUpTestSuite() {
    MultiTrackTest::SetUpTestSuite();
    // The voice menus are built when the headers are made.
    g_appFolder = AppDir();
    // The lists are globals that outlive a suite, so they are emptied before the scan fills them.
    g_songVoiceNames.clear();
    g_songVoiceFolders.clear();
    g_speechVoiceNames.clear();
    g_speechVoiceFolders.clear();
    ScanSongVoices(g_songVoiceNames, g_songVoiceFolders);
    ScanSpeechVoices(g_speechVoiceNames, g_speechVoiceFolders);
  }
  CTrackTag& Header(int row) { return view.GetTrackAt(row)->header; }
  // Clicks the centre of the control. A null control ends only this helper, not the calling test,
  // which goes on with the failure recorded.
  void ClickOn(CWnd* control) {
    ASSERT_NE(control, nullptr);
    CRect client;
    control->GetClientRect(&client);
    QTest::mouseClick(control->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(client.Width() / 2, client.Height() / 2));
  }
};

// The member pointer in each case lets one loop check either field: the first click must make it
// 1, the second 0 again.
TEST_F(TrackTag, MuteAndSoloWriteTheTrackAndMarkTheProjectModified) {
  const struct {
    const char* what;
    int row;
    bool mute;
    int TrackData::*field;
  } cases[] = {
      {"mute of the speech track", 0, true, &TrackData::mute},
      {"solo of the singing track", 1, false, &TrackData::solo},
      {"mute of the accompaniment", 2, true, &TrackData::mute},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc.SetModifiedFlag(0);
    CTrackTag& header = Header(c.row);
    TrackData* track = header.GetTrackData();
    ClickOn(c.mute ? header.GetMuteCheck() : header.GetSoloCheck());
    EXPECT_EQ(track->*c.field, 1);
    EXPECT_TRUE(doc.IsModified());
    ClickOn(c.mute ? header.GetMuteCheck() : header.GetSoloCheck());
    EXPECT_EQ(track->*c.field, 0);
    // Muting and soloing mark the project modified but add no undo step.
    EXPECT_TRUE(doc.GetUndoList().empty());
  }
}

TEST_F(TrackTag, TheVolumeSliderWritesTheVolumeAndShowsItWhileDragged) {
  CTrackTag& header = Header(0);
  LibUIDK::CSliderCtrlEx* slider = header.GetVolumeSlider();
  ASSERT_NE(slider, nullptr);
  CRect client;
  slider->GetClientRect(&client);
  const CSize thumb = slider->GetThumbSize();
  int start = 0;
  int end = 0;
  slider->GetTrackMargins(start, end);
  // The distance the thumb can travel: the width less the thumb and both margins. The press below
  // lands on the thumb's centre for a volume of 50, and a move by 30 percent of this length takes
  // it to 80.
  const int length = client.Width() - thumb.cx - start - end;
  const QPoint from(start + 50 * length / 100 + thumb.cx / 2, client.Height() / 2);
  QWidget* w = slider->GetWidget();
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(w, from + QPoint(15 * length / 100, 0));
  QTest::mouseMove(w, from + QPoint(30 * length / 100, 0));
  // Checked before the release, so the volume has to be written during the drag. The text shows
  // only as long as the button is down.
  EXPECT_EQ(speech->volume, 80);
  EXPECT_EQ(header.GetVolumeValueText()->GetWindowText(), CString(u"音量 80"));
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, from + QPoint(30 * length / 100, 0));
  EXPECT_TRUE(header.GetVolumeValueText()->GetWindowText().IsEmpty());
  EXPECT_TRUE(doc.IsModified());
  // The string goes in holding the bare number and the header rewrites it in place; the slider's
  // handle tells it which control the tip is for.
  CString tip(u"80");
  header.SendMessage(WM_IUI_GET_TIP_TEXT, reinterpret_cast<WPARAM>(&tip),
                     reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
  EXPECT_EQ(tip, CString(u"音量 80"));
}

TEST_F(TrackTag, ThePanKnobStandsInsideTheHeaderAndWritesThePan) {
  CTrackTag& header = Header(1);
  CCircularSliderCtrl& knob = header.GetPanKnob();
  ASSERT_NE(knob.GetSafeHwnd(), nullptr);
  CRect knobRect;
  knob.GetWindowRect(&knobRect);
  // Both rectangles are brought from screen to header coordinates, where they can be compared.
  header.ScreenToClient(&knobRect);
  CRect client;
  header.GetClientRect(&client);
  EXPECT_TRUE(knob.IsWindowVisible());
  EXPECT_GE(knobRect.left, 0);
  EXPECT_GE(knobRect.top, 0);
  EXPECT_LE(knobRect.right, client.right);
  EXPECT_LE(knobRect.bottom, client.bottom);
  // Clear of every skin control of the header.
  for (CWnd* control : std::initializer_list<CWnd*>{header.GetMuteCheck(), header.GetSoloCheck(),
                                                    header.GetVoiceButton(), header.GetVolumeSlider()}) {
    CRect other;
    control->GetWindowRect(&other);
    header.ScreenToClient(&other);
    CRect both;
    // IntersectRect returns nonzero only for a real overlap, so controls that merely share an edge
    // pass.
    EXPECT_FALSE(both.IntersectRect(&other, &knobRect));
  }
  QTest::keyClick(knob.GetWidget(), Qt::Key_Right);
  EXPECT_NE(singing->pan, 50);
  EXPECT_EQ(singing->pan, knob.GetPos());
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(TrackTag, TheVoicePopupChoosesTheSingingSegmentsVoice) {
  // The popup below picks the second voice, so two must be installed.
  ASSERT_GE(g_songVoiceNames.size(), 2u);
  auto* segment = dynamic_cast<SingSegment*>(singing->GetAt(0));
  SongEngineHandle oldEngine = nullptr;
  SongBankHandle oldBank = nullptr;
  // A real engine and bank are loaded for voice 0, so that the test can tell afterwards whether
  // changing the voice freed them.
  LoadSongVoice(&oldEngine, &oldBank, 0);
  ASSERT_TRUE(oldEngine && oldBank);
  segment->engine = oldEngine;
  segment->bank = oldBank;
  UINT checkedBefore = 0;
  int items = 0;
  // Stands in for the user: it notes the item count and whether item 0 is checked, then returns
  // the command of the second voice. The segment's index is the command less ID_VOICE_FIRST, here
  // 1.
  kit::SetPopupResponder([&](const kit::PopupRequest& r) {
    CMenu* menu = CMenu::FromHandle(r.menu);
    items = static_cast<int>(menu->GetMenuItemCount());
    checkedBefore = menu->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED;
    return ID_VOICE_FIRST + 1;
  });
  ClickOn(Header(1).GetVoiceButton());
  EXPECT_EQ(items, static_cast<int>(g_songVoiceNames.size()));
  EXPECT_NE(checkedBefore, 0u);
  EXPECT_EQ(segment->songVoiceIndex, 1);
  EXPECT_EQ(std::u16string(segment->name), g_songVoiceNames[1]);
  EXPECT_NE(segment->engine, nullptr);
  // The voice it leaves is freed, not kept beside the new one.
  EXPECT_LT(freeSongEngine(oldEngine, nullptr), 0);
  EXPECT_LT(freeSongEngine(nullptr, oldBank), 0);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(boxes.empty());
  // The popup opens with the voice in use checked.
  UINT checkedNow = 0;
  kit::SetPopupResponder([&](const kit::PopupRequest& r) {
    checkedNow = CMenu::FromHandle(r.menu)->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED;
    // Returning 0 closes the popup without a choice, so the voice stays as it is.
    return 0u;
  });
  ClickOn(Header(1).GetVoiceButton());
  EXPECT_NE(checkedNow, 0u);
}

TEST_F(TrackTag, ThePopupListsNoMoreVoicesThanItsCommandsCarry) {
  const std::vector<std::u16string> scanned = g_songVoiceNames;
  // The menu is built as the track is added, so the list has to be long before AddTrack and is put
  // back right after it for the tests that follow.
  g_songVoiceNames.resize(60, u"voice");
  auto* song = new SingTrackData(&doc);
  (void)song->SetSingleSegment(MakeSinging(1920, 1920, 1, 480));
  doc.AddTrack(song, TrackKey{});
  g_songVoiceNames = scanned;
  // Both ends of the command range are usable, hence the + 1.
  EXPECT_EQ(view.FindTrack(song->key)->header.GetVoiceMenu()->GetMenuItemCount(), ID_VOICE_LAST - ID_VOICE_FIRST + 1);
}

TEST_F(TrackTag, ASpeechTracksPopupChoosesTheVoiceOfTheLinesDrawnNext) {
  ASSERT_GE(g_speechVoiceNames.size(), 1u);
  // No valid index, so the 0 expected below can come only from the popup.
  g_speechVoice = -1;
  kit::SetPopupResponder([](const kit::PopupRequest&) { return ID_VOICE_FIRST; });
  ClickOn(Header(0).GetVoiceButton());
  EXPECT_EQ(g_speechVoice, 0);
}

TEST_F(TrackTag, AnAccompanimentHeaderHasNoVoiceButton) {
  // The button still exists on this header but is hidden, and its menu is empty.
  EXPECT_FALSE(Header(2).GetVoiceButton()->IsWindowVisible());
  EXPECT_EQ(Header(2).GetVoiceMenu()->GetMenuItemCount(), 0u);
}

TEST_F(TrackTag, BusyModeDisablesEveryHeadersControls) {
  view.EnableTracks(FALSE);
  ClickOn(Header(0).GetMuteCheck());
  EXPECT_EQ(speech->mute, 0);
  EXPECT_FALSE(Header(1).GetPanKnob().IsWindowEnabled());
  EXPECT_FALSE(Header(2).GetVolumeSlider()->IsWindowEnabled());
  view.EnableTracks(TRUE);
  ClickOn(Header(0).GetMuteCheck());
  // The same click works once the tracks are enabled, which shows that the disabling stopped the
  // first one.
  EXPECT_EQ(speech->mute, 1);
}

TEST_F(TrackTag, HeadersFollowTheirRowsHeight) {
  for (const int position : {0, 3, 6}) {
    view.GetVerZoomSlider().SetPos(position);
    // The scroll message is sent by hand with the slider's handle, to have the view take up the
    // position just set.
    view.SendMessage(WM_VSCROLL, 0, reinterpret_cast<LPARAM>(view.GetVerZoomSlider().GetSafeHwnd()));
    CRect rect;
    Header(1).GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), view.GetRowHeight()) << position;
    EXPECT_EQ(rect.Width(), 307);
  }
}

}  // namespace

namespace {

// The current row's header shows the selected background, the others the
// normal one, and a click on another header repaints both at once.
TEST_F(TrackTag, OnlyTheCurrentRowsHeaderIsHighlighted) {
  const auto ground = [&](int row) {
    // Pending painting is finished first, so the back buffer shows the present state.
    Header(row).UpdateWindow();
    return Header(row).GetBackBuffer()->pixelColor(200, 38);
  };
  const QColor selected = ground(0);
  const QColor normal = ground(1);
  // If the two colours were equal, the comparisons after the click would prove nothing.
  ASSERT_NE(selected, normal);
  QTest::mouseClick(Header(1).GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(170, 12));
  // The buffers are read directly here, not through the lambda: its UpdateWindow would paint what
  // the click had left undone and hide a late repaint.
  EXPECT_EQ(Header(1).GetBackBuffer()->pixelColor(200, 38), selected);
  EXPECT_EQ(Header(0).GetBackBuffer()->pixelColor(200, 38), normal);
}

}  // namespace
