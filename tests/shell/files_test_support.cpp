/*
 * Opens a main window whose file dialogs are answered by the test, and offers a known project to
 * put in it. The responder is installed before the window opens; it records each request and then
 * takes the next queued answer. Bytes and ReadBackBytes use the same writer, so a project in
 * memory and one on disk can be compared directly.
 */
#include "files_test_support.h"

#include <QFile>

#include "answers.h"
#include "fixed_text.h"
#include "project_file.h"
#include "speech_line.h"
#include "voices.h"
#include "zova_app.h"

namespace shell_test {

void ProjectTest::SetUp() {
  ShellTest::SetUp();
  // The path is a global that outlives the window, so it is cleared both here and in TearDown to
  // keep tests independent.
  g_projectPath.clear();
  kit::SetFileDialogResponder([this](const kit::FileDialogRequest& request) {
    dialogs.push_back(request);
    if (dialogAnswers.empty()) return kit::FileDialogAnswer{IDCANCEL, CString()};
    kit::FileDialogAnswer next = dialogAnswers.front();
    dialogAnswers.pop_front();
    return next;
  });
  OpenMainFrame();
}

void ProjectTest::TearDown() {
  ShellTest::TearDown();
  g_projectPath.clear();
}

SingSegment* ProjectTest::SongSegment() {
  for (int i = 0; i < Doc().GetTrackCount(); ++i) {
    TrackData* track = Doc().GetTrack(i);
    // Singing tracks without segments are passed over; if none has one, the result is null.
    if (track->GetType() == SEGMENT_SING && track->GetCount() > 0) return static_cast<SingSegment*>(track->GetAt(0));
  }
  return nullptr;
}

void ProjectTest::BuildProject() {
  CZovaDoc& doc = Doc();
  TrackData* talk = doc.GetTrack(0);
  for (int pos : {5000, 9000}) {
    std::unique_ptr<SpeakSegment> line = SpeakSegment::Create(nullptr, pos, 960);
    SetFixedText(line->name, g_speechVoiceNames.at(0));
    line->engine = LoadSpeechVoice(0);
    ASSERT_EQ(SetSpeakSegmentText(line.get(), pos == 5000 ? u"你好" : u"再见了", &doc), 1);
    // release() hands the line over to the track.
    ASSERT_GE(talk->AddSegment(line.release()), 0);
  }
  // Moved by the user into the first bar, where a new line would not go.
  talk->GetAt(0)->pos = 480;
  for (int i = 0; i < 4; ++i) {
    auto* note = new Note;
    note->start = i * 480;
    note->length = 480;
    // The keys run 70, 68, 66, 64, with the notes end to end from tick 0 to 1920.
    note->key = 70 - 2 * i;
    doc.AddNote(note, SongSegment(), true);
  }
  doc.AddTempo(new Tempo{3840, 9050});
  doc.AddBeat(new Beat{2, 3, 4});
  doc.SetModifiedFlag(1);
}

std::vector<std::uint8_t> ProjectTest::Bytes() {
  std::vector<std::uint8_t> bytes;
  WriteProjectBytes(Doc(), bytes);
  return bytes;
}

std::vector<std::uint8_t> ProjectTest::ReadBackBytes(const QString& path) {
  // A separate document leaves the window's project alone. The check is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  CZovaDoc doc;
  EXPECT_EQ(ReadProject(&doc, path.toStdU16String()), PROJECT_READ);
  std::vector<std::uint8_t> bytes;
  WriteProjectBytes(doc, bytes);
  return bytes;
}

void ProjectTest::WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

}  // namespace shell_test
