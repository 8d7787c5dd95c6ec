#pragma once

#include <memory>

#include "platform/render/color.h"
#include "platform/render/mesh.h"
#include "scenes/art/building_style.h"

namespace sky {

class MeshBuilder;

// The meshes of the nine building types. Every block is one storey: a body one unit high and
// `footprint` wide, centred on its own origin, so a block resting on another stands exactly
// kBlockHeight above it and its mesh box is centred in X and Z (the spawner hangs blocks by that
// centre, and the tower compares block origins). The first block has a door, the middle blocks
// windows, the roof block a top storey under the type's roof; the finished building is a small
// three-storey model, its base at height 0, for the planning grid. Meshes are made once and shared.
class BuildingArt {
 public:
  static constexpr int kTypeCount = 9;
  static constexpr float kBlockHeight = 1.0f;

  // The style of a type index; indices wrap around the nine types, as the catalogue does.
  static const BuildingStyle& Style(int type);

  static std::shared_ptr<const Mesh> FirstBlock(int type);
  static std::shared_ptr<const Mesh> MiddleBlock(int type);
  static std::shared_ptr<const Mesh> RoofBlock(int type);
  static std::shared_ptr<const Mesh> CompletedBuilding(int type);

 private:
  struct Meshes;
  static const Meshes& All();
  static Meshes Make();

  // A storey whose floor is at `bottom`; the ground storey has the door.
  static void AddStorey(MeshBuilder& b, const BuildingStyle& s, float bottom, bool ground);
  static void AddWindows(MeshBuilder& b, const BuildingStyle& s, float bottom, bool ground);
  // The roof standing on the flat top at height `top`.
  static void AddRoof(MeshBuilder& b, const BuildingStyle& s, float top);
};

}  // namespace sky
