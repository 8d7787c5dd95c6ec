/*
 * Prepares a freshly built scene for spoken use and for playing with the keys. Apply first runs
 * the motion and text size switches on the world, then gives buttons their spoken names, and
 * finally adds components to the listed windows, the construction manager and the planning grid.
 * Objects are found by name or by type, and whatever a scene lacks is skipped, so the same pass
 * serves scenes with different contents. It has to run after the build, since it only finds what
 * already exists.
 */
#include "scenes/scene_access.h"

#include <string_view>
#include <utility>

#include "construction/construction_manager.h"
#include "construction/drop_announcer.h"
#include "planning/grid_cell_access.h"
#include "planning/grid_cell_selector.h"
#include "platform/access/spoken_window.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/text/words.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "settings/motion_switch_ui.h"
#include "settings/text_size_switch_ui.h"

namespace sky {
namespace {

// Buttons whose caption is a sign, by object name, and what a reader calls them.
constexpr std::pair<std::string_view, WordId> kButtonNames[] = {
    {SceneNames::kPauseButton, WordId::kPauseName},
    {SceneNames::kSettingsButton, WordId::kSettingsName},
    {SceneNames::kFrameAllButton, WordId::kShowWholeIsland},
    {SceneNames::kRecordsButton, WordId::kRecordsTitle},
    {SceneNames::kAdvanceButton, WordId::kNextStage},
    {SceneNames::kBlocksMinusButton, WordId::kOneBlockLess},
    {SceneNames::kBlocksPlusButton, WordId::kOneBlockMore},
};

// Captions that are signs alone, and what a reader says for them.
constexpr std::pair<std::string_view, WordId> kSignNames[] = {
    {"\u00D7", WordId::kClose},
    {"\u2713", WordId::kYes},
};

// Windows that Apply gives a SpokenWindow. One list covers more than one scene: a name that the
// world at hand doesn't have is passed over.
constexpr std::string_view kSpokenWindows[] = {
    SceneNames::kParametersWindow, SceneNames::kCreditWindow,       SceneNames::kStageWindow,
    SceneNames::kInfoWindow,       SceneNames::kDeleteConfirmation, SceneNames::kResultWindow,
    SceneNames::kSettingsWindow,   SceneNames::kWelcomeWindow,      SceneNames::kNoCellNotice,
    SceneNames::kKeepReminder,     SceneNames::kCityNoticeWindow,   SceneNames::kCityQuestionWindow,
};

// Every button of the scene, shown or not (its windows are built closed).
void NameButtons(World& world) {
  for (const auto& object : world.objects()) {
    UIButton* button = object->destroyed() ? nullptr : object->Get<UIButton>();
    // A button that was already given a name during the build keeps it.
    if (!button || !button->accessibleName.empty()) continue;
    const Entity& o = button->entity();
    for (const auto& [name, spoken] : kButtonNames)
      if (o.name() == name) button->accessibleName = Words::Text(spoken);
    // Only direct children are searched for a caption. The sign is checked after the object name,
    // so it wins if both match.
    for (const Transform* child : o.transform().children()) {
      const UIText* caption = child->entity().Get<UIText>();
      if (!caption) continue;
      // The whole caption must equal the sign; a longer text that merely contains it gets no name
      // here.
      for (const auto& [sign, spoken] : kSignNames)
        if (caption->text() == sign) button->accessibleName = Words::Text(spoken);
    }
  }
  // The type buttons are numbered from 0 without gaps, and the first missing index ends the loop.
  // Spoken numbers start at 1, so button 0 is read as type 1. Unlike the loop above, this one
  // replaces a name that is already set.
  for (int type = 0;; ++type) {
    Entity* slot = world.FindByName(SceneNames::BuildingButton(type));
    UIButton* button = slot ? slot->Get<UIButton>() : nullptr;
    if (!button) break;
    button->accessibleName = Words::Format(WordId::kBuildingTypeName, type + 1);
  }
  Entity* blocks = world.FindByName(SceneNames::kBlocksInput);
  if (UIInputField* field = blocks ? blocks->Get<UIInputField>() : nullptr)
    field->accessibleName = Words::Text(WordId::kBlocksCaption);
}

}  // namespace

void SceneAccess::Apply(World& world) {
  MotionSwitchUI::Apply(world);
  TextSizeSwitchUI::Apply(world);
  NameButtons(world);
  for (const std::string_view name : kSpokenWindows)
    if (Entity* window = world.FindByName(name); window && !window->Get<SpokenWindow>())
      window->Add<SpokenWindow>();
  // The check for an existing component here, as for the windows above and the grid below, keeps a
  // second Apply on the same world from adding another.
  if (ConstructionManager* manager = world.FindFirst<ConstructionManager>();
      manager && !manager->entity().Get<DropAnnouncer>())
    manager->entity().Add<DropAnnouncer>();
  if (GridCellSelector* grid = world.FindFirst<GridCellSelector>();
      grid && !grid->entity().Get<GridCellAccess>())
    grid->entity().Add<GridCellAccess>();
}

}  // namespace sky
