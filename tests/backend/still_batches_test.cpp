/*
 * Checks how meshes that hold still are merged into batches by patch, while moving, see-through
 * and large ones stay loose. Each test collects a draw list and hands it to Update together with
 * the view, then reads the batches and the loose items. The batches object remembers earlier
 * updates, so the number and order of frames matter: stillness, settling and the changed flags all
 * depend on what came before.
 */
#include "backend/still_batches.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"

namespace sky {
namespace {

// A camera at the origin looking down +Z; unit boxes in front of it, two patches apart.
class StillBatchesWorld : public ::testing::Test {
 protected:
  StillBatchesWorld() {
    Entity& eye = world.Create("Camera");
    camera = &eye.Add<Camera>();
    camera->farClip = 200.0f;
  }
  // Every box gets a mesh of its own, so merging cannot rest on the meshes being shared.
  Entity& Box(glm::vec3 position, Color color = Color(1.0f), glm::vec3 size = glm::vec3(1.0f)) {
    Entity& o = world.Create("Box");
    o.transform().SetPosition(position);
    o.Add<MeshHolder>(std::make_shared<const Mesh>(Mesh::Box(size)));
    o.Add<MeshDrawer>(color);
    return o;
  }
  // Update works from the list, so Collect goes first to pick up any move made since the last
  // frame. The false marks the view as perspective.
  void Frame() {
    list.Collect(world, *camera);
    batches.Update(list, StillBatches::View{glm::vec3(0, 0, 1), false});
  }
  size_t Members() const {
    size_t n = 0;
    for (const auto& [key, batch] : batches.batches()) n += batch.members;
    return n;
  }
  // Counts the batches rebuilt by the latest Update alone, so it must be read before the next one.
  int Changed() const {
    int n = 0;
    for (const auto& [key, batch] : batches.batches()) n += batch.changed;
    return n;
  }

  World world;
  Camera* camera = nullptr;
  SceneDrawList list;
  StillBatches batches;
};

TEST_F(StillBatchesWorld, StillMeshesMergeByPatchAndAMovingOneLeavesOnlyItsOwn) {
  Box({0.5f, 0, 10.5f});
  Entity& mover = Box({1.5f, 0, 10.5f});
  Box({20.5f, 0, 10.5f});  // another patch
  Frame();
  EXPECT_EQ(batches.batches().size(), 2u) << "meshes seen for the first time count as still";
  EXPECT_EQ(Members(), 3u);
  EXPECT_TRUE(batches.loose().empty());
  Frame();
  EXPECT_EQ(Changed(), 0) << "nothing moved: nothing merged again";

  // Moves up only, so the box stays over the same patch and can later return to the batch it left.
  mover.transform().SetPosition({1.5f, 1.0f, 10.5f});
  Frame();
  EXPECT_EQ(Members(), 2u);
  EXPECT_EQ(batches.loose().size(), 1u);
  EXPECT_EQ(Changed(), 1) << "only the mover's batch is merged again";
  // The frame that saw the move does not count towards settling: kSettleFrames - 1 still frames
  // leave the box loose, and the next one merges it.
  for (int i = 0; i < StillBatches::kSettleFrames - 1; ++i) Frame();
  EXPECT_EQ(batches.loose().size(), 1u) << "still settling";
  Frame();
  EXPECT_EQ(Members(), 3u) << "held still long enough: back in its batch";
}

TEST_F(StillBatchesWorld, SeeThroughAndLargeMeshesStayOnTheirOwn) {
  Box({0.5f, 0, 10.5f}, Color(1, 1, 1, 0.5f));
  // Opaque and still, so only its 60 by 60 footprint keeps it out of a batch.
  Box({0.5f, 0, 30.5f}, Color(1.0f), glm::vec3(60.0f, 1.0f, 60.0f));
  Frame();
  EXPECT_TRUE(batches.batches().empty());
  EXPECT_EQ(batches.loose().size(), 2u);
}

TEST_F(StillBatchesWorld, MergedGeometryIsInWorldSpaceColouredAndFacesOutEvenMirrored) {
  // A negative scale on one axis turns every triangle's winding round, so merging has to reverse
  // the index order to keep the faces outward.
  Box({0.5f, 0, 10.5f}, Color(0.5f, 1.0f, 1.0f, 1.0f)).transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  Frame();
  ASSERT_EQ(batches.batches().size(), 1u);
  const StillBatches::Batch& batch = batches.batches().begin()->second;
  // Six faces of two triangles with three indices each make 36.
  ASSERT_EQ(batch.indices.size(), 36u);
  for (const LitVertex& v : batch.vertices) {
    // The unit box centred at 0.5 has its corners at x 0 or 1 in world space, both 0.5 from the
    // centre; positions left in mesh space would fail.
    EXPECT_NEAR(std::abs(v.position.x - 0.5f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(v.color.r, 0.5f);
  }
  // Counter-clockwise seen from outside: each triangle's winding agrees with its vertices' normal.
  for (size_t t = 0; t < batch.indices.size(); t += 3) {
    const LitVertex& a = batch.vertices[batch.indices[t]];
    const LitVertex& b = batch.vertices[batch.indices[t + 1]];
    const LitVertex& c = batch.vertices[batch.indices[t + 2]];
    EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
  }
}

TEST_F(StillBatchesWorld, OrthographicViewDrawsFirstTheTrianglesFacingItAndTurningAtAllSortsAgain) {
  Box({0.5f, 0, 10.5f}).transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  // A triangle faces the eye when its normal, taken from the winding, points against the view
  // direction. The box is mirrored, so this also relies on the corrected winding.
  const auto facing = [](const StillBatches::Batch& batch, size_t t, glm::vec3 forward) {
    const glm::vec3 a = batch.vertices[batch.indices[t]].position;
    const glm::vec3 b = batch.vertices[batch.indices[t + 1]].position;
    const glm::vec3 c = batch.vertices[batch.indices[t + 2]].position;
    return glm::dot(glm::cross(b - a, c - a), forward) < 0.0f;
  };
  const glm::vec3 down = glm::normalize(glm::vec3(1, -1, 1));
  list.Collect(world, *camera);
  batches.Update(list, StillBatches::View{down, true});
  ASSERT_EQ(batches.batches().size(), 1u);
  // This reference is read again after later updates, so the batch must be re-sorted in its place,
  // not replaced by a new entry.
  const StillBatches::Batch& batch = batches.batches().begin()->second;
  ASSERT_EQ(batch.indices.size(), 36u) << "every triangle is kept, for the shadow map";
  // Looking along (1, -1, 1) shows the -X, +Y and -Z faces: 3 faces of 6 indices are 18. Indices
  // from seenEnd on belong to triangles turned away.
  EXPECT_EQ(batch.seenEnd, 18u) << "three faces of a box face an eye looking along a diagonal";
  for (size_t t = 0; t < batch.indices.size(); t += 3)
    EXPECT_EQ(facing(batch, t, down), t < batch.seenEnd) << "triangle " << t / 3;

  // A perspective eye may see any face; a small turn keeps the batch, as it did.
  const glm::vec3 turned = glm::normalize(glm::vec3(1.05f, -1, 1));
  batches.Update(list, StillBatches::View{down, false});
  EXPECT_EQ(Changed(), 1);
  // For a perspective view no triangle is set apart, so the seen part runs to the end of the
  // indices.
  EXPECT_EQ(batch.seenEnd, batch.indices.size());
  batches.Update(list, StillBatches::View{turned, false});
  EXPECT_EQ(Changed(), 0);
  // An orthographic eye's faces are sorted again on any turn.
  batches.Update(list, StillBatches::View{turned, true});
  EXPECT_EQ(Changed(), 1);
  // The same view a second time must leave the batch alone.
  batches.Update(list, StillBatches::View{turned, true});
  EXPECT_EQ(Changed(), 0);
  for (size_t t = 0; t < batch.indices.size(); t += 3)
    EXPECT_EQ(facing(batch, t, turned), t < batch.seenEnd) << "triangle " << t / 3;
}

TEST_F(StillBatchesWorld, MembersGoNearToFarAndEachMeshLastTriangleFirst) {
  Box({0.5f, 0, 11.5f});  // farther, made first
  Box({0.5f, 0, 10.5f});
  Frame();
  ASSERT_EQ(batches.batches().size(), 1u);
  const StillBatches::Batch& batch = batches.batches().begin()->second;
  // Two boxes of 36 indices; each box has 24 vertices, so indices 0 to 23 belong to the first one
  // merged and 24 to 47 to the second.
  ASSERT_EQ(batch.indices.size(), 72u);
  // The nearer box's vertices come first; within it, the triangles run from the mesh's last one.
  for (size_t i = 0; i < 24; ++i) EXPECT_LE(batch.vertices[i].position.z, 11.0f) << "the nearer box first";
  EXPECT_LT(batch.indices.front(), 24u);
  EXPECT_GE(batch.indices.back(), 24u);
  const Mesh box = Mesh::Box(glm::vec3(1.0f));
  // A box's last triangle starts at index 36 - 3 = 33, and the remainder by 24 gives the vertex
  // number within a single box.
  EXPECT_EQ(batch.indices[0] % 24, box.indices[33]);
}

}  // namespace
}  // namespace sky
