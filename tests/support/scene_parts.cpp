/*
 * Builds the pieces of the game's scenes that tests need, one group at a time, in a world the
 * caller owns. Each Add function creates the entities, adds the component that runs them, links
 * the two and returns pointers to the parts, which stay owned by the world. None of them steps the
 * world, so a caller can still change links and values before the first frame. The grid is built
 * in two steps: the parent and cell template first, then the selector that uses them.
 */
#include "support/scene_parts.h"

#include <chrono>
#include <memory>
#include <string>

#include "city_data/building_data.h"
#include "city_data/game_data_manager.h"
#include "economy/advance_button.h"
#include "economy/coins_manager.h"
#include "economy/progression_manager.h"
#include "economy/ui_credit_manager.h"
#include "planning/building_selection_ui.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"

namespace sky::testing {
namespace {

constexpr Color kGreenColor{0.2f, 0.7f, 0.3f, 1.0f};

std::shared_ptr<const Mesh> Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
  return std::make_shared<const Mesh>(Mesh::Box(size, center));
}

UIText& Label(World& world, const std::string& name, Transform& parent, float y) {
  return UiBuilder::Label(world, name, parent, At(y), "", 48.0f, kDarkColor);
}

}  // namespace

// Only the height varies: x is fixed at 0.5 and the size at 400 by 120. Confirm and cancel buttons
// at 0.3 and 0.7 are thus told apart by y alone.
UiPlacement At(float y) {
  return {{0.5f, y}, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 120.0f}};
}

// The record is a copy, so changing the argument afterwards does not change what was returned.
PlacedBuildingRecordPtr Record(const PlacedBuildingRecord& fields) {
  return std::make_shared<PlacedBuildingRecord>(fields);
}

// Both components sit on one entity, with the GameDataManager added first; destroying that entity
// ends the returned reference too.
BuildingData& AddCityData(World& world) {
  Entity& holder = world.Create("CityData");
  holder.Add<GameDataManager>();
  return holder.Add<BuildingData>();
}

void StopWallClock(World& world) {
  // The time is a constant, 24 * 365 * 50 = 438000 hours, so results that depend on the clock are
  // the same on every run.
  world.clock().Simulate(UtcTime(std::chrono::hours(24 * 365 * 50)));
}

// Without price and population their two labels are not created, and the manager's links to them
// are made from the values CoinsParts starts with.
CoinsParts AddCoins(World& world, Transform& root, bool withPriceAndPopulation) {
  CoinsParts parts;
  parts.coinsText = &Label(world, SceneNames::kCoinsText, root, 0.95f);
  if (withPriceAndPopulation) {
    parts.priceText = &Label(world, SceneNames::kPriceText, root, 0.9f);
    parts.popsText = &Label(world, SceneNames::kPopsText, root, 0.85f);
  }
  parts.manager = &world.Create("CoinsManager").Add<CoinsManager>();
  parts.manager->coinsText = Ref<UIText>(parts.coinsText);
  parts.manager->priceText = Ref<UIText>(parts.priceText);
  parts.manager->popsText = Ref<UIText>(parts.popsText);
  return parts;
}

// Writes the field directly and then saves, so the live balance and the saved one agree; setting
// the field alone would leave the old amount in storage.
void SetBalance(CoinsManager& coins, int32_t balance) {
  coins.Coins = balance;
  coins.SaveCoins();
}

CreditWindowParts AddCreditWindow(World& world, Transform& root) {
  CreditWindowParts parts;
  parts.window =
      &UiBuilder::Image(world, SceneNames::kCreditWindow, root, At(0.5f), kLightColor, true).entity();
  // Text and buttons hang under the window's own transform, so they are shown and hidden together
  // with it.
  Transform& panel = parts.window->transform();
  parts.confirm =
      &UiBuilder::Button(world, SceneNames::kCreditConfirmButton, panel, At(0.3f), kGreenColor, "OK");
  parts.cancel =
      &UiBuilder::Button(world, SceneNames::kCreditCancelButton, panel, At(0.7f), kDarkColor, "No");
  parts.manager = &world.Create("CreditManager").Add<UICreditManager>();
  parts.manager->creditWindow = Ref<Entity>(parts.window);
  parts.manager->confirmButton = Ref<UIButton>(parts.confirm);
  parts.manager->cancelButton = Ref<UIButton>(parts.cancel);
  return parts;
}

StageWindowParts AddStageWindow(World& world, Transform& root, bool withAdvanceButton) {
  StageWindowParts parts;
  if (withAdvanceButton) {
    parts.advanceButton =
        &UiBuilder::Button(world, SceneNames::kAdvanceButton, root, At(0.1f), kGreenColor, "Next stage");
    // The component goes on the button's own entity, and that button sits under the root, so it
    // stays reachable while the window is hidden.
    parts.advanceButton->entity().Add<AdvanceButton>();
  }
  parts.window =
      &UiBuilder::Image(world, SceneNames::kStageWindow, root, At(0.5f), kLightColor, true).entity();
  Transform& panel = parts.window->transform();
  parts.text = &Label(world, SceneNames::kStageText, panel, 0.5f);
  parts.confirm =
      &UiBuilder::Button(world, SceneNames::kStageConfirmButton, panel, At(0.3f), kLightColor, "Yes");
  parts.cancel = &UiBuilder::Button(world, SceneNames::kStageCancelButton, panel, At(0.7f), kDarkColor, "No");
  parts.manager = &world.Create("ProgressionManager").Add<ProgressionManager>();
  parts.manager->confirmationPanel = Ref<Entity>(parts.window);
  parts.manager->confirmationText = Ref<UIText>(parts.text);
  parts.manager->confirmButton = Ref<UIButton>(parts.confirm);
  parts.manager->cancelButton = Ref<UIButton>(parts.cancel);
  return parts;
}

// Makes a template, not a visible cell: it is switched off before its components are added, so it
// never takes part in the scene itself. Mesh and collider share one size and centre, so a ray hits
// the cell exactly where its box is drawn. The optional frame is a child with its own inactive
// state, so activating the cell does not by itself show the frame.
GridParts AddGridParentAndCell(World& world, bool cellFrame) {
  GridParts grid;
  grid.parent = &world.Create("Grid").transform();
  Entity& cell = world.Create("CellTemplate");
  cell.SetActive(false);
  cell.Add<MeshHolder>(Box(GridParts::kCellSize, GridParts::kCellCenter));
  cell.Add<MeshDrawer>();
  cell.Add<BoxCollider>(GridParts::kCellSize, GridParts::kCellCenter);
  grid.cellTemplate = &cell.Add<CellController>();
  if (cellFrame) {
    Entity& frame = world.Create("Frame", &cell.transform());
    frame.SetActive(false);
    frame.transform().SetLocalScale(GridParts::kFrameScale);
    frame.Add<MeshHolder>(Box({1.0f, 0.05f, 1.0f}));
    grid.cellTemplate->frameMesh = Ref<MeshDrawer>(&frame.Add<MeshDrawer>());
  }
  return grid;
}

// The grid must already hold the parent and template from AddGridParentAndCell. The selector is
// stored in it as well as returned, so later code can use either.
GridCellSelector& AddGridSelector(World& world, GridParts& grid, ProgressionManager* stage) {
  grid.selector = &world.Create("GridSelector").Add<GridCellSelector>();
  grid.selector->cellTemplate = Ref<CellController>(grid.cellTemplate);
  grid.selector->gridParent = Ref<Transform>(grid.parent);
  grid.selector->progressionManager = Ref<ProgressionManager>(stage);
  return *grid.selector;
}

// Button i goes to the same position in both lists, so an index means the same building type in
// each. The colour function is called once per index from 0 and must not be empty, as calling an
// empty std::function throws.
TypeBarParts AddTypeBar(World& world, Transform& root, GridCellSelector* grid,
                        const std::function<Color(int)>& buttonColor) {
  TypeBarParts bar;
  bar.selection = &world.Create("BuildingSelection").Add<BuildingSelectionUI>();
  bar.selection->gridSelector = Ref<GridCellSelector>(grid);
  for (int i = 0; i < kTypeButtonCount; ++i) {
    // All the buttons share one placement and therefore overlap; a test should press them by name
    // or pointer, not by screen position.
    UIButton& b =
        UiBuilder::Button(world, SceneNames::BuildingButton(i), root, At(0.05f), buttonColor(i), "");
    bar.buttons.push_back(&b);
    bar.selection->buildingButtons.emplace_back(&b);
  }
  return bar;
}

}  // namespace sky::testing
