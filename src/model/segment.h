// Blocks on the timeline: speech lines, singing segments and recordings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "note_list.h"
#include "param_line.h"
#include "win_types.h"

class TrackData;

// Type codes shared by segments, track data and track rows.
constexpr int SEGMENT_PLAIN = 0;
constexpr int SEGMENT_SPEAK = 1;
constexpr int SEGMENT_SING = 2;
constexpr int SEGMENT_AUDIO = 3;

constexpr int SEGMENT_NAME_UNITS = 260;

// Engine objects are opaque to the model.
using EngineHandle = void*;

struct PosWidthBlock {
  std::int32_t pos = 0;    // tick of the start
  std::int32_t width = 0;  // ticks
};

class Segment : public PosWidthBlock {
public:
  Segment() = default;
  Segment(int pos, int width);
  virtual ~Segment() = default;
  virtual int GetType() const { return SEGMENT_PLAIN; }

  // Copies the base part (pos, width, name, handles, owner, valid); the
  // copy keeps its own class.
  void CopyFrom(const Segment& other);

  char16_t name[SEGMENT_NAME_UNITS] = {};  // display name of the voice
  EngineHandle engine = nullptr;
  EngineHandle bank = nullptr;
  TrackData* owner = nullptr;
  std::int32_t valid = 1;  // 0 when the creating window refused it

protected:
  // Sends the creation message to the window when there is one; a
  // non-zero answer refuses the segment.
  void Announce(HWND window, UINT message);
};

// One syllable of a speech line as the analysis gave it.
struct PhonemeRecord {
  std::u16string syllable;
  std::uint8_t volume = 0;
  std::uint8_t length = 0;
  std::uint8_t tone = 0;
  std::uint8_t defaultVolume = 0;
  std::uint8_t defaultLength = 0;
  std::uint8_t defaultTone = 0;
  std::int32_t value = 0;
};

class SpeakSegment : public Segment {
public:
  // Built whole, then announced to the window (WM_SPEAK_SEGMENT_CREATED).
  static std::unique_ptr<SpeakSegment> Create(HWND window, int pos, int width);
  SpeakSegment(int pos, int width) : Segment(pos, width) {}
  ~SpeakSegment() override;
  SpeakSegment(const SpeakSegment&) = delete;
  SpeakSegment& operator=(const SpeakSegment&) = delete;
  int GetType() const override { return SEGMENT_SPEAK; }

  std::u16string GetText() const { return text; }
  // Frees the phoneme records.
  void ClearPhonemes();

  std::uint8_t volume = 50;
  std::uint8_t speed = 50;
  std::uint8_t pitch = 50;
  std::uint8_t quality = 50;
  std::uint8_t normalShare = 100;
  std::uint8_t happyShare = 0;
  std::uint8_t sadShare = 0;
  std::uint8_t spare = 0;
  std::u16string text;
  std::vector<PhonemeRecord*> phonemes;  // owned
  std::int32_t roleIndex = 0;
};

// The values of the user lines when nothing is drawn.
constexpr int PIT_USER_DEFAULT = 12900;
constexpr int VOL_USER_DEFAULT = 0;
constexpr int VIA_USER_DEFAULT = 100;
constexpr int VIF_USER_DEFAULT = 100;

class SingSegment : public Segment {
public:
  // Built whole, user lines included, then announced to the window
  // (WM_SING_SEGMENT_CREATED).
  static std::unique_ptr<SingSegment> Create(HWND window, int pos, int width);
  SingSegment(int pos, int width);
  ~SingSegment() override;
  SingSegment(const SingSegment&) = delete;
  SingSegment& operator=(const SingSegment&) = delete;
  int GetType() const override { return SEGMENT_SING; }

  // Appends with no order and no flags; 0.
  int AddNote(Note* note);

  void ResetPITLine();
  void ResetVOLLine();
  void ResetVIALine();
  void ResetVIFLine();

  // Owns its notes, the list and all eight lines. The generated lines stay
  // null until the parameter generation first makes them.
  NoteList* notes = nullptr;
  ParamLine* pitGenerated = nullptr;
  ParamLine* pitUser = nullptr;
  ParamLine* volGenerated = nullptr;
  ParamLine* volUser = nullptr;
  ParamLine* viaGenerated = nullptr;
  ParamLine* viaUser = nullptr;
  ParamLine* vifGenerated = nullptr;
  ParamLine* vifUser = nullptr;
  std::int32_t songVoiceIndex = 0;

private:
  void ResetLine(ParamLine* line, int value);
};

class AudioSegment : public Segment {
public:
  // Built whole, then announced to the window (WM_AUDIO_SEGMENT_CREATED),
  // whose handler reads the wave data.
  static std::unique_ptr<AudioSegment> Create(HWND window, int pos, int width, std::u16string path);
  AudioSegment(int pos, int width, std::u16string path);
  ~AudioSegment() override;
  AudioSegment(const AudioSegment&) = delete;
  AudioSegment& operator=(const AudioSegment&) = delete;
  int GetType() const override { return SEGMENT_AUDIO; }

  std::u16string path;
  std::int32_t sampleRate = 0;
  std::int32_t frameCount = 0;
  std::int32_t bits = 0;
  std::int32_t channels = 0;
  std::uint8_t* left = nullptr;   // owned, allocated with new[]
  std::uint8_t* right = nullptr;  // owned, allocated with new[]
};
