#include <gtest/gtest.h>

#include <functional>

#include "doc_recorder.h"

namespace {

// Every notice operation: who gets it, in which order, with what.
TEST(DocNotices, FanOutOrderAndSenderSkip) {
  DocWithWindows w;
  TrackKey key = TrackKey::Generate();
  Marker marker;
  Tempo tempo;
  Beat beat;
  SpeakTrackData track(nullptr);
  SingSegment sing(0, 100);
  SpeakSegment speak(0, 100);
  Note note;
  const HWND mt = w.mt, sg = w.sg, pe = w.pe, mw = w.mw;
  auto W = [](const void* p) { return reinterpret_cast<WPARAM>(p); };

  struct Case {
    const char* what;
    std::function<int(CZovaDoc&)> notify;
    UINT message;
    WPARAM wParam;  // 0: a payload record, checked below
    LPARAM code;
    std::vector<HWND> receivers;
  };
  const Case cases[] = {
      {"marker",
       [&](CZovaDoc& d) { return d.NotifyMarker(&marker, 2); },
       WM_DOC_MARKER_CHANGED,
       W(&marker),
       2,
       {mt, sg, pe, mw}},
      {"tempo",
       [&](CZovaDoc& d) { return d.NotifyTempo(&tempo, 1); },
       WM_DOC_TEMPO_CHANGED,
       W(&tempo),
       1,
       {mt, sg, pe, mw}},
      {"no tempo",
       [&](CZovaDoc& d) { return d.NotifyTempo(nullptr, 2); },
       WM_DOC_TEMPO_CHANGED,
       0,
       2,
       {mt, sg, pe, mw}},
      {"beat", [&](CZovaDoc& d) { return d.NotifyBeat(&beat, 0); }, WM_DOC_BEAT_CHANGED, W(&beat), 0, {mt, sg, pe, mw}},
      {"segment from the piano editor",
       [&](CZovaDoc& d) { return d.NotifySegment(pe, key, &sing, 2); },
       WM_DOC_SEGMENT_CHANGED,
       0,
       2,
       {mt, sg, mw}},
      {"segment from no view",
       [&](CZovaDoc& d) { return d.NotifySegment(nullptr, key, &sing, 0); },
       WM_DOC_SEGMENT_CHANGED,
       0,
       0,
       {mt, sg, pe, mw}},
      {"track",
       [&](CZovaDoc& d) { return d.NotifyTrack(key, &track, 1); },
       WM_DOC_TRACK_CHANGED,
       0,
       1,
       {mt, sg, pe, mw}},
      {"note drawn in the piano editor",
       [&](CZovaDoc& d) { return d.NotifyNote(pe, &sing, &note, 0); },
       WM_DOC_NOTE_CHANGED,
       0,
       0,
       {mt, sg, mw}},
      {"lyric from the multi-track view",
       [&](CZovaDoc& d) { return d.NotifyNote(mt, &sing, &note, 5); },
       WM_DOC_NOTE_CHANGED,
       0,
       5,
       {sg, pe, mw}},
      {"speech line from the grid",
       [&](CZovaDoc& d) { return d.NotifySpeakSegment(sg, &speak); },
       WM_DOC_SPEAK_SEGMENT_CHANGED,
       W(&speak),
       0,
       {mt, pe, mw}},
      {"no speech line",
       [&](CZovaDoc& d) { return d.NotifySpeakSegment(nullptr, nullptr); },
       WM_DOC_SPEAK_SEGMENT_CHANGED,
       0,
       0,
       {mt, sg, pe, mw}},
      {"timing from the piano editor",
       [&](CZovaDoc& d) { return d.NotifyNoteTiming(pe, &note); },
       WM_DOC_NOTE_TIMING_CHANGED,
       W(&note),
       0,
       {mt, sg, mw}},
  };
  for (const auto& c : cases) {
    w.log.clear();
    EXPECT_EQ(c.notify(w.doc), 0) << c.what;
    EXPECT_EQ(w.Receivers(), c.receivers) << c.what;
    for (const Received& r : w.log) {
      EXPECT_EQ(r.message, c.message) << c.what;
      EXPECT_EQ(r.lParam, c.code) << c.what;
      if (c.message == WM_DOC_SEGMENT_CHANGED) {
        EXPECT_EQ(r.segment.key, key);
        EXPECT_EQ(r.segment.segment, &sing);
      } else if (c.message == WM_DOC_TRACK_CHANGED) {
        EXPECT_EQ(r.track.key, key);
        EXPECT_EQ(r.track.track, &track);
      } else if (c.message == WM_DOC_NOTE_CHANGED) {
        EXPECT_EQ(r.note.segment, &sing);
        EXPECT_EQ(r.note.note, &note);
      } else {
        EXPECT_EQ(r.wParam, c.wParam) << c.what;
      }
    }
  }
}

TEST(DocNotices, WithoutViewsTheMainWindowStillHearsAndEmptySlotsAreSkipped) {
  // DocWithWindows does this in its constructor; this test builds its windows itself.
  msgcore::SetUiThread();
  ReceivedLog log;
  RecordingFrame main(log);
  CZovaDoc doc;
  doc.SetMainWindow(main.GetSafeHwnd(), &main);
  Tempo tempo;
  doc.NotifyTempo(&tempo, 0);
  doc.SetPlayPos(10);
  // One entry for the tempo and one for the play position.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].receiver, main.GetSafeHwnd());

  RecordingWindow view(log);
  // A null view must add no receiver: two entries are expected below, the real view's and then the
  // main window's.
  doc.AddView(nullptr);
  doc.AddView(view.GetSafeHwnd());
  log.clear();
  doc.NotifyTempo(&tempo, 0);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].receiver, view.GetSafeHwnd());

  CZovaDoc alone;
  alone.NotifyTempo(&tempo, 0);  // nobody to tell, nothing breaks
  alone.SetPlayPos(5);
  EXPECT_EQ(alone.GetPlayPos(), 5);
}

TEST(DocNotices, EachReceiverFinishesBeforeTheNextOneAndMayReadTheDocument) {
  DocWithWindows w;
  auto* tempo = new Tempo{0, 12000};
  std::vector<int> countsSeen;
  for (RecordingWindow* r : {static_cast<RecordingWindow*>(&w.multiTrack), &w.speechGrid, &w.piano,
                             static_cast<RecordingWindow*>(&w.main)}) {
    // Packs two facts into one number: the tempo count times 10 plus the log size. A window logs a
    // message before it calls onMessage, so the first receiver sees 1 * 10 + 1 = 11 and each later
    // one finds one more entry. An announcement ahead of the insertion would give 1 instead of 11.
    r->onMessage = [&](const Received&) { countsSeen.push_back(w.doc.GetTempoCount() * 10 + int(w.log.size())); };
  }
  w.doc.AddTempo(tempo);
  // Announced after the entry is in the list, one receiver at a time.
  EXPECT_EQ(countsSeen, (std::vector<int>{11, 12, 13, 14}));
}

}  // namespace
