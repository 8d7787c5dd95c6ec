#include "planning/grid_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "planning/building_clickable.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"

namespace sky {

void GridManager::OnCreate() {
  ClaimInstance(*this, /*persistent=*/false);
}

void GridManager::OnSetUp() {
  if (Instance() != this) return;
  BuildingData* data = BuildingData::Instance();
  if (!data) return;
  // The file, unless the city in memory is newer than it (a save that failed).
  data->Reload();
  // A copy of the list: nothing placed here may change it, but the loop must not depend on that.
  const std::vector<PlacedBuildingRecordPtr> records = data->placedBuildings;
  for (const auto& record : records)
    if (record) InstantiateBuilding(*record);
}

void GridManager::InstantiateBuilding(const PlacedBuildingRecord& r) {
  const GridCellSelector* selector = gridSelector.get();
  if (!selector) return;
  const float c = selector->GetCellSizeXZ();
  const float g = selector->GetCellGroundY();
  const float s = selector->cellSpacing;

  const BuildingTypeLibrary* library = BuildingTypeLibrary::Instance();
  const Entity* original = library ? library->GetCompletedBuilding(r.buildingTypeIndex) : nullptr;
  if (!original) return;
  Entity& copy =
      world().Copy(*original, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), gridParent.get());

  const MeshDrawer* drawer = copy.GetInChildren<MeshDrawer>();
  const MeshHolder* holder = drawer ? drawer->entity().Get<MeshHolder>() : nullptr;
  if (!holder || !holder->mesh) return;

  // The mesh's own box: the pose of the object that carries it inside the model is not counted.
  const Bounds& m = holder->mesh->bounds();
  float k =
      std::min((kFootprintShare * c) / (2.0f * m.extents.x), (kFootprintShare * c) / (2.0f * m.extents.z));
  // A mesh without any footprint cannot be fitted; it keeps its own size rather than an endless one.
  if (!std::isfinite(k)) k = 1.0f;
  copy.transform().SetLocalScale(glm::vec3(k));
  copy.transform().SetLocalPosition(glm::vec3(s * static_cast<float>(r.gridX),
                                              g - (m.center.y - m.extents.y) * k + kLiftAboveGround,
                                              s * static_cast<float>(r.gridZ)));
  // The model's box goes where the model now stands: left at the origin until the next step, each box
  // of a large city would go in among the boxes of every model before it (quadratic in the broadphase).
  world().System<PhysicsWorld>().SyncTransforms(copy);
  BuildingClickable& marker = copy.Add<BuildingClickable>();
  marker.gridX = r.gridX;
  marker.gridZ = r.gridZ;
}

void GridManager::DestroyBuilding(int32_t gridX, int32_t gridZ) {
  Transform* parent = gridParent.get();
  if (!parent) return;
  for (Transform* child : parent->children()) {
    Entity& model = child->entity();
    // A model already on its way out counts as gone, so a second demolition finds the next one.
    if (model.destroyed()) continue;
    const BuildingClickable* marker = model.Get<BuildingClickable>();
    if (marker && marker->gridX == gridX && marker->gridZ == gridZ) {
      world().Destroy(model);
      return;
    }
  }
}

}  // namespace sky
