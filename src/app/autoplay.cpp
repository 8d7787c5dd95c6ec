#include "app/autoplay.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "app/planning_view.h"
#include "city_data/building_data.h"
#include "city_data/placed_building_record.h"
#include "construction/block_drop_controller.h"
#include "construction/completion_window_ui.h"
#include "construction/construction_manager.h"
#include "construction/drone_block_spawner.h"
#include "construction/drone_movement_controller.h"
#include "construction/tower_manager.h"
#include "economy/economy_rules.h"
#include "economy/progression_manager.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_drawer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_query.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

// A tap lets the block go in the frame it is made; the fall begins with the next physics step.
constexpr float kReleaseDelay = 1.0f / 60.0f;

int Sign(float v) {
  return v > 1e-5f ? 1 : (v < -1e-5f ? -1 : 0);
}

// The box of what an object shows, or a point at its position.
Bounds SeenBounds(const Entity& object) {
  if (const MeshDrawer* drawer = object.GetInChildren<MeshDrawer>()) return drawer->worldBounds();
  return Bounds(object.transform().position(), glm::vec3(0.0f));
}

}  // namespace

bool Autoplay::BeforeFrame(World& world) {
  if (releaseNext_) {
    InputOf(world).Release();
    releaseNext_ = false;
    return true;
  }
  if (world.sceneName() != scene_) {
    scene_ = world.sceneName();
    // The last result was confirmed: its building stands in the city, and the play is over.
    if (finished_ >= constructions_ && scene_ == SceneNames::kPlanningScene)
      return Stop("Autoplay: played " + std::to_string(finished_) + " constructions");
    resultSeen_ = false;
    constructionSeconds_ = 0.0;
    planningSeconds_ = 0.0;
    triedTypes_.clear();
    stageLooked_ = false;
    demolishing_ = false;
    ForgetSweep();
  }
  // An advertisement covers every scene until it is closed.
  if (Click(world, SceneNames::kAdCloseButton)) return true;
  if (scene_ == SceneNames::kConstructionScene) return Construction(world);
  if (scene_ == SceneNames::kPlanningScene) return Planning(world);
  return Stop("Autoplay: no construction to play in scene \"" + scene_ + "\"");
}

bool Autoplay::Construction(World& world) {
  const CompletionWindowUI* window = CompletionWindowUI::Instance();
  if (window && window->isOpen() && window->shownRecord()) return Finished(world);
  resultSeen_ = false;
  constructionSeconds_ += world.time().deltaTime;
  if (constructionSeconds_ > kMaxConstructionSeconds) {
    Log::Error("Autoplay: the construction did not end within " +
               std::to_string(static_cast<int>(kMaxConstructionSeconds)) + " s; stopping");
    return false;
  }
  if (ShouldDrop(world)) {
    if (const auto point = FreePoint(world)) Press(world, *point);
    ForgetSweep();
  }
  return true;
}

bool Autoplay::Finished(World& world) {
  if (!resultSeen_) {
    resultSeen_ = true;
    resultSeconds_ = 0.0;
    ++finished_;
    std::string line = "Autoplay: construction " + std::to_string(finished_) + " of " +
                       std::to_string(constructions_) + " finished";
    if (const CompletionWindowUI* window = CompletionWindowUI::Instance()) {
      const PlacedBuildingRecord& r = *window->shownRecord();
      line += ": " + std::to_string(r.blockCount) + " blocks, quality " + std::to_string(r.quality) + "%, " +
              std::to_string(r.actualPopulation) + " citizens";
    }
    Log::Info(line);
  }
  // With no block standing there is nothing to confirm: a person rebuilds, or goes on playing.
  if (!Interactable(world, SceneNames::kResultConfirmButton)) {
    if (!Interactable(world, SceneNames::kResultRebuildButton) ||
        !Click(world, SceneNames::kResultRebuildButton))
      Click(world, SceneNames::kResultContinueButton);
    return true;
  }
  // Every result is confirmed, the last one too, so that each played building joins the city.
  if (Click(world, SceneNames::kResultConfirmButton)) return true;
  // Something covers the button (an advertisement closes by itself in time); not for ever.
  resultSeconds_ += world.time().deltaTime;
  if (resultSeconds_ <= kMaxResultSeconds) return true;
  Log::Error("Autoplay: the result could not be confirmed within " +
             std::to_string(static_cast<int>(kMaxResultSeconds)) + " s; stopping");
  return false;
}

bool Autoplay::Interactable(World& world, std::string_view name) {
  const Entity* element = UiQuery::FindShown(world, name);
  const UIButton* button = element ? element->Get<UIButton>() : nullptr;
  return button && button->interactable();
}

bool Autoplay::Planning(World& world) {
  planningSeconds_ += world.time().deltaTime;
  if (planningSeconds_ > kMaxPlanningSeconds) {
    Log::Error("Autoplay: no construction started within " +
               std::to_string(static_cast<int>(kMaxPlanningSeconds)) + " s of planning; stopping");
    return false;
  }
  if (demolishing_) return Demolishing(world);
  if (Stage(world)) return true;
  // The windows, topmost first: the credit is taken, the parameters confirmed, the rest closed.
  for (const char* button :
       {SceneNames::kInterruptedRebuildButton, SceneNames::kInterruptedRefundButton,
        SceneNames::kWelcomeCloseButton, SceneNames::kCreditConfirmButton, SceneNames::kParamsConfirmButton,
        SceneNames::kStageCancelButton, SceneNames::kDeleteCancelButton, SceneNames::kInfoCloseButton}) {
    if (Click(world, button)) return true;
  }
  const GridCellSelector* grid = world.FindFirst<GridCellSelector>();
  const BuildingData* data = BuildingData::Instance();
  if (!grid || !data) return Stop("Autoplay: the planning scene has no grid to build on");
  const int32_t chosen = data->selectedBuildingTypeIndex;
  if (grid->selectionActive && chosen >= 0) {
    if (TapLitCell(world)) return true;
    // Nowhere to put this type: drop it (a second click on its button) and try another.
    triedTypes_.insert(chosen);
    if (Click(world, SceneNames::BuildingButton(chosen))) return true;
  }
  if (ChooseType(world)) return true;
  if (Demolish(world)) return true;
  return Stop("Autoplay: no building type has a free cell to build on; played " + std::to_string(finished_) +
              " of " + std::to_string(constructions_));
}

bool Autoplay::Stage(World& world) {
  // The stage window as a person reads it: the confirm button is live when the balance pays.
  if (UiQuery::FindShown(world, SceneNames::kStageWindow)) {
    const Entity* confirm = UiQuery::FindShown(world, SceneNames::kStageConfirmButton);
    const UIButton* button = confirm ? confirm->Get<UIButton>() : nullptr;
    if (button && button->interactable() && Click(world, SceneNames::kStageConfirmButton)) {
      Log::Info("Autoplay: bought the next stage after construction " + std::to_string(finished_));
      // A new type and new cells: every type may have a place again.
      triedTypes_.clear();
      return true;
    }
    return Click(world, SceneNames::kStageCancelButton);
  }
  // Once a visit of the planning scene, before planning the next building, as soon as nothing covers
  // the button (the welcome back may, at first).
  if (stageLooked_ || !Click(world, SceneNames::kAdvanceButton)) return false;
  stageLooked_ = true;
  return true;
}

bool Autoplay::Demolish(World& world) {
  // The island is full and the next stage not yet paid for: a person makes room by demolishing the
  // building that earns least, and builds again there.
  const BuildingData* data = BuildingData::Instance();
  if (!data || data->placedBuildings.empty()) return false;
  const PlacedBuildingRecord* poorest = nullptr;
  for (const auto& record : data->placedBuildings) {
    if (record && (!poorest || EconomyRules::Income(*record, 1.0f) < EconomyRules::Income(*poorest, 1.0f)))
      poorest = record.get();
  }
  if (!poorest) return false;
  const std::optional<glm::vec2> point =
      PlanningView::BuildingPoint(world, {poorest->gridX, poorest->gridZ}, nullptr);
  if (!point) return false;
  if (!demolishing_)
    Log::Info("Autoplay: no type has a free cell; demolishing the building on " +
              std::to_string(poorest->gridX) + "," + std::to_string(poorest->gridZ) + " after construction " +
              std::to_string(finished_));
  demolishing_ = true;
  recordsBeforeDemolition_ = data->placedBuildings.size();
  Press(world, *point);
  return true;
}

bool Autoplay::Demolishing(World& world) {
  const BuildingData* data = BuildingData::Instance();
  if (!data || data->placedBuildings.size() < recordsBeforeDemolition_) {
    // It is gone: its cell, and every type, may have a place again.
    demolishing_ = false;
    triedTypes_.clear();
    return true;
  }
  // Until then nothing else is planned: the tapped building's card, its demolish button, the question,
  // and the credit for the fee when the balance is short.
  for (const char* button :
       {SceneNames::kCreditConfirmButton, SceneNames::kDeleteConfirmButton, SceneNames::kInfoDeleteButton}) {
    if (Click(world, button)) return true;
  }
  // The tap opened no card (the camera moved, say): tap the building again.
  if (!UiQuery::FindShown(world, SceneNames::kInfoWindow) &&
      !UiQuery::FindShown(world, SceneNames::kCreditWindow))
    return Demolish(world);
  return true;
}

bool Autoplay::TapLitCell(World& world) {
  const glm::vec2 middle = world.screenSize() * 0.5f;
  std::optional<glm::vec2> best;
  for (const glm::ivec2 cell : PlanningView::LitCells(world)) {
    const std::optional<glm::vec2> point = PlanningView::CellPoint(world, cell, nullptr);
    if (point && (!best || glm::distance(*point, middle) < glm::distance(*best, middle))) best = point;
  }
  if (!best) return false;
  Press(world, *best);
  return true;
}

bool Autoplay::ChooseType(World& world) {
  // Higher types earn more: the highest one unlocked that may still have a place goes first.
  for (int32_t type = kTypeButtons - 1; type >= 0; --type) {
    if (triedTypes_.count(type) > 0) continue;
    if (Click(world, SceneNames::BuildingButton(type))) return true;
  }
  return false;
}

bool Autoplay::ShouldDrop(World& world) {
  const ConstructionManager* manager = ConstructionManager::Instance();
  const DroneBlockSpawner* spawner = manager ? manager->spawner.get() : nullptr;
  const DroneMovementController* drone = manager ? manager->droneMovementController.get() : nullptr;
  const Entity* block = spawner ? spawner->currentBlock() : nullptr;
  const BlockDropController* dropper = world.FindFirst<BlockDropController>();
  const std::optional<Top> top = SeeTop();
  if (!block || block->destroyed() || !drone || drone->currentState != DroneState::MovingBetween2And3 ||
      !dropper || !top) {
    ForgetSweep();
    return false;
  }
  const float dt = world.time().deltaTime;
  sweepSeconds_ += dt;

  // Which way the block travels, and since when.
  const float x = block->transform().position().x;
  const int direction = seenBlock_ ? Sign(x - blockX_) : 0;
  if (direction != 0 && direction == direction_) {
    ++steadyFrames_;
  } else {
    direction_ = direction;
    steadyFrames_ = 0;
    seenError_ = false;
  }
  seenBlock_ = true;
  blockX_ = x;

  // How the top sways: velocity and acceleration from the last frames.
  if (top->blocks != topBlocks_) {
    topBlocks_ = top->blocks;
    topSamples_ = 0;
  }
  if (topSamples_ > 0 && dt > 0.0f) {
    const float velocity = (top->x - topX_) / dt;
    topAcceleration_ = topSamples_ > 1 ? (velocity - topVelocity_) / dt : 0.0f;
    topVelocity_ = velocity;
  } else {
    topVelocity_ = topAcceleration_ = 0.0f;
  }
  ++topSamples_;
  topX_ = top->x;
  if (direction_ == 0 || steadyFrames_ < kSteadyFrames) return false;

  // The fall from the block's bottom to the top of the tower, thrown down at 1 unit per second.
  const float height = SeenBounds(*block).Min().y - top->surface;
  const float g = -world.System<PhysicsWorld>().gravity().y;
  if (height <= 0.0f || g <= 0.0f) return false;
  constexpr float kDownThrow = 1.0f;
  const float fall = (-kDownThrow + std::sqrt(kDownThrow * kDownThrow + 2.0f * g * height)) / g;
  const float landing = x + static_cast<float>(direction_) * dropper->dropForceMultiplier * fall;
  const float t = fall + kReleaseDelay;
  const float target = top->x + topVelocity_ * t + 0.5f * topAcceleration_ * t * t;
  const float error = landing - target;

  const bool patient = sweepSeconds_ < kPatienceSeconds;
  const float aim = patient ? kAim : kLooseAim;
  // Inside the aim, wait for the frame that comes closest.
  const bool closing = seenError_ && std::fabs(error + (error - lastError_)) < std::fabs(error);
  seenError_ = true;
  lastError_ = error;
  return std::fabs(error) <= aim && (!patient || !closing);
}

std::optional<Autoplay::Top> Autoplay::SeeTop() {
  const TowerManager* tower = TowerManager::Instance();
  if (!tower) return std::nullopt;
  Top top;
  top.blocks = tower->placedBlocks.size();
  if (!tower->placedBlocks.empty()) {
    if (const Transform* last = tower->placedBlocks.back().get()) {
      top.x = last->position().x;
      top.surface = SeenBounds(last->entity()).Max().y;
      return top;
    }
  }
  const Transform* root = tower->towerRoot.get();
  if (!root) return std::nullopt;
  top.x = root->position().x;
  top.surface = root->position().y;
  return top;
}

bool Autoplay::Click(World& world, std::string_view name) {
  Entity* element = UiQuery::FindShown(world, name);
  if (!element || !UiQuery::IsReachable(world, *element)) return false;
  const auto centre = UiQuery::ScreenCenter(world, name);
  if (!centre) return false;
  Press(world, *centre);
  return true;
}

std::optional<glm::vec2> Autoplay::FreePoint(World& world) {
  const EventSystem& events = world.System<EventSystem>();
  const glm::vec2 screen = world.screenSize();
  const glm::vec2 centre = screen * 0.5f;
  if (!events.RaycastAt(centre)) return centre;
  constexpr int kColumns = 9, kRows = 16;
  for (int row = kRows - 1; row >= 1; --row) {
    for (int column = 1; column < kColumns; ++column) {
      const glm::vec2 point(screen.x * static_cast<float>(column) / kColumns,
                            screen.y * static_cast<float>(row) / kRows);
      if (!events.RaycastAt(point)) return point;
    }
  }
  return std::nullopt;
}

void Autoplay::Press(World& world, glm::vec2 point) {
  InputOf(world).Press(point);
  releaseNext_ = true;
}

void Autoplay::ForgetSweep() {
  sweepSeconds_ = 0.0;
  seenBlock_ = false;
  direction_ = 0;
  steadyFrames_ = 0;
  seenError_ = false;
}

bool Autoplay::Stop(std::string_view why) {
  Log::Info(why);
  return false;
}

}  // namespace sky
