/*
 * Checks when a mesh counts as having flat faces, first on vertex lists written by hand and then
 * on vertices LitVertex::Of makes from a Mesh. The answer depends on the vertices and the indices
 * together.
 */
#include "backend/lit_vertex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace sky {
namespace {

TEST(LitVertex, FlatFacesOnlyWhenEachTriangleHasOneNormalAndOneColour) {
  const glm::vec3 up(0, 1, 0), side(1, 0, 0);
  const glm::vec4 white(1), red(1, 0, 0, 1);
  const std::vector<LitVertex> quad = {
      {{0, 0, 0}, up, white}, {{1, 0, 0}, up, white}, {{1, 0, 1}, up, white}, {{0, 0, 1}, up, white}};
  // Corner 2 belongs to both triangles, corner 3 only to the second. So leaving out 0, 2, 3 makes
  // the painted quad flat again.
  std::vector<LitVertex> bent = quad, painted = quad;
  bent[2].normal = side;
  painted[3].color = red;
  const struct {
    std::string name;
    std::vector<LitVertex> vertices;
    std::vector<uint32_t> indices;
    bool flat;
  } cases[] = {
      {"one normal, one colour", quad, {0, 1, 2, 0, 2, 3}, true},
      {"no triangles", quad, {}, true},
      {"a corner bent", bent, {0, 1, 2, 0, 2, 3}, false},
      {"a corner painted", painted, {0, 1, 2, 0, 2, 3}, false},
      {"the painted corner unused", painted, {0, 1, 2}, true},
      {"an index past the end", quad, {0, 1, 7}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(LitVertex::FlatFaces(c.vertices, c.indices), c.flat) << c.name;
}

TEST(LitVertex, BoxHasFlatFacesAndSharedCornersDoNot) {
  const Mesh box = Mesh::Box({1, 2, 3});
  EXPECT_TRUE(LitVertex::FlatFaces(LitVertex::Of(box), box.indices));
  // Without normals each corner gets the mean of its triangles' normals.
  Mesh tent;
  // The triangles face along (1, -1, -1) and (-1, -1, -1), up to sign, and share corners 1 and 3.
  // Those get the mean while corner 0 keeps its own triangle's normal.
  tent.positions = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  tent.indices = {0, 1, 3, 3, 1, 2};
  EXPECT_FALSE(LitVertex::FlatFaces(LitVertex::Of(tent), tent.indices));
}

}  // namespace
}  // namespace sky
