// The dialogs filled, confirmed and cancelled with real keys and clicks,
// their range checks, and what the main window does with their results.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "about_dlg.h"
#include "app.h"
#include "add_segment_dlg.h"
#include "answers.h"
#include "bat_input_lyrics_dlg.h"
#include "beat_dlg.h"
#include "edit.h"
#include "mark_controls.h"
#include "select_track_dlg.h"
#include "shell_test_support.h"
#include "speech_line.h"
#include "tempo_dlg.h"
#include "voices.h"
#include "window_messages.h"

namespace shell_test {
namespace {

// Drives the program's modal dialogs with simulated typing, clicks and keys, and compares return
// values, message box texts and changes to the document with expected ones. A test gives
// WhenDialogShows a callback before it opens a dialog, because DoModal, SendMessage or the click
// returns only after the dialog has ended. The callback must therefore end the dialog itself, by a
// button or Esc. The fixture opens the main frame first, and its helpers act on the dialog passed
// to the callback. Message texts gather in the shared `messages`, which loops that compare it per
// case clear first.
class DialogTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenMainFrame();
  }
  // Usable only after SetUp has opened the main frame, since it goes through `frame`.
  CZovaDoc& Doc() { return *frame->GetDocument(); }

  // Types each field, then presses the button; with `screenshot` the
  // dialog is saved first.
  static void Fill(CZovaDialog& dialog, const std::vector<std::pair<int, QString>>& fields) {
    // Fields are filled in list order. Nothing is confirmed here, so the callback still has to
    // call Press.
    for (const auto& [id, text] : fields) TypeInto(dialog.GetDlgItem(id), text);
  }
  static void Press(CZovaDialog& dialog, int button) { Click(dialog.GetDlgItem(button)); }
  // Opens the combo box's list with a click and chooses an item with keys.
  static void Choose(CZovaDialog& dialog, int id, int steps) {
    Click(dialog.GetDlgItem(id));
    QWidget* list = QApplication::activePopupWidget();
    // A failed ASSERT leaves only this helper. The calling callback goes on and still presses its
    // button, so the dialog can end.
    ASSERT_NE(list, nullptr);
    QWindow* window = list->window()->windowHandle();
    // Home makes `steps` count from the first item whatever is selected. With 8 shown at index 3,
    // five Downs from index 0 reach index 5; without Home they would start from 3.
    QTest::keyClick(window, Qt::Key_Home);
    for (int i = 0; i < steps; ++i) QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    kit::ProcessEvents();
  }
};

TEST_F(DialogTest, TheTempoDialogChecksItsRangesAndEndsWithItsButtons) {
  struct Case {
    const char* name;
    QString bpm;
    QString bar;
    bool confirm;
    int result;
    float bpmAfter;
    std::vector<CString> boxes;
  };
  // The rows sit on the edges of the ranges: 20 and 400 BPM pass together with bars 0 and 999,
  // while 19.5, 400.5 and bar 1000 fall just outside. A refused row still ends with DIALOG_CANCEL,
  // because the callback cancels after the refusal.
  const Case cases[] = {
      {"90.5 accepted", "90.5", "3", true, DIALOG_OK, 90.5f, {}},
      {"20 accepted", "20", "0", true, DIALOG_OK, 20.0f, {}},
      {"400 accepted", "400", "999", true, DIALOG_OK, 400.0f, {}},
      {"19.5 refused", "19.5", "1", true, DIALOG_CANCEL, 120.0f, {u"请输入一个介于 20 和 400 之间的数字。"}},
      {"400.5 refused", "400.5", "1", true, DIALOG_CANCEL, 120.0f, {u"请输入一个介于 20 和 400 之间的数字。"}},
      {"bar 1000 refused", "100", "1000", true, DIALOG_CANCEL, 120.0f, {u"请输入一个介于 0 和 999 之间的整数。"}},
      {"cancelled", "300", "2", false, DIALOG_CANCEL, 120.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    CAddTempoDlg dialog(0);
    dialog.beatsPerBar = 4;
    dialog.maxTickOffset = 479;
    bool stayed = false;
    WhenDialogShows([&](CZovaDialog& shown) {
      Fill(shown, {{IDC_EDT_BAR, c.bar}, {IDC_EDT_TEMPO, c.bpm}});
      // The std::string makes this compare the characters; two plain char pointers would be
      // compared by address.
      if (c.name == std::string("90.5 accepted")) SaveScreenshot(&shown, QStringLiteral("dialog_tempo"));
      Press(shown, c.confirm ? IDC_BTN_OK : IDC_BTN_CANCEL);
      // No message means that the press has already ended the dialog, so nothing is left to
      // inspect or close.
      if (messages.empty()) return;
      // A refused value keeps the dialog open with the focus on its field.
      stayed = kit::IsInModalLoop(&shown);
      // Bar 1000 is the only refused bar in the table; the other refusals concern the tempo.
      const int field = c.bar == "1000" ? IDC_EDT_BAR : IDC_EDT_TEMPO;
      EXPECT_EQ(CWnd::GetFocus(), shown.GetDlgItem(field));
      Press(shown, IDC_BTN_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(messages, c.boxes);
    // `stayed` starts as false and is set only after a message, so this ties the two together: a
    // refusal keeps the dialog open, and any other press does not.
    EXPECT_EQ(stayed, !c.boxes.empty());
    // The members are compared only after OK, so `bpmAfter` has no effect in the refused and
    // cancelled rows.
    if (c.result == DIALOG_OK) {
      EXPECT_FLOAT_EQ(dialog.bpm, c.bpmAfter);
      EXPECT_EQ(dialog.bar, c.bar.toInt());
    }
  }
}

TEST_F(DialogTest, TheTimeSignatureDialogShowsAndTakesItsDenominator) {
  struct Case {
    const char* name;
    int denominatorBefore;
    int steps;  // the item chosen, or -1 to leave the list alone
    QString bar;
    int result;
    int denominatorAfter;
    std::vector<CString> boxes;
  };
  // A denominator of 0 matches no item, so the list opens with nothing selected and OK asks for a
  // choice. The row with bar 1000 has a valid denominator, so only the bar can be refused.
  const Case cases[] = {
      {"8 shown, 32 chosen", 8, 5, "8", DIALOG_OK, 32, {}},
      {"4 kept", 4, -1, "2", DIALOG_OK, 4, {}},
      {"bar 1000 refused", 4, -1, "1000", DIALOG_CANCEL, 4, {u"请输入一个介于 0 和 999 之间的整数。"}},
      {"no denominator from a bad file", 0, -1, "1", DIALOG_CANCEL, 0, {u"请选择拍子的分母！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    CAddBeatDlg dialog(0);
    dialog.denominator = c.denominatorBefore;
    // -2 is neither an item index nor the -1 for no selection, so the comparison below fails if
    // the callback never ran.
    int shownIndex = -2;
    WhenDialogShows([&](CZovaDialog& shown) {
      auto* list = dynamic_cast<CComboBox*>(shown.GetDlgItem(IDC_CMB_BEAT_DENOMINATOR));
      // Read before Choose changes the selection, because the test wants the item that the dialog
      // opened with.
      shownIndex = list->GetCurSel();
      Fill(shown, {{IDC_EDT_BAR_POS, c.bar}});
      if (c.steps >= 0) Choose(shown, IDC_CMB_BEAT_DENOMINATOR, c.steps);
      if (c.steps == 5) SaveScreenshot(&shown, QStringLiteral("dialog_time_signature"));
      Press(shown, IDC_BTN_OK);
      // A refusal leaves the dialog open, and without this second press DoModal would not return.
      if (!messages.empty()) Press(shown, IDC_BTN_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(shownIndex, DenominatorIndex(c.denominatorBefore));
    EXPECT_EQ(messages, c.boxes);
    // The refused rows expect the value they started with, so a failed OK must not overwrite the
    // member.
    EXPECT_EQ(dialog.denominator, c.denominatorAfter);
  }
  EXPECT_EQ(DenominatorIndex(8), 3);
  EXPECT_EQ(DenominatorIndex(0), -1);
  // 64 gives index 5, the same item that the first case chooses with five steps and gets back as
  // 32.
  EXPECT_EQ(DenominatorIndex(64), 5);
}

TEST_F(DialogTest, LockedDialogsKeepTheirPositionFields) {
  // The constructor argument 1 locks the position; the tests that type a bar into a new dialog
  // pass 0.
  CAddTempoDlg tempo(1);
  WhenDialogShows([](CZovaDialog& shown) {
    for (int id : {IDC_EDT_BAR, IDC_EDT_BEAT, IDC_SPN_BEAT, IDC_EDT_QUANTIZED_TIME, IDC_SPN_QUANTIZED_TIME}) {
      EXPECT_FALSE(shown.GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    // The tempo itself stays editable, since a locked mark may change its value but not its place.
    EXPECT_TRUE(shown.GetDlgItem(IDC_EDT_TEMPO)->IsWindowEnabled());
    Press(shown, IDC_BTN_CANCEL);
  });
  EXPECT_EQ(tempo.DoModal(), DIALOG_CANCEL);
  CAddBeatDlg beat(1);
  WhenDialogShows([](CZovaDialog& shown) {
    EXPECT_FALSE(shown.GetDlgItem(IDC_EDT_BAR_POS)->IsWindowEnabled());
    EXPECT_TRUE(shown.GetDlgItem(IDC_EDT_BEAT_NUMERATOR)->IsWindowEnabled());
    Press(shown, IDC_BTN_CANCEL);
  });
  EXPECT_EQ(beat.DoModal(), DIALOG_CANCEL);
}

// The first tempo through its value button: only the BPM can change, and
// the project counts as changed.
TEST_F(DialogTest, TheTempoButtonEditsTheFirstTempo) {
  WhenDialogShows([](CZovaDialog& shown) {
    EXPECT_FALSE(shown.GetDlgItem(IDC_EDT_BAR)->IsWindowEnabled());
    TypeInto(shown.GetDlgItem(IDC_EDT_TEMPO), QStringLiteral("90.5"));
    Press(shown, IDC_BTN_OK);
  });
  Click(frame->bpmValue);
  // The document keeps the tempo in hundredths, so 90.5 is stored as 9050 and the button shows it
  // with two decimals.
  EXPECT_EQ(Doc().GetTempo(0)->bpmX100, 9050);
  CString text;
  frame->bpmValue->GetWindowText(text);
  EXPECT_EQ(text, u"90.50");
  EXPECT_TRUE(Doc().IsModified());
}

// Marks added through the dialogs can be undone; marks moved through them
// keep their lists in order.
TEST_F(DialogTest, DialogEditsKeepTheListsInOrderAndAddsUndo) {
  WhenDialogShows([](CZovaDialog& shown) {
    TypeInto(shown.GetDlgItem(IDC_EDT_TEMPO), QStringLiteral("100"));
    Press(shown, IDC_BTN_OK);
  });
  // The low word of the WPARAM is the bar, so this adds a mark at bar 3 and the next call one at
  // bar 5.
  EXPECT_EQ(frame->SendMessage(WM_ADD_TEMPO_AT, MAKEWPARAM(3, 1), 0), 0);
  WhenDialogShows([](CZovaDialog& shown) {
    TypeInto(shown.GetDlgItem(IDC_EDT_TEMPO), QStringLiteral("140"));
    Press(shown, IDC_BTN_OK);
  });
  EXPECT_EQ(frame->SendMessage(WM_ADD_TEMPO_AT, MAKEWPARAM(5, 1), 0), 0);
  // The project's first tempo and the two added ones. The ASSERT stops the test before the list is
  // indexed further.
  ASSERT_EQ(Doc().GetTempoCount(), 3);
  EXPECT_EQ(Doc().GetTempo(1)->bpmX100, 10000);
  EXPECT_TRUE(Doc().IsModified());

  // The mark at bar 3 moved past the one at bar 5, from a double click on
  // the mark; the first mark keeps its place.
  CTempoWLCtrl mark;
  // The handler receives the address of this local control. That works because SendMessage returns
  // before the control goes out of scope.
  mark.SetTempo(Doc().GetTempo(0));
  bool firstLocked = false;
  WhenDialogShows([&](CZovaDialog& shown) {
    firstLocked = !shown.GetDlgItem(IDC_EDT_BAR)->IsWindowEnabled();
    Press(shown, IDC_BTN_CANCEL);
  });
  frame->SendMessage(WM_EDIT_TEMPO, 0, reinterpret_cast<LPARAM>(&mark));
  EXPECT_TRUE(firstLocked);
  // The pointer is kept so that the test can find the same object after the move. Going from bar 3
  // to 7 passes bar 5, so it must go from index 1 to index 2.
  Tempo* moved = Doc().GetTempo(1);
  mark.SetTempo(moved);
  WhenDialogShows([](CZovaDialog& shown) {
    TypeInto(shown.GetDlgItem(IDC_EDT_BAR), QStringLiteral("7"));
    Press(shown, IDC_BTN_OK);
  });
  frame->SendMessage(WM_EDIT_TEMPO, 0, reinterpret_cast<LPARAM>(&mark));
  // The comparison is strict, so two marks on the same tick would fail as well.
  for (int i = 1; i < Doc().GetTempoCount(); ++i) EXPECT_LT(Doc().GetTempo(i - 1)->tick, Doc().GetTempo(i)->tick) << i;
  EXPECT_EQ(Doc().GetTempo(2), moved);

  WhenDialogShows([](CZovaDialog& shown) {
    TypeInto(shown.GetDlgItem(IDC_EDT_BEAT_NUMERATOR), QStringLiteral("3"));
    Press(shown, IDC_BTN_OK);
  });
  EXPECT_EQ(frame->SendMessage(WM_ADD_BEAT_AT, 8, 0), 0);
  WhenDialogShows([](CZovaDialog& shown) { Press(shown, IDC_BTN_CANCEL); });
  // A cancelled dialog answers -1 and adds nothing, so the count below is 2: the first signature
  // and the one at bar 8.
  EXPECT_EQ(frame->SendMessage(WM_ADD_BEAT_AT, 4, 0), static_cast<LRESULT>(-1));
  ASSERT_EQ(Doc().GetBeatCount(), 2);
  EXPECT_EQ(Doc().GetBeat(1)->bar, 8);
  EXPECT_EQ(Doc().GetBeat(1)->numerator, 3);

  WhenDialogShows([](CZovaDialog& shown) {
    TypeInto(shown.GetDlgItem(IDC_EDT_BEAT_NUMERATOR), QStringLiteral("6"));
    Press(shown, IDC_BTN_OK);
  });
  ASSERT_EQ(frame->SendMessage(WM_ADD_BEAT_AT, 4, 0), 0);
  // Bar 4 comes before bar 8, so the new signature is at index 1. Moved to bar 12, the same object
  // must end up at index 2.
  Beat* early = Doc().GetBeat(1);
  CBeatWLCtrl beatMark;
  beatMark.SetBeat(early);
  WhenDialogShows([](CZovaDialog& shown) {
    TypeInto(shown.GetDlgItem(IDC_EDT_BAR_POS), QStringLiteral("12"));
    Press(shown, IDC_BTN_OK);
  });
  frame->SendMessage(WM_EDIT_BEAT, 0, reinterpret_cast<LPARAM>(&beatMark));
  ASSERT_EQ(Doc().GetBeatCount(), 3);
  EXPECT_EQ(Doc().GetBeat(1)->bar, 8);
  EXPECT_EQ(Doc().GetBeat(2), early);

  // The newest addition goes first: the signature at bar 4 (now 12).
  Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  // One undo removes the signature outright instead of taking it back to bar 4, so the move made
  // no undo step of its own.
  EXPECT_EQ(Doc().GetBeatCount(), 2);
  Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc().GetBeatCount(), 1);
  // Both added signatures are gone by now, so the third undo reaches the tempos and takes them
  // from 3 to 2. The redo brings the count back to 3.
  Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc().GetTempoCount(), 2);
  Key(frame.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Doc().GetTempoCount(), 3);
}

TEST_F(DialogTest, TheSpeechLineDialogSetsTheVoiceItNames) {
  // The accepted case compares with the first voice name, so an empty list has to stop the test
  // here.
  ASSERT_FALSE(g_speechVoiceNames.empty());
  struct Case {
    const char* name;
    QString typed;
    bool confirm;
    int result;
    std::vector<CString> boxes;
  };
  const Case cases[] = {
      {"a line", QStringLiteral("你好世界"), true, DIALOG_OK, {}},
      {"not Chinese", QStringLiteral("hello"), true, DIALOG_CANCEL, {u"请输入汉字哦~"}},
      {"cancelled", QStringLiteral("再见"), false, DIALOG_CANCEL, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    SpeakSegment segment(3840, 960);
    segment.roleIndex = 3;  // a voice the line is not labelled with
    NMSEGMENTDRAWN drawn{};
    // The dialog's results are written through this pointer into the local segment, which the
    // checks below read.
    drawn.segment = &segment;
    WhenDialogShows([&](CZovaDialog& shown) {
      EXPECT_EQ(shown.GetWLControl(IDC_WL_TXT_TITLE)->GetWindowText(), u"新建台词");
      Fill(shown, {{IDC_EDT_SEGMENT, c.typed}});
      // Index 0 differs from the role 3 set above, so the role check below proves that the choice
      // was taken over.
      if (c.confirm) Choose(shown, IDC_CMB_SINGER, 0);
      if (c.result == DIALOG_OK) SaveScreenshot(&shown, QStringLiteral("dialog_speech_line"));
      Press(shown, c.confirm ? IDC_BTN_OK : IDC_BTN_CANCEL);
      if (!messages.empty()) Press(shown, IDC_BTN_CANCEL);
    });
    // 0 lets the view add the segment.
    EXPECT_EQ(frame->SendMessage(WM_NEW_SEGMENT_DIALOG, 0, reinterpret_cast<LPARAM>(&drawn)),
              c.result == DIALOG_OK ? 0 : static_cast<LRESULT>(-1));
    EXPECT_EQ(messages, c.boxes);
    // Only an accepted line fills the segment, so the checks and the release of the engine are
    // skipped for the other rows.
    if (c.result != DIALOG_OK) continue;
    EXPECT_EQ(segment.text, c.typed.toStdU16String());
    EXPECT_FALSE(segment.phonemes.empty());
    EXPECT_EQ(CString(segment.name), CString(g_speechVoiceNames[0]));
    EXPECT_EQ(segment.roleIndex, 0);
    EXPECT_NE(segment.engine, nullptr);
    // The message was sent by the test and not by a view that would keep the segment, so the
    // engine is released here.
    FreeSegmentEngine(segment);
  }
}

TEST_F(DialogTest, BatchLyricsAreCleanedByTheirMode) {
  struct Case {
    const char* name;
    bool pinyin;
    QString typed;
    CString text;
    int mode;
  };
  // Character mode drops the comma, spaces, exclamation mark and digits but keeps letters, the
  // hyphen and the Chinese full stop. Pinyin mode drops the tone digits, brackets and tilde but
  // keeps the spaces that part the syllables.
  const Case cases[] = {
      {"characters", false, QStringLiteral("你好, 世界!12 a-b。"), u"你好世界a-b。", 1},
      {"pinyin", true, QStringLiteral("ni3 hao3 [shi4] jie4~"), u"ni hao shi jie", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBatInputLyricsDlg dialog;
    WhenDialogShows([&](CZovaDialog& shown) {
      // Characters are the default mode, so only the pinyin case has to press a radio button.
      EXPECT_EQ(GetCheckedRadioButton(&shown, IDC_RAD_INPUT_CHINESE, IDC_RAD_INPUT_PINYIN), IDC_RAD_INPUT_CHINESE);
      if (c.pinyin) Press(shown, IDC_RAD_INPUT_PINYIN);
      Fill(shown, {{IDC_EDT_INPUT, c.typed}});
      if (c.pinyin) SaveScreenshot(&shown, QStringLiteral("dialog_batch_lyrics"));
      Press(shown, IDC_BTN_OK);
    });
    EXPECT_EQ(dialog.DoModal(), DIALOG_OK);
    EXPECT_EQ(dialog.text, c.text);
    EXPECT_EQ(dialog.mode, c.mode);
  }
  // A line break is removed without leaving a space, so a and b join, while the typed space before
  // c stays.
  EXPECT_EQ(CleanLyrics(u"a\r\nb c", 0), u"ab c");
  EXPECT_EQ(CleanLyrics(u"{x}|^_`\\y", 0), u"xy");
}

TEST_F(DialogTest, TheAboutBoxFitsItsLongestText) {
  struct Case {
    const char* name;
    QByteArray homePage;
    bool wider;
    bool link;
  };
  const Case cases[] = {
      {"a short address", "https://z.example/", false, true},
      {"a long address", "https://downloads.example.org/a/very/long/path/to/the/home/page/of/this/program/", true,
       true},
      {"no address", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the dialog object is made, so the address is in place whenever the dialog
    // reads it.
    WriteSettings({{"home_page", c.homePage}});
    CAboutDlg about;
    int width = 0;
    bool linkShown = false;
    WhenDialogShows([&](CZovaDialog& shown) {
      CRect r;
      shown.GetClientRect(&r);
      // Width and visibility are copied out while the dialog is shown, because they are compared
      // after it has closed.
      width = r.Width();
      EXPECT_EQ(shown.GetWLControl(IDC_WL_TXT_VERSION)->GetWindowText(), u"Zova ver 2.1.02");
      CWnd* link = shown.GetDlgItem(IDC_BTN_HOMEPAGE);
      linkShown = link->IsWindowVisible();
      // The whole address fits, measured as its button draws it.
      const int needed =
          130 + QFontMetrics(link->GetFont()->GetQFont()).horizontalAdvance(QString::fromUtf8(c.homePage));
      if (c.link) {
        EXPECT_GE(width, needed);
      }
      if (c.wider) SaveScreenshot(&shown, QStringLiteral("dialog_about"));
      if (!c.link) SaveScreenshot(&shown, QStringLiteral("dialog_about_without_address"));
      Press(shown, IDC_BTN_OK);
    });
    EXPECT_EQ(about.DoModal(), DIALOG_OK);
    // The check works both ways: the long address must take the dialog beyond 398, and the short
    // or absent one must not.
    EXPECT_EQ(width > 398, c.wider) << width;
    EXPECT_EQ(linkShown, c.link);
  }
}

// Esc is pressed in the dialog's first field, or on the dialog itself; a
// dialog that stays open is ended after a while, so that the test goes on.
void PressEscIn(CZovaDialog& dialog, int field) {
  // Typing first puts the field in use, so Esc is tried in the middle of an edit. Field 0 skips
  // this.
  if (field) TypeInto(dialog.GetDlgItem(field), QStringLiteral("7"));
  // The timer may fire after the dialog is gone, so it captures the handle by value and looks the
  // window up again instead of keeping the reference.
  const HWND shown = dialog.GetSafeHwnd();
  QTimer::singleShot(3000, [shown] {
    if (auto* left = dynamic_cast<LibUIDK::CUIWnd*>(CWnd::FromHandle(shown))) {
      ADD_FAILURE() << "Esc left the dialog open";
      // Ends the modal loop so that the blocked call returns; the failure has already been
      // recorded.
      left->EndDialog(-5);
    }
  });
  Key(&dialog, Qt::Key_Escape);
}

TEST_F(DialogTest, EscEndsEveryDialogAsItsCancelButtonDoes) {
  SpeakSegment segment(3840, 960);
  NMSEGMENTDRAWN drawn{};
  drawn.segment = &segment;
  struct Case {
    const char* name;
    int field;  // 0: the dialog itself
    // Each dialog is created when `run` is called, not when the table is built, so its callback is
    // already waiting.
    std::function<INT_PTR()> run;
    INT_PTR cancelled;
  };
  const Case cases[] = {
      {"tempo", IDC_EDT_TEMPO, [] { return CAddTempoDlg(0).DoModal(); }, DIALOG_CANCEL},
      {"time signature", IDC_EDT_BEAT_NUMERATOR, [] { return CAddBeatDlg(0).DoModal(); }, DIALOG_CANCEL},
      {"new speech line", IDC_EDT_SEGMENT,
       [&] {
         // The speech line is opened through the main window, so the expected value is the
         // handler's -1 and not the dialog's own result.
         return static_cast<INT_PTR>(frame->SendMessage(WM_NEW_SEGMENT_DIALOG, 0, reinterpret_cast<LPARAM>(&drawn)));
       },
       -1},
      {"batch lyrics", IDC_EDT_INPUT, [] { return CBatInputLyricsDlg().DoModal(); }, DIALOG_CANCEL},
      {"MIDI track", 0,
       [] {
         CSelectTrackDlg dialog;
         dialog.AddTrack(u"1", u"Melody", 3);
         return dialog.DoModal();
       },
       DIALOG_CANCEL},
      // No cancel button: Esc is its close box.
      {"about", 0, [] { return CAboutDlg().DoModal(); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhenDialogShows([&](CZovaDialog& shown) { PressEscIn(shown, c.field); });
    EXPECT_EQ(c.run(), c.cancelled);
  }
  // `messages` is not cleared inside the loop, so this covers all the cases: Esc must not set off
  // a field check.
  EXPECT_TRUE(messages.empty());
}

// Every push button of Qt's own dialog is labelled in Chinese.
bool LabelledInChinese(QWidget* dialog, QStringList* labels) {
  bool chinese = true;
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    // Hidden buttons are skipped, since the user never sees their labels.
    if (!button->isVisible()) continue;
    const QString text = button->text();
    *labels << text;
    // One character from the CJK Unified Ideographs block is enough, so a Chinese label with a
    // Latin shortcut letter passes. Once a label fails, the result stays false, but the remaining
    // labels are still collected for the failure text.
    chinese = chinese && std::any_of(text.begin(), text.end(),
                                     [](QChar ch) { return ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF; });
  }
  // A dialog with no visible push button counts as a failure, not as a pass with nothing to check.
  return chinese && !labels->isEmpty();
}

TEST_F(DialogTest, TheStandardDialogsSpeakChineseUnderTheProgramsName) {
  // Without responders to answer in their place, Qt's real dialogs open and can be examined.
  kit::SetMessageBoxResponder(nullptr);
  kit::SetFileDialogResponder(nullptr);
  struct Case {
    const char* name;
    // The Qt class name picks the awaited dialog and also names its screenshot.
    const char* kind;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool messageBox;
  };
  const Case cases[] = {
      {"a message box (F1 with no help address)", "QMessageBox", Qt::Key_F1, Qt::NoModifier, true},
      {"the open dialog", "QFileDialog", Qt::Key_O, Qt::ControlModifier, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList labels;
    bool chinese = false;
    QString title, folder;
    WhenQtDialogShows([&](QWidget* w) { return w->inherits(c.kind); },
                      [&](QWidget* w) {
                        chinese = LabelledInChinese(w, &labels);
                        title = w->windowTitle();
                        // The cast gives null for the message box, so `folder` is filled only for
                        // the file dialog.
                        if (auto* files = qobject_cast<QFileDialog*>(w)) folder = files->directory().absolutePath();
                        w->grab().save(QStringLiteral(SHELL_TEST_SCREENSHOTS "/standard_") + QLatin1String(c.kind) +
                                       QStringLiteral(".png"));
                        // Closes the dialog without choosing anything, which lets the Key call
                        // below return. Both awaited classes derive from QDialog, so the static
                        // cast holds.
                        static_cast<QDialog*>(w)->reject();
                      });
    Key(frame.get(), c.key, c.modifiers);
    EXPECT_TRUE(chinese) << labels.join(QLatin1Char('|')).toStdString();
    if (c.messageBox) {
      EXPECT_EQ(title, QStringLiteral("Zova"));
    } else {
      EXPECT_EQ(folder, Home()) << "where the user works";
    }
  }
}

}  // namespace
}  // namespace shell_test
