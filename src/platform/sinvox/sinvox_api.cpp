// The C interface; the first cut answers failure everywhere.
#include "sinvox.h"

extern "C" {

SpeechEngineHandle createSpeechEngine(int, const char* const*, const char*) { return nullptr; }

int createSongEngineBank(SongEngineHandle* engine, int, const char* const*, SongBankHandle* bank,
                         const char*, const char*, const char*) {
  if (engine) *engine = nullptr;
  if (bank) *bank = nullptr;
  return -1;
}

int freeSpeechEngine(SpeechEngineHandle) { return -1; }
int freeSongEngine(SongEngineHandle, SongBankHandle) { return -1; }

int synthesizeSpeechParameter(SpeechEngineHandle, const char*, int, int*, int*, const SinvoxText**,
                              const int**, const float**, const int**, const float**, int*) {
  return -1;
}

int charactor2pinyin(const char*, char* pinyin) {
  if (pinyin) pinyin[0] = '\0';
  return -1;
}

int checkInputPinyinListA(SongBankHandle, const SinvoxText*, int) { return -1; }

int synthesizeSongParameter(SongEngineHandle, SongBankHandle, const SinvoxText*, const int*,
                            const int*, const int*, int, int*, int*, int*, float*, float*, int,
                            float*, float*, float*, float*, int, SinvoxText*, int*, int) {
  return -4;
}

int getWaveFileLen(const char*) { return -1; }

MixerHandle initMixer(int, int, int, int, int, int, MixerCallback) { return nullptr; }
int setQuality(MixerHandle, int) { return -1; }
int setChunkSize(MixerHandle, int) { return -1; }
int setIsLoop(MixerHandle, int) { return -1; }

int addSpeech(MixerHandle, int, float, float, SpeechEngineHandle, int, const int*, const float*,
              const int*, const float*, int, int, int, int, int, const int*, int) {
  return -1;
}

int addSong(MixerHandle, int, float, float, SongEngineHandle, SongBankHandle, const SinvoxText*,
            const int*, const int*, const int*, int, const int*, const int*, const int*,
            const float*, const float*, int, const float*, const float*, const float*,
            const float*, int) {
  return -1;
}

int addWave(MixerHandle, int, float, float, const char*, int, int) { return -1; }
int playMixer(MixerHandle) { return -1; }
int exportMixer(MixerHandle, const char*) { return -1; }
int pauseMixer(MixerHandle) { return -1; }
int clearMixer(MixerHandle) { return -1; }

}  // extern "C"
