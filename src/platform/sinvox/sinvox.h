/* The synthesis engine: speech analysis, song parameters, pinyin, mixers
 * that play through the sound card or export a WAV file.
 *
 * Texts are zero-terminated GBK, paths too: a path opens the file of the
 * UTF-8 name it converts to. Handles are opaque, 0 for none; a stale or
 * foreign handle is refused like 0. Arrays belong to the caller and nothing
 * keeps a pointer after a call, except the outputs of
 * synthesizeSpeechParameter, which stay readable until the next call on that
 * engine or its release. A frame is 5 ms; a mix, a part or a curve holds at
 * most an hour (720000 frames). Unless said otherwise a function gives 0 on
 * success and -1 for a null or bad argument.
 *
 * Environment: SINVOX_AUDIO=null plays to a null sink instead of the sound
 * card; SINVOX_PACE=n makes the null sink run n times faster than real time.
 */
#ifndef SINVOX_H
#define SINVOX_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define SINVOX_API __attribute__((visibility("default")))
#else
#define SINVOX_API
#endif

/* One phoneme, syllable or split text: up to 9 bytes and a terminator. */
#define SINVOX_TEXT_BYTES 10
typedef char SinvoxText[SINVOX_TEXT_BYTES];

typedef struct SinvoxSpeechEngine* SpeechEngineHandle;
typedef struct SinvoxSongEngine* SongEngineHandle;
typedef struct SinvoxSongBank* SongBankHandle;
typedef struct SinvoxMixer* MixerHandle;

/* Called from the engine's own threads while a mixer runs: once per chunk
 * with the frames heard so far (wrapping to 0 when looping), then exactly
 * once with current = total + 1 (total >= 1) when the run ends, paused or
 * not. The value returned is ignored. */
typedef int (*MixerCallback)(int currentFrame, int totalFrames);

/* Engines ----------------------------------------------------------------- */

/* voiceFiles: normal, happy and sad timbre files; dictFolder holds
 * pinyin.txt. 0 when a file is missing or unreadable. */
SINVOX_API SpeechEngineHandle createSpeechEngine(int fileCount, const char* const* voiceFiles, const char* dictFolder);

/* voiceFiles[0] is the timbre; the .inf and .bnk files must read, the .nsp
 * file may be missing (built-in consonant lengths). On failure both outputs
 * become 0 and the result is -1. */
SINVOX_API int createSongEngineBank(SongEngineHandle* engine, int fileCount, const char* const* voiceFiles,
                                    SongBankHandle* bank, const char* infPath, const char* bnkPath,
                                    const char* nspPath);

SINVOX_API int freeSpeechEngine(SpeechEngineHandle engine);
/* Either handle may be 0. */
SINVOX_API int freeSongEngine(SongEngineHandle engine, SongBankHandle bank);

/* Analysis ---------------------------------------------------------------- */

/* One syllable per Chinese character, punctuation as pauses. The outputs
 * point into the engine: syllable texts (pinyin with its tone digit, or the
 * punctuation mark), syllable codes (see below), volumes (1.0 normal),
 * lengths in frames (1 to 100), tones (the syllable's reference pitch in Hz).
 * totalFrames (the sum of the lengths) and sampleRate (48000) may be null.
 * Result: the syllable count; 0 when there is nothing to speak; -1 for a bad
 * argument.
 *
 * A syllable code is code(pinyin) * 8 + tone (tone 1 to 5, 5 neutral), 0 for
 * a pause, where code(pinyin) = s0 + 30 s1 + 900 s2 + ... over the symbols
 * of the toneless pinyin: a..z = 1..26 ("v" is u-umlaut), zh = 27, ch = 28,
 * sh = 29 (at most five symbols). */
SINVOX_API int synthesizeSpeechParameter(SpeechEngineHandle engine, const char* text, int byteLength, int* totalFrames,
                                         int* sampleRate, const SinvoxText** syllables, const int** syllableCodes,
                                         const float** volumes, const int** lengths, const float** tones, int* count);

/* Writes the toneless pinyin of a Chinese character, or of text that already
 * is pinyin (lower-cased, tone digits dropped), or "-", into pinyin (8
 * bytes). Result 0; -1 (and "") when the text is none of these. */
SINVOX_API int charactor2pinyin(const char* text, char* pinyin);

/* 0 when every phoneme is "sil", "sp", "-" or in the bank's inventory; -3
 * when one is not (printed); -1 for a bad argument. */
SINVOX_API int checkInputPinyinListA(SongBankHandle bank, const SinvoxText* phonemes, int count);

/* Song parameters over the phoneme list (texts, starts and lengths in frames,
 * keys: key 57 is A4 at 440 Hz, one octave below General MIDI's numbering,
 * and each key a semitone; "sil" first and last, "sp" pauses, "-" continues
 * a syllable).
 * Per note whose text is not "-", in order (noteCount entries): the lead of
 * its consonant before the note (frames), its phoneme index, the extension of
 * its end (frames, negative before a touching note), and where marks 2 and 3
 * lie between the note's start and end (0 < ratio2 <= ratio3 < 1).
 * Per frame (frameCount entries, 0 Hz in silences): pitch in Hz, volume gain,
 * vibrato amplitude in semitones and frequency in Hz. splitTexts gets the
 * initial and the final of each note ("gg" for a real g, "" for none);
 * splitCount goes in as the room in entries and comes back as the number
 * written. kind 0 timing, 1 pitch, 2 volume, 3 vibrato amplitude, 4 vibrato
 * frequency: every output is filled whatever the kind.
 * Result 0; -1 when the list does not begin and end with "sil", -2 when a
 * pinyin cannot be split, -3 when it is not in the bank, -4 for a bad
 * argument. */
SINVOX_API int synthesizeSongParameter(SongEngineHandle engine, SongBankHandle bank, const SinvoxText* phonemes,
                                       const int* starts, const int* lengths, const int* keys, int phonemeCount,
                                       int* leads, int* phonemeIndices, int* extensions, float* ratio2, float* ratio3,
                                       int noteCount, float* pitchHz, float* volume, float* vibratoAmplitude,
                                       float* vibratoFrequency, int frameCount, SinvoxText* splitTexts, int* splitCount,
                                       int kind);

/* Length of a WAV file in frames; -1 unreadable, -2 unsupported (accepted:
 * PCM, 1 or 2 channels, 8 or 16 bits, 48000 Hz). */
SINVOX_API int getWaveFileLen(const char* path);

/* Mixers ------------------------------------------------------------------ */

/* A 48 kHz stereo mix of `frames` frames (0: as long as its content) with
 * slots for the given numbers of singing, speech and accompaniment parts.
 * 0 for negative counts or frames. */
SINVOX_API MixerHandle initMixer(int total, int singingCount, int speechCount, int accompanimentCount, int reserved,
                                 int frames, MixerCallback callback);
SINVOX_API int setQuality(MixerHandle mixer, int quality);
/* Frames between two callbacks, at least 1 (default 10). */
SINVOX_API int setChunkSize(MixerHandle mixer, int frames);
/* Play wraps to frame 0 at the end until paused; export never loops. */
SINVOX_API int setIsLoop(MixerHandle mixer, int loop);

/* volume and pan in -1 to 1: 0 is unity gain and the centre, -1 silence or
 * hard left. A part fills its slot `index`; adding again replaces it. */
SINVOX_API int addSpeech(MixerHandle mixer, int index, float volume, float pan, SpeechEngineHandle engine, int offset,
                         const int* syllableCodes, const float* volumes, const int* lengths, const float* toneRatios,
                         int count, int prosodyVolume, int speed, int pitch, int quality, const int* moodShares,
                         int moodCount);
/* The phoneme list as for synthesizeSongParameter, counted from mixer frame
 * 0; per note the consonant length t1 (0: the engine's own) and the vowel's
 * shift t2 in frames (t3, r1 and r2 are taken and not used: the voice keeps
 * no marks inside a vowel); per frame the user's pitch (Hz),
 * volume, vibrato amplitude and frequency, each used where it leaves its
 * neutral value (0 Hz, 1, 0, 0) and the engine's own curve elsewhere. */
SINVOX_API int addSong(MixerHandle mixer, int index, float volume, float pan, SongEngineHandle engine,
                       SongBankHandle bank, const SinvoxText* phonemes, const int* starts, const int* lengths,
                       const int* keys, int phonemeCount, const int* t1, const int* t2, const int* t3, const float* r1,
                       const float* r2, int timingCount, const float* pitchHz, const float* volumeCurve,
                       const float* vibratoAmplitude, const float* vibratoFrequency, int frameCount);
/* Frames [offset, length) of the recording from mixer frame 0; a negative
 * offset starts the recording -offset frames into the mix. -2 for an
 * unsupported file. */
SINVOX_API int addWave(MixerHandle mixer, int index, float volume, float pan, const char* path, int offset, int length);

/* Both block until the run has ended and its final callback has returned. */
SINVOX_API int playMixer(MixerHandle mixer);
/* Writes a complete 48 kHz 16-bit stereo WAV before the final callback; -2
 * when the file cannot be written (a full disk included, and a wavPath that
 * names, after its links, something other than a regular file: a FIFO, a
 * device, a folder), -3 when a pause or clearMixer ended the export first.
 * On -2 and -3 the file at wavPath is as it was before the call, and nothing
 * of the new one is left. */
SINVOX_API int exportMixer(MixerHandle mixer, const char* wavPath);
/* Returns at once; the run in progress, if any, ends within one chunk. A
 * pause given while no run is in progress is not kept for the next one. */
SINVOX_API int pauseMixer(MixerHandle mixer);
/* Safe from any thread and from inside the mixer's own callback: a running
 * mixer is stopped and freed when its run has ended, and no callback starts
 * after this call. */
SINVOX_API int clearMixer(MixerHandle mixer);

#ifdef __cplusplus
}
#endif

#endif /* SINVOX_H */
