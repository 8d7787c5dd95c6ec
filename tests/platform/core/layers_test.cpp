#include "platform/core/layers.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/log.h"
#include "platform/math/ray.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"

namespace sky {
namespace {

// An object put on a layer by its constant (as the scenes do) is seen by a query for that layer's
// name and by no other name, and reads back under that name.
TEST(Layers, ANamedLayerSelectsExactlyTheObjectsOnIt) {
  struct Case {
    const char* name;
    int layer;
  };
  const Case cases[] = {{"Default", kDefaultLayer}, {"Water", kWaterLayer}, {"UI", kUILayer}};
  test::PhysicsScene s;
  float z = 5.0f;
  for (const Case& c : cases) {
    s.Box(c.name, glm::vec3(0.0f, 0.0f, z)).SetLayer(c.layer);
    z += 5.0f;
  }
  const Ray ray(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<RaycastHit> hit = s.physics.Raycast(ray, LayerMask(c.name));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), c.name);
    EXPECT_EQ(LayerName(hit->object->layer()), c.name);
    // Every other name's mask misses this object: no two names share a bit.
    for (const Case& other : cases) {
      if (&other == &c) continue;
      const std::optional<RaycastHit> otherHit = s.physics.Raycast(ray, LayerMask(other.name));
      ASSERT_TRUE(otherHit.has_value());
      EXPECT_NE(otherHit->object->name(), c.name) << other.name;
    }
  }
  // The layers the game does not name carry no name.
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
