#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "city_data/building_data.h"
#include "city_data/city_test_world.h"
#include "city_data/game_data_manager.h"
#include "economy/advance_button.h"
#include "economy/coins_manager.h"
#include "economy/progression_manager.h"
#include "economy/ui_credit_manager.h"
#include "planning/building_selection_ui.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "scenes/ui_builder.h"

namespace sky::testing {

// The economy's part of a planning scene, with the scene contract's names: the coin manager and its
// label, the credit window, the stage window with its advance button and, when asked, the row of
// building type buttons. Built as a registered scene so that every link is set before the creation
// steps run, as in the game; reloading the scene rebuilds it on the same preference store.
class EconomyTestScene {
 public:
  static constexpr const char* kSceneName = "PlanningScene";
  static constexpr int kTypeButtons = 9;

  struct Options {
    bool withTypeButtons = false;
    // A grid selector built before the stage manager: its enable step initialises the manager first.
    bool withGrid = false;
    bool withCreditWindow = true;
    bool withStageWindow = true;
  };

  EconomyTestScene() : EconomyTestScene(Options{}) {}
  EconomyTestScene(const EconomyTestScene&) = delete;
  EconomyTestScene& operator=(const EconomyTestScene&) = delete;
  explicit EconomyTestScene(Options options) : options_(options) { Start(); }

  // A new world on the same data directory, then the scene: the next start of the game.
  void Restart() {
    city.Restart();
    Start();
  }
  // Loads the scene again within the same run (the way back from a construction) and runs its
  // first frame, so every set-up step has run.
  void Reload() {
    city.world().LoadScene(kSceneName);
    city.Step();  // the load happens at the end of this frame
    city.Step();
  }

  World& world() { return city.world(); }
  PreferenceStore& prefs() { return city.prefs(); }
  void Step(int frames = 1) { city.Step(frames); }

  // The balance after the coin manager's set-up, replaced and stored as if the player had earned it.
  void SetBalance(int32_t coins) {
    this->coins->Coins = coins;
    this->coins->SaveCoins();
  }

  // Cells under the grid parent that are not on their way out.
  int LiveCells() const {
    int n = 0;
    for (const Transform* child : gridParent->children()) n += child->entity().destroyed() ? 0 : 1;
    return n;
  }

  int ActiveTypeButtons() const {
    int n = 0;
    for (const UIButton* b : typeButtons) n += b->entity().activeSelf() ? 1 : 0;
    return n;
  }

  CityTestWorld city;
  CoinsManager* coins = nullptr;
  UIText* coinsText = nullptr;
  UICreditManager* credit = nullptr;
  Entity* creditWindow = nullptr;
  UIButton* creditConfirm = nullptr;
  UIButton* creditCancel = nullptr;
  ProgressionManager* progression = nullptr;
  UIButton* advanceButton = nullptr;
  Entity* stageWindow = nullptr;
  UIText* stageText = nullptr;
  UIButton* stageConfirm = nullptr;
  UIButton* stageCancel = nullptr;
  BuildingSelectionUI* selection = nullptr;
  GridCellSelector* grid = nullptr;
  Transform* gridParent = nullptr;
  std::vector<UIButton*> typeButtons;

 private:
  void Start() {
    World& w = city.world();
    // A fixed wall clock: no income can creep in between two looks at the balance.
    w.clock().Simulate(UtcTime(std::chrono::hours(24 * 365 * 50)));
    w.RegisterScene(kSceneName, [this](World& scene) { Build(scene); });
    w.LoadSceneNow(kSceneName);
    city.Step();
  }

  void Build(World& w) {
    Entity& data = w.Create("CityData");
    data.Add<GameDataManager>();
    data.Add<BuildingData>();

    Entity& canvas = UiBuilder::Canvas(w, "PlanningCanvas", 0);
    Transform& root = canvas.transform();
    coinsText = &UiBuilder::Label(w, "CoinsText", root, At(0.9f), "", 48.0f, Dark());
    coins = &w.Create("CoinsManager").Add<CoinsManager>();
    coins->coinsText = Ref<UIText>(coinsText);

    grid = nullptr;
    if (options_.withGrid) BuildGrid(w);
    credit = nullptr;
    if (options_.withCreditWindow) BuildCreditWindow(w, root);
    progression = nullptr;
    if (options_.withStageWindow) BuildStageWindow(w, root);
    selection = nullptr;
    typeButtons.clear();
    if (options_.withTypeButtons) BuildTypeButtons(w, root);
  }

  void BuildCreditWindow(World& w, Transform& root) {
    creditWindow = &UiBuilder::Image(w, "CreditWindow", root, At(0.5f), Light(), true).entity();
    Transform& panel = creditWindow->transform();
    creditConfirm = &UiBuilder::Button(w, "CreditConfirmButton", panel, At(0.3f), Green(), "OK");
    creditCancel = &UiBuilder::Button(w, "CreditCancelButton", panel, At(0.7f), Dark(), "No");
    credit = &w.Create("CreditManager").Add<UICreditManager>();
    credit->creditWindow = Ref<Entity>(creditWindow);
    credit->confirmButton = Ref<UIButton>(creditConfirm);
    credit->cancelButton = Ref<UIButton>(creditCancel);
  }

  void BuildStageWindow(World& w, Transform& root) {
    advanceButton = &UiBuilder::Button(w, "AdvanceButton", root, At(0.1f), Green(), "Next stage");
    advanceButton->entity().Add<AdvanceButton>();
    stageWindow = &UiBuilder::Image(w, "StageWindow", root, At(0.5f), Light(), true).entity();
    Transform& panel = stageWindow->transform();
    stageText = &UiBuilder::Label(w, "StageText", panel, At(0.5f), "", 48.0f, Dark());
    stageConfirm = &UiBuilder::Button(w, "StageConfirmButton", panel, At(0.3f), Light(), "Yes");
    stageCancel = &UiBuilder::Button(w, "StageCancelButton", panel, At(0.7f), Dark(), "No");
    progression = &w.Create("ProgressionManager").Add<ProgressionManager>();
    progression->confirmationPanel = Ref<Entity>(stageWindow);
    progression->confirmationText = Ref<UIText>(stageText);
    progression->confirmButton = Ref<UIButton>(stageConfirm);
    progression->cancelButton = Ref<UIButton>(stageCancel);
    if (grid) grid->progressionManager = Ref<ProgressionManager>(progression);
  }

  void BuildGrid(World& w) {
    Entity& cell = w.Create("CellTemplate");
    cell.Add<CellController>();
    cell.SetActive(false);
    gridParent = &w.Create("Grid").transform();
    grid = &w.Create("GridSelector").Add<GridCellSelector>();
    grid->cellTemplate = Ref<CellController>(cell.Get<CellController>());
    grid->gridParent = Ref<Transform>(gridParent);
  }

  void BuildTypeButtons(World& w, Transform& root) {
    selection = &w.Create("BuildingSelection").Add<BuildingSelectionUI>();
    for (int i = 0; i < kTypeButtons; ++i) {
      UIButton& b = UiBuilder::Button(w, "BuildingButton_" + std::to_string(i), root, At(0.05f), Light(), "");
      typeButtons.push_back(&b);
      selection->buildingButtons.emplace_back(&b);
    }
  }

  static UiPlacement At(float y) { return {{0.5f, y}, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 120.0f}}; }
  static Color Light() { return {0.9f, 0.9f, 0.9f, 1.0f}; }
  static Color Dark() { return {0.1f, 0.1f, 0.1f, 1.0f}; }
  static Color Green() { return {0.2f, 0.7f, 0.3f, 1.0f}; }

  Options options_;
};

}  // namespace sky::testing
