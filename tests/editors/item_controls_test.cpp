// The windowless item controls: drag zones and cursors, the segment boxes
// with their note miniature and waveform over a real recording, note boxes
// and timing lines.
#include <cstdio>
#include <fstream>

#include "note_controls.h"
#include "segment.h"
#include "segment_controls.h"
#include "timeline_fixture.h"
#include "wav_header.h"

namespace {

// Creates each item control on the fixture's view, gives it a note or segment, and checks hit
// codes, the cursor or painted pixels. The drawing tests set the view's zoom, scroll, lane or cut
// note first, since the controls take these from the view, and then call draw. That paints into
// one image of the view's size, so pixel coordinates are view coordinates. The miniature and
// waveform tests look there for exactly this colour, the waveform ones through detailIn and
// lastDetailColumn.
constexpr QRgb kDetail = qRgb(235, 152, 163);

class ItemControls : public TimelineTest {
protected:
  void SetUp() override {
    TimelineTest::SetUp();
    // A QImage made from a size starts with undefined pixels; black makes sure that a detail pixel
    // found later was drawn by the control.
    image.fill(Qt::black);
  }
  // Draws a control as its view would, into a picture of the view's size.
  void draw(LibUIDK::CWLWnd& control) {
    CDC dc(&image);
    control.Draw(&dc);
    // The tests read the image directly, so the drawing has to be finished before draw returns.
    dc.Flush();
  }
  bool detailIn(int x) const {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixel(x, y) == kDetail) return true;
    }
    return false;
  }
  // Searches from the right edge inwards and gives the x of the first column with a detail pixel,
  // or -1 when nothing was drawn in that colour.
  int lastDetailColumn() const {
    for (int x = image.width() - 1; x >= 0; --x) {
      if (detailIn(x)) return x;
    }
    return -1;
  }
  QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(ItemControls, DragZonesAndTheirCursors) {
  struct Case {
    int width;
    bool enabled;
    int x;
    int code;
    LPCTSTR cursor;  // null: left alone
  };
  // On a box 100 wide, 0 to 4 is the left edge (30), 5 to 95 the body (22) and 96 to 100 the right
  // edge (31). A box 8 wide has no body: 4 is still left and 5 already right. Points outside the
  // box answer as the body but leave the cursor alone, and a disabled box answers 1.
  const Case cases[] = {
      {100, true, 0, 30, IDC_SIZEWE}, {100, true, 4, 30, IDC_SIZEWE},  {100, true, 5, 22, IDC_HAND},
      {100, true, 95, 22, IDC_HAND},  {100, true, 96, 31, IDC_SIZEWE}, {100, true, 100, 31, IDC_SIZEWE},
      {100, true, -3, 22, nullptr},   {100, true, 120, 22, nullptr},   {100, false, 50, 1, nullptr},
      {8, true, 4, 30, IDC_SIZEWE},   {8, true, 5, 31, IDC_SIZEWE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " x " << c.x << (c.enabled ? "" : " disabled"));
    CSpeakSegmentWLCtrl box;
    ASSERT_TRUE(box.Create(u"IUIWL_SpeakSegment", u"", WS_VISIBLE | WS_THICKFRAME, CRect(400, 100, 400 + c.width, 140),
                           &view, 3000));
    box.EnableWindow(c.enabled);
    // Cleared for each case, so a cursor set by the case before cannot pass for this one's, and
    // null afterwards means that the box left it alone.
    SetCursor(nullptr);
    EXPECT_EQ(box.HitTestDragZone(c.x, 10, TRUE), c.code);
    EXPECT_EQ(GetCursor(), c.cursor ? LoadCursor(nullptr, c.cursor) : nullptr);
  }
}

TEST_F(ItemControls, FlagsAndTimingLinesAnswerWhetherTheyCanBeGrabbed) {
  CPPFlagWLCtrl flag;
  ASSERT_TRUE(flag.Create(u"IUIWL_PPF", u"", WS_VISIBLE, CRect(400, 29, 412, 80), &view, 10));
  EXPECT_EQ(flag.HitTestDragZone(3, 3, FALSE), 22);
  flag.EnableWindow(FALSE);
  EXPECT_EQ(flag.HitTestDragZone(3, 3, FALSE), 1);
  // Enabled again before it is hidden, so that the next answer of 1 comes from hiding alone.
  flag.EnableWindow(TRUE);
  flag.ShowWindow(SW_HIDE);
  EXPECT_EQ(flag.HitTestDragZone(3, 3, FALSE), 1);
  // A hidden flag answers 1 even without a device context to draw on.
  EXPECT_EQ(flag.Draw(nullptr), 1);
  EXPECT_EQ(flag.SetResizePoint(nullptr), -1);

  CTMGLineWLCtrl line;
  ASSERT_TRUE(line.Create(u"IUIWL_TMGLine", u"", WS_VISIBLE, CRect(500, 80, 504, 480), &view, 20));
  EXPECT_EQ(line.HitTestDragZone(1, 100, FALSE), 2);
  // A timing line with this property set cannot be grabbed, though it is visible and enabled. It
  // goes back to 0 below, so that the last check tests disabling alone.
  line.SetProp(u"IsInitTMGLine", 1);
  EXPECT_EQ(line.HitTestDragZone(1, 100, FALSE), 1);
  line.SetProp(u"IsInitTMGLine", 0);
  line.EnableWindow(FALSE);
  EXPECT_EQ(line.HitTestDragZone(1, 100, FALSE), 1);
}

TEST_F(ItemControls, NoteBoxKeepsTheViewsCursorForTheEraser) {
  Note note;
  CNoteWLCtrl box;
  ASSERT_TRUE(box.Create(u"IUIWL_Note", u"", WS_VISIBLE, CRect(500, 200, 600, 220), &view, 3000));
  box.SetNote(&note);
  // The pointer moved over the box's body through the window system.
  moveTo(CPoint(550, 210));
  view.SetTool(TOOL_PENCIL);
  SetCursor(nullptr);
  // The message carries no position, so the result rests on where the pointer was moved before: 50
  // pixels into the box, clear of both edges.
  EXPECT_EQ(box.WindowProc(WM_SETCURSOR, 0, 0), 1);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  view.SetTool(TOOL_RUBBER);
  SetCursor(nullptr);
  // With the eraser the box answers 0 and sets nothing, which leaves the choice of cursor to the
  // view.
  EXPECT_EQ(box.WindowProc(WM_SETCURSOR, 0, 0), 0);
  EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(ItemControls, NoteBoxPictureFollowsLaneCutAndSelection) {
  ASSERT_EQ(LoadNotePictures(), 0);
  Note note;
  CNoteWLCtrl box;
  const CRect rect(500, 200, 600, 224);
  ASSERT_TRUE(box.Create(u"IUIWL_Note", u"", WS_VISIBLE, rect, &view, 3000));
  box.SetNote(&note);
  struct Case {
    const char* what;
    int lane;
    bool cut;
    int selected;
    const char16_t* picture;
    POINT resize;
  };
  // The cases raise the precedence step by step: the lane beats the cut mark, and the cut mark
  // beats the selection.
  const Case cases[] = {
      {"plain", LANE_NOR, false, 0, u"Note.png", {2, 2}},
      {"selected", LANE_NOR, false, 1, u"NoteC.png", {2, 2}},
      {"cut wins over selected", LANE_NOR, true, 1, u"NoteCut.png", {1, 1}},
      {"another lane wins over all", LANE_TMG, true, 1, u"TMGNote.png", {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.lane = c.lane;
    // The box counts as cut when the view's cut note is this very note, so the pointer has to be
    // the one given to SetNote.
    view.cutNote = c.cut ? &note : nullptr;
    box.SetCheck(c.selected);
    image.fill(Qt::black);
    draw(box);
    QImage expected(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    {
      CDC dc(&expected);
      LibUIDK::HKITIMAGE picture = LibUIDK::GetImage(c.picture);
      // The picture covers the upper half less one pixel: of a box 24 high, rows 200 to 210.
      const CRect upperHalf(rect.left, rect.top, rect.right, rect.top + rect.Height() / 2 - 1);
      LibUIDK::DrawImage(&dc, picture, &upperHalf, c.resize);
      LibUIDK::ReleaseImage(picture);
      dc.Flush();
    }
    // Four pixels from the right edge the picture is compared clear of the label, which is looked
    // for near the left edge below.
    EXPECT_EQ(image.pixel(rect.right - 4, rect.top + 5), expected.pixel(rect.right - 4, rect.top + 5));
    EXPECT_EQ(image.pixel(rect.left + 50, rect.top + 14), qRgb(0, 0, 0)) << "the lower half stays the view's";
  }
  // The image still holds the last case, the note in another lane, so the label is looked for over
  // that picture.
  bool labelWritten = false;
  for (int x = rect.left + 2; x < rect.left + 40; ++x) {
    for (int y = rect.top + 1; y < rect.top + 11; ++y)
      labelWritten |= qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) > 200;
  }
  EXPECT_TRUE(labelWritten) << "啊[a] in white";
  ReleaseNotePictures();
}

TEST_F(ItemControls, SingingSegmentMiniatureOfItsNotes) {
  SingSegment segment(0, 7680);
  auto* top = new Note;
  top->start = 0;
  top->length = 480;
  top->key = 0;
  auto* low = new Note;
  low->start = 960;
  low->length = 960;
  low->key = 64;
  segment.notes->Insert(top);
  segment.notes->Insert(low);
  CSingSegmentWLCtrl box;
  const CRect rect(400, 100, 400 + 512, 228);  // 128 pixels high
  ASSERT_TRUE(box.Create(u"IUIWL_SingSegment", u"", WS_VISIBLE | WS_THICKFRAME, rect, &view, 3000));
  box.SetSegment(&segment);
  // 128 pixels for a whole note of 1920 ticks make 15 ticks a pixel, so the segment's 7680 ticks
  // fill the box's width of 512.
  view.ppw = 128;
  draw(box);
  // Key 0 at the box's top edge, 2 pixels right of the note's x, 3 high.
  EXPECT_EQ(image.pixel(402, 100), kDetail);
  EXPECT_EQ(image.pixel(402 + 31, 102), kDetail);
  EXPECT_NE(image.pixel(402, 103), kDetail);
  EXPECT_NE(image.pixel(402 + 32, 101), kDetail) << "480 ticks are 32 pixels";
  // The low note starts at 960 / 15 = 64 pixels. With 128 pixels of height a key is one pixel, so
  // key 64 begins at row 164.
  EXPECT_EQ(image.pixel(402 + 64, 102 + 64 - 2), kDetail);
}

// A recording from the engine's preview samples, as the accompaniment
// import reads it.
std::unique_ptr<AudioSegment> ReadRecording(const std::u16string& path) {
  // Null comes back when the file does not open, its header is refused, or fewer bytes arrive than
  // the header promises.
  auto segment = std::make_unique<AudioSegment>(0, 1920, path);
  std::FILE* file = std::fopen(QString::fromStdU16String(path).toUtf8().constData(), "rb");
  if (!file) return nullptr;
  WavHeader header;
  if (ReadWavHeader(&header, file) != 1) {
    std::fclose(file);
    return nullptr;
  }
  segment->sampleRate = static_cast<int>(header.sampleRate);
  segment->bits = header.bitsPerSample;
  segment->channels = header.channels;
  segment->frameCount = static_cast<int>(header.dataSize / header.blockAlign);
  // All the sample data goes into the left buffer, which fits a mono recording only; the test
  // below asserts one channel before it draws.
  segment->left = new std::uint8_t[header.dataSize];
  const std::size_t got = std::fread(segment->left, 1, header.dataSize, file);
  std::fclose(file);
  return got == header.dataSize ? std::move(segment) : nullptr;
}

TEST_F(ItemControls, WaveformOfARealRecordingIsLaidOutInRealTime) {
  std::unique_ptr<AudioSegment> recording = ReadRecording(AppDir() + u"/work/pwa/w40");
  ASSERT_TRUE(recording);
  ASSERT_EQ(recording->channels, 1);
  ASSERT_EQ(recording->sampleRate, 48000);
  const int seconds = recording->frameCount / 48000;
  struct Case {
    const char* what;
    int ppw;
    std::vector<Tempo> tempos;
    int lastColumn;  // the view x of the last column; -1: nothing drawn
  };
  // The last column follows from the tempo. In the third case 480 ticks at 120 BPM last half a
  // second and take 64 pixels; at 60 BPM each further half second takes 32. A recording of 4
  // seconds would end at 307 + 64 + 7 * 32 - 1 = 594. At 25 BPM and 8 pixels a whole note lasts
  // 9.6 seconds, less than a pixel a second.
  const Case cases[] = {
      // 120 BPM at 128 pixels per whole note: 64 pixels a second.
      {"one tempo", 128, {{0, 12000}}, 307 + 64 * seconds - 1},
      {"twice the zoom", 256, {{0, 12000}}, 307 + 128 * seconds - 1},
      // Half a second at 128 pixels a second, the rest at 64.
      {"a slower tempo after half a second", 256, {{0, 12000}, {480, 6000}}, 307 + 64 + 32 * (2 * seconds - 1) - 1},
      // Below a pixel a second a stretch draws nothing, and nothing divides by 0.
      {"too slow to draw", 8, {{0, 2500}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (doc.GetTempoCount() > 0) {
      // The pointer is fetched before the removal, because the tempo is deleted here once it is
      // off the document's list.
      Tempo* t = doc.GetTempo(0);
      doc.RemoveTempoAt(0);
      delete t;
    }
    // The document gets a heap copy of its own, which the loop above deletes in the next round.
    for (const Tempo& t : c.tempos) doc.AddTempo(new Tempo(t));
    view.ppw = c.ppw;
    CAudioSegmentWLCtrl box;
    ASSERT_TRUE(box.Create(u"IUIWL_AudioSegment", u"", WS_VISIBLE, CRect(307, 100, 1100, 164), &view, 3000));
    box.SetSegment(recording.get());
    image.fill(Qt::black);
    draw(box);
    // A column's line ends short of its own x unless the wave moves in it.
    const int last = lastDetailColumn();
    if (c.lastColumn < 0) {
      EXPECT_EQ(last, -1);
    } else {
      // One column of slack, since a still wave in the last column leaves it undrawn.
      EXPECT_GE(last, c.lastColumn - 1);
      EXPECT_LE(last, c.lastColumn);
    }
  }
}

TEST_F(ItemControls, WaveformSilenceIsFlatAndStaysRightOfTheHeader) {
  // An 8-bit recording of silence, 2 seconds, scrolled 20 pixels under the
  // header column.
  AudioSegment silence(0, 1920, u"silence.wav");
  silence.sampleRate = 48000;
  silence.bits = 8;
  silence.channels = 2;
  silence.frameCount = 96000;
  silence.left = new std::uint8_t[96000];
  silence.right = new std::uint8_t[96000];
  // 8-bit WAV samples are unsigned, so silence is 128; zeros would draw a line at the extreme.
  std::fill_n(silence.left, 96000, 128);
  std::fill_n(silence.right, 96000, 128);
  view.ppw = 128;
  view.UpdateScrollSizes();
  view.ScrollToPosition(20, 0);
  CAudioSegmentWLCtrl box;
  // The box's left edge is 307 - 20, matching the scroll, so its first 20 columns lie under the
  // header and must stay undrawn.
  ASSERT_TRUE(box.Create(u"IUIWL_AudioSegment", u"", WS_VISIBLE, CRect(287, 100, 1100, 164), &view, 3000));
  box.SetSegment(&silence);
  draw(box);
  for (int x = 0; x < 307; ++x) ASSERT_FALSE(detailIn(x)) << x;
  EXPECT_TRUE(detailIn(307));
  // The flat line of the last column, 2 seconds at 64 pixels a second on.
  EXPECT_EQ(lastDetailColumn(), 307 + 128 - 1 - 20 - 1);
  // The box is 64 high, so each channel has a band of 32 with its middle 16 down: rows 116 and
  // 148.
  for (const int y : {100 + 16, 100 + 32 + 16}) EXPECT_EQ(image.pixel(350, y), kDetail) << "mid-band of each channel";
  EXPECT_NE(image.pixel(350, 100 + 20), kDetail);
}

TEST_F(ItemControls, WaveformFarIntoALongRecordingAtTheLargestZoom) {
  // 45 seconds at 1216 pixels a second: columns 54000 and more from the
  // segment's start, whose sample index no longer fits in 32 bits.
  AudioSegment longOne(0, 1920, u"long.wav");
  longOne.sampleRate = 48000;
  longOne.bits = 16;
  longOne.channels = 1;
  longOne.frameCount = 48000 * 45;
  // The empty parentheses zero the buffer, which is silence in signed 16-bit samples, at two bytes
  // a frame.
  longOne.left = new std::uint8_t[2 * static_cast<std::size_t>(longOne.frameCount)]();
  view.ppw = 2432;
  view.UpdateScrollSizes();
  // Column 54000 times 48000 samples a second is 2592000000, above the 2147483647 that a signed
  // 32-bit product can hold.
  view.ScrollToPosition(54000, 0);
  CAudioSegmentWLCtrl box;
  ASSERT_TRUE(box.Create(u"IUIWL_AudioSegment", u"", WS_VISIBLE, CRect(307 - 54000, 100, 1100, 164), &view, 3000));
  box.SetSegment(&longOne);
  draw(box);
  EXPECT_EQ(image.pixel(600, 132), kDetail);
  // 45 seconds are 54720 columns; less the scroll of 54000 the wave ends at view x 1025, again one
  // short because it is flat.
  EXPECT_EQ(lastDetailColumn(), 307 + 1216 * 45 - 1 - 54000 - 1);
}

}  // namespace
