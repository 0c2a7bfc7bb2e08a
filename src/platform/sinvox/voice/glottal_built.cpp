/*
 * Copies the constant array into one vector per level on the first call, guard samples included,
 * and returns that copy afterwards.
 */
#include "glottal_table.h"

namespace sinvox {

const GlottalTables& Glottal() {
  static const GlottalTables tables = [] {
    GlottalTables out;
    for (int k = 0; k < kGlottalLevels; ++k) {
      out[k].resize(kGlottalTableSize + 1);
      for (int i = 0; i <= kGlottalTableSize; ++i) out[k][i] = {kGlottalData[k][i][0], kGlottalData[k][i][1]};
    }
    return out;
  }();
  return tables;
}

}  // namespace sinvox
