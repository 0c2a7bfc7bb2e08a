// Offscreen pictures of the timeline base with marks and flags at two
// zooms, saved into the build folder to be looked at.
#include <QDir>
#include <QImage>

#include "timeline_fixture.h"

namespace {

using Screenshots = TimelineTest;

// Creates the folder first, since saving an image does not do that, and paints what is still
// pending so the picture shows the present state.
void Save(CWnd& wnd, const char* name) {
  QDir().mkpath(EDITORS_SCREENSHOT_DIR);
  wnd.UpdateWindow();
  ASSERT_TRUE(wnd.GetWidget()->grab().save(QString(EDITORS_SCREENSHOT_DIR "/") + name));
}

TEST_F(Screenshots, BaseWithMarksAndFlagsAtTwoZooms) {
  doc.AddTempo(new Tempo{3840, 9850});
  doc.AddTempo(new Tempo{13440, 14025});
  doc.AddBeat(new Beat{4, 3, 4});
  doc.AddBeat(new Beat{9, 6, 8});
  doc.SetStartMarkerTick(1920);
  doc.EnableStartMarker(1);
  doc.SetEndMarkerTick(17280);
  doc.EnableEndMarker(1);
  doc.SetPlayPos(6000);
  // One tempo mark and one beat mark are checked so that the pictures show both looks.
  view.GetTempoMarks()[1]->SetCheck(1);
  view.GetBeatMarks()[2]->SetCheck(1);
  for (const auto& [ppw, name] : {std::pair{128, "timeline_zoom128.png"}, std::pair{48, "timeline_zoom48.png"}}) {
    // The zoom is written straight into the view, so the scroll sizes, marks and flags must be
    // laid out again before the redraw.
    view.ppw = ppw;
    view.UpdateScrollSizes();
    view.PlaceTempoMarks();
    view.PlaceBeatMarks();
    view.PlaceFlags();
    view.Redraw();
    Save(main, name);
  }
}

TEST_F(Screenshots, TempoMarksBeingDragged) {
  doc.AddTempo(new Tempo{3840, 9850});
  doc.AddTempo(new Tempo{7680, 14025});
  view.ppw = 128;
  view.UpdateScrollSizes();
  view.PlaceTempoMarks();
  click(CPoint(view.TickToX(3840) + 10, 53));
  // Control adds the second mark to the selection, so the press that follows starts a drag with
  // both selected.
  click(CPoint(view.TickToX(7680) + 10, 53), Qt::ControlModifier);
  press(CPoint(view.TickToX(3840) + 10, 53));
  moveTo(CPoint(view.TickToX(3840) + 40, 53));
  moveTo(CPoint(view.TickToX(3840) + 74, 53));
  // Saved while the button is still down, because the look during the drag is the point; the
  // release comes after.
  Save(main, "timeline_tempo_drag.png");
  release(CPoint(view.TickToX(3840) + 74, 53));
}

}  // namespace
