// Every message and notice that crosses from one window to another, each
// sent by the gesture that sends it in the program, in the real main window
// with its real views, dialogs and handler, and checked by what it makes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../editors/window_input.h"
#include "answers.h"
#include "app.h"
#include "drop_files.h"
#include "editor_frame.h"
#include "kit_widget.h"
#include "mark_controls.h"
#include "menu.h"
#include "piano_editor_wnd.h"
#include "player.h"
#include "project_file.h"
#include "shell_test_support.h"
#include "speak_grid_wnd.h"
#include "speech_line.h"
#include "track_tag.h"
#include "voices.h"
#include "window_messages.h"
#include "zova_app.h"

namespace shell_test {
namespace {

// Performs, row by row, the user gesture that makes one window notify another, then checks what
// the receiving windows and the document hold. The loop at the end gives each row a new main
// window, runs its gesture, lets pending events arrive and runs its outcome. Helpers turn ticks,
// key rows and grid rows into client points for real mouse input. A gesture that opens a modal
// dialog has to call AnswerDialog first, because it does not return until the dialog closes.
// Nothing is swallowed here: the commands run and change the document.
class CrossingTest : public ShellTest {
protected:
  // A new main window for each row, as the program starts.
  void Fresh() {
    // The three views are looked up anew because they belong to the frame just replaced.
    // WriteLineProject calls this in the middle of a gesture, so rows reach the views through
    // these members and not through copies.
    ReopenMainFrame();
    view = dynamic_cast<CMultiTrackWnd*>(frame->GetDlgItem(IDC_VIEW_MULTI_TRACK));
    grid = dynamic_cast<CSpeakGridWnd*>(frame->GetDlgItem(IDC_VIEW_SPEAK_GRID));
    editor = frame->GetPianoEditor();
    ASSERT_TRUE(view && grid && editor);
    view->UpdateWindow();
  }

  CZovaDoc& Doc() { return *frame->GetDocument(); }
  TrackData* Track(const char16_t* name) {
    for (int i = 0; i < Doc().GetTrackCount(); ++i) {
      if (CString(Doc().GetTrack(i)->name) == name) return Doc().GetTrack(i);
    }
    return nullptr;
  }
  // The first segment of Song1, which a new project already has.
  SingSegment* Song() { return static_cast<SingSegment*>(Track(u"Song1")->GetAt(0)); }
  CString Text(CWnd* control) {
    CString text;
    control->GetWindowText(text);
    return text;
  }
  // A line with its text analysed, as the program keeps one.
  SpeakSegment* AddLine(const char16_t* track, int pos, const char16_t* text) {
    SpeakSegment* line = SpeakSegment::Create(frame->GetSafeHwnd(), pos, 1920).release();
    // The text is set before the line joins the track, so the track does not hold a line without
    // text. A result of 1 means success.
    EXPECT_EQ(SetSpeakSegmentText(line, text, &Doc()), 1);
    Track(track)->AddSegment(line);
    return line;
  }
  std::vector<CString> GridTexts() {
    std::vector<CString> texts;
    for (int i = 0; i < grid->GetList()->GetItemCount(); ++i) texts.push_back(grid->GetList()->GetItemText(i, 0));
    return texts;
  }

  // Mouse input into a window at its client points.
  static void Press(CWnd* wnd, CPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(wnd->GetWidget(), b, Qt::NoModifier, QPoint(p.x, p.y));
  }
  static void Release(CWnd* wnd, CPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(wnd->GetWidget(), b, Qt::NoModifier, QPoint(p.x, p.y));
  }
  static void ClickAt(CWnd* wnd, CPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Press(wnd, p, b);
    Release(wnd, p, b);
    kit::ProcessEvents();
  }
  static void DoubleClickAt(CWnd* wnd, CPoint p) {
    QTest::mouseDClick(wnd->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y));
    kit::ProcessEvents();
  }
  // Goes by way of the halfway point, so the window sees the drag under way before it reaches its
  // end: from (100, 40) to (200, 80) it passes (150, 60).
  static void DragIn(CWnd* wnd, CPoint from, CPoint to) {
    Press(wnd, from);
    QTest::mouseMove(wnd->GetWidget(), QPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    QTest::mouseMove(wnd->GetWidget(), QPoint(to.x, to.y));
    Release(wnd, to);
    kit::ProcessEvents();
  }

  // The middle of a track's row in the multi-track view at a tick.
  CPoint RowPoint(const char16_t* track, int tick) {
    CRect header;
    view->FindTrack(Track(track)->key)->header.GetWindowRect(&header);
    view->ScreenToClient(&header);
    return CPoint(view->TickToX(tick), header.CenterPoint().y);
  }
  // The tempo and time-signature bands are the piano editor's.
  CPoint BandPoint(bool tempo, int tick) {
    CRect band;
    tempo ? editor->GetTempoBandRect(&band) : editor->GetBeatBandRect(&band);
    // Two pixels to the right of the tick put the click just past its line; the rows still expect
    // the mark on the exact tick or bar.
    return CPoint(editor->TickToX(tick) + 2, band.CenterPoint().y);
  }
  static CPoint Centre(const CRect& r) { return r.CenterPoint(); }
  // A click on the track's header, as a user picks a track.
  void Pick(const char16_t* track) {
    CWnd& header = view->FindTrack(Track(track)->key)->header;
    ClickAt(&header, CPoint(170, 12));
  }
  // A row in the middle of what the piano editor shows, and a point on it.
  int MiddleRow() {
    // A row between the first and last visible ones can be clicked without scrolling. Rows fetch
    // it once and use it for all their points, so these stay on the same key.
    PianoViewRange range{};
    editor->GetVisibleArea(&range);
    return (range.firstKeyRow + range.lastKeyRow) / 2;
  }
  CPoint PianoPoint(int tickInSong, int row) {
    return CPoint(editor->TickToX(Song()->pos + tickInSong), editor->RowToY(row) + editor->RowHeight() / 2);
  }
  // The speech grid's cells as the list shows them.
  QWidget* GridCells() { return grid->GetList()->GetTable()->viewport(); }
  void ClickGridRow(int row, Qt::MouseButton b = Qt::LeftButton) {
    QTableWidget* table = grid->GetList()->GetTable();
    const QPoint cell = table->visualRect(table->model()->index(row, 1)).center();
    // Sent through the top-level window's handle, which leaves it to Qt to find the widget under
    // the point. The cell is therefore mapped from the viewport to that window.
    QTest::mouseClick(GridCells()->window()->windowHandle(), b, Qt::NoModifier,
                      GridCells()->mapTo(GridCells()->window(), cell));
    kit::ProcessEvents();
  }
  void RightClickGridSpace() {
    // Ten pixels above the lower edge is below the last line as long as the grid holds few lines.
    QTest::mouseClick(GridCells(), Qt::RightButton, Qt::NoModifier, QPoint(60, GridCells()->height() - 10));
    kit::ProcessEvents();
  }
  // The dialog the gesture opens, answered once its modal run has begun;
  // one that never opens is not answered in a later row.
  void AnswerDialog(const std::vector<std::pair<int, QString>>& fields, int button) {
    // Replacing the timer destroys the previous one together with its connection, so an older
    // answer cannot fire.
    dialogTimer = std::make_unique<QTimer>();
    dialogTimer->setInterval(10);
    // `fields` and `button` are copied because the function runs long after this call has
    // returned.
    QObject::connect(dialogTimer.get(), &QTimer::timeout, [this, fields, button] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* widget = dynamic_cast<kit::KitWidget*>(w);
        auto* dialog = widget && widget->isVisible() ? dynamic_cast<CZovaDialog*>(widget->Owner()) : nullptr;
        if (!dialog || !kit::IsInModalLoop(dialog)) continue;
        // Stops before typing and clicking, since both may process events and let the timer fire
        // again on the same dialog.
        dialogTimer->stop();
        for (const auto& [id, text] : fields) TypeInto(dialog->GetDlgItem(id), text);
        Click(dialog->GetDlgItem(button));
        // The click may have closed the dialog, so the list of widgets is not walked any further.
        return;
      }
    });
    dialogTimer->start();
  }
  // A project of one line in Talk1 written where the open rows read it.
  QString WriteLineProject() {
    AddLine(u"Talk1", 3840, u"你好");
    const QString path = files.filePath(QStringLiteral("line.zvp"));
    EXPECT_EQ(WriteProject(&Doc(), path.toStdU16String()), PROJECT_WRITTEN);
    // The new window drops the line from the document, so a line that the grid shows later can
    // only have come from the file. The file itself lies in `files`, which outlives the rows.
    Fresh();
    return path;
  }
  // What the grid must show after any road to a speech track.
  void ExpectGridShows(const char16_t* track, const std::vector<CString>& texts) {
    EXPECT_TRUE(grid->IsWindowVisible());
    EXPECT_TRUE(grid->IsWindowEnabled()) << "the grid takes no input";
    EXPECT_TRUE(grid->GetList()->IsWindowEnabled());
    EXPECT_EQ(grid->GetShownTrack(), Track(track));
    EXPECT_EQ(GridTexts(), texts);
  }
  void WaitForRunEnd() {
    // Waits up to 20 seconds and keeps processing events meanwhile, which the notices of a run
    // need in order to arrive.
    ASSERT_TRUE(QTest::qWaitFor([] { return !IsBusy(); }, 20000));
  }

  CMultiTrackWnd* view = nullptr;
  CSpeakGridWnd* grid = nullptr;
  CPianoEditorWnd* editor = nullptr;
  QTemporaryDir files;
  std::unique_ptr<QTimer> dialogTimer;
};

TEST_F(CrossingTest, EveryCrossingMeetsItsRealReceiver) {
  struct Crossing {
    const char* message;
    // Both functions return void, so they may use the ASSERT_ macros; a failed one ends just the
    // function it stands in. They look up tracks and segments when they run, as each row has a new
    // document.
    std::function<void()> gesture;
    std::function<void()> outcome;
  };
  // Carries the knob's position from the gesture of its row to the outcome.
  int knobBefore = -1;
  const Crossing rows[] = {
      {"WM_NEW_SEGMENT_DIALOG confirmed: a line drawn in Talk1",
       [&] {
         AnswerDialog({{IDC_EDT_SEGMENT, QStringLiteral("你好")}}, IDC_BTN_OK);
         // From tick 3840 to 5760, which is one bar of 1920 ticks in a new project.
         DragIn(view, RowPoint(u"Talk1", 3840), RowPoint(u"Talk1", 5760));
       },
       [&] {
         TrackData* talk = Track(u"Talk1");
         ASSERT_EQ(talk->GetCount(), 1);
         auto* line = static_cast<SpeakSegment*>(talk->GetAt(0));
         EXPECT_EQ(line->text, u"你好");
         // The dialog was given only a text, so the line must have taken the first speech voice.
         EXPECT_EQ(CString(line->name), CString(g_speechVoiceNames.at(0)));
         EXPECT_NE(line->engine, nullptr);
         ASSERT_EQ(Doc().GetUndoList().size(), 1u);
         EXPECT_EQ(Doc().GetUndoList().front().kind, ACTION_SEGMENT_ADD);
         EXPECT_TRUE(Doc().IsModified());
         EXPECT_EQ(CWnd::GetFocus(), view) << "the focus goes back to the view";
         ExpectGridShows(u"Talk1", {u"你好"});
       }},
      {"WM_NEW_SEGMENT_DIALOG cancelled: nothing is added",
       [&] {
         AnswerDialog({{IDC_EDT_SEGMENT, QStringLiteral("再见")}}, IDC_BTN_CANCEL);
         DragIn(view, RowPoint(u"Talk1", 3840), RowPoint(u"Talk1", 5760));
       },
       [&] {
         ASSERT_TRUE(frame->GetSafeHwnd());
         EXPECT_EQ(Track(u"Talk1")->GetCount(), 0);
         EXPECT_TRUE(Doc().GetUndoList().empty());
         EXPECT_FALSE(Doc().IsModified());
         EXPECT_EQ(CWnd::GetFocus(), view);
         ExpectGridShows(u"Talk1", {});
       }},
      {"undo and redo of a drawn line reach the grid",
       [&] {
         AnswerDialog({{IDC_EDT_SEGMENT, QStringLiteral("你好")}}, IDC_BTN_OK);
         DragIn(view, RowPoint(u"Talk1", 3840), RowPoint(u"Talk1", 5760));
         Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
         // Checked inside the gesture, because the redo that follows puts the line back and would
         // hide a failed undo.
         ExpectGridShows(u"Talk1", {});
         Key(frame.get(), Qt::Key_Y, Qt::ControlModifier);
       },
       [&] {
         EXPECT_EQ(Track(u"Talk1")->GetCount(), 1);
         ExpectGridShows(u"Talk1", {u"你好"});
       }},
      {"WM_ADD_TEMPO_AT: the pencil in the tempo band",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         AnswerDialog({{IDC_EDT_TEMPO, QStringLiteral("100")}}, IDC_BTN_OK);
         ClickAt(editor, BandPoint(true, 3 * 1920));
       },
       [&] {
         // The project starts with one tempo mark, so the new one is the second.
         ASSERT_EQ(Doc().GetTempoCount(), 2);
         EXPECT_EQ(Doc().GetTempo(1)->tick, 3 * 1920);
         // Tempo is kept in hundredths: 100 typed into the field becomes 10000.
         EXPECT_EQ(Doc().GetTempo(1)->bpmX100, 10000);
         ASSERT_EQ(Doc().GetUndoList().size(), 1u);
         EXPECT_EQ(Doc().GetUndoList().front().kind, ACTION_TEMPO_ADD);
         EXPECT_EQ(editor->GetTempoMarks().size(), 2u);
         EXPECT_EQ(CWnd::GetFocus(), editor) << "the focus goes back to the view";
       }},
      {"WM_ADD_BEAT_AT: the pencil in the time-signature band",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         AnswerDialog({{IDC_EDT_BEAT_NUMERATOR, QStringLiteral("3")}}, IDC_BTN_OK);
         ClickAt(editor, BandPoint(false, 2 * 1920));
       },
       [&] {
         ASSERT_EQ(Doc().GetBeatCount(), 2);
         // Bars count from 0, so a click at tick 3840 falls in bar 2 (3840 / 1920).
         EXPECT_EQ(Doc().GetBeat(1)->bar, 2);
         EXPECT_EQ(Doc().GetBeat(1)->numerator, 3);
         ASSERT_EQ(Doc().GetUndoList().size(), 1u);
         EXPECT_EQ(Doc().GetUndoList().front().kind, ACTION_BEAT_ADD);
         EXPECT_EQ(CWnd::GetFocus(), editor);
       }},
      {"WM_ADD_TEMPO_AT on the first mark's place: its values go into that mark, with nothing to undo",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         // The click is at bar 3, but the fields move the place back to the very start, where the
         // first mark stands. The outcome therefore expects one mark still, with the new tempo.
         AnswerDialog({{IDC_EDT_BAR, QStringLiteral("0")},
                       {IDC_EDT_BEAT, QStringLiteral("1")},
                       {IDC_EDT_TEMPO, QStringLiteral("100")}},
                      IDC_BTN_OK);
         ClickAt(editor, BandPoint(true, 3 * 1920));
       },
       [&] {
         ASSERT_EQ(Doc().GetTempoCount(), 1);
         EXPECT_EQ(Doc().GetTempo(0)->bpmX100, 10000);
         EXPECT_TRUE(Doc().GetUndoList().empty());
         // The change leaves no undo step, yet the project still counts as modified.
         EXPECT_TRUE(Doc().IsModified());
         EXPECT_EQ(CWnd::GetFocus(), editor);
       }},
      {"WM_ADD_BEAT_AT on the first mark's place: its values go into that mark, with nothing to undo",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         AnswerDialog({{IDC_EDT_BAR_POS, QStringLiteral("0")}, {IDC_EDT_BEAT_NUMERATOR, QStringLiteral("3")}},
                      IDC_BTN_OK);
         ClickAt(editor, BandPoint(false, 2 * 1920));
       },
       [&] {
         ASSERT_EQ(Doc().GetBeatCount(), 1);
         EXPECT_EQ(Doc().GetBeat(0)->numerator, 3);
         EXPECT_TRUE(Doc().GetUndoList().empty());
         EXPECT_TRUE(Doc().IsModified());
       }},
      {"WM_EDIT_TEMPO and WM_DOC_TEMPO_CHANGED: a double click on the first tempo mark",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         // Takes the pointer first; with the pencil a click in the band adds a mark instead of
         // opening one.
         Key(frame.get(), Qt::Key_F2);
         AnswerDialog({{IDC_EDT_TEMPO, QStringLiteral("90.5")}}, IDC_BTN_OK);
         DoubleClickAt(editor, Centre(editor->GetTempoMarks()[0]->GetRectInHost()));
       },
       [&] {
         EXPECT_EQ(Doc().GetTempo(0)->bpmX100, 9050);
         // The 9050 hundredths are shown with two decimals, although 90.5 was typed.
         EXPECT_EQ(Text(frame->bpmValue), u"90.50");
         EXPECT_EQ(CWnd::GetFocus(), editor);
       }},
      {"WM_EDIT_BEAT and WM_DOC_BEAT_CHANGED: a double click on the first time-signature mark",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         Key(frame.get(), Qt::Key_F2);
         AnswerDialog({{IDC_EDT_BEAT_NUMERATOR, QStringLiteral("3")}}, IDC_BTN_OK);
         DoubleClickAt(editor, Centre(editor->GetBeatMarks()[0]->GetRectInHost()));
       },
       [&] {
         EXPECT_EQ(Doc().GetBeat(0)->numerator, 3);
         // Only the numerator was typed; the 4 is the project's own denominator, left as it was.
         EXPECT_EQ(Text(frame->beatValue), u"3/4");
       }},
      {"WM_MARKS_MOVED: a tempo mark dragged by a bar",
       [&] {
         Pick(u"Song1");
         // Added straight to the document, which records no undo step. That is why the outcome can
         // expect exactly one step, the move.
         Doc().AddTempo(new Tempo{3840, 9000});
         editor->UpdateWindow();
         Key(frame.get(), Qt::Key_F2);
         const CPoint from = Centre(editor->GetTempoMarks()[1]->GetRectInHost());
         // The difference between two tick positions is the width of a bar in pixels, whatever the
         // scroll position.
         DragIn(editor, from, CPoint(from.x + editor->TickToX(1920) - editor->TickToX(0), from.y));
       },
       [&] {
         ASSERT_EQ(Doc().GetTempoCount(), 2);
         // The target is tick 5760. The tolerance of 120 ticks is a sixteenth of a 1920-tick bar
         // and covers the pixel rounding and the snap.
         EXPECT_NEAR(Doc().GetTempo(1)->tick, 3840 + 1920, 120) << "a bar on, onto the quantize grid";
         ASSERT_EQ(Doc().GetUndoList().size(), 1u);
         EXPECT_EQ(Doc().GetUndoList().front().kind, ACTION_TEMPO_MOVE);
         EXPECT_TRUE(editor->GetTempoMarks()[1]->GetCheck())
             << "no view answers WM_HAS_MARK_SELECTION: nothing is cleared";
       }},
      {"WM_OPEN_SEGMENT: a double click on the singing segment",
       [&] {
         CRect rect;
         ASSERT_EQ(view->GetSegmentRect(Track(u"Song1")->key, Song(), &rect), 0);
         DoubleClickAt(view, CPoint(rect.left + 40, rect.CenterPoint().y));
       },
       [&] { EXPECT_EQ(editor->GetSegment(), Song()); }},
      {"NM_CLICK from a header and VN_CURRENT_TRACK_CHANGED: the lower pane follows the row",
       [&] {
         Pick(u"Song1");
         // Song1's side is checked here, since picking Talk1 at the end of the gesture swaps the
         // pane again.
         EXPECT_TRUE(editor->IsWindowVisible());
         EXPECT_FALSE(grid->IsWindowVisible());
         EXPECT_TRUE(frame->laneRadios[0]->IsWindowEnabled());
         EXPECT_EQ(editor->GetSegment(), Song());
         Pick(u"Talk1");
       },
       [&] {
         EXPECT_EQ(frame->GetCurrentTrack(), Track(u"Talk1"));
         EXPECT_FALSE(editor->IsWindowVisible());
         EXPECT_FALSE(frame->laneRadios[0]->IsWindowEnabled());
         ExpectGridShows(u"Talk1", {});
       }},
      {"VN_SEGMENT_SELECTED: a click on a line selects its row in the grid",
       [&] {
         AddLine(u"Talk1", 3840, u"你好");
         // The second of two lines is the one clicked, so a grid that merely selects its first row
         // does not pass.
         AddLine(u"Talk1", 7680, u"再见");
         view->UpdateWindow();
         Key(frame.get(), Qt::Key_F2);
         CRect rect;
         ASSERT_EQ(view->GetSegmentRect(Track(u"Talk1")->key, Track(u"Talk1")->GetAt(1), &rect), 0);
         ClickAt(view, rect.CenterPoint());
       },
       [&] {
         EXPECT_EQ(grid->GetSelectedLine(), Track(u"Talk1")->GetAt(1));
         EXPECT_EQ(grid->GetList()->GetNextItem(-1, LVNI_SELECTED), 1);
       }},
      {"NM_CLICK on the ruler and VN_PLAYPOS_CHANGED: the time text follows the play position",
       [&] {
         CRect ruler;
         view->GetRulerRect(&ruler);
         ClickAt(view, CPoint(view->TickToX(2 * 1920) + 1, ruler.CenterPoint().y));
       },
       [&] {
         // The click lands one pixel to the right of the tick, but the position must be exactly
         // 3840. At 960 ticks a second that makes 4 seconds, hence the text below.
         EXPECT_EQ(Doc().GetPlayPos(), 2 * 1920);
         EXPECT_EQ(Text(frame->secondsValue), u"0:4:000") << "960 ticks a second";
       }},
      {"VN_NOTE_DRAWN: a note drawn with the pencil in the piano editor",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         const int row = MiddleRow();
         DragIn(editor, PianoPoint(480, row), PianoPoint(960, row));
       },
       [&] {
         ASSERT_EQ(Song()->notes->GetCount(), 1);
         EXPECT_EQ(Song()->notes->GetHead()->start, 480);
         ASSERT_EQ(Doc().GetUndoList().size(), 1u);
         EXPECT_EQ(Doc().GetUndoList().front().kind, ACTION_NOTE_ADD);
         EXPECT_EQ(editor->GetNoteCtrls().Items().size(), 1u);
       }},
      {"VN_SELECT_DONE: a band drawn with the pointer around a note selects it",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         const int row = MiddleRow();
         DragIn(editor, PianoPoint(480, row), PianoPoint(960, row));
         Key(frame.get(), Qt::Key_F2);
         // A click on an empty place clears the selection first. The assertion after it makes sure
         // that the note starts out unselected, so only the band can select it.
         ClickAt(editor, PianoPoint(2400, row));
         ASSERT_FALSE(editor->FindNoteCtrl(Song()->notes->GetHead())->GetCheck());
         // The band runs from tick 240 to 1200 and two rows to either side, which encloses the
         // note at 480 to 960.
         DragIn(editor, PianoPoint(240, row - 2), PianoPoint(1200, row + 2));
       },
       [&] { EXPECT_TRUE(editor->FindNoteCtrl(Song()->notes->GetHead())->GetCheck()); }},
      {"VN_PIT_LINE_DRAWN: a pitch stroke drawn in the PIT lane",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         const int row = MiddleRow();
         DragIn(editor, PianoPoint(480, row), PianoPoint(1440, row));
         Key(frame.get(), Qt::Key_F9);
         ASSERT_EQ(editor->GetLane(), LANE_PIT);
         editor->UpdateWindow();
         // The stroke from 600 to 1200 lies inside the note drawn from 480 to 1440.
         DragIn(editor, PianoPoint(600, row - 1), PianoPoint(1200, row + 1));
       },
       [&] {
         ASSERT_FALSE(Doc().GetUndoList().empty());
         // The front of the list is the newest step; the note was drawn earlier in the same
         // gesture and lies behind it.
         EXPECT_EQ(Doc().GetUndoList().front().kind, ACTION_LINE_PIT);
         EXPECT_FALSE(Song()->pitUser->empty());
       }},
      {"WM_LYRIC_TO_PINYIN: a lyric typed into a note's box",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         const int row = MiddleRow();
         DragIn(editor, PianoPoint(480, row), PianoPoint(960, row));
         ASSERT_EQ(Song()->notes->GetCount(), 1);
         // Tick 700 is within the note, so the double click opens that note's lyric box; Return
         // then ends the typing.
         DoubleClickAt(editor, PianoPoint(700, row));
         ASSERT_TRUE(editor->GetLyricEdit()->IsWindowVisible());
         TypeInto(editor->GetLyricEdit(), QStringLiteral("好"));
         Key(frame.get(), Qt::Key_Return);
       },
       [&] {
         const Note* note = Song()->notes->GetHead();
         EXPECT_EQ(CString(note->lyric), u"好");
         EXPECT_EQ(CString(note->pinyin), u"hao");
       }},
      {"VN_VIEW_ACTIVATED: a click into the piano editor makes it the active view",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         // A placeholder that no quantize step uses. Finding 1/16 afterwards proves that the
         // activation rewrote the text.
         frame->quantizeValue->SetWindowText(u"?");
         Key(frame.get(), Qt::Key_F2);
         ClickAt(editor, PianoPoint(2400, MiddleRow()));
       },
       [&] {
         EXPECT_TRUE(editor->IsActive());
         EXPECT_FALSE(view->IsActive());
         EXPECT_EQ(Text(frame->quantizeValue), u"1/16");
       }},
      {"WM_PREVIEW_WHITE_KEY and WM_STOP_WHITE_KEY: a key of the keyboard pressed and released",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         const int row = MiddleRow();
         // Looks for the first white key at or below the middle row, so that the key pressed is
         // one in view.
         int index = 0;
         while (index < PIANO_WHITE_KEYS && WhiteKeyToRow(index) < row) ++index;
         CRect key;
         editor->GetWhiteKey(index)->GetRectInParent(&key);
         Press(editor, key.CenterPoint());
         // Has to be checked between press and release, while the key is held. The wait after the
         // release lets the preview finish before the outcome looks for a live mixer.
         EXPECT_TRUE(IsBusy()) << "the key's preview plays";
         Release(editor, key.CenterPoint());
         WaitForRunEnd();
       },
       [&] { EXPECT_FALSE(HasLiveMixer()); }},
      {"WM_FORWARD_WHEEL: in busy mode the wheel over the piano editor still scrolls it",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         frame->SetBusyMode(1);
         CPoint before;
         editor->GetScrollPosition(&before);
         // WindowInput supplies the wheel events; this only names the widget that receives them.
         struct Wheel : WindowInput {
           QWidget* w;
           QWidget* widget() override { return w; }
         } input;
         input.w = editor->GetWidget();
         input.wheel(PianoPoint(480, MiddleRow()), -120);
         kit::ProcessEvents();
         CPoint after;
         editor->GetScrollPosition(&after);
         EXPECT_NE(after.y, before.y);
         // Busy mode ends within the gesture, and the outcome checks that the editor is enabled
         // again.
         frame->SetBusyMode(0);
       },
       [&] { EXPECT_TRUE(editor->IsWindowEnabled()); }},
      {"WM_SPEAK_SEGMENT_CREATED from the grid: 添加一句台词 adds a line with the current voice",
       [&] {
         // The value returned stands for the item chosen, so the menu command runs as if the user
         // had clicked it.
         kit::SetPopupResponder([](const kit::PopupRequest&) { return static_cast<UINT>(ID_SPEAK_ADD_LINE); });
         RightClickGridSpace();
       },
       [&] {
         TrackData* talk = Track(u"Talk1");
         ASSERT_EQ(talk->GetCount(), 1);
         EXPECT_EQ(talk->GetAt(0)->pos, 1920);
         EXPECT_EQ(CString(talk->GetAt(0)->name), CString(g_speechVoiceNames.at(0)));
         EXPECT_NE(talk->GetAt(0)->engine, nullptr);
         EXPECT_EQ(grid->GetList()->GetItemCount(), 1);
         EXPECT_EQ(Doc().GetUndoList().size(), 1u);
         // Adding from the grid must also give the line a control in the other view, found through
         // the track's key.
         EXPECT_NE(dynamic_cast<CSpeakTrack*>(view->FindTrack(talk->key))->FindSegmentCtrl(talk->GetAt(0)), nullptr)
             << "the multi-track view shows it too";
       }},
      {"WM_SET_BUSY_MODE: a line played from the grid is the main window's run",
       [&] {
         AddLine(u"Talk1", 3840, u"你好");
         ClickGridRow(0);
         ASSERT_EQ(grid->GetSelectedLine(), Track(u"Talk1")->GetAt(0));
         CWnd* play = grid->GetDlgItem(IDC_BTN_PLAY);
         QWidget* w = play->GetWidget();
         QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           w->mapTo(w->window(), w->rect().center()));
         // Checked before the wait, because the run ends by itself and takes busy mode with it.
         EXPECT_EQ(frame->IsBusyMode(), 1);
         EXPECT_TRUE(frame->stopButton->IsWindowEnabled());
         EXPECT_FALSE(frame->playButton->IsWindowEnabled());
         WaitForRunEnd();
         // Lets the notices still queued at the end of the run arrive before the outcome reads the
         // buttons.
         kit::ProcessEvents();
       },
       [&] {
         EXPECT_EQ(frame->IsBusyMode(), 0);
         EXPECT_TRUE(frame->playButton->IsWindowEnabled());
         EXPECT_TRUE(grid->IsWindowEnabled());
         EXPECT_TRUE(messages.empty());
       }},
      {"WM_HSCROLL from a knob: the volume knob dragged writes the selected line",
       [&] {
         AddLine(u"Talk1", 3840, u"你好");
         ClickGridRow(0);
         CCircularSliderCtrl& knob = grid->GetKnob(0);
         // Read before the drag, so that the outcome can tell a knob that moved from one that
         // stayed put.
         knobBefore = knob.GetPos();
         CRect r;
         knob.GetClientRect(&r);
         // Through the main window, as the window system delivers it.
         QWidget* w = knob.GetWidget();
         QWindow* top = w->window()->windowHandle();
         const QPoint from = w->mapTo(w->window(), QPoint(r.left + 6, r.CenterPoint().y - 4));
         // The drag goes down the left side of the dial. In a 40 by 40 knob it runs from (6, 16)
         // to (8, 30), relative to its top left corner.
         const QPoint to = w->mapTo(w->window(), QPoint(r.left + r.Width() / 5, r.bottom - r.Height() / 4));
         QTest::mousePress(top, Qt::LeftButton, Qt::NoModifier, from);
         QTest::mouseMove(top, (from + to) / 2);
         QTest::mouseMove(top, to);
         QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, to);
         kit::ProcessEvents();
       },
       [&] {
         auto* line = static_cast<SpeakSegment*>(Track(u"Talk1")->GetAt(0));
         EXPECT_NE(grid->GetKnob(0).GetPos(), knobBefore);
         // Compared with the knob's own value and not a fixed number, since the exact angle
         // depends on the size of the knob.
         EXPECT_EQ(line->volume, grid->GetKnob(0).GetPos());
         EXPECT_TRUE(Doc().IsModified());
       }},
      {"WM_HSCROLL and WM_IUI_GET_TIP_TEXT: the volume slider of Talk1's header dragged",
       [&] {
         CTrackTag& header = view->FindTrack(Track(u"Talk1")->key)->header;
         LibUIDK::CSliderCtrlEx* slider = header.GetVolumeSlider();
         ASSERT_NE(slider, nullptr);
         CRect r;
         slider->GetClientRect(&r);
         int start = 0, end = 0;
         slider->GetTrackMargins(start, end);
         // The distance the thumb can travel. With a width of 120, a thumb of 10 and margins of 5
         // each, it is 100 pixels: the press at 50 percent lands at x = 60 on the thumb's centre,
         // and moving 30 percent to x = 90 gives volume 80.
         const int length = r.Width() - slider->GetThumbSize().cx - start - end;
         const CPoint from(start + 50 * length / 100 + slider->GetThumbSize().cx / 2, r.Height() / 2);
         Press(slider, from);
         QTest::mouseMove(slider->GetWidget(), QPoint(from.x + 15 * length / 100, from.y));
         QTest::mouseMove(slider->GetWidget(), QPoint(from.x + 30 * length / 100, from.y));
         // Read while the button is still down, as the text belongs to the drag; the stored volume
         // is checked after the release.
         EXPECT_EQ(header.GetVolumeValueText()->GetWindowText(), CString(u"音量 80")) << "the header's tip text";
         Release(slider, CPoint(from.x + 30 * length / 100, from.y));
       },
       [&] {
         EXPECT_EQ(Track(u"Talk1")->volume, 80);
         EXPECT_TRUE(Doc().IsModified());
       }},
      {"WM_GET_PIANO_VIEW_RANGE: after a wheel turn in the editor the multi-track view frames what it shows",
       [&] {
         Pick(u"Song1");
         editor->UpdateWindow();
         struct Wheel : WindowInput {
           QWidget* w;
           QWidget* widget() override { return w; }
         } input;
         input.w = editor->GetWidget();
         // Three wheel notches of 120 each, to move the visible rows before the frame is compared.
         input.wheel(PianoPoint(480, MiddleRow()), -360);
         kit::ProcessEvents();
         view->UpdateWindow();
       },
       [&] {
         PianoViewRange range{};
         editor->GetVisibleArea(&range);
         CRect header;
         view->FindTrack(Track(u"Song1")->key)->header.GetWindowRect(&header);
         view->ScreenToClient(&header);
         // Scales the first visible key row into the height of the track's row: in a row 64 pixels
         // high, key row 32 of 128 lies 16 pixels below its top.
         const int top = header.top + view->GetRowHeight() * range.firstKeyRow / 128;
         const QImage shown = view->GetWidget()->grab().toImage();
         // Halfway between the first and last visible tick, so the pixel is on the top edge and
         // away from the corners.
         const int x = (view->TickToX(range.firstTick) + view->TickToX(range.lastTick)) / 2;
         EXPECT_EQ(shown.pixelColor(x, top), QColor(220, 220, 220))
             << "the frame's top edge at row " << range.firstKeyRow;
       }},
      {"the export's progress dialog: 导出WAV文件 runs to its end",
       [&] {
         AddLine(u"Talk1", 1920, u"你好");
         const QString path = files.filePath(QStringLiteral("mix.wav"));
         kit::SetFileDialogResponder([path](const kit::FileDialogRequest&) {
           return kit::FileDialogAnswer{IDOK, kit::FromQString(path)};
         });
         QMenu* file = ClickMenuItem(MenuBarOf(frame.get()), QStringLiteral("文件"));
         ASSERT_NE(file, nullptr);
         ClickMenuItem(file, QStringLiteral("导出WAV文件"));
         // From here on file dialogs are cancelled again, so a later one cannot pick up this path.
         kit::SetFileDialogResponder([](const kit::FileDialogRequest&) {
           return kit::FileDialogAnswer{IDCANCEL, CString()};
         });
       },
       [&] {
         // Far more than the header of a WAV file, so sound must have been written.
         EXPECT_GT(QFileInfo(files.filePath(QStringLiteral("mix.wav"))).size(), 48000);
         EXPECT_EQ(frame->IsBusyMode(), 0);
         EXPECT_FALSE(IsBusy());
         // Searches all top-level windows, since the progress dialog is not kept by the test.
         for (QWidget* w : QApplication::topLevelWidgets()) {
           auto* widget = dynamic_cast<kit::KitWidget*>(w);
           EXPECT_FALSE(widget && widget->isVisible() && dynamic_cast<CZovaDialog*>(widget->Owner()))
               << "a dialog stays";
         }
       }},
      {"WM_DOC_START_MARKER_ENABLED: the start flag button",
       [&] {
         // The flag button takes its place from the play position, so this has to be set before
         // the click.
         Doc().SetPlayPos(3840);
         Click(frame->startFlagCheck);
       },
       [&] {
         EXPECT_TRUE(Doc().GetStartMarker()->enabled);
         EXPECT_EQ(Doc().GetStartMarker()->tick, 3840);
         EXPECT_EQ(frame->startFlagCheck->GetCheck(), 1);
       }},
      {"the player's notices: Space plays to the end",
       [&] {
         AddLine(u"Talk1", 1920, u"你好");
         Key(frame.get(), Qt::Key_Space);
         EXPECT_EQ(frame->IsBusyMode(), 1);
         WaitForRunEnd();
         kit::ProcessEvents();
       },
       [&] {
         EXPECT_EQ(frame->IsBusyMode(), 0);
         // The line starts at tick 1920, so the position must have moved past its beginning.
         EXPECT_GT(Doc().GetPlayPos(), 1920);
         EXPECT_NE(Text(frame->secondsValue), u"0:0:000");
         EXPECT_TRUE(grid->IsWindowEnabled());
       }},
      {"WM_DOC_TRACK_CHANGED: the current speech track deleted from the menu",
       [&] {
         auto track = [&](const char* item) {
           QMenu* tracks = ClickMenuItem(MenuBarOf(frame.get()), QStringLiteral("轨道"));
           ASSERT_NE(tracks, nullptr);
           ClickMenuItem(tracks, QString::fromUtf8(item));
           kit::ProcessEvents();
         };
         // Talk2 goes before Song1, so that it follows Talk1.
         Pick(u"Song1");
         track("插入说话轨道");
         ASSERT_NE(Track(u"Talk2"), nullptr);
         AddLine(u"Talk2", 3840, u"再见");
         // Talk1 is made current for the deletion; with Talk2 present it is no longer the only
         // speech track. The grid then has to move on to Talk2 and show its line.
         Pick(u"Talk1");
         track("删除");
       },
       [&] {
         EXPECT_EQ(Track(u"Talk1"), nullptr);
         ExpectGridShows(u"Talk2", {u"再见"});
       }},
      {"a new project from the menu: the grid shows the new Talk1",
       [&] {
         AnswerDialog({{IDC_EDT_SEGMENT, QStringLiteral("你好")}}, IDC_BTN_OK);
         DragIn(view, RowPoint(u"Talk1", 3840), RowPoint(u"Talk1", 5760));
         // Set before the key, because a question about the modified project would be answered
         // while the key is still being handled.
         answer = IDNO;
         Key(frame.get(), Qt::Key_N, Qt::ControlModifier);
       },
       [&] {
         EXPECT_EQ(Track(u"Talk1")->GetCount(), 0);
         EXPECT_EQ(GetCheckedRadioButton(frame.get(), IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF), IDC_RAD_WIN_NOR);
         ExpectGridShows(u"Talk1", {});
       }},
      {"a project opened from the menu: the grid shows its lines",
       [&] {
         // Comes first in the gesture because it replaces the main window; the key below must go
         // to the new one.
         const QString path = WriteLineProject();
         kit::SetFileDialogResponder([path](const kit::FileDialogRequest&) {
           return kit::FileDialogAnswer{IDOK, kit::FromQString(path)};
         });
         Key(frame.get(), Qt::Key_O, Qt::ControlModifier);
         kit::SetFileDialogResponder([](const kit::FileDialogRequest&) {
           return kit::FileDialogAnswer{IDCANCEL, CString()};
         });
       },
       [&] { ExpectGridShows(u"Talk1", {u"你好"}); }},
      {"WM_OPEN_PROJECT_FILE: a dropped project shows its lines",
       [&] {
         const QString path = WriteLineProject();
         kit::DeliverDroppedFiles(frame->GetSafeHwnd(), {kit::FromQString(path)}, POINT{200, 200});
         kit::ProcessEvents();
       },
       [&] { ExpectGridShows(u"Talk1", {u"你好"}); }},
      {"WM_OPEN_DOCUMENT_FILE: a project named on the command line shows its lines",
       [&] {
         const QString path = WriteLineProject();
         CZovaApp app;
         app.m_pMainFrame = frame.get();
         app.OpenDocumentFile(kit::FromQString(path));
         // The application object only borrows the fixture's window, and lets go of it before it
         // goes out of scope itself.
         app.m_pMainFrame = nullptr;
       },
       [&] { ExpectGridShows(u"Talk1", {u"你好"}); }},
  };
  for (const Crossing& row : rows) {
    SCOPED_TRACE(row.message);
    Fresh();
    row.gesture();
    // Delivers what the gesture left in the queue, so that the outcome sees the final state.
    kit::ProcessEvents();
    ASSERT_TRUE(frame->GetSafeHwnd()) << "the main window is gone";
    row.outcome();
    // Stops a timer still waiting for a dialog that did not open, before the next row can open
    // one.
    dialogTimer.reset();
    // Follows the outcome, since one row checks there that no mixer is alive; releasing it sooner
    // would make that check meaningless.
    ReleaseLiveMixer();
  }
}

}  // namespace
}  // namespace shell_test
