#include "platform/core/layers.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace sky {
namespace {

TEST(Layers, NamedLayersHaveTheirFixedIndices) {
  struct Case {
    const char* name;
    int index;
  };
  const Case cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(LayerIndex(c.name), c.index) << c.name;
    EXPECT_EQ(LayerName(c.index), c.name) << c.index;
    EXPECT_EQ(LayerMask(c.name), 1u << c.index) << c.name;
  }
  EXPECT_EQ(LayerName(3), "");
  EXPECT_EQ(LayerName(32), "");
}

TEST(Layers, UnknownNamesSelectNothingAndAreReported) {
  LogCapture log;
  EXPECT_EQ(LayerIndex("water"), -1);
  EXPECT_TRUE(log.ContainsError("Layer \"water\" does not exist."));
  EXPECT_EQ(LayerMask("Default", "Nowhere", "Water"), 0b10001u);
  EXPECT_EQ(LayerMask(), 0u);
}

TEST(Layers, BitsCoverThirtyTwoLayersAndNothingElse) {
  EXPECT_EQ(LayerBit(0), 1u);
  EXPECT_EQ(LayerBit(31), 0x80000000u);
  EXPECT_EQ(LayerBit(32), 0u);
  EXPECT_EQ(LayerBit(-1), 0u);
  EXPECT_EQ(kDefaultRaycastLayers & LayerMask("Ignore Raycast"), 0u);
  EXPECT_EQ(kDefaultRaycastLayers | LayerMask("Ignore Raycast"), kAllLayers);
}

}  // namespace
}  // namespace sky
