// Any bytes as a .nn file: no crash, no read outside them, and every note
// read has a terminated text and a pitch inside the key rows.
#include "import_file.h"
#include "nn_file.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Nn nn;
  if (!nn.Parse(data, size)) return 0;
  if (!(nn.GetTempo() > 0 && nn.GetTempo() <= kMaxImportBpm)) std::abort();
  for (const NnNote& note : nn.GetNotes()) {
    if (note.lyric.back() != 0 || std::strcmp(note.lyric.data(), note.pinyin.data()) != 0) std::abort();
    if (note.pitch < 0 || note.pitch > 127) std::abort();
  }
  return 0;
}
