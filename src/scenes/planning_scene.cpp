#include "scenes/planning_scene.h"

#include <array>
#include <string>
#include <vector>

#include "ads/ads_timer.h"
#include "ads/sticky_banner_ads.h"
#include "city_data/record_book.h"
#include "economy/advance_button.h"
#include "economy/coin_gain_ui.h"
#include "economy/coins_manager.h"
#include "economy/credit_details_ui.h"
#include "economy/economy_rules.h"
#include "economy/interrupted_construction_ui.h"
#include "economy/progression_manager.h"
#include "economy/stage_celebration_ui.h"
#include "economy/stage_offer_ui.h"
#include "economy/ui_credit_manager.h"
#include "economy/welcome_back_ui.h"
#include "guidance/keep_city_reminder.h"
#include "guidance/saving_notice.h"
#include "planning/building_click_manager.h"
#include "planning/building_info_ui.h"
#include "planning/building_parameters_ui.h"
#include "planning/building_selection_ui.h"
#include "planning/camera_drag_controller.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "planning/grid_manager.h"
#include "planning/input_adjust_button.h"
#include "planning/no_cell_notice.h"
#include "planning/planning_hints.h"
#include "planning/records_window_ui.h"
#include "planning/type_slot_locks.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "platform/text/text_lines.h"
#include "platform/text/words.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/hint_bubble.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scenes/art/building_art.h"
#include "scenes/art/planning_art.h"
#include "scenes/art/sound_art.h"
#include "scenes/banner_clearance.h"
#include "scenes/hint_bubble_builder.h"
#include "scenes/island_shore.h"
#include "scenes/music_cue_builder.h"
#include "scenes/persistent_objects.h"
#include "scenes/settings_window_builder.h"
#include "scenes/sound_button_builder.h"
#include "scenes/type_badge.h"
#include "scenes/type_bar_layout.h"
#include "scenes/ui_palette.h"
#include "settings/debug_console_ui.h"
#include "sound/ui_sounds.h"

namespace sky {

namespace {

constexpr Color kInk = UiPalette::kInk;
constexpr Color kMutedInk = UiPalette::kMutedInk;
constexpr Color kWhite = UiPalette::kWhite;
constexpr Color kCard = UiPalette::kCard;
// Opaque: nothing of the island shows through the counters.
constexpr Color kPlate{0.10f, 0.14f, 0.24f, 1.0f};
constexpr Color kDim = UiPalette::kDim;
constexpr Color kGreen = UiPalette::kGreen;
constexpr Color kRed = UiPalette::kRed;
constexpr Color kGrey = UiPalette::kGrey;
constexpr Color kBlue = UiPalette::kBlue;
constexpr Color kGold = UiPalette::kGold;
constexpr Color kPeople{0.95f, 0.45f, 0.50f, 1.0f};
constexpr Color kSlot{0.17f, 0.20f, 0.28f, 1.0f};

constexpr float kInset = 36.0f;
constexpr float kMinTouch = UiPalette::kMinTouch;
// Where the type bar stands above the banner's strip on a 1080-wide screen; BannerClearance keeps it
// above the strip on every screen.
constexpr float kBannerStrip = 174.0f;
// The bar's height before its layout has counted its rows.
constexpr float kTypeBarHeight = 190.0f;
constexpr Color kBar{0.09f, 0.12f, 0.20f, 1.0f};
constexpr Color kNotice{0.55f, 0.16f, 0.14f, 1.0f};
constexpr Color kLock{0.74f, 0.77f, 0.83f, 1.0f};

// Orthographic view from 10 units off: everything the camera sees lies well within this.
constexpr float kCameraFar = 200.0f;
constexpr Color kSkyColor{0.55f, 0.78f, 0.93f, 1.0f};

UiPlacement TopLeft(glm::vec2 position, glm::vec2 size) {
  return {{0.0f, 1.0f}, {0.0f, 1.0f}, position, size};
}
UiPlacement TopRight(glm::vec2 position, glm::vec2 size) {
  return {{1.0f, 1.0f}, {1.0f, 1.0f}, position, size};
}
UiPlacement Top(glm::vec2 position, glm::vec2 size) {
  return {{0.5f, 1.0f}, {0.5f, 1.0f}, position, size};
}
UiPlacement Bottom(glm::vec2 position, glm::vec2 size) {
  return {{0.5f, 0.0f}, {0.5f, 0.0f}, position, size};
}
UiPlacement Centre(glm::vec2 position, glm::vec2 size) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

Entity& MeshObject(World& world, const std::string& name, std::shared_ptr<const Mesh> mesh,
                   glm::vec3 position, MeshShading shading = MeshShading::Lit, Transform* parent = nullptr) {
  Entity& object = world.Create(name, parent);
  object.transform().SetLocalPosition(position);
  object.Add<MeshHolder>(std::move(mesh));
  object.Add<MeshDrawer>().shading = shading;
  return object;
}

// A window: the whole screen dimmed (it takes every tap while open, so nothing under it is
// reached) with a card in the middle. Returns the card; the window is the card's parent.
Transform& Window(World& world, const std::string& name, const std::string& cardName, Transform& parent,
                  const UiPlacement& card, const UiPlacement& landscapeCard) {
  Entity& window = UiBuilder::Fill(world, name, parent);
  window.Add<UIImage>(kDim);
  return UiBuilder::InLandscape(
      UiBuilder::Image(world, cardName, window.transform(), card, kCard, true, 48.0f).transform(),
      landscapeCard);
}

// A card on a screen held sideways: wide and short, a little above the middle, clear of the banner's
// strip along the bottom.
UiPlacement WideCard(glm::vec2 size) {
  return Centre({0, 50}, size);
}

// Where an element of a wide card goes: pinned at the top (or bottom) of its column, the column's
// middle at `column` of the card's width.
UiPlacement InColumn(float column, glm::vec2 position, glm::vec2 size, bool bottom = false) {
  return {{column, bottom ? 0.0f : 1.0f}, {0.5f, bottom ? 0.0f : 1.0f}, position, size};
}

UIButton& CloseButton(World& world, const std::string& name, Transform& card) {
  return UiBuilder::Button(world, name, card, TopRight({-24.0f, -24.0f}, {kMinTouch, kMinTouch}), kGrey,
                           "\u00D7", 96.0f);
}

// Closing a window is a natural break: after about half an hour of play the interstitial comes then.
void AskForPlayTimeAd(UIButton& button) {
  button.clicked.Connect([] {
    if (ADSTimer* timer = ADSTimer::Instance()) timer->TryShowAds();
  });
}

// A padlock drawn in two shapes: the shackle's arch (a ring, its hole in the slot's colour) over the
// body. The font has no lock sign.
void LockIcon(World& world, const std::string& name, Transform& parent, const UiPlacement& at) {
  Transform& icon = UiBuilder::Element(world, name, parent, at).transform();
  UiBuilder::Image(world, name + "Shackle", icon, Top({0, 0}, {28, 34}), kLock, false, 14.0f);
  UiBuilder::Image(world, name + "Hole", icon, Top({0, -7}, {14, 24}), kSlot, false, 7.0f);
  UiBuilder::Image(world, name + "Body", icon, Bottom({0, 0}, {40, 30}), kLock, false, 6.0f);
}

// The mark of the chosen type over its button, by shape and not by colour (a type may be white): a
// frame along the button's edges, white outside and ink inside, and a check in a white disc at its
// corner. The number in the middle stays in sight. Hidden until its type is chosen.
Entity& SelectionMark(World& world, const std::string& name, Transform& button) {
  Entity& mark = UiBuilder::Fill(world, name, button);
  Transform& m = mark.transform();
  const auto frame = [&](const std::string& part, float inset, float width, Color color) {
    const float side = kMinTouch - 2.0f * inset;
    UiBuilder::Image(world, name + part + "Top", m, Top({0, -inset}, {side, width}), color);
    UiBuilder::Image(world, name + part + "Bottom", m, Bottom({0, inset}, {side, width}), color);
    UiBuilder::Image(world, name + part + "Left", m, {{0.0f, 0.5f}, {0.0f, 0.5f}, {inset, 0}, {width, side}},
                     color);
    UiBuilder::Image(world, name + part + "Right", m,
                     {{1.0f, 0.5f}, {1.0f, 0.5f}, {-inset, 0}, {width, side}}, color);
  };
  frame("Outer", 0.0f, 12.0f, kWhite);
  frame("Inner", 12.0f, 6.0f, kInk);
  UIImage& disc = UiBuilder::Image(world, name + "Disc", m, TopRight({6, 6}, {60, 60}), kWhite, false, 30.0f);
  UiBuilder::Label(world, name + "Check", disc.transform(), Centre({0, 0}, {60, 60}), "\u2713", 44.0f, kInk);
  mark.SetActive(false);
  return mark;
}

// The type's colour and number at the top left of a card.
TypeBadge& Badge(World& world, const std::string& prefix, Transform& card) {
  UIImage& swatch =
      UiBuilder::Image(world, prefix + "Badge", card, TopLeft({50, -40}, {110, 110}), kGrey, false, 24.0f);
  UIText& number = UiBuilder::Label(world, prefix + "BadgeNumber", swatch.transform(),
                                    Centre({0, 0}, {110, 110}), "", 80.0f, kInk);
  TypeBadge& badge = swatch.entity().Add<TypeBadge>();
  badge.swatch = Ref<UIImage>(&swatch);
  badge.number = Ref<UIText>(&number);
  return badge;
}

// A row of a card: an icon, a caption under it and a value, left to right.
// On a wide card the row starts at `landscapeStart` of the card's width, `landscapeY` from its top.
UIText& StatRow(World& world, Transform& card, const std::string& prefix, float y, const std::string& icon,
                Color iconColor, const std::string& caption, const std::string& valueName,
                const std::string& initial, float landscapeStart, float landscapeY) {
  const auto from = [landscapeStart](float x, float rowY, glm::vec2 size) {
    return UiPlacement{{landscapeStart, 1.0f}, {0.0f, 1.0f}, {x, rowY}, size};
  };
  UiBuilder::InLandscape(UiBuilder::Label(world, prefix + "Icon", card, TopLeft({60.0f, y}, {110.0f, 110.0f}),
                                          icon, 84.0f, iconColor),
                         from(60.0f, landscapeY, {110.0f, 110.0f}));
  UiBuilder::InLandscape(
      UiBuilder::Label(world, prefix + "Caption", card, TopLeft({190.0f, y}, {330.0f, 110.0f}), caption,
                       44.0f, kMutedInk, TextAlignment::MiddleLeft),
      from(190.0f, landscapeY, {330.0f, 110.0f}));
  return UiBuilder::InLandscape(
      UiBuilder::Label(world, valueName, card, TopRight({-60.0f, y}, {420.0f, 110.0f}), initial, 64.0f, kInk,
                       TextAlignment::MiddleRight),
      TopRight({-60.0f, landscapeY}, {420.0f, 110.0f}));
}

}  // namespace

// What the builders make and Link connects.
struct PlanningScene::Parts {
  Entity* camera = nullptr;
  Camera* lens = nullptr;
  Entity* island = nullptr;
  Entity* shallows = nullptr;
  CellController* cellTemplate = nullptr;
  Transform* grid = nullptr;
  ProgressionManager* progression = nullptr;
  CoinsManager* coins = nullptr;
  UICreditManager* credit = nullptr;
  GridCellSelector* selector = nullptr;
  GridManager* gridManager = nullptr;
  BuildingClickManager* clicks = nullptr;
  CameraDragController* drag = nullptr;
  UIButton* frameAll = nullptr;

  Transform* canvas = nullptr;
  UIText* coinsText = nullptr;
  UIText* incomeText = nullptr;
  UIText* popsText = nullptr;
  UIText* priceText = nullptr;
  BuildingSelectionUI* selection = nullptr;
  std::vector<UIButton*> typeButtons;
  std::vector<Entity*> selectionMarks;
  BuildingParametersUI* params = nullptr;
  BuildingInfoUI* info = nullptr;

  Entity* stageWindow = nullptr;
  UIText* stageText = nullptr;
  UIButton* stageConfirm = nullptr;
  UIButton* stageCancel = nullptr;
  Entity* creditWindow = nullptr;
  UIButton* creditConfirm = nullptr;
  UIButton* creditCancel = nullptr;
  Entity* debugConsole = nullptr;
  UIButton* gear = nullptr;
  UIButton* recordsButton = nullptr;
  Entity* recordsMark = nullptr;
  NoCellNotice* noCell = nullptr;
  PlanningHints* hints = nullptr;
  WelcomeBackUI* welcome = nullptr;
  InterruptedConstructionUI* interrupted = nullptr;
  UiSounds* sounds = nullptr;
};

void PlanningScene::Build(World& world) {
  PersistentObjects::Create(world);
  Parts p;
  BuildWorld(world, p);
  BuildGrid(world, p);
  BuildHud(world, p);
  BuildTypeBar(world, p);
  BuildKeepReminder(world, p);
  BuildSavingNotice(world, p);
  BuildMoments(world, p);
  BuildParametersWindow(world, p);
  BuildInfoWindow(world, p);
  BuildStageWindow(world, p);
  BuildCreditWindow(world, p);
  BuildWelcomeWindow(world, p);
  BuildRecordsWindow(world, p);
  // Over the welcome back: it asks for a choice, the other only tells.
  BuildInterruptedWindow(world, p);
  SettingsWindowBuilder::Window(world, *p.canvas, *p.gear);
  MusicCueBuilder::Build(world, MusicCue::Track::Island,
                         {SceneNames::kParametersWindow, SceneNames::kInfoWindow, SceneNames::kStageWindow,
                          SceneNames::kCreditWindow, SceneNames::kWelcomeWindow, SceneNames::kRecordsWindow,
                          SceneNames::kSettingsWindow});
  // Over the windows it may point into, under the debug console.
  p.hints = &world.Create("PlanningHints").Add<PlanningHints>();
  p.hints->bubble = Ref<HintBubble>(&HintBubbleBuilder::Build(world, *p.canvas));
  BuildDebugConsole(world, p);
  world.Create("StickyBanner").Add<StickyBannerADS>();
  Link(world, p);
}

void PlanningScene::BuildWorld(World& world, Parts& p) {
  // The sun from behind the viewer and off to one side: both sides of a building that the camera
  // sees are lit, the roofs most, and the shadows fall away from the viewer.
  Entity& sun = world.Create("Sun");
  sun.transform().SetRotation(Euler(50.0f, 40.0f, 0.0f));
  sun.Add<DirectionalLight>();

  // The grid frames this camera when it is built; until then it looks at the first cell.
  p.camera = &world.Create("SceneCamera");
  p.camera->SetTag("SceneCamera");
  p.camera->transform().SetPosition({-1.5f, 8.2f, -5.5f});
  p.camera->transform().SetRotation(LookRotation(glm::vec3(1.5f, -8.2f, 5.5f), glm::vec3(0.0f, 1.0f, 0.0f)));
  p.lens = &p.camera->Add<Camera>();
  p.lens->orthographic = true;
  p.lens->farClip = kCameraFar;
  p.lens->backgroundColor = kSkyColor;

  // The sea reaches far past every edge of the view and of the drag range. Its collider is what a
  // drag grabs; it lies below the tiles' tops, so a tap's ray meets a cell first.
  Entity& water = MeshObject(world, "Water", PlanningArt::Water(), {0.0f, PlanningArt::kWaterLevel, 0.0f},
                             MeshShading::Water);
  water.SetLayer(kWaterLayer);
  water.Add<BoxCollider>(glm::vec3(PlanningArt::kWaterSize, 0.1f, PlanningArt::kWaterSize),
                         glm::vec3(0.0f, -0.05f, 0.0f));

  // The beach and the shallows get their size from the grid once it is built.
  p.island = &MeshObject(world, "Island", PlanningArt::Island(1), glm::vec3(0.0f));
  p.shallows = &MeshObject(world, "Shallows", PlanningArt::Shallows(1),
                           {0.0f, PlanningArt::kWaterLevel + 0.012f, 0.0f}, MeshShading::Water);
}

void PlanningScene::BuildGrid(World& world, Parts& p) {
  // The cell template: a tile with the collider taps hit and the cell's controller, its highlight
  // frame on a child. It stands at the origin, as the grid measures it.
  Entity& cell = MeshObject(world, "CellTemplate", PlanningArt::CellTile(), glm::vec3(0.0f));
  cell.SetActive(false);
  cell.Add<BoxCollider>(PlanningArt::kTileSize, PlanningArt::kTileCenter);
  Entity& frame = MeshObject(world, "Frame", PlanningArt::CellFrame(), {0.0f, PlanningArt::kFrameLift, 0.0f},
                             MeshShading::Unlit, &cell.transform());
  // The mark rides on the frame: shown, pulsing and hidden with it.
  MeshObject(world, "Mark", PlanningArt::CellMark(), glm::vec3(0.0f), MeshShading::Unlit, &frame.transform());
  frame.SetActive(false);
  p.cellTemplate = &cell.Add<CellController>();
  p.cellTemplate->frameMesh = Ref<MeshDrawer>(frame.Get<MeshDrawer>());

  // Framing works in world coordinates from the cells' local ones: the grid stands at the origin.
  p.grid = &world.Create("Grid").transform();

  p.progression = &world.Create("ProgressionManager").Add<ProgressionManager>();
  p.coins = &world.Create("CoinsManager").Add<CoinsManager>();
  p.credit = &world.Create("CreditManager").Add<UICreditManager>();
  p.selector = &world.Create("GridCellSelector").Add<GridCellSelector>();
  p.gridManager = &world.Create("GridManager").Add<GridManager>();
  p.clicks = &world.Create("BuildingClickManager").Add<BuildingClickManager>();
  // After the grid: created once the grid has its size, it takes the drag range from it.
  p.drag = &p.camera->Add<CameraDragController>();
  // A drag may bring any cell to the middle of the screen, never the island out of it: the view's
  // centre stays within half a cell of the grid's edge.
  p.drag->maxDistancePadding = PlanningArt::kCellSpacing * 0.5f;
  p.island->Add<IslandShore>();
}

void PlanningScene::BuildHud(World& world, Parts& p) {
  p.sounds = &world.Create("UiSounds").Add<UiSounds>();
  p.sounds->clickClip = SoundArt::Click();
  p.sounds->coinClip = SoundArt::Coins();
  Entity& canvas = UiBuilder::Canvas(world, "PlanningCanvas", 0);
  Transform& root = canvas.transform();
  p.canvas = &root;

  // The balance: a gold coin and the number, with what the city earns a minute under it.
  Transform& coins = UiBuilder::Image(world, SceneNames::kCoinsPanel, root,
                                      TopLeft({kInset, -kInset}, {600, 150}), kPlate, true, 65.0f)
                         .transform();
  // Sideways the two panels share the top row with the buttons: each a little narrower.
  UiBuilder::InLandscape(coins, TopLeft({kInset, -kInset}, {520, 150}));
  UiBuilder::Image(world, "CoinIcon", coins, {{0.0f, 0.5f}, {0.0f, 0.5f}, {22, 0}, {88, 88}}, kGold, false,
                   44.0f);
  UiBuilder::Image(world, "CoinIconInner", coins, {{0.0f, 0.5f}, {0.0f, 0.5f}, {40, 0}, {52, 52}},
                   kGold * glm::vec4(0.85f, 0.8f, 0.6f, 1.0f), false, 26.0f);
  p.coinsText = &UiBuilder::Label(world, SceneNames::kCoinsText, coins,
                                  {{0.0f, 0.5f}, {0.0f, 0.5f}, {130, 24}, {450, 70}}, "0", 60.0f, kWhite,
                                  TextAlignment::MiddleLeft);
  UiBuilder::InLandscape(*p.coinsText, {{0.0f, 0.5f}, {0.0f, 0.5f}, {130, 24}, {370, 70}});
  p.incomeText = &UiBuilder::Label(world, SceneNames::kCoinsIncomeText, coins,
                                   {{0.0f, 0.5f}, {0.0f, 0.5f}, {130, -36}, {450, 48}}, "", 40.0f,
                                   kWhite * glm::vec4(1.0f, 1.0f, 1.0f, 0.8f), TextAlignment::MiddleLeft);
  UiBuilder::InLandscape(*p.incomeText, {{0.0f, 0.5f}, {0.0f, 0.5f}, {130, -36}, {370, 48}});

  // The population: a little person and the number.
  Transform& pops = UiBuilder::Image(world, SceneNames::kPopsPanel, root,
                                     TopLeft({kInset, -206.0f}, {360, 110}), kPlate, true, 55.0f)
                        .transform();
  // Sideways the HUD is one row along the top: the balance and the citizens on the left, the buttons
  // on the right.
  UiBuilder::InLandscape(pops, TopLeft({kInset + 520.0f + 24.0f, -kInset}, {300, 150}));
  UiBuilder::Image(world, "PopsHead", pops, {{0.0f, 0.5f}, {0.0f, 0.5f}, {48, 20}, {38, 38}}, kPeople, false,
                   19.0f);
  UiBuilder::Image(world, "PopsBody", pops, {{0.0f, 0.5f}, {0.0f, 0.5f}, {36, -22}, {62, 40}}, kPeople, false,
                   18.0f);
  p.popsText =
      &UiBuilder::Label(world, SceneNames::kPopsText, pops, {{0.0f, 0.5f}, {0.0f, 0.5f}, {120, 0}, {220, 90}},
                        "0", 54.0f, kWhite, TextAlignment::MiddleLeft);
  UiBuilder::InLandscape(*p.popsText, {{0.0f, 0.5f}, {0.0f, 0.5f}, {120, 0}, {160, 90}});

  // The next stage: a gold star with an arrow up, at the top right beside the balance.
  UIButton& advance =
      UiBuilder::Button(world, SceneNames::kAdvanceButton, root,
                        TopRight({-kInset, -kInset}, {230, kMinTouch}), kGold, "\u2605\u2191", 80.0f);
  if (UIText* caption = advance.entity().GetInChildren<UIText>()) caption->SetColor(kInk);
  // Under it, the sound switch and the settings' gear.
  const float secondRow = -(kInset + kMinTouch + 20.0f);
  SoundButtonBuilder::Build(
      world, root, TopRight({-(kInset + kMinTouch + 24.0f), secondRow}, {kMinTouch + 40.0f, kMinTouch}));
  p.gear = &SettingsWindowBuilder::Gear(world, root, TopRight({-kInset, secondRow}, {kMinTouch, kMinTouch}));
  // Sideways, one row from the right: the star, the records, the gear, the sound, the framing.
  const float gearAcross = -(kInset + 230.0f + 16.0f + kMinTouch + 24.0f);
  const float soundAcross = gearAcross - kMinTouch - 24.0f;
  const float frameAcross = soundAcross - (kMinTouch + 40.0f) - 24.0f;
  UiBuilder::InLandscape(*p.gear, TopRight({gearAcross, -kInset}, {kMinTouch, kMinTouch}));
  if (Entity* sound = world.FindByName(SceneNames::kSoundButton))
    UiBuilder::InLandscape(*sound, TopRight({soundAcross, -kInset}, {kMinTouch + 40.0f, kMinTouch}));
  advance.entity().Add<AdvanceButton>();

  // The records, left of the stage's star: a little tower of three blocks, the top one gold, with a
  // mark while today's tower waits.
  p.recordsButton = &UiBuilder::Button(
      world, SceneNames::kRecordsButton, root,
      TopRight({-(kInset + 230.0f + 16.0f), -kInset}, {kMinTouch, kMinTouch}), kPlate, "", 56.0f);
  constexpr float kBlock = 30.0f;
  for (int i = 0; i < 3; ++i) {
    const float width = 70.0f - 12.0f * static_cast<float>(i);
    UIImage& block =
        UiBuilder::Image(world, "RecordsIconBlock_" + std::to_string(i), p.recordsButton->transform(),
                         Centre({0.0f, -36.0f + (kBlock + 6.0f) * static_cast<float>(i)}, {width, kBlock}),
                         i == 2 ? kGold : kWhite, false, 6.0f);
    block.takesPointer = false;
  }
  p.recordsMark = &UiBuilder::Image(world, SceneNames::kRecordsTodayMark, p.recordsButton->transform(),
                                    TopRight({-10, -10}, {36, 36}), kRed, false, 18.0f)
                       .entity();
  p.recordsMark->Get<UIImage>()->takesPointer = false;

  // Back to the whole island after a drag or a zoom, beside the sound switch: four corners of a frame.
  p.frameAll =
      &UiBuilder::Button(world, SceneNames::kFrameAllButton, root,
                         TopRight({-(kInset + kMinTouch + 24.0f + kMinTouch + 40.0f + 24.0f), secondRow},
                                  {kMinTouch, kMinTouch}),
                         kPlate, "", 56.0f);
  UiBuilder::InLandscape(*p.frameAll, TopRight({frameAcross, -kInset}, {kMinTouch, kMinTouch}));
  constexpr glm::vec2 kFrameHalf{44.0f, 34.0f};
  constexpr float kStroke = 9.0f, kArm = 30.0f;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 side(i % 2 == 0 ? -1.0f : 1.0f, i < 2 ? 1.0f : -1.0f);
    const glm::vec2 corner = side * kFrameHalf;
    const std::string name = "FrameAllCorner_" + std::to_string(i);
    // An arm along the edge and one down the side, meeting at the corner.
    UiBuilder::Image(world, name + "A", p.frameAll->transform(),
                     Centre(corner - glm::vec2(side.x * (kArm - kStroke) * 0.5f, 0.0f), {kArm, kStroke}),
                     kWhite);
    UiBuilder::Image(world, name + "B", p.frameAll->transform(),
                     Centre(corner - glm::vec2(0.0f, side.y * (kArm - kStroke) * 0.5f), {kStroke, kArm}),
                     kWhite);
  }
}

void PlanningScene::BuildTypeBar(World& world, Parts& p) {
  Transform& root = *p.canvas;
  // The bar is opaque: the island's trees and beach never show through under a button.
  Transform& bar = UiBuilder::Image(world, SceneNames::kTypeBar, root,
                                    Bottom({0.0f, kBannerStrip}, {8000.0f, kTypeBarHeight}), kBar, true)
                       .transform();
  bar.entity().Add<BannerClearance>().baseY = kInset;
  TypeBarLayout& layout = bar.entity().Add<TypeBarLayout>();
  layout.slotSize = kMinTouch;
  TypeSlotLocks& locks = bar.entity().Add<TypeSlotLocks>();
  for (int i = 0; i < kTypeButtons; ++i) {
    const std::string number = std::to_string(i + 1);
    Entity& slot =
        UiBuilder::Element(world, SceneNames::TypeSlot(i), bar, Centre({0, 0}, {kMinTouch, kMinTouch}));
    layout.slots.emplace_back(slot.Get<UIRect>());
    Transform& cell = slot.transform();
    // What is still locked: the type's number, dim, a lock, and the stage that unlocks it.
    slot.Add<UIImage>(kSlot).cornerRadius = 24.0f;
    slot.Get<UIImage>()->takesPointer = false;
    UiBuilder::Label(world, SceneNames::TypeSlotLabel(i), cell, Top({-14, -12}, {100, 80}), number, 64.0f,
                     kWhite * glm::vec4(1.0f, 1.0f, 1.0f, 0.45f));
    LockIcon(world, SceneNames::TypeSlotLock(i), cell, TopRight({-16, -22}, {40, 52}));
    locks.stageLabels.emplace_back(&UiBuilder::Label(world, SceneNames::TypeSlotStage(i), cell,
                                                     Bottom({0, 8}, {kMinTouch, 48}), "", 38.0f,
                                                     kWhite * glm::vec4(1.0f, 1.0f, 1.0f, 0.8f)));
    // The type's own colour, the one its cells light up in.
    Color color = BuildingArt::Style(i).frameColor;
    color.a = 1.0f;
    UIButton& button = UiBuilder::Button(world, SceneNames::BuildingButton(i), cell,
                                         Centre({0, 0}, {kMinTouch, kMinTouch}), color, number, 80.0f);
    if (UIImage* image = button.targetImage()) image->cornerRadius = 24.0f;
    if (UIText* caption = button.entity().GetInChildren<UIText>()) caption->SetColor(kInk);
    p.typeButtons.push_back(&button);
    p.selectionMarks.push_back(&SelectionMark(world, SceneNames::TypeSlotMark(i), button.transform()));
  }
  p.selection = &world.Create("BuildingSelection").Add<BuildingSelectionUI>();

  // Over the bar's top edge: why a chosen type lights no cell.
  UIImage& notice =
      UiBuilder::Image(world, SceneNames::kNoCellNotice, bar,
                       {{0.5f, 1.0f}, {0.5f, 0.0f}, {0, 16}, {1000, 150}}, kNotice, false, 32.0f);
  // Sideways, left of the bar's middle (the bar is far wider than any screen), beside the line about
  // keeping the city.
  UiBuilder::InLandscape(notice, {{0.5f, 1.0f}, {1.0f, 0.0f}, {-36, 16}, {860, 150}});
  UIText& reason = UiBuilder::Label(world, SceneNames::kNoCellText, notice.transform(),
                                    Centre({0, 0}, {960, 140}), "", 44.0f, kWhite);
  UiBuilder::InLandscape(reason, Centre({0, 0}, {820, 140}));
  p.noCell = &world.Create("NoCell").Add<NoCellNotice>();
  p.noCell->panel = Ref<Entity>(&notice.entity());
  p.noCell->text = Ref<UIText>(&reason);
  notice.entity().SetActive(false);
}

void PlanningScene::BuildParametersWindow(World& world, Parts& p) {
  // Active while the scene wakes: the plus and minus buttons find it then, and its set-up hides it.
  Transform& card = Window(world, SceneNames::kParametersWindow, "ParamsCard", *p.canvas,
                           Centre({0, -40}, {960, 1100}), WideCard({1700, 820}));
  Entity& window = card.parent()->entity();
  Badge(world, "Params", card);
  UiBuilder::Label(world, "ParamsTitle", card, TopLeft({190, -40}, {540, 110}), Word(WordId::kNewBuilding),
                   64.0f, kInk, TextAlignment::MiddleLeft);
  UIButton& close = CloseButton(world, SceneNames::kParamsCloseButton, card);

  // The block count, stepped with minus and plus or typed.
  // Sideways: the count on the left, what it brings and the build button on the right.
  UiBuilder::InLandscape(UiBuilder::Label(world, "BlocksCaption", card, Top({0, -200}, {600, 60}),
                                          Word(WordId::kBlocksRow), 44.0f, kMutedInk),
                         InColumn(0.25f, {0, -230}, {600, 60}));
  UIButton& minus =
      UiBuilder::Button(world, SceneNames::kBlocksMinusButton, card,
                        Top({-300, -280}, {kMinTouch + 20, kMinTouch + 20}), kBlue, "\u2212", 100.0f);
  UiBuilder::InLandscape(minus, InColumn(0.25f, {-300, -310}, {kMinTouch + 20, kMinTouch + 20}));
  UIButton& plus = UiBuilder::Button(world, SceneNames::kBlocksPlusButton, card,
                                     Top({300, -280}, {kMinTouch + 20, kMinTouch + 20}), kBlue, "+", 100.0f);
  UiBuilder::InLandscape(plus, InColumn(0.25f, {300, -310}, {kMinTouch + 20, kMinTouch + 20}));
  Entity& input =
      UiBuilder::Element(world, SceneNames::kBlocksInput, card, Top({0, -280}, {380, kMinTouch + 20}));
  UiBuilder::InLandscape(input, InColumn(0.25f, {0, -310}, {380, kMinTouch + 20}));
  UIImage& plate = input.Add<UIImage>(kWhite);
  plate.cornerRadius = 24.0f;
  UIInputField& field = input.Add<UIInputField>();
  field.contentType = InputContentType::IntegerNumber;
  field.fontSize = 96.0f;
  field.textColor = kInk;

  UIText& population =
      StatRow(world, card, "ParamsPopulation", -490.0f, "\u2665", kPeople, Word(WordId::kCitizensCaption),
              SceneNames::kParamsPopulationText, "0", 0.5f, -190.0f);
  UIText& profit =
      StatRow(world, card, "ParamsProfit", -600.0f, "\u2191", kGreen, Word(WordId::kIncomeCaption),
              SceneNames::kParamsProfitText, "0.0" + EconomyRules::kPerMinuteSuffix.str(), 0.5f, -300.0f);
  // The coin manager writes "Price: ..." itself.
  p.priceText = &StatRow(world, card, "ParamsPrice", -710.0f, "\u25CF", kGold, "", SceneNames::kPriceText, "",
                         0.5f, -410.0f);
  // A count that takes long says so, over the confirm.
  UIText& duration = UiBuilder::Label(world, SceneNames::kParamsDurationText, card, Top({0, -800}, {860, 60}),
                                      "", 40.0f, kRed);
  UiBuilder::InLandscape(duration, InColumn(0.25f, {0, -520}, {760, 60}));

  UIButton& confirm =
      UiBuilder::Button(world, SceneNames::kParamsConfirmButton, card, Bottom({0, 50}, {760, kMinTouch + 20}),
                        kGreen, Word(WordId::kBuildButton), 72.0f);
  UiBuilder::InLandscape(confirm, InColumn(0.75f, {0, 50}, {760, kMinTouch + 20}, /*bottom=*/true));

  p.params = &window.Add<BuildingParametersUI>();
  p.params->blocksInput = Ref<UIInputField>(&field);
  p.params->populationText = Ref<UIText>(&population);
  p.params->profitText = Ref<UIText>(&profit);
  p.params->confirmButton = Ref<UIButton>(&confirm);
  p.params->durationText = Ref<UIText>(&duration);
  BindClick(&close, *p.params, &BuildingParametersUI::CloseMenu);
  // After the window: their creation steps look it up.
  InputAdjustButton& down = minus.entity().Add<InputAdjustButton>();
  down.targetType = TargetType::Blocks;
  down.adjustValue = -1;
  InputAdjustButton& up = plus.entity().Add<InputAdjustButton>();
  up.targetType = TargetType::Blocks;
  up.adjustValue = 1;
}

void PlanningScene::BuildInfoWindow(World& world, Parts& p) {
  Transform& card = Window(world, SceneNames::kInfoWindow, "InfoCard", *p.canvas,
                           Centre({0, -40}, {940, 1000}), WideCard({1300, 800}));
  Entity& window = card.parent()->entity();
  TypeBadge& badge = Badge(world, "Info", card);
  UIText& type =
      UiBuilder::Label(world, SceneNames::kInfoTypeText, card, TopLeft({190, -40}, {540, 110}),
                       Words::Format(WordId::kInfoType, 1), 64.0f, kInk, TextAlignment::MiddleLeft);
  UIButton& close = CloseButton(world, SceneNames::kInfoCloseButton, card);
  UIText& quality =
      StatRow(world, card, "InfoQuality", -230.0f, "\u2605", kGold, "", SceneNames::kInfoQualityText,
              Words::Format(WordId::kInfoQuality, 0), 0.0f, -190.0f);
  UIText& population =
      StatRow(world, card, "InfoPopulation", -370.0f, "\u2665", kPeople, "", SceneNames::kInfoPopulationText,
              Words::Format(WordId::kInfoCitizens, 0, 0), 0.0f, -310.0f);
  UIText& profit =
      StatRow(world, card, "InfoProfit", -510.0f, "\u2191", kGreen, Word(WordId::kIncomeCaption),
              SceneNames::kInfoProfitText, "0.0" + EconomyRules::kPerMinuteSuffix.str(), 0.0f, -430.0f);
  UIButton& demolish =
      UiBuilder::Button(world, SceneNames::kInfoDeleteButton, card, Bottom({0, 60}, {760, kMinTouch + 20}),
                        kRed, Word(WordId::kDemolish), 64.0f);

  // The demolition's confirmation covers the card it belongs to.
  Entity& confirmation = UiBuilder::Fill(world, SceneNames::kDeleteConfirmation, window.transform());
  confirmation.Add<UIImage>(kDim);
  Transform& ask = UiBuilder::Image(world, "DeleteCard", confirmation.transform(),
                                    Centre({0, -40}, {860, 660}), kCard, true, 48.0f)
                       .transform();
  UiBuilder::InLandscape(ask, WideCard({860, 660}));
  UiBuilder::Label(world, "DeleteTitle", ask, Top({0, -50}, {760, 110}), Word(WordId::kDemolishQuestion),
                   64.0f, kInk);
  UIText& cost = UiBuilder::Label(world, SceneNames::kDeleteCostText, ask, Top({0, -200}, {760, 110}),
                                  Words::Format(WordId::kCostAmount, 0), 60.0f, kInk);
  UIButton& yes = UiBuilder::Button(world, SceneNames::kDeleteConfirmButton, ask,
                                    Bottom({-190, 60}, {340, kMinTouch + 20}), kRed, "\u2713", 96.0f);
  UIButton& no = UiBuilder::Button(world, SceneNames::kDeleteCancelButton, ask,
                                   Bottom({190, 60}, {340, kMinTouch + 20}), kGrey, "\u00D7", 96.0f);

  // On an object of its own that stays active: the building taps look it up at their set-up.
  p.info = &world.Create("BuildingInfo").Add<BuildingInfoUI>();
  BuildingInfoUI& info = *p.info;
  badge.info = Ref<BuildingInfoUI>(p.info);
  info.panel = Ref<Entity>(&window);
  info.typeText = Ref<UIText>(&type);
  info.qualityText = Ref<UIText>(&quality);
  info.populationText = Ref<UIText>(&population);
  info.profitText = Ref<UIText>(&profit);
  info.deleteButton = Ref<UIButton>(&demolish);
  info.confirmationPanel = Ref<Entity>(&confirmation);
  info.confirmationText = Ref<UIText>(&cost);
  info.confirmDeleteButton = Ref<UIButton>(&yes);
  info.cancelDeleteButton = Ref<UIButton>(&no);
  BindClick(&close, *p.info, &BuildingInfoUI::CloseInfo);
  AskForPlayTimeAd(close);
  // Closed from the start, so nothing sees it open before its set-up.
  confirmation.SetActive(false);
  window.SetActive(false);
}

void PlanningScene::BuildStageWindow(World& world, Parts& p) {
  Transform& card = Window(world, SceneNames::kStageWindow, "StageCard", *p.canvas,
                           Centre({0, 0}, {900, 980}), WideCard({1500, 800}));
  p.stageWindow = &card.parent()->entity();
  // Sideways: the star on the left, the question, what it gives and the answers on the right.
  UiBuilder::InLandscape(
      UiBuilder::Label(world, "StageIcon", card, Top({0, -40}, {300, 200}), "\u2605", 180.0f, kGold),
      {{0.18f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {300, 300}});
  p.stageText =
      &UiBuilder::Label(world, SceneNames::kStageText, card, Top({0, -230}, {800, 300}), "", 60.0f, kInk);
  UiBuilder::InLandscape(*p.stageText, InColumn(0.62f, {0, -40}, {800, 260}));
  // Under the question and its price: what the stage gives, and what is missing to pay it.
  UIText& detail = UiBuilder::Label(world, SceneNames::kStageDetailText, card, Top({0, -540}, {820, 190}), "",
                                    48.0f, kMutedInk);
  UiBuilder::InLandscape(detail, InColumn(0.62f, {0, -310}, {820, 190}));
  p.stageConfirm = &UiBuilder::Button(world, SceneNames::kStageConfirmButton, card,
                                      Bottom({-190, 60}, {340, kMinTouch + 20}), kGreen, "\u2713", 96.0f);
  UiBuilder::InLandscape(*p.stageConfirm, InColumn(0.62f, {-190, 60}, {340, kMinTouch + 20}, true));
  p.stageCancel = &UiBuilder::Button(world, SceneNames::kStageCancelButton, card,
                                     Bottom({190, 60}, {340, kMinTouch + 20}), kGrey, "\u00D7", 96.0f);
  UiBuilder::InLandscape(*p.stageCancel, InColumn(0.62f, {190, 60}, {340, kMinTouch + 20}, true));
  AskForPlayTimeAd(*p.stageCancel);
  StageOfferUI& offer = world.Create("StageOffer").Add<StageOfferUI>();
  offer.detailText = Ref<UIText>(&detail);
  offer.typeCount = kTypeButtons;
  p.stageWindow->SetActive(false);
}

void PlanningScene::BuildCreditWindow(World& world, Parts& p) {
  // Over the parameters and info windows: it opens on top of either.
  Transform& card = Window(world, SceneNames::kCreditWindow, "CreditCard", *p.canvas,
                           Centre({0, 0}, {900, 1080}), WideCard({1500, 800}));
  p.creditWindow = &card.parent()->entity();
  // A coin in the red: paying now takes the balance below zero. Sideways: the offer on the left, its
  // figures and the answers on the right.
  UiBuilder::InLandscape(
      UiBuilder::Image(world, "CreditIcon", card, Top({0, -50}, {170, 170}), kRed, false, 85.0f),
      InColumn(0.25f, {0, -60}, {170, 170}));
  UiBuilder::InLandscape(
      UiBuilder::Label(world, "CreditIconLabel", card, Top({0, -50}, {170, 170}), "\u2212", 140.0f, kWhite),
      InColumn(0.25f, {0, -60}, {170, 170}));
  UiBuilder::InLandscape(UiBuilder::Label(world, "CreditTitle", card, Top({0, -250}, {800, 100}),
                                          Word(WordId::kNotEnoughCoins), 64.0f, kInk),
                         InColumn(0.25f, {0, -260}, {680, 100}));
  UiBuilder::InLandscape(UiBuilder::Label(world, "CreditBody", card, Top({0, -350}, {800, 170}),
                                          Word(WordId::kBuildOnCredit), 44.0f, kMutedInk),
                         InColumn(0.25f, {0, -380}, {680, 170}));
  // The price, the balance, what the credit borrows and the balance it leaves.
  UIText& amount = UiBuilder::Label(world, SceneNames::kCreditAmountText, card, Top({0, -540}, {800, 260}),
                                    "", 48.0f, kInk);
  UiBuilder::InLandscape(amount, InColumn(0.75f, {0, -80}, {680, 260}));
  p.creditConfirm = &UiBuilder::Button(world, SceneNames::kCreditConfirmButton, card,
                                       Bottom({-190, 60}, {340, kMinTouch + 20}), kGreen, "\u2713", 96.0f);
  UiBuilder::InLandscape(*p.creditConfirm, InColumn(0.75f, {-175, 60}, {320, kMinTouch + 20}, true));
  p.creditCancel = &UiBuilder::Button(world, SceneNames::kCreditCancelButton, card,
                                      Bottom({190, 60}, {340, kMinTouch + 20}), kGrey, "\u00D7", 96.0f);
  UiBuilder::InLandscape(*p.creditCancel, InColumn(0.75f, {175, 60}, {320, kMinTouch + 20}, true));
  world.Create("CreditDetails").Add<CreditDetailsUI>().amountText = Ref<UIText>(&amount);
  p.creditWindow->SetActive(false);
}

void PlanningScene::BuildKeepReminder(World& world, Parts& p) {
  // Above the type bar (and above the no-cell notice, which may show with it), over the island and
  // under every window: the whole line is the button that dismisses it. In the HUD's own dark colour:
  // advice, not an alarm.
  Entity* barObject = world.FindByName(SceneNames::kTypeBar);
  Transform& bar = barObject ? barObject->transform() : *p.canvas;
  UIButton& line = UiBuilder::Button(world, SceneNames::kKeepReminder, bar,
                                     {{0.5f, 1.0f}, {0.5f, 0.0f}, {0, 182}, {1008, 200}}, kPlate, "", 44.0f);
  // Sideways, right of the bar's middle, beside the notice instead of over it.
  UiBuilder::InLandscape(line, {{0.5f, 1.0f}, {0.0f, 0.0f}, {36, 16}, {820, 180}});
  // Larger text, a line more.
  UiBuilder::InLargeText(line, UiPlacement{{0.5f, 1.0f}, {0.5f, 0.0f}, {0, 182}, {1008, 250}},
                         UiPlacement{{0.5f, 1.0f}, {0.0f, 0.0f}, {20, 16}, {916, 235}});
  if (UIText* text = line.entity().GetInChildren<UIText>()) {
    text->SetText(TextLines::Wrap(KeepCityReminder::kText.view(), 44));
    text->SetColor(kWhite);
  }
  KeepCityReminder& reminder = world.Create("KeepCity").Add<KeepCityReminder>();
  reminder.panel = Ref<Entity>(&line.entity());
  reminder.line = Ref<UIButton>(&line);
  line.entity().SetActive(false);
}

void PlanningScene::BuildSavingNotice(World& world, Parts& p) {
  // Under the HUD's rows, over the island and under every window; taps go through to the island.
  UIImage& plate = UiBuilder::Image(world, SceneNames::kSavingNotice, *p.canvas, Top({0, -372}, {1008, 190}),
                                    kNotice, false, 32.0f);
  UiBuilder::InLandscape(plate, Top({0, -200}, {1008, 170}));
  UIText& text = UiBuilder::Label(world, SceneNames::kSavingNoticeText, plate.transform(),
                                  Centre({0, 0}, {960, 170}), "", 40.0f, kWhite);
  SavingNotice& notice = world.Create("Saving").Add<SavingNotice>();
  notice.panel = Ref<Entity>(&plate.entity());
  notice.text = Ref<UIText>(&text);
  plate.entity().SetActive(false);
}

void PlanningScene::BuildMoments(World& world, Parts& p) {
  // Over the island and the HUD, under every window; neither takes a tap.
  // A stage bought: a gold banner under the HUD's rows, for a few seconds.
  UIImage& banner = UiBuilder::Image(world, SceneNames::kStageCelebration, *p.canvas,
                                     Top({0, -420}, {900, 230}), kGold, false, 48.0f);
  UiBuilder::InLandscape(banner, Top({0, -220}, {900, 230}));
  UIText& cheer = UiBuilder::Label(world, SceneNames::kStageCelebrationText, banner.transform(),
                                   Centre({0, 0}, {860, 210}), "", 60.0f, kInk);
  StageCelebrationUI& celebration = world.Create("StageCelebrationUI").Add<StageCelebrationUI>();
  celebration.panel = Ref<Entity>(&banner.entity());
  celebration.text = Ref<UIText>(&cheer);
  celebration.typeCount = kTypeButtons;
  banner.entity().SetActive(false);

  // A building's confirmation coins, flying to the balance as the island opens.
  UIImage& flyer = UiBuilder::Image(world, SceneNames::kCoinGain, *p.canvas, Centre({0, 0}, {360, 120}),
                                    kPlate, false, 60.0f);
  UIText& amount = UiBuilder::Label(world, SceneNames::kCoinGainText, flyer.transform(),
                                    Centre({0, 0}, {340, 110}), "", 72.0f, kGold);
  CoinGainUI& gain = world.Create("CoinGainUI").Add<CoinGainUI>();
  gain.flyer = Ref<UIRect>(flyer.entity().Get<UIRect>());
  gain.label = Ref<UIText>(&amount);
  if (Entity* coinsPanel = world.FindByName(SceneNames::kCoinsPanel))
    gain.target = Ref<UIRect>(coinsPanel->Get<UIRect>());
  flyer.entity().SetActive(false);

  Ref<UiSounds> sounds(p.sounds);
  const auto ring = [sounds] {
    if (UiSounds* s = sounds.get()) s->PlayCoins();
  };
  celebration.onShown->Connect(ring);
  gain.onArrived->Connect(ring);
}

void PlanningScene::BuildWelcomeWindow(World& world, Parts& p) {
  // The whole dimmed screen is a button: a tap anywhere closes the window.
  Entity& window = UiBuilder::Fill(world, SceneNames::kWelcomeWindow, *p.canvas);
  window.Add<UIImage>(kDim);
  UIButton& backdrop = window.Add<UIButton>();
  Transform& card = UiBuilder::Image(world, "WelcomeCard", window.transform(), Centre({0, 0}, {860, 860}),
                                     kCard, true, 48.0f)
                        .transform();
  UiBuilder::InLandscape(card, WideCard({860, 820}));
  UiBuilder::Label(world, "WelcomeTitle", card, Top({0, -60}, {780, 100}), Word(WordId::kWhileAway), 64.0f,
                   kInk);
  UIText& away = UiBuilder::Label(world, SceneNames::kWelcomeTimeText, card, Top({0, -180}, {780, 80}), "",
                                  48.0f, kMutedInk);
  UiBuilder::Image(world, "WelcomeCoin", card, Top({-250, -300}, {150, 150}), kGold, false, 75.0f);
  UiBuilder::Image(world, "WelcomeCoinInner", card, Top({-250, -335}, {84, 84}),
                   kGold * glm::vec4(0.85f, 0.8f, 0.6f, 1.0f), false, 42.0f);
  UIText& coins = UiBuilder::Label(world, SceneNames::kWelcomeCoinsText, card, Top({70, -290}, {480, 170}),
                                   "", 110.0f, kInk, TextAlignment::MiddleLeft);
  UiBuilder::Label(world, "WelcomeCaption", card, Top({0, -480}, {780, 70}),
                   Word(WordId::kCoinsEarnedCaption), 44.0f, kMutedInk);
  UIButton& ok = UiBuilder::Button(world, SceneNames::kWelcomeCloseButton, card,
                                   Bottom({0, 60}, {600, kMinTouch + 20}), kGreen, "\u2713 Collect", 64.0f);
  p.welcome = &world.Create("WelcomeBack").Add<WelcomeBackUI>();
  p.welcome->panel = Ref<Entity>(&window);
  p.welcome->timeText = Ref<UIText>(&away);
  p.welcome->coinsText = Ref<UIText>(&coins);
  p.welcome->closeButton = Ref<UIButton>(&ok);
  p.welcome->backdropButton = Ref<UIButton>(&backdrop);
  window.SetActive(false);
}

void PlanningScene::BuildInterruptedWindow(World& world, Parts& p) {
  // Dimmed behind, and no tap outside the card closes it: the player chooses one of the two.
  Entity& window = UiBuilder::Fill(world, SceneNames::kInterruptedWindow, *p.canvas);
  window.Add<UIImage>(kDim);
  Transform& card = UiBuilder::Image(world, "InterruptedCard", window.transform(),
                                     Centre({0, 0}, {880, 1060}), kCard, true, 48.0f)
                        .transform();
  // Sideways: what happened on the left, the two answers on the right.
  UiBuilder::InLandscape(card, WideCard({1500, 760}));
  UiBuilder::InLandscape(UiBuilder::Label(world, "InterruptedTitle", card, Top({0, -50}, {800, 160}),
                                          Word(WordId::kLastNotFinished), 60.0f, kInk),
                         InColumn(0.25f, {0, -70}, {680, 160}));
  UIText& message = UiBuilder::Label(world, SceneNames::kInterruptedText, card, Top({0, -240}, {800, 400}),
                                     "", 46.0f, kMutedInk);
  UiBuilder::InLandscape(message, InColumn(0.25f, {0, -260}, {680, 420}));
  UIButton& rebuild =
      UiBuilder::Button(world, SceneNames::kInterruptedRebuildButton, card,
                        Bottom({0, 250}, {720, kMinTouch + 20}), kGreen, Word(WordId::kBuildItAgain), 60.0f);
  UIButton& refund =
      UiBuilder::Button(world, SceneNames::kInterruptedRefundButton, card,
                        Bottom({0, 60}, {720, kMinTouch + 20}), kBlue, Word(WordId::kTakeBack), 56.0f);
  UiBuilder::InLandscape(rebuild, InColumn(0.75f, {0, 250}, {640, kMinTouch + 20}, true));
  UiBuilder::InLandscape(refund, InColumn(0.75f, {0, 60}, {640, kMinTouch + 20}, true));
  p.interrupted = &world.Create("InterruptedConstruction").Add<InterruptedConstructionUI>();
  p.interrupted->panel = Ref<Entity>(&window);
  p.interrupted->messageText = Ref<UIText>(&message);
  p.interrupted->rebuildButton = Ref<UIButton>(&rebuild);
  p.interrupted->refundButton = Ref<UIButton>(&refund);
  window.SetActive(false);
}

void PlanningScene::BuildRecordsWindow(World& world, Parts& p) {
  Transform& card = Window(world, SceneNames::kRecordsWindow, "RecordsCard", *p.canvas,
                           Centre({0, 0}, {940, 1500}), WideCard({1700, 840}));
  Entity& window = card.parent()->entity();
  UiBuilder::Label(world, "RecordsTitle", card, TopLeft({60, -40}, {600, 110}), Word(WordId::kRecordsTitle),
                   64.0f, kInk, TextAlignment::MiddleLeft);
  UIButton& close = CloseButton(world, SceneNames::kRecordsCloseButton, card);
  // On an object of its own that stays active: it binds the button that opens the window.
  RecordsWindowUI& ui = world.Create("Records").Add<RecordsWindowUI>();
  // Sideways: the records on the left, the tower of the day on the right.
  float y = -180.0f;
  float across = -170.0f;
  for (RecordBook::Record record : RecordBook::kAll) {
    const std::string key = RecordBook::KeyOf(record);
    UiBuilder::InLandscape(
        UiBuilder::Label(world, key + "Caption", card, TopLeft({60.0f, y}, {520.0f, 90.0f}),
                         std::string(RecordBook::CaptionOf(record)), 46.0f, kMutedInk,
                         TextAlignment::MiddleLeft),
        TopLeft({60.0f, across}, {500.0f, 90.0f}));
    ui.values.emplace_back(&UiBuilder::InLandscape(
        UiBuilder::Label(world, key + "Text", card, TopRight({-60.0f, y}, {320.0f, 90.0f}), "", 54.0f, kInk,
                         TextAlignment::MiddleRight),
        {{0.5f, 1.0f}, {1.0f, 1.0f}, {-30.0f, across}, {280.0f, 90.0f}}));
    y -= 100.0f;
    across -= 100.0f;
  }
  // The tower of the day, under a rule.
  UiBuilder::InLandscape(
      UiBuilder::Image(world, "RecordsRule", card, Top({0, y - 20.0f}, {820, 4}), kMutedInk),
      {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -150}, {4, 560}});
  const auto right = [](float x, float rowY, glm::vec2 size) {
    return UiPlacement{{0.5f, 1.0f}, {0.0f, 1.0f}, {x, rowY}, size};
  };
  UiBuilder::InLandscape(
      UiBuilder::Label(world, "DailyTitle", card, TopLeft({60.0f, y - 50.0f}, {520, 90}),
                       Word(WordId::kTowerOfTheDay), 54.0f, kInk, TextAlignment::MiddleLeft),
      right(60.0f, -170.0f, {460, 90}));
  UIText& date =
      UiBuilder::Label(world, SceneNames::kDailyDateText, card, TopRight({-60.0f, y - 50.0f}, {320, 90}), "",
                       46.0f, kMutedInk, TextAlignment::MiddleRight);
  UiBuilder::InLandscape(date, TopRight({-60.0f, -170.0f}, {300, 90}));
  UIText& best =
      UiBuilder::Label(world, SceneNames::kDailyBestText, card, TopLeft({60.0f, y - 150.0f}, {820, 80}), "",
                       46.0f, kInk, TextAlignment::MiddleLeft);
  UiBuilder::InLandscape(best, right(60.0f, -270.0f, {760, 80}));
  UIText& streak =
      UiBuilder::Label(world, SceneNames::kDailyStreakText, card, TopLeft({60.0f, y - 230.0f}, {820, 80}), "",
                       46.0f, kInk, TextAlignment::MiddleLeft);
  UiBuilder::InLandscape(streak, right(60.0f, -350.0f, {760, 80}));
  UIButton& play =
      UiBuilder::Button(world, SceneNames::kDailyPlayButton, card, Bottom({0, 60}, {820, kMinTouch + 20}),
                        kGreen, Word(WordId::kPlayTodaysTower), 60.0f);
  UiBuilder::InLandscape(play, InColumn(0.75f, {0, 60}, {760, kMinTouch + 20}, true));
  UiBuilder::InLandscape(UiBuilder::Label(world, "DailyNote", card, Bottom({0, 250}, {820, 70}),
                                          Word(WordId::kFreePractice), 40.0f, kMutedInk),
                         InColumn(0.75f, {0, 250}, {760, 70}, true));
  ui.panel = Ref<Entity>(&window);
  ui.openButton = Ref<UIButton>(p.recordsButton);
  ui.closeButton = Ref<UIButton>(&close);
  ui.playButton = Ref<UIButton>(&play);
  ui.todayMark = Ref<Entity>(p.recordsMark);
  ui.dateText = Ref<UIText>(&date);
  ui.bestText = Ref<UIText>(&best);
  ui.streakText = Ref<UIText>(&streak);
  AskForPlayTimeAd(close);
  window.SetActive(false);
}

void PlanningScene::BuildDebugConsole(World& world, Parts& p) {
  // Over everything, hidden until the console key shows it.
  Entity& console =
      UiBuilder::Element(world, SceneNames::kDebugConsole, *p.canvas, Top({0, -330}, {760, 560}));
  UiBuilder::InLandscape(console, Top({0, -200}, {1400, 340}));
  UIImage& plate = console.Add<UIImage>(Color(0.05f, 0.06f, 0.08f, 0.92f));
  plate.cornerRadius = 32.0f;
  UiBuilder::InLandscape(UiBuilder::Label(world, "DebugTitle", console.transform(), Top({0, -30}, {700, 80}),
                                          Word(WordId::kDebugTitle), 48.0f, kWhite),
                         Top({0, -20}, {700, 70}));
  UIButton& hints =
      UiBuilder::Button(world, SceneNames::kDebugShowHintsButton, console.transform(),
                        Bottom({0, 230}, {640, kMinTouch + 20}), kBlue, Word(WordId::kShowHintsAgain), 56.0f);
  UiBuilder::InLandscape(hints, Bottom({-340, 30}, {640, kMinTouch + 20}));
  UIButton& wipe =
      UiBuilder::Button(world, SceneNames::kDebugDelAllButton, console.transform(),
                        Bottom({0, 40}, {640, kMinTouch + 20}), kRed, Word(WordId::kDeleteAll), 60.0f);
  UiBuilder::InLandscape(wipe, Bottom({340, 30}, {640, kMinTouch + 20}));
  DebugConsoleUI& ui = console.Add<DebugConsoleUI>();
  BindClick(&wipe, ui, &DebugConsoleUI::DelAll);
  BindClick(&hints, ui, &DebugConsoleUI::ShowHintsAgain);
  console.SetActive(false);
  p.debugConsole = &console;
}

void PlanningScene::LinkCamera(World& world, Parts& p) {
  // The grid is framed between the HUD's rows; the type bar stands above the banner's strip.
  CameraDragController& drag = *p.drag;
  for (const char* name : {SceneNames::kCoinsPanel, SceneNames::kPopsPanel, SceneNames::kAdvanceButton,
                           SceneNames::kRecordsButton, SceneNames::kSoundButton, SceneNames::kSettingsButton,
                           SceneNames::kFrameAllButton})
    if (Entity* hud = world.FindByName(name)) drag.topControls.emplace_back(hud->Get<UIRect>());
  if (Entity* bar = world.FindByName(SceneNames::kTypeBar))
    drag.bottomControls.emplace_back(bar->Get<UIRect>());
  Ref<CameraDragController> camera(p.drag);
  p.frameAll->clicked.Connect([camera] {
    if (CameraDragController* c = camera.get()) c->FrameAll();
  });
}

void PlanningScene::Link(World& world, Parts& p) {
  ProgressionManager& stage = *p.progression;
  stage.confirmationPanel = Ref<Entity>(p.stageWindow);
  stage.confirmationText = Ref<UIText>(p.stageText);
  stage.confirmButton = Ref<UIButton>(p.stageConfirm);
  stage.cancelButton = Ref<UIButton>(p.stageCancel);

  CoinsManager& coins = *p.coins;
  coins.coinsText = Ref<UIText>(p.coinsText);
  coins.incomeText = Ref<UIText>(p.incomeText);
  coins.priceText = Ref<UIText>(p.priceText);
  coins.popsText = Ref<UIText>(p.popsText);

  UICreditManager& credit = *p.credit;
  credit.creditWindow = Ref<Entity>(p.creditWindow);
  credit.confirmButton = Ref<UIButton>(p.creditConfirm);
  credit.cancelButton = Ref<UIButton>(p.creditCancel);

  GridCellSelector& selector = *p.selector;
  selector.cellTemplate = Ref<CellController>(p.cellTemplate);
  selector.cellSpacing = PlanningArt::kCellSpacing;
  selector.gridParent = Ref<Transform>(p.grid);
  selector.paramsUI = Ref<BuildingParametersUI>(p.params);
  selector._camercont = Ref<CameraDragController>(p.drag);
  LinkCamera(world, p);
  selector.progressionManager = Ref<ProgressionManager>(p.progression);

  p.noCell->grid = Ref<GridCellSelector>(p.selector);
  p.hints->selection = Ref<BuildingSelectionUI>(p.selection);
  p.hints->grid = Ref<GridCellSelector>(p.selector);
  p.hints->params = Ref<BuildingParametersUI>(p.params);
  p.gridManager->gridParent = Ref<Transform>(p.grid);
  p.gridManager->gridSelector = Ref<GridCellSelector>(p.selector);

  IslandShore& shore = *p.island->Get<IslandShore>();
  shore.grid = Ref<GridCellSelector>(p.selector);
  shore.beach = Ref<MeshHolder>(p.island->Get<MeshHolder>());
  shore.shallows = Ref<MeshHolder>(p.shallows->Get<MeshHolder>());

  BuildingSelectionUI& selection = *p.selection;
  for (UIButton* button : p.typeButtons) selection.buildingButtons.emplace_back(button);
  for (Entity* mark : p.selectionMarks) selection.selectionMarks.emplace_back(mark);
  selection.gridSelector = Ref<GridCellSelector>(p.selector);
  p.params->selectionUI = Ref<BuildingSelectionUI>(p.selection);

  // Every button of the island clicks; the welcome back rings the coins in.
  Ref<UiSounds> sounds(p.sounds);
  for (const auto& object : world.objects()) {
    UIButton* button = object->Get<UIButton>();
    if (!button || !object->transform().IsChildOf(*p.canvas)) continue;
    button->clicked.Connect([sounds] {
      if (UiSounds* s = sounds.get()) s->PlayClick();
    });
  }
  p.welcome->onOpened->Connect([sounds] {
    if (UiSounds* s = sounds.get()) s->PlayCoins();
  });

  // The back key closes the topmost open window the way its own cancel or close button does, and
  // last of all drops a chosen building type.
  std::vector<std::string> order = {
      SceneNames::kInterruptedRefundButton, SceneNames::kCityNoticeButton,   SceneNames::kCityCancelButton,
      SceneNames::kSettingsCloseButton,     SceneNames::kWelcomeCloseButton, SceneNames::kRecordsCloseButton,
      SceneNames::kCreditCancelButton,      SceneNames::kStageCancelButton,  SceneNames::kDeleteCancelButton,
      SceneNames::kInfoCloseButton,         SceneNames::kParamsCloseButton};
  Ref<BuildingSelectionUI> row(p.selection);
  Ref<GridCellSelector> grid(p.selector);
  Ref<Entity> console(p.debugConsole);
  World* w = &world;
  world.System<BackNavigation>().SetHandler(selection, [w, order, row, grid, console] {
    if (Entity* c = console.get(); c && c->active()) {
      c->SetActive(false);
      return true;
    }
    for (const std::string& name : order) {
      Entity* object = w->FindByName(name);
      UIButton* button = object ? object->Get<UIButton>() : nullptr;
      if (button && button->isRunning() && button->interactable()) {
        button->Click();
        return true;
      }
    }
    const GridCellSelector* g = grid.get();
    if (BuildingSelectionUI* r = row.get(); r && g && g->selectionActive) {
      r->CancelSelection();
      return true;
    }
    return false;
  });
}

}  // namespace sky
