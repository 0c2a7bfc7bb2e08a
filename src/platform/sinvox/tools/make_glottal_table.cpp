// Writes the glottal wave tables as a source file of exact (hexadecimal)
// floats, so that the engine does not compute them in every process.
#include <cstdio>

#include "glottal_table.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_glottal_table <out.cpp>\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  const sinvox::GlottalTables tables = sinvox::ComputeGlottalTables();
  std::fprintf(out, "// Made by make_glottal_table.\n#include \"glottal_table.h\"\n\nnamespace sinvox {\n\n");
  std::fprintf(out, "const float kGlottalData[kGlottalLevels][kGlottalTableSize + 1][2] = {\n");
  for (const auto& table : tables) {
    std::fprintf(out, "{");
    for (const sinvox::GlottalPoint& p : table) std::fprintf(out, "{%af,%af},\n", double(p.value), double(p.slope));
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n\n}  // namespace sinvox\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
