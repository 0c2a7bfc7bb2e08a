// Offscreen pictures of the multi-track view with four tracks (two speech
// tracks with lines, a singing segment with its notes and a recording's
// waveform) at two zooms and row heights, and while two lines are dragged,
// saved into the build folder.
#include <QDir>
#include <QImage>

#include "multitrack_fixture.h"

namespace {

class MultiTrackScreenshots : public MultiTrackTest {
protected:
  void AddTracks() override {
    MultiTrackTest::AddTracks();
    auto* talk = new SpeakTrackData(&doc);
    SetName(*talk, u"Talk2");
    doc.AddTrack(talk, TrackKey{});
    for (const auto& [pos, text] : {std::pair{2880, u"今天天气很好"}, std::pair{8640, u"我们去公园吧"}}) {
      auto* line = new SpeakSegment(pos, 2880);
      line->text = text;
      talk->AddSegment(line);
    }
    doc.AddBeat(new Beat{8, 3, 4});
    doc.SetStartMarkerTick(1920);
    doc.EnableStartMarker(1);
    doc.SetEndMarkerTick(17280);
    doc.EnableEndMarker(1);
    doc.SetPlayPos(6240);
  }
};

void Save(CWnd& wnd, const char* name) {
  QDir().mkpath(EDITORS_SCREENSHOT_DIR);
  wnd.UpdateWindow();
  ASSERT_TRUE(wnd.GetWidget()->grab().save(QString(EDITORS_SCREENSHOT_DIR "/") + name));
}

TEST_F(MultiTrackScreenshots, FourTracksAtTwoZoomsAndRowHeights) {
  SpeechRow()->controls[1]->SetCheck(1);
  const struct {
    int horZoom;
    int verZoom;
    const char* name;
  } shots[] = {{4, 3, "multitrack_zoom128_rows43.png"}, {6, 4, "multitrack_zoom256_rows128.png"}};
  for (const auto& s : shots) {
    view.GetHorZoomSlider().SetPos(s.horZoom);
    view.SendMessage(WM_HSCROLL, 0, reinterpret_cast<LPARAM>(view.GetHorZoomSlider().GetSafeHwnd()));
    view.GetVerZoomSlider().SetPos(s.verZoom);
    view.SendMessage(WM_VSCROLL, 0, reinterpret_cast<LPARAM>(view.GetVerZoomSlider().GetSafeHwnd()));
    click(RowPoint(1, 1190 - 30));
    view.Redraw();
    Save(main, s.name);
  }
}

TEST_F(MultiTrackScreenshots, TwoLinesBeingDragged) {
  view.SetTool(TOOL_ARROW);
  click(Middle(speech->GetAt(0)));
  click(Middle(speech->GetAt(1)), Qt::ShiftModifier);
  const CPoint from = Middle(speech->GetAt(0));
  press(from);
  moveTo(from + CPoint(40, 0));
  moveTo(from + CPoint(96, 0));
  view.UpdateWindow();
  Save(main, "multitrack_dragging_lines.png");
  release(from + CPoint(96, 0));
}

}  // namespace
