/*
 * Builds the settings window with one set of objects for both orientations: a row's index gives
 * its upright placement, and InLandscape adds a second one for the sideways card with its two
 * columns. Window makes the dimmed panel, the card and the switch rows, then hands the following
 * rows to VolumeRows and CityRows. Each switch component is given references to its own button and
 * label. The components that open the window and handle the city file sit on the gear button,
 * because the window itself is switched off once it is complete.
 */
#include "scenes/settings_window_builder.h"

#include <algorithm>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/exchange/safekeeping.h"
#include "platform/text/language.h"
#include "platform/text/words.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scenes/persistent_objects.h"
#include "scenes/ui_palette.h"
#include "settings/city_archive_ui.h"
#include "settings/landing_guide_switch_ui.h"
#include "settings/language_switch_ui.h"
#include "settings/motion_switch_ui.h"
#include "settings/settings_window_ui.h"
#include "settings/text_size_switch_ui.h"
#include "settings/vibration_switch_ui.h"
#include "sound/volume_slider_ui.h"

namespace sky {
namespace {

constexpr Color kInk = UiPalette::kInk;
constexpr float kTouch = UiPalette::kMinTouch;
// Space above row 0, which holds the title and the close button.
constexpr float kTitleHeight = 200.0f;
constexpr float kRowHeight = 160.0f;
// Upright width of the card. Sideways the card is twice as wide, so each column is as wide as the
// whole upright card.
constexpr float kCardWidth = 860.0f;

}  // namespace

namespace {

// Sideways the rows stand in two columns: the switches on the left, the city file's buttons on the
// right. The column and the row in it of row `index`.
constexpr int kLeftRows = 4;
// Sideways the rows sit a little closer: the card must fit a screen 1080 units high.
constexpr float kWideTitleHeight = 200.0f;
constexpr float kWideRowHeight = 160.0f;
// Rows 0 to 3 go left and all later ones go right. There is no third column, so further rows only
// make the right one longer.
int ColumnOf(int index) {
  return index < kLeftRows ? 0 : 1;
}
// Centre of the row, measured from the card's top edge and therefore negative. Row 5 is row 1 of
// the right column: -200 - 160 - 80 = -440.
float AcrossY(int index) {
  const int row = index < kLeftRows ? index : index - kLeftRows;
  return -kWideTitleHeight - kWideRowHeight * static_cast<float>(row) - kWideRowHeight * 0.5f;
}

}  // namespace

// The anchor is the left edge of the row's column: 0 or 0.5 of the double card. For row 5 that is
// 860 of 1720 units, so the caption starts at 920.
UiPlacement SettingsWindowBuilder::LandscapeRowCaption(int index) {
  return {{0.5f * static_cast<float>(ColumnOf(index)), 1.0f},
          {0.0f, 0.5f},
          {60.0f, AcrossY(index)},
          {420.0f, 110.0f}};
}

// Anchored to the right edge of the column, 0.5 or 1.0 of the card. Controls thus end at 800 in
// the left column and at 1660 in the right one, 60 units inside the edge.
UiPlacement SettingsWindowBuilder::LandscapeRowControl(int index) {
  return {{0.5f + 0.5f * static_cast<float>(ColumnOf(index)), 1.0f},
          {1.0f, 0.5f},
          {-60.0f, AcrossY(index)},
          {280.0f, kTouch}};
}

// Centred on the middle of the column, a quarter or three quarters across the card: 430 or 1290 of
// 1720 units.
UiPlacement SettingsWindowBuilder::LandscapeRowButton(int index) {
  return {{0.25f + 0.5f * static_cast<float>(ColumnOf(index)), 1.0f},
          {0.5f, 0.5f},
          {0.0f, AcrossY(index)},
          {kCardWidth - 120.0f, kTouch}};
}

// Side 0 is the left button and side 1 the right one. Half is (860 - 120) / 2 = 370, so each
// button is 350 wide with its centre 195 units from the column's middle. They cover -370 to -20
// and 20 to 370, the same outer edges as a full row button with a gap of 40 between them.
UiPlacement SettingsWindowBuilder::LandscapeRowHalfButton(int index, int side) {
  const float half = (kCardWidth - 120.0f) * 0.5f;
  return {{0.25f + 0.5f * static_cast<float>(ColumnOf(index)), 1.0f},
          {0.5f, 0.5f},
          {(static_cast<float>(side) - 0.5f) * (half + 20.0f), AcrossY(index)},
          {half - 20.0f, kTouch}};
}

// Upright rows run down a single column. The y is the row's centre below the card's top edge: -280
// for row 0 and -200 - 320 - 80 = -600 for row 2. The other upright placements use the same
// formula, so a caption and its control line up when they are given the same index.
UiPlacement SettingsWindowBuilder::RowCaption(int index) {
  const float y = -kTitleHeight - kRowHeight * static_cast<float>(index) - kRowHeight * 0.5f;
  return {{0.0f, 1.0f}, {0.0f, 0.5f}, {60.0f, y}, {420.0f, 110.0f}};
}

// The pivot is on the right, so a control that is made wider grows towards its caption and keeps
// its distance of 60 from the card's edge.
UiPlacement SettingsWindowBuilder::RowControl(int index) {
  const float y = -kTitleHeight - kRowHeight * static_cast<float>(index) - kRowHeight * 0.5f;
  return {{1.0f, 1.0f}, {1.0f, 0.5f}, {-60.0f, y}, {280.0f, kTouch}};
}

UiPlacement SettingsWindowBuilder::RowButton(int index) {
  const float y = -kTitleHeight - kRowHeight * static_cast<float>(index) - kRowHeight * 0.5f;
  return {{0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, y}, {kCardWidth - 120.0f, kTouch}};
}

// The same split as sideways, around the middle of the upright card: two buttons of 350 units with
// 40 between them.
UiPlacement SettingsWindowBuilder::RowHalfButton(int index, int side) {
  const float y = -kTitleHeight - kRowHeight * static_cast<float>(index) - kRowHeight * 0.5f;
  const float half = (kCardWidth - 120.0f) * 0.5f;
  return {{0.5f, 1.0f},
          {0.5f, 0.5f},
          {(static_cast<float>(side) - 0.5f) * (half + 20.0f), y},
          {half - 20.0f, kTouch}};
}

// Comes before Window, which needs the button this returns to carry the window's components.
UIButton& SettingsWindowBuilder::Gear(World& world, Transform& hudParent, const UiPlacement& at) {
  return UiBuilder::Button(world, SceneNames::kSettingsButton, hudParent, at, UiPalette::kHudButton, "\u2699",
                           88.0f);
}

// The gear must be an object outside the window, or the components added to it would be switched
// off together with the window. The window is left closed.
SettingsWindowBuilder::Parts SettingsWindowBuilder::Window(World& world, Transform& windowParent,
                                                           UIButton& gear) {
  Entity& window = UiBuilder::Fill(world, SceneNames::kSettingsWindow, windowParent);
  window.Add<UIImage>(UiPalette::kDim);
  // Where a replaced city is kept as one undo (a browser), the card has a row for it.
  const bool undo = world.System<Safekeeping>().replaced() == Safekeeping::Replaced::OneUndo;
  const int rows = kRows + (undo ? 1 : 0);
  // The 60 is the margin under the last row. The undo row makes the upright card 160 units taller,
  // while the sideways height doesn't depend on it.
  const float height = kTitleHeight + kRowHeight * static_cast<float>(rows) + 60.0f;
  // Sideways the undo stands in the title's row, beside the close button: the columns keep kRows.
  const float wideHeight =
      kWideTitleHeight + kWideRowHeight * static_cast<float>(std::max(kLeftRows, kRows - kLeftRows)) + 40.0f;
  // A little over the middle: the banner's strip at the bottom stays clear of it.
  Transform& card = UiBuilder::Image(world, "SettingsCard", window.transform(),
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {kCardWidth, height}},
                                     UiPalette::kCard, true, 48.0f)
                        .transform();
  // Two columns of 860 units side by side. The height follows the longer column and is at least
  // 200 + 4 * 160 + 40 = 880, which fits a screen of 1080.
  UiBuilder::InLandscape(card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {2.0f * kCardWidth, wideHeight}});
  UiBuilder::Label(world, "SettingsTitle", card, {{0.0f, 1.0f}, {0.0f, 1.0f}, {60, -50}, {560, 110}},
                   Word(WordId::kSettingsTitle), 64.0f, kInk, TextAlignment::MiddleLeft);
  UIButton& close = UiBuilder::Button(world, SceneNames::kSettingsCloseButton, card,
                                      {{1.0f, 1.0f}, {1.0f, 1.0f}, {-24, -24}, {kTouch, kTouch}},
                                      UiPalette::kGrey, "\u00D7", 96.0f);

  // Row 0: vibration.
  UiBuilder::InLandscape(
      UiBuilder::Label(world, "VibrationCaption", card, RowCaption(0), Word(WordId::kVibrationCaption), 56.0f,
                       kInk, TextAlignment::MiddleLeft),
      LandscapeRowCaption(0));
  UIButton& vibration = UiBuilder::Button(world, SceneNames::kVibrationButton, card, RowControl(0),
                                          UiPalette::kGrey, VibrationSwitchUI::kOnCaption, 56.0f);
  UiBuilder::InLandscape(vibration, LandscapeRowControl(0));
  VibrationSwitchUI& vibrationSwitch = vibration.entity().Add<VibrationSwitchUI>();
  vibrationSwitch.button = Ref<UIButton>(&vibration);
  // Button hands back only the button, so its caption is looked up among the children. Inactive
  // ones are included, so the search doesn't depend on what is being shown.
  vibrationSwitch.label = Ref<UIText>(vibration.entity().GetInChildren<UIText>(/*includeInactive=*/true));

  // Row 1: calm motion.
  UiBuilder::InLandscape(
      UiBuilder::Label(world, "CalmMotionCaption", card, RowCaption(1), Word(WordId::kCalmMotionCaption),
                       56.0f, kInk, TextAlignment::MiddleLeft),
      LandscapeRowCaption(1));
  UIButton& calm = UiBuilder::Button(world, SceneNames::kCalmMotionButton, card, RowControl(1),
                                     UiPalette::kGrey, MotionSwitchUI::kOffCaption, 56.0f);
  UiBuilder::InLandscape(calm, LandscapeRowControl(1));
  MotionSwitchUI& calmSwitch = calm.entity().Add<MotionSwitchUI>();
  calmSwitch.button = Ref<UIButton>(&calm);
  calmSwitch.label = Ref<UIText>(calm.entity().GetInChildren<UIText>(/*includeInactive=*/true));

  // Row 2: the landing guide, which the first constructions show by themselves.
  UiBuilder::InLandscape(
      UiBuilder::Label(world, "LandingGuideCaption", card, RowCaption(2), Word(WordId::kLandingGuideCaption),
                       56.0f, kInk, TextAlignment::MiddleLeft),
      LandscapeRowCaption(2));
  UIButton& guide = UiBuilder::Button(world, SceneNames::kLandingGuideButton, card, RowControl(2),
                                      UiPalette::kGrey, LandingGuideSwitchUI::kOffCaption, 56.0f);
  UiBuilder::InLandscape(guide, LandscapeRowControl(2));
  LandingGuideSwitchUI& guideSwitch = guide.entity().Add<LandingGuideSwitchUI>();
  guideSwitch.button = Ref<UIButton>(&guide);
  guideSwitch.label = Ref<UIText>(guide.entity().GetInChildren<UIText>(/*includeInactive=*/true));

  // Row 3: the text size.
  UiBuilder::InLandscape(
      UiBuilder::Label(world, "TextSizeCaption", card, RowCaption(3), Word(WordId::kTextSizeCaption), 56.0f,
                       kInk, TextAlignment::MiddleLeft),
      LandscapeRowCaption(3));
  // Row 3 is the last one of the left column sideways; the language in row 4 starts the right
  // column at the height of row 0.
  UIButton& textSize = UiBuilder::Button(world, SceneNames::kTextSizeButton, card, RowControl(3),
                                         UiPalette::kGrey, Word(WordId::kTextSizeNormal), 44.0f);
  UiBuilder::InLandscape(textSize, LandscapeRowControl(3));
  TextSizeSwitchUI& textSwitch = textSize.entity().Add<TextSizeSwitchUI>();
  textSwitch.button = Ref<UIButton>(&textSize);
  textSwitch.label = Ref<UIText>(textSize.entity().GetInChildren<UIText>(/*includeInactive=*/true));
  // Row 4: the language, named in itself.
  UiBuilder::InLandscape(
      UiBuilder::Label(world, "LanguageCaption", card, RowCaption(4), Word(WordId::kLanguageCaption), 56.0f,
                       kInk, TextAlignment::MiddleLeft),
      LandscapeRowCaption(4));
  UIButton& language =
      UiBuilder::Button(world, SceneNames::kLanguageButton, card, RowControl(4), UiPalette::kBlue,
                        std::string(Languages::NativeName(Words::language())), 48.0f);
  UiBuilder::InLandscape(language, LandscapeRowControl(4));
  LanguageSwitchUI& languageSwitch = language.entity().Add<LanguageSwitchUI>();
  languageSwitch.button = Ref<UIButton>(&language);
  languageSwitch.label = Ref<UIText>(language.entity().GetInChildren<UIText>(/*includeInactive=*/true));
  // Fixed to the planning scene, whatever scene this window is built in.
  languageSwitch.reloadedScene = SceneNames::kPlanningScene;

  // The volumes take rows 5 and 6, so the city file starts at 7 and its undo, when there is one,
  // stands in row 8. These numbers are written by hand: a row added above must move them, and
  // kRows must grow with it, since the card's height is reckoned from kRows.
  VolumeRows(world, card, 5);
  CityRows(world, window, card, gear, undo, 7);

  // On an object that stays active, so it can open the window it holds.
  SettingsWindowUI& ui = gear.entity().Add<SettingsWindowUI>();
  ui.panel = Ref<Entity>(&window);
  ui.openButton = Ref<UIButton>(&gear);
  ui.closeButton = Ref<UIButton>(&close);
  // Closed only now, when all rows, popups and references are in place.
  window.SetActive(false);
  // Both pointers lead to objects of the scene, so they are good only as long as those objects
  // exist.
  return Parts{&ui, &card};
}

// Fills one row for each entry of the table, counting up from firstRow. From 5 on, the sliders
// stand at rows 1 and 2 of the right column when sideways, with their centres at -440 and -600.
void SettingsWindowBuilder::VolumeRows(World& world, Transform& card, int firstRow) {
  struct Row {
    const char* name;
    WordId caption;
    VolumeSliderUI::Kind kind;
  };
  const Row rows[] = {{kMusicName, WordId::kMusicCaption, VolumeSliderUI::Kind::Music},
                      {kEffectsName, WordId::kEffectsCaption, VolumeSliderUI::Kind::Effects}};
  int index = firstRow;
  for (const Row& row : rows) {
    UiBuilder::InLandscape(UiBuilder::Label(world, std::string(row.name) + "Caption", card, RowCaption(index),
                                            Word(row.caption), 56.0f, kInk, TextAlignment::MiddleLeft),
                           LandscapeRowCaption(index));
    // As wide as a finger can steer it, and as tall as it can catch it.
    UiPlacement at = RowControl(index);
    // Starts from the ordinary control's place and changes only the size. With the pivot on the
    // right, the growth from 280 to 440 units goes to the left.
    at.size = {440.0f, kTouch * 0.6f};
    UiPlacement across = LandscapeRowControl(index);
    across.size = at.size;
    Entity& object = UiBuilder::InLandscape(UiBuilder::Element(world, row.name, card, at), across);
    UISlider& slider = object.Add<UISlider>();
    // The visible caption is a separate object beside the slider, and the later naming pass looks
    // only at buttons and the blocks field, so the slider gets its spoken name here.
    slider.accessibleName = Word(row.caption);
    slider.fillColor = UiPalette::kBlue;
    slider.backgroundColor = UiPalette::kGrey;
    // The kind is what sets the two otherwise equal sliders apart.
    object.Add<VolumeSliderUI>().kind = row.kind;
    ++index;
  }
}

// Takes the row at firstRow, and upright the next one too if there is an undo. The window is
// passed along with the card because the question and the notice are laid over the card as its
// siblings, not inside it.
void SettingsWindowBuilder::CityRows(World& world, Entity& window, Transform& card, UIButton& gear, bool undo,
                                     int firstRow) {
  // The city file's two buttons share a row; the undo of a replaced city has one of its own.
  UIButton& exportButton =
      UiBuilder::Button(world, SceneNames::kExportCityButton, card, RowHalfButton(firstRow, 0),
                        UiPalette::kBlue, Word(WordId::kExportCity), 48.0f);
  UIButton& importButton =
      UiBuilder::Button(world, SceneNames::kImportCityButton, card, RowHalfButton(firstRow, 1),
                        UiPalette::kBlue, Word(WordId::kImportCity), 48.0f);

  // The button exists only when there is an undo to offer; otherwise the pointer stays null, and
  // everything below that uses it has to allow for that.
  UIButton* undoButton =
      undo ? &UiBuilder::Button(world, SceneNames::kUndoImportButton, card, RowButton(firstRow + 1),
                                UiPalette::kGrey, Word(WordId::kUndoImport), 56.0f)
           : nullptr;
  // Row 7 is the fourth of the right column sideways, centred at -200 - 3 * 160 - 80 = -760.
  UiBuilder::InLandscape(exportButton, LandscapeRowHalfButton(firstRow, 0));
  UiBuilder::InLandscape(importButton, LandscapeRowHalfButton(firstRow, 1));
  // Sideways in the title's row, left of the close button: a fifth row would not fit the screen.
  if (undoButton)
    UiBuilder::InLandscape(*undoButton,
                           {{1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f - kTouch - 30.0f, -24.0f}, {460.0f, kTouch}});

  // Made after the settings card, under the same parent, and before the component that is given
  // its parts.
  const Popup question = MakePopup(world, window, SceneNames::kCityQuestionWindow, "CityQuestionCard",
                                   SceneNames::kCityQuestionText, 56.0f);
  // The pivots face each other across the middle of the card: this button covers -400 to -20 and
  // the cancel button 20 to 400.
  UIButton& replace = UiBuilder::Button(world, SceneNames::kCityReplaceButton, *question.card,
                                        {{0.5f, 0.0f}, {1.0f, 0.0f}, {-20, 60}, {380, kTouch}},
                                        UiPalette::kRed, Word(WordId::kReplace), 56.0f);
  UIButton& cancel = UiBuilder::Button(world, SceneNames::kCityCancelButton, *question.card,
                                       {{0.5f, 0.0f}, {0.0f, 0.0f}, {20, 60}, {380, kTouch}},
                                       UiPalette::kGrey, Word(WordId::kCancel), 56.0f);
  const Popup notice = MakePopup(world, window, SceneNames::kCityNoticeWindow, "CityNoticeCard",
                                 SceneNames::kCityNoticeText, 48.0f);
  UIButton& ok = UiBuilder::Button(world, SceneNames::kCityNoticeButton, *notice.card,
                                   {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {380, kTouch}}, UiPalette::kGreen,
                                   Word(WordId::kOk), 56.0f);

  // On the gear for the same reason as the window's own component: it stays active while the
  // window and both popups are closed.
  CityArchiveUI& ui = gear.entity().Add<CityArchiveUI>();
  ui.window = Ref<Entity>(&window);
  ui.exportButton = Ref<UIButton>(&exportButton);
  ui.importButton = Ref<UIButton>(&importButton);
  // Made from a null pointer when there is no undo button.
  ui.undoButton = Ref<UIButton>(undoButton);
  ui.questionPanel = Ref<Entity>(question.panel);
  ui.questionText = Ref<UIText>(question.text);
  ui.replaceButton = Ref<UIButton>(&replace);
  ui.cancelButton = Ref<UIButton>(&cancel);
  ui.noticePanel = Ref<Entity>(notice.panel);
  ui.noticeText = Ref<UIText>(notice.text);
  ui.noticeButton = Ref<UIButton>(&ok);
  ui.lineWidth = kLineWidth;
  ui.limits = PersistentObjects::Limits();
  // Both popups start closed on their own account, so opening the window shows just the settings
  // card.
  question.panel->SetActive(false);
  notice.panel->SetActive(false);
}

// Makes the parts the question and the notice have in common and leaves the panel active. The
// caller adds the buttons to the card, sets the text reference and closes the panel.
SettingsWindowBuilder::Popup SettingsWindowBuilder::MakePopup(World& world, Entity& window, const char* name,
                                                              const char* cardName, const char* textName,
                                                              float fontSize) {
  // Over the card and inside the window: the window's dimming stays behind it and takes the taps,
  // and closing the window closes it too.
  Entity& panel = UiBuilder::Fill(world, name, window.transform());
  panel.Add<UIImage>(UiPalette::kDim);
  // At 920 units it is 60 wider than the upright settings card, so it reaches 30 past it on either
  // side.
  Transform& card = UiBuilder::Image(world, cardName, panel.transform(),
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCardWidth + 60.0f, 640.0f}},
                                     UiPalette::kCard, true, 48.0f)
                        .transform();
  // The text starts empty. Its box runs from 50 to 390 units below the card's top, which leaves
  // 250 of the 640 for the buttons that stand 60 above the bottom edge.
  UIText& text = UiBuilder::Label(world, textName, card,
                                  {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -50}, {kCardWidth - 40.0f, 340.0f}}, "",
                                  fontSize, kInk, TextAlignment::MiddleCenter);
  return Popup{&panel, &card, &text};
}

}  // namespace sky
