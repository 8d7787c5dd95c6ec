#pragma once

#include <memory>
#include <string>

#include "platform/render/mesh.h"

namespace sky {

class BuildingTypeLibrary;
class Entity;
class Transform;
class World;

// The catalogue's content: for each of the nine building types a first, a middle and a roof block
// template and a finished-building model, kept as inactive children of the catalogue's object, and
// the type's frame colour.
class BuildingTemplates {
 public:
  static void Fill(World& world, BuildingTypeLibrary& library);

  // A block as the spawner hangs it and the tower stacks it: mesh, drawer, a kinematic body (the
  // drop makes it dynamic), a box collider fitted to the mesh and its landing handler.
  static Entity& MakeBlock(World& world, const std::string& name, Transform& parent,
                           std::shared_ptr<const Mesh> mesh);
  // A finished building for the planning grid: the whole model in one mesh on the root, with a
  // collider a tap can hit.
  static Entity& MakeCompletedBuilding(World& world, const std::string& name, Transform& parent,
                                       std::shared_ptr<const Mesh> mesh);
};

}  // namespace sky
