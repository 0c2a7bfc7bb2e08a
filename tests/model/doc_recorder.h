// Real core windows that record what the document sends them, with copies
// of the payloads taken while the message is handled, and a main window
// that answers the document's frame calls.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "message_core.h"
#include "window_messages.h"
#include "zova_doc.h"

struct Received {
  HWND receiver = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  SegmentNotice segment;  // copies of the payload records
  TrackNotice track;
  NoteNotice note;
  std::thread::id thread;
};

// One log shared by every window of a test, so the order across receivers
// can be read.
using ReceivedLog = std::vector<Received>;

class RecordingWindow : public CCoreWindow {
public:
  explicit RecordingWindow(ReceivedLog& log) : m_log(log) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    Received r{GetSafeHwnd(), message, wParam, lParam, {}, {}, {}, std::this_thread::get_id()};
    if (message == WM_DOC_SEGMENT_CHANGED) r.segment = *reinterpret_cast<SegmentNotice*>(wParam);
    if (message == WM_DOC_TRACK_CHANGED) r.track = *reinterpret_cast<TrackNotice*>(wParam);
    if (message == WM_DOC_NOTE_CHANGED) r.note = *reinterpret_cast<NoteNotice*>(wParam);
    m_log.push_back(r);
    if (onMessage) onMessage(r);
    return answer;
  }

  std::function<void(const Received&)> onMessage;
  LRESULT answer = 0;

private:
  ReceivedLog& m_log;
};

class RecordingFrame : public RecordingWindow, public DocFrame {
public:
  using RecordingWindow::RecordingWindow;

  void UpdateStatusTexts() override { calls.push_back("status"); }
  void AddDefaultTracks() override { calls.push_back("tracks"); }
  void ScrollPianoToPlayPos() override { calls.push_back("scroll"); }
  void SetTitle(std::u16string_view t) override {
    calls.push_back("title");
    title = t;
  }
  SaveAnswer AskSave(std::u16string_view p) override {
    calls.push_back("ask");
    prompt = p;
    return saveAnswer;
  }
  bool SaveProject(std::u16string_view path) override {
    calls.push_back("save");
    savedPath = path;
    return saveSucceeds;
  }
  void RepaintView(HWND view) override { repainted.push_back(view); }

  std::vector<std::string> calls;
  std::u16string title, prompt, savedPath;
  SaveAnswer saveAnswer = SaveAnswer::Yes;
  bool saveSucceeds = true;
  std::vector<HWND> repainted;
};

// A document with three registered views and a main window.
struct DocWithWindows {
  DocWithWindows() {
    msgcore::SetUiThread();
    for (RecordingWindow* v : {&multiTrack, &speechGrid, &piano}) doc.AddView(v->GetSafeHwnd());
    doc.SetMainWindow(main.GetSafeHwnd(), &main);
  }

  std::vector<HWND> Receivers() const {
    std::vector<HWND> out;
    for (const Received& r : log) out.push_back(r.receiver);
    return out;
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const Received& r : log) out.push_back(r.message);
    return out;
  }

  ReceivedLog log;
  RecordingWindow multiTrack{log}, speechGrid{log}, piano{log};
  RecordingFrame main{log};
  HWND mt = multiTrack.GetSafeHwnd(), sg = speechGrid.GetSafeHwnd(), pe = piano.GetSafeHwnd(), mw = main.GetSafeHwnd();
  CZovaDoc doc;
};
