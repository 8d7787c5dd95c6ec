#include "planning/planning_hints.h"

#include <glm/geometric.hpp>
#include <limits>

#include "city_data/building_data.h"
#include "planning/building_parameters_ui.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_drawer.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/event_system.h"
#include "platform/ui/hint_bubble.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_rect.h"
#include "scene_names/scene_names.h"

namespace sky {

std::string PlanningHints::NeighbourRuleText(int32_t typeIndex) {
  const std::string type = Words::Format(WordId::kTypeNumber, static_cast<int64_t>(typeIndex) + 1);
  if (typeIndex <= 1) return Words::Format(WordId::kNeedsTypeOneBeside, type);
  if (typeIndex == 2) return Words::Format(WordId::kNeedsTypesOneTwoBeside, type);
  return Words::Format(WordId::kNeedsTypesBeside, type, typeIndex);
}

void PlanningHints::OnFrame() {
  HintBubble* b = bubble.get();
  if (!b) return;
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  // The tap that went down while a hint was shown is the one it asked for, or the player's way of
  // saying it is understood: either way the hint has been seen.
  if (shown_ && InputOf(world()).state().pressBegan) FirstRunHints::MarkSeen(prefs, *shown_);
  const std::optional<Wanted> wanted = Choose();
  if (!wanted) {
    shown_.reset();
    b->Hide();
    return;
  }
  shown_ = wanted->hint;
  b->PointAt(wanted->point, wanted->above ? HintBubble::Side::Above : HintBubble::Side::Below, wanted->text,
             std::string(FirstRunHints::Name(wanted->hint)));
}

std::optional<PlanningHints::Wanted> PlanningHints::Choose() {
  const PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const BuildingData* data = BuildingData::Instance();
  // The road from a type to a building is for a player who has built nothing yet: a city that
  // stands (one from before these hints, say) knows it.
  const bool newCity = !data || data->placedBuildings.empty();
  auto unseen = [&prefs, newCity](Hint h) {
    return !FirstRunHints::Seen(prefs, h) && (newCity || h == Hint::NeighbourRule);
  };
  const BuildingParametersUI* window = params.get();
  if (window && window->isOpen()) {
    if (!unseen(Hint::Build)) return std::nullopt;
    if (const auto point = ReachableEdge(SceneNames::kParamsConfirmButton, false))
      return Wanted{Hint::Build, *point, false, kBuildText};
    return std::nullopt;
  }
  const GridCellSelector* g = grid.get();
  const int32_t chosen = data ? data->selectedBuildingTypeIndex : -1;
  if (g && g->selectionActive && chosen >= 0) {
    const std::optional<glm::vec2> cell = LitCellPoint();
    if (!cell) return std::nullopt;  // the notice of the type bar says why
    if (chosen >= 1 && unseen(Hint::NeighbourRule)) {
      if (const auto point = ReachableEdge(SceneNames::BuildingButton(chosen), true))
        return Wanted{Hint::NeighbourRule, *point, true, NeighbourRuleText(chosen)};
    }
    if (unseen(Hint::PickCell)) return Wanted{Hint::PickCell, *cell, true, kPickCellText};
    return std::nullopt;
  }
  if (chosen < 0 && unseen(Hint::ChooseType)) {
    if (const auto point = ReachableEdge(SceneNames::BuildingButton(0), true))
      return Wanted{Hint::ChooseType, *point, true, kChooseTypeText};
  }
  return std::nullopt;
}

std::optional<glm::vec2> PlanningHints::ReachableEdge(std::string_view name, bool top) const {
  Entity* element = UiQuery::FindShown(world(), name);
  if (!element || !UiQuery::IsReachable(world(), *element)) return std::nullopt;
  const UIRect* rect = element->Get<UIRect>();
  if (!rect) return std::nullopt;
  // The hand points just inside the button's edge, so the finger that follows it lands on the button.
  const Rect r = rect->ScreenRect();
  return glm::vec2(r.center().x, top ? r.max().y - 0.15f * r.size.y : r.min.y + 0.15f * r.size.y);
}

std::optional<glm::vec2> PlanningHints::LitCellPoint() const {
  const GridCellSelector* g = grid.get();
  const Camera* camera = Camera::Main(world());
  if (!g || !camera) return std::nullopt;
  const glm::vec2 screen = world().screenSize();
  const glm::vec2 middle = screen * 0.5f;
  const EventSystem& events = world().System<EventSystem>();
  std::optional<glm::vec2> best;
  // The lit cell nearest the middle of the screen that no UI covers.
  for (const auto& column : g->cells)
    for (const auto& cell : column) {
      const CellController* c = cell.get();
      const MeshDrawer* frame = c ? c->frameMesh.get() : nullptr;
      if (!frame || !frame->entity().active()) continue;
      const glm::vec3 p = camera->ScreenPointOf(c->transform().position());
      const glm::vec2 point(p.x, p.y);
      if (p.z <= 0.0f || point.x < 0.0f || point.y < 0.0f || point.x >= screen.x || point.y >= screen.y)
        continue;
      if (events.RaycastAt(point)) continue;
      if (!best || glm::distance(point, middle) < glm::distance(*best, middle)) best = point;
    }
  return best;
}

}  // namespace sky
