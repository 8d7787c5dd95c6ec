/*
 * These tests check the bounds, the generated box and the validation messages of a mesh. The box
 * test relies on Validate and ComputeBounds-style results as well as on geometry, and the
 * validation test starts from a good box and damages it in one way per case.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace sky {
namespace {

TEST(Mesh, BoundsHoldEveryPosition) {
  Mesh mesh;
  mesh.ComputeBounds();
  EXPECT_EQ(mesh.bounds(), Bounds());  // nothing: a zero box at the origin
  mesh.positions = {{1, 2, 3}, {-1, 0, 5}, {0, 4, 4}};
  mesh.ComputeBounds();
  // The corners are taken per axis and need not be mesh points: the lowest x and y come from the
  // second position, the lowest z from the first.
  EXPECT_EQ(mesh.bounds().Min(), glm::vec3(-1, 0, 3));
  EXPECT_EQ(mesh.bounds().Max(), glm::vec3(1, 4, 5));
}

TEST(Mesh, BoxFacesPointOutwardAndWindCounterClockwise) {
  const glm::vec3 center(1, 0.5f, -2);
  const Mesh box = Mesh::Box({2, 1, 4}, center);
  EXPECT_EQ(box.Validate(), "");
  EXPECT_EQ(box.triangleCount(), 12u);
  EXPECT_EQ(box.bounds().center, center);
  EXPECT_EQ(box.bounds().extents, glm::vec3(1, 0.5f, 2));
  for (size_t t = 0; t < box.indices.size(); t += 3) {
    const glm::vec3 a = box.positions[box.indices[t]];
    const glm::vec3 b = box.positions[box.indices[t + 1]];
    const glm::vec3 c = box.positions[box.indices[t + 2]];
    const glm::vec3 normal = box.normals[box.indices[t]];
    // Corners that run counter-clockwise seen from outside give a cross product along the outward
    // normal. A flipped winding would make this negative.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), normal), 0.0f) << "triangle " << t / 3;
    // The normal must also point away from the box's centre, otherwise winding and normal could
    // both be inverted and still agree.
    EXPECT_GT(glm::dot((a + b + c) / 3.0f - center, normal), 0.0f) << "triangle " << t / 3;
  }
}

TEST(Mesh, ValidateNamesWhatCannotBeDrawn) {
  struct Case {
    const char* what;
    void (*spoil)(Mesh&);
    const char* expected;
  };
  // A box has four vertices of its own per face, 24 in all, so index 24 is the first one past the
  // end.
  const Case cases[] = {
      {"index out of range", [](Mesh& m) { m.indices[4] = 24; }, "index 24 is out of range"},
      {"partial triangle", [](Mesh& m) { m.indices.pop_back(); },
       "indices are not a whole number of triangles"},
      {"normals short", [](Mesh& m) { m.normals.pop_back(); }, "normals do not match the positions"},
      {"colours short", [](Mesh& m) { m.colors.assign(3, glm::vec4(1)); },
       "colors do not match the positions"},
      {"uvs long", [](Mesh& m) { m.uvs.push_back({}); }, "uvs do not match the positions"},
      {"no colours is fine", [](Mesh& m) { m.colors.clear(); }, ""},
  };
  for (const Case& c : cases) {
    Mesh mesh = Mesh::Box({1, 1, 1});
    c.spoil(mesh);
    EXPECT_EQ(mesh.Validate(), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace sky
