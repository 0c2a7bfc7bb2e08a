// Any bytes as a MIDI file: no crash, no read outside them, and every track
// gives no more notes than it counted, each with a key and a length that fit.
#include "midi.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Midi midi;
  if (!midi.Parse(data, size)) return 0;
  if (midi.GetDivision() <= 0 || midi.GetTempo() < 0 || midi.GetTrackCount() > Midi::kMaxTracks) std::abort();
  std::vector<MidiNote> notes;
  for (int track = 0; track < midi.GetTrackCount(); ++track) {
    midi.GetTrackName(track);
    if (midi.GetTrackNotes(track, notes) != 1) std::abort();
    if (notes.size() != static_cast<std::size_t>(midi.GetTrackNoteCount(track))) std::abort();
    for (const MidiNote& note : notes) {
      if (note.key < 0 || note.key > 127 || note.start < 0 || note.length < 0) std::abort();
    }
  }
  return 0;
}
