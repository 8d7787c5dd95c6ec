/*
 * Reads the UI objects of the world into three dump members, each a JSON object keyed by object
 * name, so a script can test paths such as `buttons.NAME.shown`. Add registers the three functions
 * as providers, and each capture walks the world again. Since names are the keys, objects that
 * share one leave a single entry.
 */
#include "app/ui_dump_members.h"

#include <array>
#include <string_view>

#include "app/state_dump.h"
#include "platform/core/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

// The windows and panels that scripts and testers open and close, in both scenes and the ads overlay.
constexpr std::array<std::string_view, 18> kWindows = {
    SceneNames::kParametersWindow, SceneNames::kCreditWindow,       SceneNames::kStageWindow,
    SceneNames::kInfoWindow,       SceneNames::kDeleteConfirmation, SceneNames::kDebugConsole,
    SceneNames::kResultWindow,     SceneNames::kAdOverlay,          SceneNames::kAdBanner,
    SceneNames::kSettingsWindow,   SceneNames::kWelcomeWindow,      SceneNames::kCityQuestionWindow,
    SceneNames::kCityNoticeWindow, SceneNames::kInterruptedWindow,  SceneNames::kSavingNotice,
    SceneNames::kRecordsWindow,    SceneNames::kRecordMoment,       SceneNames::kShareStrip,
};

nlohmann::json Labels(World& world) {
  nlohmann::json labels = nlohmann::json::object();
  for (const UIText* text : world.FindAll<UIText>()) labels[text->entity().name()] = text->text();
  // Fields come after texts, so an input field wins over a label of the same name.
  for (const UIInputField* field : world.FindAll<UIInputField>())
    labels[field->entity().name()] = field->text();
  return labels;
}

nlohmann::json Windows(World& world) {
  nlohmann::json windows = nlohmann::json::object();
  for (std::string_view name : kWindows) {
    // A window the world lacks gets no entry, so a test on it reads null and `== false` fails,
    // unlike for a hidden one.
    if (const Entity* window = world.FindByName(name)) windows[std::string(name)] = window->activeInTree();
  }
  return windows;
}

nlohmann::json Buttons(World& world) {
  nlohmann::json buttons = nlohmann::json::object();
  // Goes through all objects and reports isRunning as `shown`, so a button that is not running is
  // still listed.
  for (const auto& object : world.objects()) {
    if (object->destroyed()) continue;
    const UIButton* button = object->Get<UIButton>();
    if (!button) continue;
    const Color color = button->color();
    buttons[object->name()] = {
        {"shown", button->isRunning()},
        {"interactable", button->interactable()},
        {"color", {color.r, color.g, color.b, color.a}},
    };
  }
  return buttons;
}

}  // namespace

void UiDumpMembers::Add(StateDump& dump) {
  dump.Set("labels", Labels);
  dump.Set("windows", Windows);
  dump.Set("buttons", Buttons);
}

}  // namespace sky
