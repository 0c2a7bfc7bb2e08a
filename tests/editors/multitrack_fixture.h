// A shown stand-in main window with the multi-track view on a real
// document holding one track of each kind (speech, singing, accompaniment),
// the Zova skin loaded, input entering through the window system's queue.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor_frame.h"
#include "kit_widget.h"
#include "multitrack_wnd.h"
#include "skin.h"
#include "timeline_fixture.h"
#include "zova_doc.h"

// What the view told or asked its parent.
struct Told {
  int code;      // a WM_NOTIFY code, or the message number
  CTrack* row;   // VN_CURRENT_TRACK_CHANGED's row
  WPARAM wParam;
  LPARAM lParam;
};

// Stands for the main window: the view's parent, answering what the view
// asks and writing down what it is told.
class ShellStandIn : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_IS_BUSY:
        return busy;
      case WM_NEW_SEGMENT_DIALOG:
        told.push_back({static_cast<int>(message), nullptr, wParam, lParam});
        return refuseSegments;
      case WM_OPEN_SEGMENT:
        told.push_back({static_cast<int>(message), nullptr, wParam, lParam});
        return 0;
      case WM_GET_PIANO_VIEW_RANGE:
        if (auto* range = reinterpret_cast<PianoViewRange*>(lParam)) *range = pianoRange;
        return 0;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        CTrack* row = header->code == static_cast<UINT>(VN_CURRENT_TRACK_CHANGED)
                          ? reinterpret_cast<const NMTRACKPOINT*>(lParam)->row
                          : nullptr;
        told.push_back({static_cast<int>(header->code), row, wParam, lParam});
        break;
      }
      default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int Count(int code) const {
    int n = 0;
    for (const Told& t : told) n += t.code == code;
    return n;
  }

  int busy = 0;
  int refuseSegments = 0;
  PianoViewRange pianoRange{1920, 20, 9600, 90};
  std::vector<Told> told;
};

inline void SetName(TrackData& track, const char16_t* name) {
  std::memset(track.name, 0, sizeof(track.name));
  std::char_traits<char16_t>::copy(track.name, name, std::char_traits<char16_t>::length(name));
}

// A recording of `seconds` of a 16-bit mono sine-like ramp at 48 kHz.
inline AudioSegment* MakeRecording(int pos, int width, int seconds) {
  auto* audio = new AudioSegment(pos, width, u"take.wav");
  audio->sampleRate = 48000;
  audio->frameCount = 48000 * seconds;
  audio->bits = 16;
  audio->channels = 1;
  audio->left = new std::uint8_t[static_cast<size_t>(audio->frameCount) * 2];
  auto* samples = reinterpret_cast<std::int16_t*>(audio->left);
  for (int i = 0; i < audio->frameCount; ++i) {
    const int phase = (i / 4) % 200;
    const int envelope = 4000 + (i / 480) % 200 * 120;
    samples[i] = static_cast<std::int16_t>((phase < 100 ? phase - 50 : 150 - phase) * envelope / 50);
  }
  return audio;
}

inline SingSegment* MakeSinging(int pos, int width, int notes, int noteLength) {
  auto* sing = new SingSegment(pos, width);
  for (int i = 0; i < notes; ++i) {
    auto* note = new Note;
    note->start = i * noteLength;
    note->length = noteLength - noteLength / 8;
    note->key = 60 + (i * 7) % 24;
    sing->AddNote(note);
  }
  return sing;
}

class MultiTrackTest : public ::testing::Test, public WindowInput {
public:
  static void SetUpTestSuite() {
    ASSERT_EQ(InitKitSkin((AppDir() + u"/Skins/Zova/the.xui").c_str()), 0);
  }
  static void TearDownTestSuite() { ReleaseKitSkin(); }

  void SetUp() override {
    ASSERT_TRUE(main.Create(nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(40, 40, 40 + kWidth, 40 + kHeight), nullptr, 0));
    doc.SetMainWindow(main.GetSafeHwnd(), nullptr);
    SetEditorDocument(&doc);
    ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &main, 3000));
    doc.AddView(view.GetSafeHwnd());
    AddTracks();
    main.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.GetWidget()));
    view.UpdateWindow();
    main.told.clear();
  }
  void TearDown() override {
    view.DestroyWindow();
    main.DestroyWindow();
    SetEditorDocument(nullptr);
  }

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
