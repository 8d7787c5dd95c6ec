#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/coins_manager.h"
#include "economy/progression_manager.h"
#include "economy/ui_credit_manager.h"
#include "planning/building_selection_ui.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/world.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "support/city_test_world.h"
#include "support/scene_parts.h"

namespace sky::testing {

// The economy's part of a planning scene, with the scene contract's names: the coin manager and its
// label, the credit window, the stage window with its advance button and, when asked, the row of
// building type buttons. Built as a registered scene so that every link is set before the creation
// steps run, as in the game; reloading the scene rebuilds it on the same preference store.
class EconomyTestScene {
 public:
  static constexpr const char* kSceneName = SceneNames::kPlanningScene;
  static constexpr int kTypeButtons = kTypeButtonCount;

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
  void SetBalance(int32_t balance) { testing::SetBalance(*coins, balance); }

  // Cells under the grid parent that are not on their way out.
  int LiveCells() const {
    int n = 0;
    for (const Transform* child : gridParent->children()) n += child->entity().destroyed() ? 0 : 1;
    return n;
  }

  int ActiveTypeButtons() const {
    int n = 0;
    for (const UIButton* b : typeButtons) n += b->entity().active() ? 1 : 0;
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
    StopWallClock(w);
    w.RegisterScene(kSceneName, [this](World& scene) { Build(scene); });
    w.LoadSceneNow(kSceneName);
    city.Step();
  }

  void Build(World& w) {
    AddCityData(w);
    Transform& root = UiBuilder::Canvas(w, "PlanningCanvas", 0).transform();
    const CoinsParts coinParts = AddCoins(w, root, /*withPriceAndPopulation=*/false);
    coins = coinParts.manager;
    coinsText = coinParts.coinsText;

    grid = nullptr;
    gridParent = nullptr;
    if (options_.withGrid) {
      GridParts gridParts = AddGridParentAndCell(w, /*cellFrame=*/false);
      grid = &AddGridSelector(w, gridParts, nullptr);
      gridParent = gridParts.parent;
    }
    credit = nullptr;
    if (options_.withCreditWindow) {
      const CreditWindowParts window = AddCreditWindow(w, root);
      credit = window.manager;
      creditWindow = window.window;
      creditConfirm = window.confirm;
      creditCancel = window.cancel;
    }
    progression = nullptr;
    if (options_.withStageWindow) {
      const StageWindowParts stage = AddStageWindow(w, root, /*withAdvanceButton=*/true);
      progression = stage.manager;
      advanceButton = stage.advanceButton;
      stageWindow = stage.window;
      stageText = stage.text;
      stageConfirm = stage.confirm;
      stageCancel = stage.cancel;
      if (grid) grid->progressionManager = Ref<ProgressionManager>(progression);
    }
    selection = nullptr;
    typeButtons.clear();
    if (options_.withTypeButtons) {
      TypeBarParts bar = AddTypeBar(w, root, nullptr, [](int) { return kLightColor; });
      selection = bar.selection;
      typeButtons = std::move(bar.buttons);
    }
  }

  Options options_;
};

}  // namespace sky::testing
