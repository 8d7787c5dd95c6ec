/*
 * Finds the pixel where a press would reach a planning cell or a building, and lists the lit cells
 * and the placed models. CellPoint and BuildingPoint look up the object, then its box collider,
 * and hand the box to ReachablePoint, which tries nine spots at one height and returns the first
 * that passes its tests. A failed search gives no point, but a reason in words. Nothing is cached,
 * so a pixel holds only for the camera and the layout of that moment.
 */
#include "app/planning_view.h"

#include <array>
#include <glm/vec3.hpp>

#include "planning/building_clickable.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/math/bounds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_drawer.h"
#include "platform/ui/event_system.h"

namespace sky {
namespace {

// Where on a box a press is tried: its middle first, then toward its corners, so a cell half under
// a button can still be tapped on its free half.
constexpr std::array<glm::vec2, 9> kSpots = {{{0.0f, 0.0f},
                                              {-0.5f, -0.5f},
                                              {0.5f, -0.5f},
                                              {-0.5f, 0.5f},
                                              {0.5f, 0.5f},
                                              {0.0f, -0.6f},
                                              {0.0f, 0.6f},
                                              {-0.6f, 0.0f},
                                              {0.6f, 0.0f}}};

// Whether the object the ray hits is `target` or lies under it.
bool HitsTarget(const Entity* hit, const Entity& target) {
  // Climbs from the object hit, itself included, through its parents, so a hit on a child's
  // collider counts for the target. A null hit skips the loop and gives false.
  for (const Entity* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->entity() : nullptr)
    if (o == &target) return true;
  return false;
}

// The first spot on `surface` (points of the box at the given height) that the camera shows on the
// screen, that no UI takes, and whose ray meets `target` first.
std::optional<glm::vec2> ReachablePoint(World& world, const Entity& target, const Bounds& box, float height,
                                        std::string* why) {
  const Camera* camera = Camera::Main(world);
  if (!camera) {
    *why = "no camera";
    return std::nullopt;
  }
  const glm::vec2 screen = world.screenSize();
  EventSystem& events = world.System<EventSystem>();
  PhysicsWorld& physics = world.System<PhysicsWorld>();
  // Keeps the reason from the latest spot that was on the screen. If a button covers the middle
  // and the other eight spots are off the screen, the caller still reads what covered it.
  std::string reason = "not on the screen";
  for (const glm::vec2 spot : kSpots) {
    // Spots are fractions of the box's extents: with a center x of 4 and an extent of 2, a spot of
    // -0.5 gives x = 4 - 1 = 3. The height is the same for all nine.
    const glm::vec3 point(box.center.x + spot.x * box.extents.x, height,
                          box.center.z + spot.y * box.extents.z);
    const glm::vec3 seen = camera->ScreenPointOf(point);
    const glm::vec2 pixel(seen.x, seen.y);
    // A point behind the camera can still project to a plausible pixel, so the depth is tested
    // along with the edges. The upper limits are exclusive: on a screen 1080 wide, x = 1080 is
    // already outside.
    if (seen.z <= 0.0f || pixel.x < 0.0f || pixel.y < 0.0f || pixel.x >= screen.x || pixel.y >= screen.y)
      continue;
    if (const Entity* cover = events.RaycastAt(pixel)) {
      reason = "covered by " + cover->name();
      continue;
    }
    // The ray takes in all layers and is not aimed at the target alone, so whatever stands in
    // front is met first and the spot is refused.
    const auto hit = physics.Raycast(camera->RayThroughScreenPoint(pixel), kAllLayers);
    if (!hit || !HitsTarget(hit->object, target)) {
      reason = hit && hit->object ? "hidden behind " + hit->object->name() : "nothing there to hit";
      continue;
    }
    return pixel;
  }
  *why = reason;
  return std::nullopt;
}

}  // namespace

// Lit means that the cell's frame object is active. Empty references and cells without a frame are
// passed over, and a scene without a grid gives an empty list.
std::vector<glm::ivec2> PlanningView::LitCells(const World& world) {
  std::vector<glm::ivec2> lit;
  const GridCellSelector* grid = world.FindFirst<GridCellSelector>();
  if (!grid) return lit;
  for (const auto& column : grid->cells) {
    for (const auto& ref : column) {
      const CellController* cell = ref.get();
      const MeshDrawer* frame = cell ? cell->frameMesh.get() : nullptr;
      if (frame && frame->entity().active()) lit.emplace_back(cell->x, cell->y);
    }
  }
  return lit;
}

std::vector<glm::ivec2> PlanningView::Models(const World& world) {
  std::vector<glm::ivec2> models;
  const GridCellSelector* grid = world.FindFirst<GridCellSelector>();
  const Transform* parent = grid ? grid->gridParent.get() : nullptr;
  if (!parent) return models;
  for (const Transform* child : parent->children()) {
    const Entity& object = child->entity();
    // A destroyed object can still be among the children, and without this check a building just
    // removed would be listed.
    if (object.destroyed()) continue;
    if (const BuildingClickable* marker = object.Get<BuildingClickable>())
      models.emplace_back(marker->gridX, marker->gridZ);
  }
  return models;
}

// Null stands both for a scene without a grid and for a cell the grid does not have; CellPoint
// looks for the grid again to tell the two apart.
Entity* PlanningView::CellObject(const World& world, glm::ivec2 cell) {
  const GridCellSelector* grid = world.FindFirst<GridCellSelector>();
  const CellController* controller = grid ? grid->CellAt(cell.x, cell.y) : nullptr;
  return controller ? &controller->entity() : nullptr;
}

// Matches by the marker's grid numbers, not by position in space: the cell's y is compared with
// the marker's gridZ. If two live models carry the same cell, the first child wins.
Entity* PlanningView::ModelObject(const World& world, glm::ivec2 cell) {
  const GridCellSelector* grid = world.FindFirst<GridCellSelector>();
  const Transform* parent = grid ? grid->gridParent.get() : nullptr;
  if (!parent) return nullptr;
  for (Transform* child : parent->children()) {
    Entity& object = child->entity();
    if (object.destroyed()) continue;
    const BuildingClickable* marker = object.Get<BuildingClickable>();
    if (marker && marker->gridX == cell.x && marker->gridZ == cell.y) return &object;
  }
  return nullptr;
}

std::optional<glm::vec2> PlanningView::CellPoint(World& world, glm::ivec2 cell, std::string* why) {
  std::string ignored;
  // From here on a reason can be written without a null check, even for a caller that wants none.
  if (!why) why = &ignored;
  const Entity* object = CellObject(world, cell);
  if (!object) {
    *why = world.FindFirst<GridCellSelector>() ? "no such cell" : "no planning grid in this scene";
    return std::nullopt;
  }
  const BoxCollider* collider = object->Get<BoxCollider>();
  if (!collider) {
    *why = "the cell has no collider";
    return std::nullopt;
  }
  // Its top, where a person taps it.
  const Bounds box = collider->worldBounds();
  return ReachablePoint(world, *object, box, box.Max().y, why);
}

std::optional<glm::vec2> PlanningView::BuildingPoint(World& world, glm::ivec2 cell, std::string* why) {
  std::string ignored;
  if (!why) why = &ignored;
  const Entity* model = ModelObject(world, cell);
  if (!model) {
    *why =
        world.FindFirst<GridCellSelector>() ? "no building on that cell" : "no planning grid in this scene";
    return std::nullopt;
  }
  // The collider may sit on a child of the model. A ray that hits it still counts, because
  // HitsTarget climbs from the child to the model.
  const BoxCollider* collider = model->GetInChildren<BoxCollider>();
  if (!collider) {
    *why = "the building has no collider";
    return std::nullopt;
  }
  // Halfway up its side facing the camera works as well as anywhere: its middle.
  const Bounds box = collider->worldBounds();
  return ReachablePoint(world, *model, box, box.center.y, why);
}

}  // namespace sky
