// Writes the fuzz target's seeds into the folder given: small valid
// projects that together hold every kind of record.
#include <iterator>
#include <string>

#include "ansi_text.h"
#include "fixed_text.h"
#include "project_file.h"
#include "zova_doc.h"

namespace {

void AddTimeline(CZovaDoc& doc) {
  doc.AddTempo(new Tempo{0, 12000});
  doc.AddBeat(new Beat{0, 4, 4});
}

void AddSpeech(CZovaDoc& doc) {
  auto* track = new SpeakTrackData(&doc);
  auto* line = new SpeakSegment(1920, 960);
  SetFixedText(line->name, u"小云");
  line->text = u"你好";
  line->phonemes.push_back(new PhonemeRecord{u"ni3", 50, 50, 50, 50, 50, 50, 0});
  line->phonemes.push_back(new PhonemeRecord{u"hao3", 60, 40, 30, 50, 50, 50, 1});
  track->AddSegment(line);
  doc.AddTrack(track, TrackKey{});
}

void AddSong(CZovaDoc& doc) {
  auto* track = new SingTrackData(&doc);
  auto* segment = new SingSegment(1920, 3840);
  // Two notes that meet without gap or overlap: the first runs from 0 to 480 on key 60, the second
  // from 480 to 960 on key 61.
  for (int i = 0; i < 2; ++i) {
    auto* note = new Note;
    note->start = i * 480;
    note->length = 480;
    note->key = 60 + i;
    note->timing[0] = {10, 12, 0};
    doc.AddNote(note, segment, true);
  }
  segment->pitGenerated = new ParamLine{{0, 6700}, {480, 6600}};
  // The new point goes in second place, ahead of whatever followed the first. The list must
  // already hold a point here, as there is no step past the begin of an empty one.
  segment->volUser->insert(std::next(segment->volUser->begin()), LinePoint{500, 30});
  (void)track->SetSingleSegment(segment);
  doc.AddTrack(track, TrackKey{});
}

void AddAccompaniment(CZovaDoc& doc) {
  auto* track = new AudioTrackData(&doc);
  (void)track->SetSingleSegment(new AudioSegment(0, 9600, u"伴奏.wav"));
  doc.AddTrack(track, TrackKey{});
}

// Each seed starts from a fresh document that already has the timeline, so fill adds only its own
// records and nothing carries over between seeds.
bool Write(const std::string& folder, const char* name, void (*fill)(CZovaDoc&)) {
  CZovaDoc doc;
  AddTimeline(doc);
  fill(doc);
  return WriteProject(&doc, FromUtf8(folder + "/" + name)) == PROJECT_WRITTEN;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  bool ok = Write(folder, "timeline.zvp", [](CZovaDoc&) {});
  // The write stands before ok, so a failed seed does not keep the later ones from being written;
  // it only turns the exit code to 1.
  ok = Write(folder, "speech.zvp", AddSpeech) && ok;
  ok = Write(folder, "song.zvp", AddSong) && ok;
  ok = Write(folder, "accompaniment.zvp", AddAccompaniment) && ok;
  ok = Write(folder, "all.zvp",
             [](CZovaDoc& doc) {
               AddSpeech(doc);
               AddSong(doc);
               AddAccompaniment(doc);
             }) &&
       ok;
  return ok ? 0 : 1;
}
