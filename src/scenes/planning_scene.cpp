#include "scenes/planning_scene.h"

#include <string>

#include "city_data/building_data.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/math/numbers.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/ui/ui_button.h"
#include "scenes/construction_scene.h"
#include "scenes/persistent_objects.h"
#include "scenes/ui_builder.h"

namespace sky {
namespace {

bool CellTaken(const BuildingData& data, int32_t x, int32_t y) {
  for (const auto& record : data.placedBuildings)
    if (record && record->gridX == x && record->gridZ == y) return true;
  return false;
}

}  // namespace

void PlanningScene::Build(World& world) {
  PersistentObjects::Create(world);
  GameObject& camera = world.Create("MainCamera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0.0f, 12.0f, 12.0f});
  camera.transform().SetRotation(Euler(45.0f, 180.0f, 0.0f));
  camera.Add<Camera>();
  world.Create("Sun").Add<DirectionalLight>();

  GameObject& canvas = UiBuilder::Canvas(world, "PlanningCanvas", 0);
  UiBuilder::Label(world, "PlanningNotice", canvas.transform(),
                   {{0.5f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {900, 200}}, "The city grid is on its way", 56.0f,
                   Color(0.13f, 0.14f, 0.17f, 1.0f));
  UIButton& next = UiBuilder::Button(world, "NextConstructionButton", canvas.transform(),
                                     {{0.5f, 0.4f}, {0.5f, 0.5f}, {0, 0}, {760, 150}},
                                     Color(0.27f, 0.68f, 0.35f, 1.0f), "Build another", 60.0f);
  World* w = &world;
  next.onClick.AddListener([w] { StartNextConstruction(*w); });
}

void PlanningScene::StartNextConstruction(World& world) {
  BuildingData* data = BuildingData::Instance();
  if (!data) return;
  // Same type and size as the last one (at least one block), on the first cell of the first row
  // that no record stands on.
  const int32_t blocks = data->blockCount > 0 ? data->blockCount : 1;
  int32_t x = 0;
  while (CellTaken(*data, x, 0)) ++x;
  data->selectedGridX = x;
  data->selectedGridY = 0;
  data->blockCount = blocks;
  data->expectedPopulation = Numbers::SaturatingMultiply(blocks, ConstructionScene::kCitizensPerBlock);
  world.LoadScene(ConstructionScene::kName);
}

}  // namespace sky
