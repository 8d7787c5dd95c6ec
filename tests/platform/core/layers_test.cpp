#include "platform/core/layers.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace sky {
namespace {

TEST(Layers, EachNamedLayerHasItsOwnBitAndItsNameBack) {
  const char* names[] = {"Default", "Water", "UI"};
  uint32_t seen = kNoLayers;
  for (const char* name : names) {
    const int index = LayerIndex(name);
    EXPECT_EQ(LayerName(index), name);
    EXPECT_EQ(LayerMask(name), LayerBit(index)) << name;
    EXPECT_EQ(seen & LayerMask(name), 0u) << name << " shares a bit";
    seen |= LayerMask(name);
  }
  EXPECT_EQ(LayerIndex("Water"), kWaterLayer);
  EXPECT_EQ(LayerIndex("UI"), kUILayer);
  EXPECT_EQ(LayerName(kLayerCount - 1), "");
  EXPECT_EQ(LayerName(kLayerCount), "");
}

TEST(Layers, UnknownNamesSelectNothingAndAreReported) {
  LogCapture log;
  EXPECT_EQ(LayerIndex("water"), -1);
  EXPECT_TRUE(log.ContainsError("Layer \"water\" does not exist."));
  EXPECT_EQ(LayerMask("Default", "Nowhere", "Water"), LayerBit(kDefaultLayer) | LayerBit(kWaterLayer));
  EXPECT_EQ(LayerMask(), 0u);
}

TEST(Layers, BitsCoverThirtyTwoLayersAndNothingElse) {
  EXPECT_EQ(LayerBit(0), 1u);
  EXPECT_EQ(LayerBit(31), 0x80000000u);
  EXPECT_EQ(LayerBit(32), 0u);
  EXPECT_EQ(LayerBit(-1), 0u);
}

}  // namespace
}  // namespace sky
