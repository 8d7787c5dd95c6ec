/*
 * Builds small worlds and checks what a draw list takes from them, how it orders and bounds it,
 * and how live particles turn into camera-facing quads. The world tests fill the fixture's world,
 * run Collect with its camera, then read the items and the two draw orders, which hold indices
 * into those items. Collect has to run again after a world step before the list is read for the
 * new frame. The last test steps the world itself to compare where a freshly thrown block is drawn
 * with where its transform stands.
 */
#include "backend/scene_draw_list.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "backend/particle_batch.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/particle_effect.h"

namespace sky {
namespace {

// A camera at the origin looking down +Z, and unit boxes placed in front of it.
class SceneDrawListWorld : public ::testing::Test {
 protected:
  SceneDrawListWorld() {
    Entity& eye = world.Create("Camera");
    camera = &eye.Add<Camera>();
    camera->farClip = 100.0f;
  }
  Entity& Box(const std::string& name, glm::vec3 position, Color color = Color(1.0f)) {
    Entity& o = world.Create(name);
    o.transform().SetPosition(position);
    o.Add<MeshHolder>(box);
    o.Add<MeshDrawer>(color);
    return o;
  }
  // Turns an order's indices into names, so an order and the items it indexes must come from the
  // same Collect.
  std::vector<std::string> Names(const std::vector<size_t>& order) const {
    std::vector<std::string> names;
    for (size_t i : order) names.push_back(NameOf(list.items()[i]));
    return names;
  }
  // Finds the owner by the address of the holder's own mesh pointer, not by the mesh it points to.
  // All boxes share one mesh, so comparing meshes would give every item the name of the first box.
  std::string NameOf(const SceneDrawList::Item& item) const {
    for (const auto& o : world.objects())
      if (const MeshHolder* f = o->Get<MeshHolder>(); f && &f->mesh == item.mesh) return o->name();
    return "?";
  }

  World world;
  Camera* camera = nullptr;
  std::shared_ptr<const Mesh> box = std::make_shared<const Mesh>(Mesh::Box(glm::vec3(1.0f)));
  // Declared after the world and so destroyed before it, while the mesh holders its items point
  // into still exist.
  SceneDrawList list;
};

TEST_F(SceneDrawListWorld, OpaqueNearToFarAndSeeThroughFarToNear) {
  // The boxes are made out of depth order, so neither expected order can come out right by
  // creation order alone.
  Box("Far", {0, 0, 30});
  Box("Near", {0, 0, 5});
  Box("Middle", {0, 0, 15});
  Box("GlassFar", {1, 0, 25}, Color(1, 1, 1, 0.5f));
  Box("GlassNear", {1, 0, 8}, Color(1, 1, 1, 0.5f));
  list.Collect(world, *camera);
  EXPECT_EQ(Names(list.opaque()), (std::vector<std::string>{"Near", "Middle", "Far"}));
  EXPECT_EQ(Names(list.transparent()), (std::vector<std::string>{"GlassFar", "GlassNear"}));
}

// Each entity but the first breaks a single condition for being shown, so a check missing from
// Collect shows up as an extra item.
TEST_F(SceneDrawListWorld, ShowsOnlyEnabledRenderersWithAMeshOnActiveObjects) {
  Box("Shown", {0, 0, 5});
  Box("Inactive", {0, 0, 5}).SetActive(false);
  Box("RendererOff", {0, 0, 5}).Get<MeshDrawer>()->SetEnabled(false);
  Box("Invisible", {0, 0, 5}, Color(1, 1, 1, 0));
  // Clears this holder's pointer only; the fixture's own pointer keeps the shared mesh alive for
  // the other boxes.
  Box("NoMesh", {0, 0, 5}).Get<MeshHolder>()->mesh.reset();
  world.Create("NoFilter").Add<MeshDrawer>();
  Entity& parent = world.Create("HiddenParent");
  Box("UnderHiddenParent", {0, 0, 5}).transform().SetParent(&parent.transform());
  // Only the parent is switched off, after the child was attached, so the child must be left out
  // on account of its ancestor.
  parent.SetActive(false);
  list.Collect(world, *camera);
  ASSERT_EQ(list.items().size(), 1u);
  EXPECT_EQ(NameOf(list.items()[0]), "Shown");
}

TEST_F(SceneDrawListWorld, OutOfViewBoxesStillCastShadows) {
  Box("InFront", {0, 0, 5});
  Box("Behind", {0, 0, -5});
  Box("FarLeft", {80, 0, 5});
  Box("BeyondFarClip", {0, 0, 150});
  list.Collect(world, *camera);
  EXPECT_EQ(list.items().size(), 4u);
  EXPECT_EQ(Names(list.opaque()), (std::vector<std::string>{"InFront"}));
  // The scene's box takes in all four items: the one behind ends at -5 - 0.5 = -5.5 in z, and the
  // one at the side at 80 + 0.5 = 80.5 in x. The visible box holds just the one in front, which
  // ends at 5 + 0.5 = 5.5.
  EXPECT_FLOAT_EQ(list.sceneBounds().Min().z, -5.5f);
  EXPECT_FLOAT_EQ(list.sceneBounds().Max().x, 80.5f);
  EXPECT_FLOAT_EQ(list.visibleBounds().Max().z, 5.5f);
}

TEST_F(SceneDrawListWorld, ItemCarriesTheObjectsMatrixColourAndBox) {
  Entity& o = Box("Scaled", {2, 3, 10}, Color(0.2f, 0.4f, 0.6f, 1));
  o.transform().SetLocalScale({2, 4, 2});
  list.Collect(world, *camera);
  ASSERT_EQ(list.items().size(), 1u);
  const SceneDrawList::Item& item = list.items()[0];
  EXPECT_EQ(item.model, o.transform().localToWorld());
  EXPECT_EQ(item.color, Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(item.worldBounds.Size(), glm::vec3(2, 4, 2));
  // Depth is measured along the view direction. The straight distance to (2, 3, 10) would be about
  // 10.63.
  EXPECT_FLOAT_EQ(item.depth, 10.0f);
}

TEST(SceneDrawList, BoxAgainstClipVolume) {
  const glm::mat4 projection = glm::perspectiveRH_NO(glm::radians(90.0f), 1.0f, 1.0f, 10.0f);
  // Looking down -Z: a box reaches into the view when some part of it is between the planes.
  struct Case {
    // The extents are half sizes: the box centred at -11 with 1.5 along z runs from -9.5 to -12.5
    // and so crosses the far plane at -10.
    glm::vec3 centre, extents;
    bool inside;
  };
  // With a 90 degree view and a square aspect, the side planes lie as far out as the depth. The
  // box at x 5.8 starts at 4.8, inside the 5.5 reached at its back face, though its centre is
  // outside; the one at 8 starts at 7.5 and misses.
  const Case cases[] = {
      {{0, 0, -5}, {0.5f, 0.5f, 0.5f}, true},    {{0, 0, 5}, {0.5f, 0.5f, 0.5f}, false},  // behind the eye
      {{0, 0, -12}, {0.5f, 0.5f, 0.5f}, false},   // beyond the far plane
      {{0, 0, -11}, {0.5f, 0.5f, 1.5f}, true},    // straddles the far plane
      {{8, 0, -5}, {0.5f, 0.5f, 0.5f}, false},    // off to the side
      {{5.8f, 0, -5}, {1.0f, 0.5f, 0.5f}, true},  // just reaching the side plane
  };
  for (const Case& c : cases)
    EXPECT_EQ(SceneDrawList::Intersects(projection, Bounds(c.centre, c.extents)), c.inside)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

TEST(ParticleBatch, EveryLiveParticleIsAQuadFacingTheCamera) {
  World world;
  Entity& o = world.Create("Sparks");
  ParticleEffect& effect = o.Add<ParticleEffect>();
  effect.burstCount = 5;
  effect.Play();
  world.Create("Idle").Add<ParticleEffect>();
  Entity& off = world.Create("Off");
  off.Add<ParticleEffect>().Play();
  off.SetActive(false);
  ParticleBatch batch;
  const glm::vec3 right(1, 0, 0), up(0, 1, 0);
  batch.Build(world, right, up);
  // Only the five sparks count, 30 vertices in all: one effect was never played and the other sits
  // on an inactive entity.
  ASSERT_EQ(batch.vertices().size(), 5u * ParticleBatch::kVerticesPerParticle);
  for (size_t p = 0; p < 5; ++p) {
    const ParticleEffect::Particle& particle = effect.particles()[p];
    glm::vec3 sum(0.0f);
    for (size_t v = 0; v < 6; ++v) {
      const ParticleBatch::Vertex& vertex = batch.vertices()[p * 6 + v];
      EXPECT_EQ(vertex.color, particle.color);
      EXPECT_FLOAT_EQ(vertex.position.z, particle.position.z) << "in the camera's plane";
      EXPECT_NEAR(std::abs(vertex.position.x - particle.position.x), particle.size * 0.5f, 1e-5f);
      // Two triangles share a diagonal, so its two corners are summed twice. They lie opposite
      // each other, which keeps the average of the six vertices at the quad's centre.
      sum += vertex.position;
    }
    EXPECT_LT(glm::length(sum / 6.0f - particle.position), 1e-4f) << "centred on the particle";
  }
}

// Lets its block go in the frame a test asks for, as a tap does: kinematic until then, thrown sideways.
class LetGoInFrame : public ComponentOf<LetGoInFrame> {
 public:
  bool now = false;
  void OnFrame() override {
    if (!now) return;
    // Cleared before the throw so that it happens once; left set, each later frame would add
    // another 3 units per second.
    now = false;
    entity().Get<RigidBody>()->SetKinematic(false);
    entity().Get<RigidBody>()->AddVelocityChange({3.0f, 0.0f, 0.0f});
  }
};

// The frame that lets a block go already draws it on its way (a block with a child that shows a
// mesh of its own too); once its first fixed step has run it is drawn where its body is.
TEST_F(SceneDrawListWorld, ABlockLetGoIsDrawnAheadOfItsPoseUntilItsFirstStep) {
  Entity& block = Box("Block", {0, 0, 10});
  block.Add<RigidBody>(true);
  block.Add<BoxCollider>(glm::vec3(1.0f));
  // Parented with no offset of its own, so it must be drawn at the same place as the block in both
  // checks below.
  Entity& decal = world.Create("Decal", &block.transform());
  decal.Add<MeshHolder>(box);
  decal.Add<MeshDrawer>(Color(1.0f));
  LetGoInFrame& letGo = block.Add<LetGoInFrame>();
  // Three frames of 1/60 s hold two steps of 0.02 s: the fourth has none.
  for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
  letGo.now = true;
  world.Step(1.0f / 60.0f);
  list.Collect(world, *camera);
  ASSERT_EQ(list.items().size(), 2u);
  // Column 3 of the matrix is the translation. At 3 units per second, one frame of 1/60 s carries
  // the block 0.05 along x.
  for (const SceneDrawList::Item& item : list.items())
    EXPECT_NEAR(item.model[3].x, 3.0f / 60.0f, 1e-4f) << NameOf(item) << ": drawn a frame's throw ahead";
  // The lead exists only in the drawn matrices; the transform keeps the pose from before the
  // throw.
  EXPECT_EQ(block.transform().position(), glm::vec3(0, 0, 10)) << "the block itself stays";
  world.Step(1.0f / 60.0f);
  list.Collect(world, *camera);
  for (const SceneDrawList::Item& item : list.items())
    EXPECT_EQ(glm::vec3(item.model[3]), block.transform().position()) << NameOf(item);
}

}  // namespace
}  // namespace sky
