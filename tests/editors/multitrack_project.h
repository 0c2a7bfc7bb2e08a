// What the multi-track tests and benchmark build their projects from: a
// stand-in main window and the segments of the three kinds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "multitrack_wnd.h"
#include "zova_doc.h"

// What the view told or asked its parent.
struct Told {
  int code;     // a WM_NOTIFY code, or the message number
  CTrack* row;  // VN_CURRENT_TRACK_CHANGED's row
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

// Notes one after another, each `noteLength` apart, over two octaves.
inline void AddEvenNotes(SingSegment& sing, int notes, int noteLength) {
  for (int i = 0; i < notes; ++i) {
    auto* note = new Note;
    note->start = i * noteLength;
    note->length = noteLength - noteLength / 8;
    note->key = 60 + (i * 7) % 24;
    sing.AddNote(note);
  }
}

inline SingSegment* MakeSinging(int pos, int width, int notes, int noteLength) {
  auto* sing = new SingSegment(pos, width);
  AddEvenNotes(*sing, notes, noteLength);
  return sing;
}
