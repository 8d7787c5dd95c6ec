/*
 * Builds a planning scene in code on a CityTestWorld and hands out its parts as public pointers,
 * so that tests can click, type and tap and then read what changed. The constructor registers the
 * scene builders, loads the planning scene and steps one frame. Each later load of that scene runs
 * the same building code and overwrites the pointers, so tests should read them from the fixture
 * again after Reload. The helpers act through the event system, the widgets' own clicks or the
 * shared city data, which ties the type buttons, the grid and the parameters window together.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/interstitial_ads.h"
#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "city_data/game_data_manager.h"
#include "economy/coins_manager.h"
#include "economy/progression_manager.h"
#include "economy/ui_credit_manager.h"
#include "planning/building_clickable.h"
#include "planning/building_info_ui.h"
#include "planning/building_parameters_ui.h"
#include "planning/building_selection_ui.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "planning/grid_manager.h"
#include "planning/input_adjust_button.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/math/numbers.h"
#include "platform/render/mesh_drawer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "support/city_test_world.h"
#include "support/scene_parts.h"

namespace sky::testing {

// The planning scene's windows of building choice, parameters and info, with the parts they talk to
// (coins, credit, stage, grid, models) and the scene contract's names. Built as a registered scene so
// that every link is set before the creation steps run, as in the game. "ConstructionScene" is a
// stand-in holding one marker object.
class PlanningUiTestScene {
 public:
  static constexpr const char* kSceneName = SceneNames::kPlanningScene;
  static constexpr const char* kConstructionScene = SceneNames::kConstructionScene;
  static constexpr int kTypeButtons = kTypeButtonCount;
  // The sign also picks the caption in AdjustButton: -1 gives "-" and 5 gives "+". The sizes
  // differ, so a changed block count shows which button acted.
  static constexpr int32_t kMinusStep = -1;
  static constexpr int32_t kPlusStep = 5;

  // Read on each load of the planning scene, so a Reload makes the same choice again. Without the
  // parameters window its widget pointers and `parameters` stay null, and ChooseAndPick, which
  // calls Show on it, must not be used.
  struct Options {
    bool withParametersWindow = true;
    bool withInterstitial = false;
  };

  // Delegates instead of using a default argument, because Options' default member values cannot
  // be used in a default argument while the enclosing class is still being defined.
  PlanningUiTestScene() : PlanningUiTestScene(Options{}) {}
  explicit PlanningUiTestScene(Options options) : options_(options) { Start(); }

  World& world() { return city.world(); }
  PreferenceStore& prefs() { return city.prefs(); }
  void Step(int frames = 1) { city.Step(frames); }

  // Loads the planning scene again within the same run (the way back from a construction).
  void Reload() {
    world().LoadSceneNow(kSceneName);
    // Build has just pointed `data` at what AddCityData returned in this load. Looking up the
    // instance afterwards makes tests and game code work on the same city.
    data = BuildingData::Instance();  // the city data of the first load lives on
    Step();
  }

  // The balance, stored as if the player had earned it.
  void SetBalance(int32_t balance) { testing::SetBalance(*coins, balance); }

  // A building of the city, written to its file, with a marked model on its cell as the grid
  // manager would place it.
  PlacedBuildingRecordPtr AddBuilding(int32_t type, int32_t x, int32_t z, int32_t blocks, int32_t quality,
                                      int32_t population) {
    // The expected population is ten per block, so 12 blocks expect 120, while the actual one is
    // passed in separately. A test can thus place a building that falls short of its expectation.
    PlacedBuildingRecordPtr r = Record({.buildingTypeIndex = type,
                                        .gridX = x,
                                        .gridZ = z,
                                        .blockCount = blocks,
                                        .quality = quality,
                                        .expectedPopulation = Numbers::SaturatingMultiply(blocks, 10),
                                        .actualPopulation = population});
    // The caller gets the same record pointer that goes into the list. A change made through it
    // later reaches the file only with another SaveToJson.
    data->placedBuildings.push_back(r);
    data->SaveToJson();
    // The model must be a child of `buildings` and carry the cell on its marker, because ModelOn
    // searches just there. Nothing checks that the cell is free: with two models on one cell,
    // ModelOn returns the first.
    Entity& model = world().Create("Model_" + std::to_string(x) + "_" + std::to_string(z), buildings);
    BuildingClickable& marker = model.Add<BuildingClickable>();
    marker.gridX = x;
    marker.gridZ = z;
    return r;
  }

  Entity* ModelOn(int32_t x, int32_t z) const {
    for (Transform* child : buildings->children()) {
      const BuildingClickable* marker = child->entity().Get<BuildingClickable>();
      // A destroyed model may still be listed among the children, so it is skipped here and a
      // deleted building reads as null.
      if (marker && marker->gridX == x && marker->gridZ == z && !child->entity().destroyed())
        return &child->entity();
    }
    return nullptr;
  }

  // The block field as a player types into it: focus (which selects the whole text), then one key
  // a character, then the enter key.
  void TypeBlocks(const std::string& text) {
    StartTyping();
    // With the whole text selected, one delete empties the field. For other input no delete is
    // needed, as the first character replaces the selection.
    if (text.empty()) world().System<EventSystem>().DeleteBackward();
    // One call per character makes the field pass through each value in between: "12" is first
    // "1". The text is split by bytes, so it should be plain ASCII.
    for (const char c : text) world().System<EventSystem>().TypeText(std::string(1, c));
    // Dropping the focus stands for the enter key and ends the editing.
    world().System<EventSystem>().SetFocus(nullptr);
  }
  // A press and a release as a finger makes them, through the event system.
  void TapAt(glm::vec2 at) {
    // The result is dropped on purpose: the call makes sure that the event system is in the world
    // before the press happens.
    world().System<EventSystem>();
    InputOf(world()).Press(at);
    // The frame between press and release lets the event system see the two as separate events;
    // without it both would fall into the same frame.
    Step();
    InputOf(world()).Release();
    Step();
  }
  // Leaves the field focused with its text selected, so a test can send its own keys and look at
  // the field before the editing ends.
  void StartTyping() {
    EventSystem& events = world().System<EventSystem>();
    events.SetFocus(nullptr);  // a fresh press on the field selects its whole text again
    events.SetFocus(blocksInput);
  }

  // Chooses a type and picks a cell the way the grid does after a tap on a lit cell.
  void ChooseAndPick(int type, int32_t x, int32_t y) {
    // The type must be below kTypeButtons, as the index is not checked. The click comes first
    // because Show below takes the type from the city data, not from the argument: if the click
    // chooses nothing, the window opens for whatever was selected before.
    typeButtons[static_cast<size_t>(type)]->Click();
    data->selectedGridX = x;
    data->selectedGridY = y;
    // Selection mode is ended before the window opens, so the grid no longer waits for a cell
    // while the parameters are shown.
    grid->EnableSelection(false);
    parameters->Show(data->selectedBuildingTypeIndex);
  }

  bool InConstructionScene() { return world().FindByName("ConstructionMarker") != nullptr; }
  // A position without a cell counts as unlit, so callers may ask about cells beyond the edge.
  bool CellLit(int32_t x, int32_t y) const {
    const CellController* cell = grid->CellAt(x, y);
    return cell && cell->isHighlighted;
  }
  int LitCells() const {
    int lit = 0;
    for (int32_t x = 0; x < grid->gridSize; ++x)
      for (int32_t y = 0; y < grid->gridSize; ++y) lit += CellLit(x, y) ? 1 : 0;
    return lit;
  }

  // The index goes into red here and into green in FrameColor, so a colour tells both its kind and
  // its type: type 3 has the button {0.3, 0.2, 0.9} and the frame {1.0, 0.3, 0.0}.
  static Color ButtonColor(int i) { return {0.1f * static_cast<float>(i), 0.2f, 0.9f, 1.0f}; }
  static Color FrameColor(int i) { return {1.0f, 0.1f * static_cast<float>(i), 0.0f, 1.0f}; }

  // Holds the world whose entities and components the raw pointers below borrow. Nothing here
  // deletes them, and they are null until Build has run.
  CityTestWorld city;
  BuildingData* data = nullptr;
  CoinsManager* coins = nullptr;
  UIText* coinsText = nullptr;
  UIText* priceText = nullptr;
  UIText* popsText = nullptr;
  UICreditManager* credit = nullptr;
  Entity* creditWindow = nullptr;
  UIButton* creditConfirm = nullptr;
  UIButton* creditCancel = nullptr;
  ProgressionManager* progression = nullptr;
  UIButton* stageConfirm = nullptr;
  GridCellSelector* grid = nullptr;
  Transform* buildings = nullptr;
  GridManager* gridManager = nullptr;
  BuildingSelectionUI* selection = nullptr;
  std::vector<UIButton*> typeButtons;
  BuildingParametersUI* parameters = nullptr;
  Entity* parametersWindow = nullptr;
  UIInputField* blocksInput = nullptr;
  UIButton* minusButton = nullptr;
  UIButton* plusButton = nullptr;
  UIText* populationText = nullptr;
  UIText* profitText = nullptr;
  UIButton* confirmButton = nullptr;
  UIButton* closeButton = nullptr;
  BuildingInfoUI* info = nullptr;
  Entity* infoWindow = nullptr;
  UIText* infoType = nullptr;
  UIText* infoQuality = nullptr;
  UIText* infoPopulation = nullptr;
  UIText* infoProfit = nullptr;
  UIButton* infoDelete = nullptr;
  UIButton* infoClose = nullptr;
  Entity* deleteConfirmation = nullptr;
  UIText* deleteCost = nullptr;
  UIButton* deleteConfirm = nullptr;
  UIButton* deleteCancel = nullptr;

 private:
  void Start() {
    World& w = city.world();
    StopWallClock(w);
    // Set before the scene is loaded, so that an ad requested while the scene starts has no
    // simulated delay to wait for.
    w.System<MobileAds>().settings().interstitial.latencySeconds = 0.0;
    // The builder keeps `this` for later loads, so the fixture must stay at its address and must
    // not be copied or moved.
    w.RegisterScene(kSceneName, [this](World& scene) { Build(scene); });
    w.RegisterScene(kConstructionScene, [](World& scene) { scene.Create("ConstructionMarker"); });
    w.LoadSceneNow(kSceneName);
    data = BuildingData::Instance();
    Step();
  }

  // The order follows the links: the stage window yields `progression` for the grid, the grid goes
  // into the type bar, and the bar yields `selection` for the parameters window. Moving a step up
  // would pass on a null pointer, or after a Reload one from the earlier load.
  void Build(World& w) {
    data = &AddCityData(w);
    BuildingTypeLibrary& library = w.Create("BuildingTypeLibrary").Add<BuildingTypeLibrary>();
    // One colour for each type button, so that every type index on the bar has an entry in the
    // library.
    for (int i = 0; i < kTypeButtons; ++i) library.frameColors.push_back(FrameColor(i));
    if (options_.withInterstitial) w.Create("InterstitialAds").Add<InterstitialAds>();

    Transform& root = UiBuilder::Canvas(w, "PlanningCanvas", 0).transform();
    const CoinsParts coinParts = AddCoins(w, root, /*withPriceAndPopulation=*/true);
    coins = coinParts.manager;
    coinsText = coinParts.coinsText;
    priceText = coinParts.priceText;
    popsText = coinParts.popsText;

    const StageWindowParts stage = AddStageWindow(w, root, /*withAdvanceButton=*/false);
    progression = stage.manager;
    stageConfirm = stage.confirm;
    BuildGrid(w);
    const TypeBarParts bar = AddTypeBar(w, root, grid, ButtonColor);
    selection = bar.selection;
    typeButtons = bar.buttons;
    parameters = nullptr;
    if (options_.withParametersWindow) BuildParametersWindow(w, root);
    // Closes the circle: the window needs the selection and the selection needs the grid, so the
    // grid can learn of the window only now. The reference is empty when the window is left out.
    grid->paramsUI = Ref<BuildingParametersUI>(parameters);
    BuildInfoWindow(w, root);
    // The credit window last: it is drawn over the other windows.
    const CreditWindowParts window = AddCreditWindow(w, root);
    credit = window.manager;
    creditWindow = window.window;
    creditConfirm = window.confirm;
    creditCancel = window.cancel;
  }

  void BuildGrid(World& w) {
    GridParts parts = AddGridParentAndCell(w);
    grid = &AddGridSelector(w, parts, progression);
    Entity& models = w.Create("Buildings");
    buildings = &models.transform();
    gridManager = &models.Add<GridManager>();
    // The manager's parent is the same transform under which AddBuilding puts its models, so
    // models from both sides are siblings and ModelOn finds either.
    gridManager->gridParent = Ref<Transform>(buildings);
    gridManager->gridSelector = Ref<GridCellSelector>(grid);
  }

  void BuildParametersWindow(World& w, Transform& root) {
    parametersWindow =
        &UiBuilder::Image(w, SceneNames::kParametersWindow, root, At(0.5f), Light(), true).entity();
    Transform& panel = parametersWindow->transform();
    Entity& field = UiBuilder::Element(w, SceneNames::kBlocksInput, panel, At(0.8f));
    blocksInput = &field.Add<UIInputField>();
    minusButton = &AdjustButton(w, SceneNames::kBlocksMinusButton, panel, kMinusStep);
    plusButton = &AdjustButton(w, SceneNames::kBlocksPlusButton, panel, kPlusStep);
    populationText =
        &UiBuilder::Label(w, SceneNames::kParamsPopulationText, panel, At(0.6f), "", 48.0f, Dark());
    profitText = &UiBuilder::Label(w, SceneNames::kParamsProfitText, panel, At(0.5f), "", 48.0f, Dark());
    confirmButton =
        &UiBuilder::Button(w, SceneNames::kParamsConfirmButton, panel, At(0.3f), Light(), "Build");
    closeButton = &UiBuilder::Button(w, SceneNames::kParamsCloseButton, panel, At(0.2f), Dark(), "X");
    parameters = &parametersWindow->Add<BuildingParametersUI>();
    parameters->blocksInput = Ref<UIInputField>(blocksInput);
    parameters->populationText = Ref<UIText>(populationText);
    parameters->profitText = Ref<UIText>(profitText);
    parameters->confirmButton = Ref<UIButton>(confirmButton);
    parameters->selectionUI = Ref<BuildingSelectionUI>(selection);
    // The handler captures the window itself and not the fixture, so it stays tied to the window
    // built with this button even when a later load overwrites the member.
    BuildingParametersUI* window = parameters;
    closeButton->clicked.Connect([window] { window->CloseMenu(); });
  }

  static UIButton& AdjustButton(World& w, const std::string& name, Transform& panel, int32_t step) {
    UIButton& b = UiBuilder::Button(w, name, panel, At(0.7f), Light(), step < 0 ? "-" : "+");
    b.entity().Add<InputAdjustButton>().adjustValue = step;
    return b;
  }

  void BuildInfoWindow(World& w, Transform& root) {
    infoWindow = &UiBuilder::Image(w, SceneNames::kInfoWindow, root, At(0.5f), Light(), true).entity();
    Transform& panel = infoWindow->transform();
    infoType = &UiBuilder::Label(w, SceneNames::kInfoTypeText, panel, At(0.9f), "", 48.0f, Dark());
    infoQuality = &UiBuilder::Label(w, SceneNames::kInfoQualityText, panel, At(0.8f), "", 48.0f, Dark());
    infoPopulation =
        &UiBuilder::Label(w, SceneNames::kInfoPopulationText, panel, At(0.7f), "", 48.0f, Dark());
    infoProfit = &UiBuilder::Label(w, SceneNames::kInfoProfitText, panel, At(0.6f), "", 48.0f, Dark());
    infoDelete = &UiBuilder::Button(w, SceneNames::kInfoDeleteButton, panel, At(0.4f), Light(), "Delete");
    infoClose = &UiBuilder::Button(w, SceneNames::kInfoCloseButton, panel, At(0.3f), Dark(), "X");
    deleteConfirmation =
        &UiBuilder::Image(w, SceneNames::kDeleteConfirmation, panel, At(0.5f), Light(), true).entity();
    // The question sits inside the info window, so hiding that window hides the question too.
    Transform& confirmation = deleteConfirmation->transform();
    deleteCost = &UiBuilder::Label(w, SceneNames::kDeleteCostText, confirmation, At(0.7f), "", 48.0f, Dark());
    deleteConfirm =
        &UiBuilder::Button(w, SceneNames::kDeleteConfirmButton, confirmation, At(0.4f), Light(), "Yes");
    deleteCancel =
        &UiBuilder::Button(w, SceneNames::kDeleteCancelButton, confirmation, At(0.2f), Dark(), "No");

    // Unlike the parameters component, this one lives on an object of its own. Hiding the info
    // window therefore does not deactivate the component that has to show it again.
    info = &w.Create("InfoUI").Add<BuildingInfoUI>();
    info->panel = Ref<Entity>(infoWindow);
    info->typeText = Ref<UIText>(infoType);
    info->qualityText = Ref<UIText>(infoQuality);
    info->populationText = Ref<UIText>(infoPopulation);
    info->profitText = Ref<UIText>(infoProfit);
    info->deleteButton = Ref<UIButton>(infoDelete);
    info->confirmationPanel = Ref<Entity>(deleteConfirmation);
    info->confirmationText = Ref<UIText>(deleteCost);
    info->confirmDeleteButton = Ref<UIButton>(deleteConfirm);
    info->cancelDeleteButton = Ref<UIButton>(deleteCancel);
    BuildingInfoUI* window = info;
    infoClose->clicked.Connect([window] { window->CloseInfo(); });
  }

  static Color Light() { return kLightColor; }
  static Color Dark() { return kDarkColor; }

  Options options_;
};

}  // namespace sky::testing
