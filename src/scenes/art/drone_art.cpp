/*
 * Models the drone and its rotor from boxes, cylinders and decals in a local MeshBuilder, around
 * the origin. The public getters each build their mesh on the first call, keep it in a
 * function-local static and then hand out the same shared pointer.
 */
#include "scenes/art/drone_art.h"

#include "scenes/art/mesh_builder.h"

namespace sky {
namespace {

std::shared_ptr<const Mesh> MakeDrone() {
  const Color body(0.22f, 0.24f, 0.28f, 1.0f);
  const Color stripe(0.98f, 0.78f, 0.18f, 1.0f);
  const Color arm(0.35f, 0.37f, 0.40f, 1.0f);
  const Color light(0.95f, 0.25f, 0.22f, 1.0f);
  MeshBuilder b;
  b.AddBox({0.0f, 0.0f, 0.0f}, {1.1f, 0.28f, 0.8f}, body);
  b.AddDecal({0.0f, 0.0f, 0.4f}, {0, 0, 1}, {1.0f, 0.08f}, stripe);
  b.AddDecal({0.0f, 0.0f, -0.4f}, {0, 0, -1}, {1.0f, 0.08f}, stripe);
  b.AddDecal({0.0f, 0.14f, 0.0f}, {0, 1, 0}, {0.5f, 0.3f}, stripe);
  // Two cross bars carry the four rotors.
  b.AddBox({0.0f, 0.08f, 0.5f}, {1.7f, 0.07f, 0.1f}, arm);
  b.AddBox({0.0f, 0.08f, -0.5f}, {1.7f, 0.07f, 0.1f}, arm);
  for (float x : {-0.8f, 0.8f}) {
    for (float z : {-0.5f, 0.5f}) {
      // The posts start at 0.04 and are 0.14 tall, so their tops reach 0.18, the height of
      // kRotorHubs; move both together.
      b.AddCylinder({x, 0.04f, z}, 0.07f, 0.07f, 0.14f, 8, arm);
    }
  }
  b.AddBox({0.5f, -0.1f, 0.41f}, {0.06f, 0.06f, 0.02f}, light);
  b.AddBox({-0.5f, -0.1f, 0.41f}, {0.06f, 0.06f, 0.02f}, light);
  // The cable and the hook.
  b.AddBox({0.0f, -0.37f, 0.0f}, {0.04f, 0.46f, 0.04f}, arm);
  // The body ends at -0.14, the cable spans -0.14 to -0.60, and the hook fills -0.60 to
  // kHookBottom at -0.68.
  b.AddBox({0.0f, DroneArt::kHookBottom + 0.04f, 0.0f}, {0.22f, 0.08f, 0.22f}, stripe);
  return b.Build();
}

}  // namespace

std::shared_ptr<const Mesh> MakeRotor() {
  const Color blade(0.80f, 0.84f, 0.88f, 1.0f);
  const Color hub(0.22f, 0.24f, 0.28f, 1.0f);
  MeshBuilder b;
  b.AddBox({0.0f, 0.0f, 0.0f}, {0.8f, 0.02f, 0.09f}, blade);
  b.AddBox({0.0f, 0.0f, 0.0f}, {0.09f, 0.02f, 0.8f}, blade);
  b.AddBox({0.0f, 0.01f, 0.0f}, {0.1f, 0.04f, 0.1f}, hub);
  return b.Build();
}

std::shared_ptr<const Mesh> DroneArt::Rotor() {
  static const std::shared_ptr<const Mesh> mesh = MakeRotor();
  return mesh;
}

std::shared_ptr<const Mesh> DroneArt::Drone() {
  static const std::shared_ptr<const Mesh> mesh = MakeDrone();
  return mesh;
}

}  // namespace sky
