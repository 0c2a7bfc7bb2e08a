// ReadProject on any bytes: no crash, no read past the end, no leak; and
// whatever it reads writes out in a form that reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "project_file.h"
#include "zova_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CZovaDoc doc;
  if (ReadProjectBytes(&doc, data, size) != PROJECT_READ) return 0;
  std::vector<std::uint8_t> once;
  WriteProjectBytes(doc, once);
  CZovaDoc again;
  if (ReadProjectBytes(&again, once.data(), once.size()) != PROJECT_READ) __builtin_trap();
  std::vector<std::uint8_t> twice;
  WriteProjectBytes(again, twice);
  if (twice != once) __builtin_trap();
  return 0;
}
