// An accompaniment's wave data: WAV files read into the segment, MP3 files
// converted by the system's FFmpeg beside themselves, and paths that must
// not reach the converter.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "app_folder.h"
#include "answers.h"
#include "dialogs.h"
#include "project_file.h"
#include "shell_test_support.h"
#include "synthesis_test_support.h"
#include "window_messages.h"

namespace shell_test {
namespace {

using synthesis_test::WaveBytes;
using synthesis_test::WaveFileBytes;

// Fixture for tests that hand a segment to the main frame in WM_AUDIO_SEGMENT_CREATED and then
// look at three things: the returned code, the fields filled in on the segment, and the texts
// gathered in messages. The codes these tests expect are 0 for success, -1 for a cancelled dialog,
// -2 for a path that cannot be opened and -3 for a format that is not supported.
class AccompanimentTest : public ShellTest {
protected:
  // The base set-up runs first; the frame must be open before a test can send it anything.
  void SetUp() override {
    ShellTest::SetUp();
    OpenMainFrame();
  }
  void TearDown() override {
    // The responder outlives the call that installed it, so it is cleared here to keep one test's
    // answer from reaching the next.
    kit::SetFileDialogResponder(nullptr);
    ShellTest::TearDown();
  }
  // An existing file of the same name is truncated and replaced. The file closes as the function
  // returns, so the bytes are on disk before the caller uses the path. The length is passed
  // explicitly, so zero bytes are written like any others.
  QString Write(const QString& name, const std::string& bytes) {
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  // What the accompaniment command does with the path the user chose.
  LRESULT Choose(AudioSegment& segment, const QString& chosen) {
    // The path is captured by value because the responder stays installed after this function has
    // returned.
    kit::SetFileDialogResponder([chosen](const kit::FileDialogRequest& r) {
      EXPECT_TRUE(r.open);
      return kit::FileDialogAnswer{IDOK, CString(chosen.toStdU16String())};
    });
    // The segment travels as a bare address, and the handler's results are read back from the
    // caller's own object. A first parameter of 0 marks the user's command, as opposed to
    // AUDIO_SEGMENT_FROM_PROJECT.
    return frame->SendMessage(WM_AUDIO_SEGMENT_CREATED, 0, reinterpret_cast<LPARAM>(&segment));
  }
  // An MP3 of one second of a tone, made by FFmpeg from a WAV.
  QString MakeMp3(const QString& name) {
    // 48000 mono samples at 48000 Hz make exactly one second; the amplitude of 8000 stays well
    // inside a short.
    std::vector<short> tone(48000);
    for (std::size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<short>(8000 * std::sin(i * 2 * M_PI * 440 / 48000));
    const QString source = Write(QStringLiteral("source.wav"), WaveBytes(1, 48000, tone));
    const QString mp3 = dir.path() + QLatin1Char('/') + name;
    // The arguments go to the program as a list, without a shell, so spaces in a path do no harm.
    // The output path is absolute, which lets a name such as "-song.mp3" be created without being
    // read as an option.
    EXPECT_EQ(QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("quiet"),
                                                           QStringLiteral("-y"), QStringLiteral("-i"), source, mp3}),
              0);
    // The source goes away so that the MP3 is the only file this helper leaves, which the exact
    // comparisons with Files() rely on.
    QFile::remove(source);
    return mp3;
  }
  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

  // Each test gets its own folder, deleted with its contents when the fixture is destroyed.
  QTemporaryDir dir;
};

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// The data chunk is read whole frames at a time: mono into the left
// channel, stereo split sample by sample.
TEST_F(AccompanimentTest, WaveDataIsReadIntoTheSegment) {
  // The data holds the raw bytes of the data chunk, and left and right the bytes expected in each
  // channel. An empty right stands for a channel that must not be allocated.
  struct Case {
    const char* name;
    int channels, rate, bits;
    std::string data;
    LRESULT answer;
    std::string left, right;
    int frames;
  };
  // A frame is channels times bytes per sample. Stereo 16-bit takes 4 bytes, so 8 bytes give 2
  // frames, with 1, 2 going left and 3, 4 right; 6 bytes give 1 frame and the trailing 5, 6 are
  // dropped. The refused cases each hold one whole frame, so it is the format and not a lack of
  // data that gives -3.
  const Case cases[] = {
      {"mono 16-bit", 1, 48000, 16, Bytes({1, 2, 3, 4}), 0, Bytes({1, 2, 3, 4}), "", 2},
      {"stereo 16-bit", 2, 48000, 16, Bytes({1, 2, 3, 4, 5, 6, 7, 8}), 0, Bytes({1, 2, 5, 6}), Bytes({3, 4, 7, 8}), 2},
      {"stereo 8-bit", 2, 48000, 8, Bytes({1, 2, 3, 4}), 0, Bytes({1, 3}), Bytes({2, 4}), 2},
      {"a part frame is left out", 2, 48000, 16, Bytes({1, 2, 3, 4, 5, 6}), 0, Bytes({1, 2}), Bytes({3, 4}), 1},
      {"44.1 kHz", 2, 44100, 16, Bytes({1, 2, 3, 4}), -3, "", "", 0},
      {"24-bit", 1, 48000, 24, Bytes({1, 2, 3}), -3, "", "", 0},
      {"six channels", 6, 48000, 16, std::string(12, '\0'), -3, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages pile up across the loop, and the count below is meant for this case alone.
    messages.clear();
    AudioSegment segment(0, 0, {});
    const QString path = Write(QStringLiteral("case.wav"), WaveFileBytes(c.channels, c.rate, c.bits, c.data));
    EXPECT_EQ(Choose(segment, path), c.answer);
    if (c.answer != 0) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], u"不支持该音频格式!\n推荐格式：wav格式（采样率48000Hz，16比特）");
      continue;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(segment.frameCount, c.frames);
    EXPECT_EQ(segment.channels, c.channels);
    EXPECT_EQ(segment.bits, c.bits);
    EXPECT_EQ(segment.sampleRate, 48000);
    EXPECT_EQ(CString(segment.path), CString(path.toStdU16String()));
    ASSERT_NE(segment.left, nullptr);
    // The buffer carries no terminator to go by, so the expected length decides how many bytes are
    // compared.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(segment.left), c.left.size()), c.left);
    if (c.right.empty()) {
      EXPECT_EQ(segment.right, nullptr);
    } else {
      ASSERT_NE(segment.right, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(segment.right), c.right.size()), c.right);
    }
  }
}

TEST_F(AccompanimentTest, OneSecondIsOneSecondWide) {
  AudioSegment segment(0, 0, {});
  // 96000 samples over 2 channels are 48000 frames, or one second. At 120 BPM that is two beats,
  // so a width of 960 means 480 units to a beat.
  ASSERT_EQ(Choose(segment, Write(QStringLiteral("second.wav"), WaveBytes(2, 48000, std::vector<short>(96000)))), 0);
  EXPECT_EQ(segment.frameCount, 48000);
  EXPECT_EQ(segment.width, 960) << "one second at 120 BPM";
}

TEST_F(AccompanimentTest, WhatCannotBeOpenedIsRefused) {
  // A folder with a .wav name exists but is no file, and /dev/zero can be opened but never reaches
  // an end, so existence alone must not be enough.
  QDir(dir.path()).mkdir(QStringLiteral("folder.wav"));
  const QString cases[] = {dir.path() + QStringLiteral("/missing.wav"), dir.path() + QStringLiteral("/folder.wav"),
                           QStringLiteral("/dev/zero")};
  for (const QString& path : cases) {
    SCOPED_TRACE(path.toStdString());
    messages.clear();
    AudioSegment segment(0, 0, {});
    EXPECT_EQ(Choose(segment, path), -2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"打开伴奏文件失败：路径不存在或文件被其他程序占用。");
  }
  // Cancelling has its own code, -1, distinct from a failure to open.
  kit::SetFileDialogResponder([](const kit::FileDialogRequest&) { return kit::FileDialogAnswer{IDCANCEL, {}}; });
  AudioSegment cancelled(0, 0, {});
  EXPECT_EQ(frame->SendMessage(WM_AUDIO_SEGMENT_CREATED, 0, reinterpret_cast<LPARAM>(&cancelled)), -1);
}

// A project's accompaniment is only read: no dialog, no conversion.
TEST_F(AccompanimentTest, AProjectNeverStartsTheConverter) {
  if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "no ffmpeg";
  const QString mp3 = MakeMp3(QStringLiteral("song.mp3"));
  // ADD_FAILURE does not leave the lambda, so an answer must still be returned.
  kit::SetFileDialogResponder([](const kit::FileDialogRequest&) {
    ADD_FAILURE() << "no dialog for a project's accompaniment";
    return kit::FileDialogAnswer{IDCANCEL, {}};
  });
  AudioSegment fromProject(3840, 960, mp3.toStdU16String());
  EXPECT_EQ(
      frame->SendMessage(WM_AUDIO_SEGMENT_CREATED, AUDIO_SEGMENT_FROM_PROJECT, reinterpret_cast<LPARAM>(&fromProject)),
      -3);
  EXPECT_EQ(Files(), QStringList{QStringLiteral("song.mp3")}) << "nothing converted";
  // Written only after the folder listing above, which expects the MP3 alone.
  const QString wav = Write(QStringLiteral("saved.wav"), WaveBytes(1, 48000, std::vector<short>(4800)));
  AudioSegment saved(3840, 0, wav.toStdU16String());
  EXPECT_EQ(frame->SendMessage(WM_AUDIO_SEGMENT_CREATED, AUDIO_SEGMENT_FROM_PROJECT, reinterpret_cast<LPARAM>(&saved)),
            0);
  EXPECT_EQ(saved.pos, 3840);
  EXPECT_EQ(saved.frameCount, 4800);
}

// The converted WAV takes a free name beside the MP3, so a WAV of the same
// name stays as it was; ".MP3" is converted as ".mp3" is.
TEST_F(AccompanimentTest, AnMp3BecomesAWavBesideIt) {
  if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "no ffmpeg";
  const QString mp3 = MakeMp3(QStringLiteral("song.mp3"));
  const std::string mine = "a file of the user's own";
  // The content is not wave data at all: the name counts as taken because the file exists,
  // whatever it holds.
  Write(QStringLiteral("song.wav"), mine);
  AudioSegment segment(0, 0, {});
  ASSERT_EQ(Choose(segment, mp3), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(CString(segment.path), CString((dir.path() + QStringLiteral("/song (1).wav")).toStdU16String()));
  EXPECT_EQ(segment.channels, 1);
  EXPECT_EQ(segment.sampleRate, 48000);
  // The tolerance of 2400 frames is 50 ms at 48000 Hz.
  EXPECT_NEAR(segment.frameCount, 48000, 2400) << "one second, give or take the coder's padding";
  QFile kept(dir.path() + QStringLiteral("/song.wav"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll().toStdString(), mine);

  // The base name differs from song, so LOUD.wav is free and no number is added.
  ASSERT_TRUE(QFile::copy(mp3, dir.path() + QStringLiteral("/LOUD.MP3")));
  AudioSegment loud(0, 0, {});
  ASSERT_EQ(Choose(loud, dir.path() + QStringLiteral("/LOUD.MP3")), 0);
  EXPECT_EQ(CString(loud.path), CString((dir.path() + QStringLiteral("/LOUD.wav")).toStdU16String()));
}

// Only an existing local file named by an absolute path reaches FFmpeg, so
// neither an option nor an address can be slipped in as its input.
TEST_F(AccompanimentTest, HostileMp3PathsAreRefused) {
  if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "no ffmpeg";
  MakeMp3(QStringLiteral("-song.mp3"));
  // With the folder made current, the relative "-song.mp3" names a file that does exist, so its
  // refusal comes from the form of the path and not from a missing file.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QString cases[] = {
      QStringLiteral("-song.mp3"),
      QStringLiteral("-i.mp3"),
      QStringLiteral("http://127.0.0.1:9/song.mp3"),
      QStringLiteral("file:") + dir.path() + QStringLiteral("/-song.mp3"),
      QStringLiteral("concat:") + dir.path() + QStringLiteral("/-song.mp3"),
      dir.path() + QStringLiteral("/missing.mp3"),
  };
  for (const QString& path : cases) {
    SCOPED_TRACE(path.toStdString());
    messages.clear();
    AudioSegment segment(0, 0, {});
    EXPECT_EQ(Choose(segment, path), -2);
    EXPECT_EQ(messages.size(), 1u);
  }
  // An exact listing also catches a partly written or empty output.
  EXPECT_EQ(Files(), QStringList{QStringLiteral("-song.mp3")}) << "nothing written";
  EnterWorkFolder();

  // The same file by its absolute name is converted.
  AudioSegment segment(0, 0, {});
  // The absolute path starts with a slash, so the dash in the file name is no obstacle and carries
  // over to the WAV.
  EXPECT_EQ(Choose(segment, dir.path() + QStringLiteral("/-song.mp3")), 0);
  EXPECT_EQ(CString(segment.path), CString((dir.path() + QStringLiteral("/-song.wav")).toStdU16String()));
}

}  // namespace
}  // namespace shell_test
