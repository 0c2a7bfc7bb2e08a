// The glottal tables the build keeps are the tables the code computes.
#include <gtest/gtest.h>

#include "glottal_table.h"

namespace sinvox {
namespace {

TEST(GlottalTables, KeptAsComputed) {
  const GlottalTables computed = ComputeGlottalTables();
  const GlottalTables& kept = Glottal();
  for (int k = 0; k < kGlottalLevels; ++k) {
    ASSERT_EQ(kept[k].size(), computed[k].size());
    for (size_t i = 0; i < computed[k].size(); ++i) {
      ASSERT_EQ(kept[k][i].value, computed[k][i].value) << "table " << k << " point " << i;
      ASSERT_EQ(kept[k][i].slope, computed[k][i].slope) << "table " << k << " point " << i;
    }
  }
}

}  // namespace
}  // namespace sinvox
