/*
 * Checks the building, drone and scenery meshes on their data alone, without drawing them. One
 * helper tests that a mesh can be drawn. The tests then hold the blocks of each type to the size
 * and origin that stacking relies on, the types to visible differences, and type numbers to
 * wrapping round.
 */
#include "scenes/art/building_art.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <string>
#include <tuple>

#include "scenes/art/drone_art.h"
#include "scenes/art/scenery_art.h"

namespace sky {
namespace {

// A failed ASSERT returns from this helper only, so the caller goes on to the next mesh. The size
// checks come before the loop, which reads positions and normals by the same index.
void ExpectDrawable(const Mesh& mesh, const std::string& what) {
  ASSERT_EQ(mesh.Validate(), "") << what;
  ASSERT_GT(mesh.triangleCount(), 0u) << what;
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << what;
  ASSERT_EQ(mesh.colors.size(), mesh.positions.size()) << what;
  int backwards = 0;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.positions[mesh.indices[t]];
    const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
    // The cross product points to the side from which the corners run counter-clockwise. Zero or
    // less means that it opposes the first corner's normal, or that the triangle has no area.
    if (glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[t]]) <= 0.0f) ++backwards;
  }
  EXPECT_EQ(backwards, 0) << what << ": triangles wound against their normals would be culled";
}

TEST(BuildingArt, EveryMeshIsDrawable) {
  for (int type = 0; type < BuildingArt::kTypeCount; ++type) {
    const std::string name(BuildingArt::Style(type).name);
    ExpectDrawable(*BuildingArt::FirstBlock(type), name + " first block");
    ExpectDrawable(*BuildingArt::MiddleBlock(type), name + " middle block");
    ExpectDrawable(*BuildingArt::RoofBlock(type), name + " roof block");
    ExpectDrawable(*BuildingArt::CompletedBuilding(type), name + " finished building");
  }
  ExpectDrawable(*DroneArt::Drone(), "drone");
  ExpectDrawable(*SceneryArt::Ground(), "ground");
  ExpectDrawable(*SceneryArt::TowerBase(), "tower base");
  ExpectDrawable(*SceneryArt::Trees(), "trees");
  ExpectDrawable(*SceneryArt::Skyline(), "skyline");
}

// The tower compares block origins and the spawner hangs a block by its mesh box's centre: every
// block must be one storey centred in X and Z, or a block dropped straight would land off line.
TEST(BuildingArt, BlocksAreOneStoreyCentredOnTheirOrigin) {
  for (int type = 0; type < BuildingArt::kTypeCount; ++type) {
    const BuildingStyle& style = BuildingArt::Style(type);
    const struct {
      const char* what;
      Bounds box;
      bool roof;
    } blocks[] = {{"first", BuildingArt::FirstBlock(type)->bounds(), false},
                  {"middle", BuildingArt::MiddleBlock(type)->bounds(), false},
                  {"roof", BuildingArt::RoofBlock(type)->bounds(), true}};
    for (const auto& b : blocks) {
      const std::string what = std::string(style.name) + " " + b.what;
      EXPECT_NEAR(b.box.center.x, 0.0f, 1e-4f) << what;
      EXPECT_NEAR(b.box.center.z, 0.0f, 1e-4f) << what;
      // A storey is one unit high with the origin at half its height, so blocks stacked one unit
      // apart meet at -0.5 and 0.5.
      EXPECT_NEAR(b.box.Min().y, -0.5f, 1e-5f) << what;
      // A roof may overhang by about 0.1 on each side, where the other blocks must keep to the
      // footprint. footprint.y is the depth along Z.
      EXPECT_NEAR(b.box.Size().x, style.footprint.x, b.roof ? 0.2f : 0.03f) << what;
      EXPECT_NEAR(b.box.Size().z, style.footprint.y, b.roof ? 0.2f : 0.03f) << what;
      if (b.roof) {
        EXPECT_GT(b.box.Max().y, 0.7f) << what << ": a roof on top";
      } else {
        EXPECT_NEAR(b.box.Max().y, 0.5f, 1e-5f) << what;
      }
    }
    const Bounds model = BuildingArt::CompletedBuilding(type)->bounds();
    // Unlike a block, the finished model has its origin at its foot.
    EXPECT_NEAR(model.Min().y, 0.0f, 1e-5f) << style.name;
    EXPECT_GT(model.Max().y, 3.2f) << style.name;
  }
}

TEST(BuildingArt, TheNineTypesLookDifferent) {
  std::set<std::tuple<float, float, float, size_t>> silhouettes;
  for (int type = 0; type < BuildingArt::kTypeCount; ++type) {
    const Bounds roof = BuildingArt::RoofBlock(type)->bounds();
    // The set drops equal entries, so two roofs with the same size and triangle count would leave
    // it short of kTypeCount.
    silhouettes.insert(
        {roof.Size().x, roof.Size().z, roof.Size().y, BuildingArt::RoofBlock(type)->triangleCount()});
    for (int other = 0; other < type; ++other) {
      const BuildingStyle& a = BuildingArt::Style(type);
      const BuildingStyle& b = BuildingArt::Style(other);
      EXPECT_NE(a.roofShape, b.roofShape) << a.name << " / " << b.name;
      EXPECT_GT(glm::distance(a.wall, b.wall), 0.1f) << a.name << " / " << b.name;
      EXPECT_GT(glm::distance(a.frameColor, b.frameColor), 0.2f) << a.name << " / " << b.name;
    }
  }
  EXPECT_EQ(silhouettes.size(), static_cast<size_t>(BuildingArt::kTypeCount));
}

TEST(BuildingArt, StyleIndicesWrapAroundTheNineTypes) {
  EXPECT_EQ(&BuildingArt::Style(9), &BuildingArt::Style(0));
  EXPECT_EQ(&BuildingArt::Style(13), &BuildingArt::Style(4));
  // In C++ the remainder of -1 is negative, so wrapping to 8 takes more than a plain %.
  EXPECT_EQ(&BuildingArt::Style(-1), &BuildingArt::Style(8));
  EXPECT_EQ(BuildingArt::FirstBlock(10), BuildingArt::FirstBlock(1));
}

}  // namespace
}  // namespace sky
