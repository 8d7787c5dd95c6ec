#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/ui_builder.h"
#include "scene_names/scene_names.h"

namespace sky {

class Entity;
class SettingsWindowUI;
class Transform;
class UIButton;
class UIText;
class World;

// The gear button "SettingsButton" both scenes carry beside their sound button, and the small
// window "SettingsWindow" it opens: a card with the title, a close button "SettingsCloseButton" and
// one row per setting, top down. A setting is a row: a caption on the left and its control on the
// right; Row() places it. The card holds the vibration switch ("VibrationButton"), the calm-motion
// switch ("CalmMotionButton"), the landing guide's switch ("LandingGuideButton"), the text size
// ("TextSizeButton"), the language button ("LanguageButton"), the music's and the effects' volumes
// ("MusicVolumeSlider", "EffectsVolumeSlider") and the city file's two buttons, "ExportCityButton" and
// "ImportCityButton"; over the card, inside the window, open the import question "CityQuestionWindow"
// ("CityReplaceButton", "CityCancelButton") and the notice "CityNoticeWindow"
// ("CityNoticeButton") of what came of an export or an import. Where the city an import replaces is
// kept as one undo, a last row holds "UndoImportButton".
class SettingsWindowBuilder {
 public:
  // The player's two volumes, music and effects: sliders from 0 to 1.
  static constexpr const char* kMusicName = SceneNames::kMusicVolumeSlider;
  static constexpr const char* kEffectsName = SceneNames::kEffectsVolumeSlider;
  // The rows the card has room for; a new setting raises it.
  static constexpr int kRows = 8;  // the city file's two buttons share the last
  // The characters a line of the question and the notice holds at their font size.
  static constexpr size_t kLineWidth = 36;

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
  // A row that is one button across the card.
  static UiPlacement RowButton(int index);
  // Half of row `index`, side 0 on the left and 1 on the right.
  static UiPlacement RowHalfButton(int index, int side);
  // The same on a screen held sideways, where the card is wide and its rows stand in two columns.
  static UiPlacement LandscapeRowCaption(int index);
  static UiPlacement LandscapeRowControl(int index);
  static UiPlacement LandscapeRowButton(int index);
  static UiPlacement LandscapeRowHalfButton(int index, int side);

 private:
  // A card with a text that opens over the settings card, inside the window.
  struct Popup {
    Entity* panel = nullptr;
    Transform* card = nullptr;
    UIText* text = nullptr;
  };
  static void VolumeRows(World& world, Transform& card, int firstRow);
  static void CityRows(World& world, Entity& window, Transform& card, UIButton& gear, bool undo,
                       int firstRow);
  static Popup MakePopup(World& world, Entity& window, const char* name, const char* cardName,
                         const char* textName, float fontSize);
};

}  // namespace sky
