/*
 * Builds the templates of one building type after another and appends each to its own list in the
 * library, so one type index picks matching entries from all five lists.
 */
#include "scenes/building_templates.h"

#include "city_data/building_type_library.h"
#include "construction/block_collision_handler.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "scenes/art/building_art.h"

namespace sky {

// Only appends, never clears: entry i belongs to type i only if the lists start empty. After a
// second call, type 0 would also stand at index kTypeCount.
void BuildingTemplates::Fill(World& world, BuildingTypeLibrary& library) {
  Transform& parent = library.transform();
  for (int type = 0; type < BuildingArt::kTypeCount; ++type) {
    // For type 2 the children are named "Type2_FirstBlock", "Type2_MiddleBlock" and so on.
    const std::string prefix = "Type" + std::to_string(type) + "_";
    library.firstBlocks.emplace_back(
        &MakeBlock(world, prefix + "FirstBlock", parent, BuildingArt::FirstBlock(type)));
    library.middleBlocks.emplace_back(
        &MakeBlock(world, prefix + "MiddleBlock", parent, BuildingArt::MiddleBlock(type)));
    library.roofBlocks.emplace_back(
        &MakeBlock(world, prefix + "RoofBlock", parent, BuildingArt::RoofBlock(type)));
    library.completedBuildings.emplace_back(
        &MakeCompletedBuilding(world, prefix + "Building", parent, BuildingArt::CompletedBuilding(type)));
    library.frameColors.push_back(BuildingArt::Style(type).frameColor);
  }
}

Entity& BuildingTemplates::MakeBlock(World& world, const std::string& name, Transform& parent,
                                     std::shared_ptr<const Mesh> mesh) {
  Entity& block = world.Create(name, &parent);
  // Switched off before any component is added, so the components join an entity that is already
  // inactive.
  block.SetActive(false);
  block.Add<MeshHolder>(std::move(mesh));
  block.Add<MeshDrawer>();
  block.Add<RigidBody>(/*kinematic=*/true);
  // The fit takes no mesh argument, so the holder has to be on the entity by now.
  block.Add<BoxCollider>().FitToMesh();
  block.Add<BlockCollisionHandler>();
  return block;
}

// Follows the order of MakeBlock, but adds no body and no landing handler: this model is never
// dropped.
Entity& BuildingTemplates::MakeCompletedBuilding(World& world, const std::string& name, Transform& parent,
                                                 std::shared_ptr<const Mesh> mesh) {
  Entity& model = world.Create(name, &parent);
  model.SetActive(false);
  model.Add<MeshHolder>(std::move(mesh));
  model.Add<MeshDrawer>();
  model.Add<BoxCollider>().FitToMesh();
  return model;
}

}  // namespace sky
