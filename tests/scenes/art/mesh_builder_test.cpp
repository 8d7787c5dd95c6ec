/*
 * Checks the geometry MeshBuilder produces from its vertices and indices alone. Shapes are added
 * to a builder, Build() gives the mesh, and a shared helper walks its triangles, comparing winding
 * and normals with a point known to lie inside. A flat piece has no inside, so the quad test
 * supplies a point behind the face and the decal test compares positions instead.
 */
#include "scenes/art/mesh_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>

namespace sky {
namespace {

// Every triangle winds counter-clockwise seen from where its normal points (the backend culls the
// others), and points away from `inside`.
void ExpectFacesOutward(const Mesh& mesh, glm::vec3 inside, const std::string& what) {
  // These checks leave the helper early on a mismatch, since the loop reads normals by position
  // index.
  ASSERT_EQ(mesh.Validate(), "") << what;
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << what;
  ASSERT_EQ(mesh.colors.size(), mesh.positions.size()) << what;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.positions[mesh.indices[t]];
    const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
    const glm::vec3 n = mesh.normals[mesh.indices[t]];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << what << " triangle " << t / 3;
    // The triangle's centre must lie on the normal's side of `inside`. This suits convex solids; a
    // concave shape could fail here with correct faces.
    EXPECT_GT(glm::dot((a + b + c) / 3.0f - inside, n), 0.0f) << what << " triangle " << t / 3;
  }
}

TEST(MeshBuilder, WindsEveryFaceOfItsSolidsTowardTheOutside) {
  const Color white(1.0f);
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> add;
    glm::vec3 inside;
  };
  // The box is given by its centre, the others by the middle of their base, so their inside points
  // lie above it. Pyramid and cone close to a point at the top, where a triangle without area
  // would fail the strict winding check.
  const Case cases[] = {
      {"box",
       [&](MeshBuilder& b) {
         b.AddBox({1, 2, 3}, {2, 1, 4}, white);
       },
       {1, 2, 3}},
      {"frustum",
       [&](MeshBuilder& b) {
         b.AddFrustum({0, 0, 0}, {2, 3}, {1, 1}, 1.0f, white);
       },
       {0, 0.4f, 0}},
      {"pyramid",
       [&](MeshBuilder& b) {
         b.AddFrustum({0, 0, 0}, {2, 2}, {0, 0}, 1.5f, white);
       },
       {0, 0.3f, 0}},
      {"gable along X",
       [&](MeshBuilder& b) {
         b.AddGableRoof({0, 1, 0}, {2, 2}, 0.7f, true, white, white);
       },
       {0, 1.2f, 0}},
      {"gable along Z",
       [&](MeshBuilder& b) {
         b.AddGableRoof({0, 1, 0}, {2, 3}, 0.5f, false, white, white);
       },
       {0, 1.15f, 0}},
      {"cylinder",
       [&](MeshBuilder& b) {
         b.AddCylinder({0, 0, 0}, 0.5f, 0.5f, 2.0f, 12, white);
       },
       {0, 1, 0}},
      {"cone",
       [&](MeshBuilder& b) {
         b.AddCylinder({0, 0, 0}, 0.5f, 0.0f, 1.2f, 8, white);
       },
       {0, 0.3f, 0}},
      {"dome",
       [&](MeshBuilder& b) {
         b.AddDome({0, 0, 0}, 1.0f, 16, 4, white);
       },
       {0, 0.3f, 0}},
  };
  for (const Case& c : cases) {
    MeshBuilder builder;
    c.add(builder);
    ExpectFacesOutward(*builder.Build(), c.inside, c.name);
  }
}

TEST(MeshBuilder, TakesCornersInEitherOrderAndFacesThemTheWayAsked) {
  for (const glm::vec3 outward : {glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
    MeshBuilder builder;
    // Clockwise seen from +Z.
    builder.AddQuad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, Color(1.0f), outward);
    const auto mesh = builder.Build();
    ASSERT_EQ(mesh->triangleCount(), 2u);
    EXPECT_EQ(mesh->normals[0], outward);
    // A point one unit behind the quad's middle serves as the inside, and changes sides with
    // `outward`.
    ExpectFacesOutward(*mesh, glm::vec3(0.5f, 0.5f, 0.0f) - outward, "quad");
  }
}

TEST(MeshBuilder, LiftsDecalsOffTheirFaceAndStacksLayers) {
  MeshBuilder builder;
  builder.AddDecal({0, 0.5f, 1.0f}, {0, 0, 1}, {0.4f, 0.2f}, Color(1.0f));
  builder.AddDecal({0, 0.5f, 1.0f}, {0, 0, 1}, {0.2f, 0.1f}, Color(1.0f), 1);
  const auto mesh = builder.Build();
  ASSERT_EQ(mesh->positions.size(), 8u);
  // Each decal has four corners, so index 4 is the first corner of the second one.
  const float first = mesh->positions[0].z, second = mesh->positions[4].z;
  EXPECT_GT(first, 1.0f);
  EXPECT_GT(second, first);
  // Faces at equal depth would flicker against each other; even the second layer stays within 0.02
  // of the face.
  EXPECT_LT(second, 1.02f);
  EXPECT_NEAR(mesh->bounds().Size().x, 0.4f, 1e-5f);
  EXPECT_NEAR(mesh->bounds().Size().y, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace sky
