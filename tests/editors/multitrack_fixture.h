// A shown stand-in main window with the multi-track view on a real
// document holding one track of each kind (speech, singing, accompaniment),
// the Zova skin loaded, input entering through the window system's queue.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "answers.h"
#include "editor_fixture.h"
#include "multitrack_project.h"
#include "multitrack_wnd.h"
#include "skin.h"

class MultiTrackTest : public ::testing::Test, public WindowInput {
public:
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin(SkinFile().c_str()), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }

  void SetUp() override {
    ASSERT_TRUE(CreateView(doc, main, view, kWidth, kHeight, 3000));
    AddTracks();
    ASSERT_TRUE(ShowMain(main));
    view.UpdateWindow();
    main.told.clear();
  }
  void TearDown() override { DestroyView(main, view); }

  // Speech lines at bars 1, 3 and 5, a singing segment and a recording.
  virtual void AddTracks() {
    doc.AddTempo(new Tempo{0, 12000});
    doc.AddBeat(new Beat{0, 4, 4});
    speech = new SpeakTrackData(&doc);
    SetName(*speech, u"Talk1");
    doc.AddTrack(speech, TrackKey{});
    for (const int bar : {1, 3, 5}) {
      auto* line = new SpeakSegment(bar * 1920, 1920);
      line->text = u"你好世界";
      speech->AddSegment(line);
    }
    singing = new SingTrackData(&doc);
    SetName(*singing, u"Song1");
    (void)singing->SetSingleSegment(MakeSinging(1920, 19200, 40, 480));
    doc.AddTrack(singing, TrackKey{});
    audio = new AudioTrackData(&doc);
    SetName(*audio, u"Accompaniment");
    (void)audio->SetSingleSegment(MakeRecording(3840, 7680, 4));
    doc.AddTrack(audio, TrackKey{});
  }

  QWidget* widget() override { return view.GetWidget(); }
  CPoint CentreOf(CWnd& wnd) {
    CRect rect;
    wnd.GetWindowRect(&rect);
    view.ScreenToClient(&rect);
    return rect.CenterPoint();
  }
  CPoint scroll() {
    CPoint p;
    view.GetScrollPosition(&p);
    return p;
  }

  // The middle of a segment's control, in the view's client coordinates.
  CPoint Middle(const Segment* segment) {
    CTrack* row = view.FindTrackOfSegment(segment);
    EXPECT_NE(row, nullptr);
    if (!row) return CPoint();
    CRect rect;
    row->FindSegmentCtrl(segment)->GetRectInParent(&rect);
    return rect.CenterPoint();
  }
  CPoint RowPoint(int row, int x = 200) { return CPoint(x, 40 + row * view.GetRowHeight() + view.GetRowHeight() / 2); }
  CSpeakTrack* SpeechRow() { return dynamic_cast<CSpeakTrack*>(view.FindTrack(speech->key)); }
  std::vector<int> Selected() {
    std::vector<int> selected;
    for (int i = 0; i < static_cast<int>(SpeechRow()->controls.size()); ++i) {
      if (SpeechRow()->controls[i]->GetCheck()) selected.push_back(i);
    }
    return selected;
  }

  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 500;
  CZovaDoc doc;
  ShellStandIn main;
  CMultiTrackWnd view;
  SpeakTrackData* speech = nullptr;
  SingTrackData* singing = nullptr;
  AudioTrackData* audio = nullptr;
};

// A view whose message boxes are answered OK and written down, and whose
// popups are answered by the test that sets them.
class AnsweredMultiTrackTest : public MultiTrackTest {
protected:
  void SetUp() override {
    MultiTrackTest::SetUp();
    kit::SetMessageBoxResponder([this](const kit::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
  }
  void TearDown() override {
    kit::SetMessageBoxResponder({});
    kit::SetPopupResponder({});
    MultiTrackTest::TearDown();
  }

  std::vector<CString> boxes;
};
