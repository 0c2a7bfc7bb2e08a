// A shown main window with a piano editor over a real document holding one
// singing track and segment; input enters through the window system's
// queue. The main window answers the pinyin question for a few syllables
// and writes down the preview requests and notifications it gets.
#pragma once

#include <QApplication>
#include <map>
#include <string>

#include "editor_fixture.h"
#include "piano_editor_wnd.h"
#include "skin.h"
#include "track_data.h"

struct Asked {
  UINT message;
  WPARAM wParam;
  friend bool operator==(const Asked&, const Asked&) = default;
};

inline void PrintTo(const Asked& a, std::ostream* os) { *os << "{" << a.message << ", " << a.wParam << "}"; }

class PianoMainWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_LYRIC_TO_PINYIN: {
        const std::u16string lyric(reinterpret_cast<const char16_t*>(wParam));
        const auto it = pinyin.find(lyric);
        if (it == pinyin.end()) return 0;
        auto* out = reinterpret_cast<char16_t*>(lParam);
        std::copy(it->second.begin(), it->second.end(), out);
        return 1;
      }
      case WM_PREVIEW_WHITE_KEY:
      case WM_PREVIEW_BLACK_KEY:
      case WM_STOP_WHITE_KEY:
      case WM_STOP_BLACK_KEY:
        asked.push_back({message, wParam});
        break;
      case WM_NOTIFY:
        notified.push_back(static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->code));
        break;
      default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::map<std::u16string, std::u16string> pinyin{{u"你", u"ni"},  {u"好", u"hao"}, {u"我", u"wo"},
                                                  {u"们", u"men"}, {u"ni", u"ni"},  {u"hao", u"hao"},
                                                  {u"a", u"a"},    {u"啊", u"a"},   {u"la", u"la"}};
  std::vector<Asked> asked;
  std::vector<int> notified;
};

class PianoTest : public ::testing::Test, public WindowInput {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(InitKitSkin(SkinFile().c_str()), 0);
    ASSERT_EQ(LoadNotePictures(), 0);
  }
  static void TearDownTestSuite() {
    ReleaseNotePictures();
    ReleaseKitSkin();
  }

  void SetUp() override {
    ASSERT_TRUE(CreateView(doc, main, editor, kWidth, kHeight, 3002));
    doc.CreateDefaultContent();
    segment = AddSegment(kSegmentPos, kSegmentWidth);
    ASSERT_TRUE(ShowMain(main));
  }
  void TearDown() override { DestroyView(main, editor); }

  // A new singing track holding one empty segment.
  SingSegment* AddSegment(int pos, int width) {
    auto* track = new SingTrackData(&doc);
    track->key = TrackKey::Generate();
    EXPECT_GE(doc.AddTrack(track, TrackKey{}), 0) << "the document took the track";
    std::unique_ptr<SingSegment> s = SingSegment::Create(main.GetSafeHwnd(), pos, width);
    SingSegment* raw = s.get();
    (void)track->SetSingleSegment(s.release());
    return raw;
  }
  // A note added to the segment's list, in order.
  Note* AddNote(SingSegment* s, int start, int length, int key, const char16_t* lyric = u"啊") {
    auto* note = new Note;
    note->start = start;
    note->length = length;
    note->key = key;
    std::u16string text(lyric);
    std::copy(text.begin(), text.end(), note->lyric);
    doc.AddNote(note, s, true);
    return note;
  }
  // Loads the segment afresh and scrolls so that row `row` is the first one below
  // the header and the segment's start is at the left edge.
  void Load(SingSegment* s, int row = 60) {
    editor.SetSegment(nullptr, -1);
    editor.SetSegment(s, -1);
    editor.ScrollToPosition(editor.TickToX(s->pos) - editor.TickToX(0), row * editor.RowHeight());
    editor.UpdateWindow();
  }

  QWidget* widget() override { return editor.GetWidget(); }
  void doubleClick(CPoint p) { QTest::mouseDClick(widget(), Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y)); }
  void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : widget();
    QTest::keyClick(focus, k, mods);
  }

  // The upper row of a note's box, where its picture is.
  CRect NoteBox(const Note* note) { return editor.FindNoteCtrl(note)->GetRectInHost(); }
  CPoint NoteBody(const Note* note) {
    const CRect r = NoteBox(note);
    return CPoint(r.left + r.Width() / 2, r.top + editor.RowHeight() / 2);
  }
  int X(int tickInSegment) { return editor.TickToX(segment->pos + tickInSegment); }
  int RowY(int row) { return editor.RowToY(row) + editor.RowHeight() / 2; }
  std::vector<int> Starts(const SingSegment* s) {
    std::vector<int> starts;
    for (const Note* n : *s->notes) starts.push_back(n->start);
    return starts;
  }
  std::vector<int> Selected() {
    std::vector<int> starts;
    editor.GetNoteCtrls().Sort();
    for (CNoteWLCtrl* c : editor.GetNoteCtrls().Items()) {
      if (c->GetCheck()) starts.push_back(c->GetNote()->start);
    }
    return starts;
  }

  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 600;
  static constexpr int kSegmentPos = 1920;  // bar 1, after the pre-roll bar
  static constexpr int kSegmentWidth = 1920 * 8;
  CZovaDoc doc;
  PianoMainWnd main;
  CPianoEditorWnd editor;
  SingSegment* segment = nullptr;
};
