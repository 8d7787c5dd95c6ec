#include "scenes/settings_window_builder.h"

#include <string>

#include "city_data/settings_window_ui.h"
#include "city_data/vibration_switch_ui.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "scenes/ui_palette.h"

namespace sky {
namespace {

constexpr Color kInk = UiPalette::kInk;
constexpr float kTouch = UiPalette::kMinTouch;
constexpr float kTitleHeight = 230.0f;
constexpr float kRowHeight = 190.0f;
constexpr float kCardWidth = 860.0f;

}  // namespace

UiPlacement SettingsWindowBuilder::RowCaption(int index) {
  const float y = -kTitleHeight - kRowHeight * static_cast<float>(index) - kRowHeight * 0.5f;
  return {{0.0f, 1.0f}, {0.0f, 0.5f}, {60.0f, y}, {420.0f, 110.0f}};
}

UiPlacement SettingsWindowBuilder::RowControl(int index) {
  const float y = -kTitleHeight - kRowHeight * static_cast<float>(index) - kRowHeight * 0.5f;
  return {{1.0f, 1.0f}, {1.0f, 0.5f}, {-60.0f, y}, {280.0f, kTouch}};
}

UIButton& SettingsWindowBuilder::Gear(World& world, Transform& hudParent, const UiPlacement& at) {
  return UiBuilder::Button(world, kButtonName, hudParent, at, UiPalette::kHudButton, "\u2699", 88.0f);
}

SettingsWindowBuilder::Parts SettingsWindowBuilder::Window(World& world, Transform& windowParent,
                                                           UIButton& gear) {
  Entity& window = UiBuilder::Fill(world, kWindowName, windowParent);
  window.Add<UIImage>(UiPalette::kDim);
  const float height = kTitleHeight + kRowHeight * static_cast<float>(kRows) + 60.0f;
  Transform& card = UiBuilder::Image(world, "SettingsCard", window.transform(),
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCardWidth, height}},
                                     UiPalette::kCard, true, 48.0f)
                        .transform();
  UiBuilder::Label(world, "SettingsTitle", card, {{0.0f, 1.0f}, {0.0f, 1.0f}, {60, -50}, {560, 110}},
                   "Settings", 64.0f, kInk, TextAlignment::MiddleLeft);
  UIButton& close =
      UiBuilder::Button(world, kCloseName, card, {{1.0f, 1.0f}, {1.0f, 1.0f}, {-24, -24}, {kTouch, kTouch}},
                        UiPalette::kGrey, "\u00D7", 96.0f);

  // Row 0: vibration.
  UiBuilder::Label(world, "VibrationCaption", card, RowCaption(0), "Vibration", 56.0f, kInk,
                   TextAlignment::MiddleLeft);
  UIButton& vibration = UiBuilder::Button(world, kVibrationName, card, RowControl(0), UiPalette::kGrey,
                                          VibrationSwitchUI::kOnCaption, 56.0f);
  VibrationSwitchUI& vibrationSwitch = vibration.entity().Add<VibrationSwitchUI>();
  vibrationSwitch.button = Ref<UIButton>(&vibration);
  vibrationSwitch.label = Ref<UIText>(vibration.entity().GetInChildren<UIText>(/*includeInactive=*/true));

  // On an object that stays active, so it can open the window it holds.
  SettingsWindowUI& ui = gear.entity().Add<SettingsWindowUI>();
  ui.panel = Ref<Entity>(&window);
  ui.openButton = Ref<UIButton>(&gear);
  ui.closeButton = Ref<UIButton>(&close);
  window.SetActive(false);
  return Parts{&ui, &card};
}

}  // namespace sky
