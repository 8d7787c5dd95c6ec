#pragma once

#include "platform/ui/ui_builder.h"

namespace sky {

class Entity;
class SettingsWindowUI;
class Transform;
class UIButton;
class World;

// The gear button "SettingsButton" both scenes carry beside their sound button, and the small
// window "SettingsWindow" it opens: a card with the title, a close button "SettingsCloseButton" and
// one row per setting, top down. A setting is a row: a caption on the left and its control on the
// right; Row() places it. Today the card holds the vibration switch ("VibrationButton").
class SettingsWindowBuilder {
 public:
  static constexpr const char* kButtonName = "SettingsButton";
  static constexpr const char* kWindowName = "SettingsWindow";
  static constexpr const char* kCloseName = "SettingsCloseButton";
  static constexpr const char* kVibrationName = "VibrationButton";
  // The rows the card has room for; a new setting raises it.
  static constexpr int kRows = 1;

  struct Parts {
    SettingsWindowUI* ui = nullptr;
    Transform* card = nullptr;
  };

  // The gear, where the scene's HUD puts it.
  static UIButton& Gear(World& world, Transform& hudParent, const UiPlacement& at);
  // The window the gear opens, closed, over the whole of `windowParent` (a canvas root: the window
  // dims the screen and takes every tap while it is open). Made after the scene's other windows, so
  // that it opens over them.
  static Parts Window(World& world, Transform& windowParent, UIButton& gear);

  // Where row `index` (from 0, top down) of the card puts its caption and its control.
  static UiPlacement RowCaption(int index);
  static UiPlacement RowControl(int index);
};

}  // namespace sky
