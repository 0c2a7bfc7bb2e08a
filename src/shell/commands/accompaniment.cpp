// An accompaniment's wave data: the file the user chooses (an MP3 is
// converted first) or the one a project names, read whole into the
// segment.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "ansi_text.h"
#include "dialogs.h"
#include "main_frame.h"
#include "main_frame_handler.h"
#include "mp3_conversion.h"
#include "project_file.h"
#include "wav_header.h"
#include "zova_file_dialog.h"

namespace {

constexpr int REFUSED_NO_FILE = -1;
constexpr int REFUSED_UNREADABLE = -2;
constexpr int REFUSED_FORMAT = -3;
constexpr std::uint32_t WAVE_RATE = 48000;

const char16_t* const OPEN_FAILED = u"打开伴奏文件失败：路径不存在或文件被其他程序占用。";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Only a regular file is opened, so no device or pipe is read.
File OpenRegularFile(const std::u16string& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(ToUtf8(path)), error)) return nullptr;
  return File(OpenFile(path, "rb"));
}

bool Supported(const WavHeader& h) {
  return (h.channels == 1 || h.channels == 2) && (h.bitsPerSample == 8 || h.bitsPerSample == 16) &&
         h.sampleRate == WAVE_RATE;
}

// The samples in whole frames, mono into left, stereo split into left and
// right.
bool ReadSamples(std::FILE* file, const WavHeader& h, AudioSegment& segment) {
  const std::size_t sampleBytes = h.bitsPerSample / 8;
  const std::size_t frameBytes = sampleBytes * h.channels;
  const std::size_t frames = h.dataSize / frameBytes;
  std::vector<std::uint8_t> data(frames * frameBytes);
  if (std::fread(data.data(), 1, data.size(), file) != data.size()) return false;
  const std::size_t channelBytes = frames * sampleBytes;
  delete[] segment.left;
  delete[] segment.right;
  segment.left = new std::uint8_t[channelBytes];
  segment.right = h.channels == 2 ? new std::uint8_t[channelBytes] : nullptr;
  for (std::size_t f = 0; f < frames; ++f) {
    const std::uint8_t* frame = data.data() + f * frameBytes;
    std::copy_n(frame, sampleBytes, segment.left + f * sampleBytes);
    if (segment.right) std::copy_n(frame + sampleBytes, sampleBytes, segment.right + f * sampleBytes);
  }
  segment.frameCount = static_cast<std::int32_t>(frames);
  return true;
}

// The path to read: the project's, or the one the user chooses, an MP3
// becoming the WAV made from it. Empty when nothing is to be read; the
// answer then says why.
std::u16string ChoosePath(CWnd* frame, const AudioSegment& segment, bool fromProject, int* refusal) {
  if (fromProject) return segment.path;
  std::u16string path = segment.path;
  if (path.empty()) {
    CZovaFileDialog dialog(TRUE, u"wav", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                           u"Audio File(*.wav;*.mp3)|*.wav;*.mp3||", frame);
    if (dialog.DoModal() != IDOK) {
      *refusal = REFUSED_NO_FILE;
      return {};
    }
    path = dialog.GetPathName().str();
  }
  if (!IsMp3Path(path)) return path;
  std::u16string wav;
  if (ConvertMp3ToWav(path, &wav) != 0) {
    AfxMessageBox(OPEN_FAILED, MB_OK);
    *refusal = REFUSED_UNREADABLE;
    return {};
  }
  return wav;
}

}  // namespace

// From a project (wParam AUDIO_SEGMENT_FROM_PROJECT) only an existing WAV at
// the saved path is read: no dialog, no conversion, and pos stays as read.
int CMainFrameHandler::OnAudioSegmentCreated(CWnd* pWnd, WPARAM wParam, LPARAM lParam) {
  auto* segment = reinterpret_cast<AudioSegment*>(lParam);
  const bool fromProject = wParam == AUDIO_SEGMENT_FROM_PROJECT;
  int refusal = 0;
  const std::u16string path = ChoosePath(pWnd, *segment, fromProject, &refusal);
  if (refusal) return refusal;
  File file = OpenRegularFile(path);
  if (!file) {
    AfxMessageBox(OPEN_FAILED, MB_OK);
    return REFUSED_UNREADABLE;
  }
  WavHeader header;
  if (!ReadWavHeader(&header, file.get()) || !Supported(header)) {
    AfxMessageBox(u"不支持该音频格式!\n推荐格式：wav格式（采样率48000Hz，16比特）", MB_OK);
    return REFUSED_FORMAT;
  }
  if (!ReadSamples(file.get(), header, *segment)) {
    AfxMessageBox(OPEN_FAILED, MB_OK);
    return REFUSED_UNREADABLE;
  }
  segment->sampleRate = static_cast<std::int32_t>(header.sampleRate);
  segment->bits = header.bitsPerSample;
  segment->channels = header.channels;
  segment->path = path;
  const CZovaDoc* doc = static_cast<CMainFrame*>(pWnd)->GetDocument();
  segment->width = doc->MsToTick(static_cast<int>(segment->frameCount * 1000.0 / segment->sampleRate));
  return 0;
}
