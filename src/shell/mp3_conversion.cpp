/*
 * Turns an MP3 into a 48000 Hz WAV beside it by running FFmpeg as a child process. The input is
 * checked first, then the program is looked up, a free name is chosen, and the call blocks until
 * FFmpeg ends or five minutes have passed. The output path is handed back only on success.
 */
#include "mp3_conversion.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <filesystem>
#include <system_error>

#include "ansi_text.h"

namespace {

constexpr int CONVERSION_TIMEOUT_MS = 5 * 60 * 1000;

std::filesystem::path FsPath(const std::u16string& path) { return std::filesystem::path(ToUtf8(path)); }

bool Exists(const std::u16string& path) {
  // A name that cannot be looked at counts as taken.
  std::error_code error;
  // The link itself is examined, not its target, so a dangling link also counts as taken.
  return std::filesystem::symlink_status(FsPath(path), error).type() != std::filesystem::file_type::not_found;
}

// "file:" before an absolute path: FFmpeg reads neither an option nor
// another protocol from it.
QString FileArgument(const std::u16string& path) { return QStringLiteral("file:") + QString::fromStdU16String(path); }

}  // namespace

bool IsMp3Path(const std::u16string& path) {
  if (path.size() < 4) return false;
  const std::u16string tail = path.substr(path.size() - 4);
  return QString::fromStdU16String(tail).compare(QStringLiteral(".mp3"), Qt::CaseInsensitive) == 0;
}

std::u16string ConvertedWavPath(const std::u16string& mp3) {
  // The path must have at least four characters, which IsMp3Path ensures for ConvertMp3ToWav. With
  // "a.wav" and "a (1).wav" present, "a.mp3" gives "a (2).wav".
  const std::u16string stem = mp3.substr(0, mp3.size() - 4);
  std::u16string candidate = stem + u".wav";
  for (int n = 1; Exists(candidate); ++n) {
    candidate = stem + u" (" + FromUtf8(std::to_string(n)) + u").wav";
  }
  return candidate;
}

int ConvertMp3ToWav(const std::u16string& mp3, std::u16string* wav) {
  std::error_code error;
  if (mp3.empty() || mp3.front() != u'/' || !IsMp3Path(mp3) || !std::filesystem::is_regular_file(FsPath(mp3), error)) {
    return -1;
  }
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (ffmpeg.isEmpty()) return -2;
  const std::u16string out = ConvertedWavPath(mp3);
  QProcess process;
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  // -n: should the name be taken meanwhile, FFmpeg leaves that file alone.
  process.start(ffmpeg, {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("quiet"),
                         QStringLiteral("-n"), QStringLiteral("-i"), FileArgument(mp3), QStringLiteral("-ar"),
                         QStringLiteral("48000"), FileArgument(out)});
  // Also false when the program could not be started.
  if (!process.waitForFinished(CONVERSION_TIMEOUT_MS)) {
    process.kill();
    // Waits for the killed process to end before the QProcess is destroyed.
    process.waitForFinished();
    return -2;
  }
  // A crash has no meaningful exit code, so both are tested.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return -2;
  *wav = out;
  return 0;
}
