/*
 * Builds the three kinds of timeline segment and frees what they own. Each Create finishes the
 * object first and then sends its address to the window, so the handler sees a complete segment. A
 * refused segment is still returned, with valid at 0.
 */
#include "segment.h"

#include <algorithm>
#include <utility>

#include "message_core.h"
#include "window_messages.h"

Segment::Segment(int pos, int width) {
  this->pos = pos;
  this->width = width;
}

// Handles and owner are copied as pointers, so both segments then refer to the same objects.
void Segment::CopyFrom(const Segment& other) {
  pos = other.pos;
  width = other.width;
  std::copy(std::begin(other.name), std::end(other.name), std::begin(name));
  engine = other.engine;
  bank = other.bank;
  owner = other.owner;
  valid = other.valid;
}

// SendMessage returns after the handler has answered, so valid is settled before Create returns.
// Without a window it stays 1.
void Segment::Announce(HWND window, UINT message) {
  if (!IsWindow(window)) return;
  if (SendMessage(window, message, 0, reinterpret_cast<LPARAM>(this)) != 0) valid = 0;
}

std::unique_ptr<SpeakSegment> SpeakSegment::Create(HWND window, int pos, int width) {
  auto segment = std::make_unique<SpeakSegment>(pos, width);
  segment->Announce(window, WM_SPEAK_SEGMENT_CREATED);
  return segment;
}

SpeakSegment::~SpeakSegment() { ClearPhonemes(); }

void SpeakSegment::ClearPhonemes() {
  for (PhonemeRecord* record : phonemes) delete record;
  phonemes.clear();
}

std::unique_ptr<SingSegment> SingSegment::Create(HWND window, int pos, int width) {
  auto segment = std::make_unique<SingSegment>(pos, width);
  segment->Announce(window, WM_SING_SEGMENT_CREATED);
  return segment;
}

// The user lines must exist before the resets, which write through them.
SingSegment::SingSegment(int pos, int width)
    : Segment(pos, width),
      notes(new NoteList),
      pitUser(new ParamLine),
      volUser(new ParamLine),
      viaUser(new ParamLine),
      vifUser(new ParamLine) {
  ResetPITLine();
  ResetVOLLine();
  ResetVIALine();
  ResetVIFLine();
}

// Generated lines may still be null, which delete accepts.
SingSegment::~SingSegment() {
  for (Note* note : *notes) delete note;
  delete notes;
  for (ParamLine* line : {pitGenerated, pitUser, volGenerated, volUser, viaGenerated, viaUser, vifGenerated, vifUser}) {
    delete line;
  }
}

// From here the segment's destructor frees the note.
int SingSegment::AddNote(Note* note) {
  note->owner = this;
  notes->Append(note);
  return 0;
}

// Two points just outside the segment make a flat line: width 480 gives ticks -1 and 481. The end
// point uses the current width and does not follow later changes.
void SingSegment::ResetLine(ParamLine* line, int value) {
  line->clear();
  line->push_back({-1, value});
  line->push_back({width + 1, value});
}

void SingSegment::ResetPITLine() { ResetLine(pitUser, PIT_USER_DEFAULT); }
void SingSegment::ResetVOLLine() { ResetLine(volUser, VOL_USER_DEFAULT); }
void SingSegment::ResetVIALine() { ResetLine(viaUser, VIA_USER_DEFAULT); }
void SingSegment::ResetVIFLine() { ResetLine(vifUser, VIF_USER_DEFAULT); }

std::unique_ptr<AudioSegment> AudioSegment::Create(HWND window, int pos, int width, std::u16string path) {
  auto segment = std::make_unique<AudioSegment>(pos, width, std::move(path));
  segment->Announce(window, WM_AUDIO_SEGMENT_CREATED);
  return segment;
}

AudioSegment::AudioSegment(int pos, int width, std::u16string path) : Segment(pos, width), path(std::move(path)) {}

AudioSegment::~AudioSegment() {
  delete[] left;
  delete[] right;
}
