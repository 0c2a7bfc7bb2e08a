// The voice inside the engine: renders sung phrases and spoken syllables
// into mono 48 kHz samples. It knows nothing of handles, mixers or files
// other than a voice's timbre file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sinvox {

constexpr int kSampleRate = 48000;
constexpr int kFrameSamples = 240;  // one 5 ms frame

// A voice's colour, read from its ".voice" file.
struct Timbre {
  float formantScale = 1.0f;   // scales every formant frequency
  float brightness = 0.5f;     // 0 dark to 1 bright: the source's spectral tilt
  float breathiness = 0.05f;   // share of aspiration noise in voiced sound
  float basePitchHz = 200.0f;  // speech: the resting pitch of the voice
};
// False when the file is missing, unreadable or not a timbre file.
bool ReadTimbre(const std::string& path, Timbre& out);

// Splits a toneless pinyin syllable into initial and final
// ("zhang" -> "zh" + "ang", "an" -> "" + "an"); false when it is not one.
bool SplitPinyin(std::string_view syllable, std::string& initial, std::string& final);

struct SungSyllable {
  std::string initial;      // "" for none
  std::string final;        // the vowel part
  int startFrame = 0;       // the consonant starts here
  int consonantFrames = 0;  // length of the initial
  int endFrame = 0;         // one past the last frame
};

struct SongScore {
  std::vector<SungSyllable> syllables;  // in time order, not overlapping
  std::vector<float> pitchHz;           // per frame; 0 is silence
  std::vector<float> volume;            // per frame gain, 1 neutral
  std::vector<float> vibratoDepth;      // per frame, peak depth in semitones
  std::vector<float> vibratoRate;       // per frame, Hz
};

// A part's samples made in order, a stretch at a time: the stretches joined
// are the samples made in one go. Interleaved when the part has two channels.
class SampleStream {
public:
  virtual ~SampleStream() = default;
  virtual void Render(float* out, long sampleFrames) = 0;
  virtual void Skip(long sampleFrames) = 0;
};

// A score as a mix keeps it: its curves by runs of equal values, its
// syllables as the voice will say them.
class SungVoice {
public:
  SungVoice(const SongScore& score, const Timbre& timbre);
  long samples() const;                         // pitchHz.size() frames
  std::unique_ptr<SampleStream> Start() const;  // keeps what it reads

  struct Plan;  // known only where the voice renders

private:
  std::shared_ptr<const Plan> plan_;
};

// pitchHz.size() frames of samples; the other curves may be shorter
// (missing frames are neutral). The second form renders into `samples`,
// whatever it held, so that its memory serves again.
std::vector<float> RenderSong(const SongScore& score, const Timbre& timbre);
void RenderSong(const SongScore& score, const Timbre& timbre, std::vector<float>& samples);

struct SpokenSyllable {
  std::string initial;
  std::string final;  // "" is a pause
  int tone = 5;       // 1 to 4, 5 neutral
  int frames = 0;     // length in 5 ms frames
  float gain = 1.0f;
  float toneRatio = 1.0f;  // scales the tone contour's range
};

struct Prosody {
  int volume = 50;  // each 0 to 100, 50 neutral
  int speed = 50;
  int pitch = 50;
  int quality = 50;                     // brightness
  float moods[3] = {1.0f, 0.0f, 0.0f};  // normal, happy, sad shares, any scale
};

struct SpeechTimbres {
  Timbre normal;
  Timbre happy;
  Timbre sad;
};

// A spoken line as a mix keeps it, as SungVoice.
class SpokenVoice {
public:
  SpokenVoice(const std::vector<SpokenSyllable>& syllables, const Prosody& prosody, const SpeechTimbres& timbres);
  long samples() const;
  std::unique_ptr<SampleStream> Start() const;

  struct Plan;

private:
  std::shared_ptr<const Plan> plan_;
};

// As for RenderSong, also into a given vector.
std::vector<float> RenderSpeech(const std::vector<SpokenSyllable>& syllables, const Prosody& prosody,
                                const SpeechTimbres& timbres);
void RenderSpeech(const std::vector<SpokenSyllable>& syllables, const Prosody& prosody, const SpeechTimbres& timbres,
                  std::vector<float>& samples);

}  // namespace sinvox
