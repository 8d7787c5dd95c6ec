#include "scenes/construction_scene.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ads/sticky_banner_ads.h"
#include "city_data/building_data.h"
#include "city_data/tower_of_the_day.h"
#include "construction/block_drop_controller.h"
#include "construction/building_status_ui.h"
#include "construction/completion_window_ui.h"
#include "construction/construction_hints.h"
#include "construction/construction_manager.h"
#include "construction/drone_block_spawner.h"
#include "construction/drone_movement_controller.h"
#include "construction/drop_feedback.h"
#include "construction/landing_guide.h"
#include "construction/life_icons.h"
#include "construction/perfect_streak.h"
#include "construction/practice_cues.h"
#include "construction/rebuild_offer.h"
#include "construction/record_moment_ui.h"
#include "construction/result_confirm_lock.h"
#include "construction/tower_manager.h"
#include "construction/tower_records.h"
#include "construction/tower_share.h"
#include "construction_view/back_image_mov.h"
#include "construction_view/camera_and_drone_mover.h"
#include "construction_view/camera_shake.h"
#include "construction_view/parallax_mover.h"
#include "construction_view/spinner.h"
#include "economy/economy_rules.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/particle_effect.h"
#include "platform/text/words.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/hint_bubble.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scenes/art/building_art.h"
#include "scenes/art/drone_art.h"
#include "scenes/art/music_art.h"
#include "scenes/art/scenery_art.h"
#include "scenes/art/sound_art.h"
#include "scenes/banner_clearance.h"
#include "scenes/hint_bubble_builder.h"
#include "scenes/music_cue_builder.h"
#include "scenes/persistent_objects.h"
#include "scenes/settings_window_builder.h"
#include "scenes/sound_button_builder.h"
#include "scenes/ui_palette.h"
#include "settings/settings_window_ui.h"
#include "sound/ui_sounds.h"

namespace sky {

namespace {

constexpr Color kInk = UiPalette::kInk;
constexpr Color kWhite = UiPalette::kWhite;
constexpr Color kMutedInk = UiPalette::kMutedInk;
constexpr Color kLifeColor{0.93f, 0.26f, 0.30f, 1.0f};
constexpr float kHudInset = 36.0f;
constexpr float kMinTouch = UiPalette::kMinTouch;
// The hum stays under the effects: it plays the whole construction long.
constexpr float kDroneHumVolume = 0.25f;
// The sky at the horizon; the renderer deepens it upward and as the camera climbs.
constexpr Color kSkyColor{0.62f, 0.80f, 0.96f, 1.0f};

Entity& MeshObject(World& world, const std::string& name, std::shared_ptr<const Mesh> mesh,
                   glm::vec3 position, Transform* parent = nullptr) {
  Entity& object = world.Create(name, parent);
  object.transform().SetPosition(position);
  object.Add<MeshHolder>(std::move(mesh));
  object.Add<MeshDrawer>();
  return object;
}

UiPlacement TopLeft(glm::vec2 position, glm::vec2 size) {
  return {{0.0f, 1.0f}, {0.0f, 1.0f}, position, size};
}

UiPlacement TopRight(glm::vec2 position, glm::vec2 size) {
  return {{1.0f, 1.0f}, {1.0f, 1.0f}, position, size};
}

}  // namespace

// What the builders make and Link connects.
struct ConstructionScene::Parts {
  ConstructionManager* manager = nullptr;
  TowerManager* tower = nullptr;
  Transform* towerRoot = nullptr;
  ParticleEffect* particles = nullptr;
  Entity* rig = nullptr;
  std::array<Transform*, 4> points{};
  DroneMovementController* drone = nullptr;
  DroneBlockSpawner* spawner = nullptr;
  BlockDropController* dropper = nullptr;
  Transform* spawnPoint = nullptr;
  Entity* camera = nullptr;
  CameraAndDroneMover* mover = nullptr;
  ParallaxMover* parallax = nullptr;
  Transform* hud = nullptr;
  UISlider* slider = nullptr;
  std::vector<UIImage*> lives;
  BuildingStatusUI* status = nullptr;
  UIText* qualityText = nullptr;
  UIText* populationText = nullptr;
  UIButton* pauseButton = nullptr;
  CompletionWindowUI* window = nullptr;
  AudioSource* droneHum = nullptr;
  PerfectStreak* streak = nullptr;
  TowerRecords* records = nullptr;
  RecordMomentUI* moment = nullptr;
  PracticeCues* practice = nullptr;
  Entity* practicePlate = nullptr;
  UIText* practiceText = nullptr;
  CameraShake* shake = nullptr;
  UIButton* gear = nullptr;
  SettingsWindowUI* settings = nullptr;
};

KeyframedCurve ConstructionScene::SweepCurve() {
  return KeyframedCurve({{0.0f, 0.35f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.35f, 0.0f, 0.0f}});
}

void ConstructionScene::Build(World& world) {
  PersistentObjects::Create(world);
  Parts p;
  // The controller first: its set-up hands the building type to the spawner before the drone's
  // set-up hangs the first block.
  p.manager = &world.Create("ConstructionManager").Add<ConstructionManager>();
  BuildSite(world, p);
  p.tower = &world.Create("TowerManager").Add<TowerManager>();
  BuildDrone(world, p);
  BuildCamera(world, p);
  BuildBackdrop(world, p);
  BuildHud(world, p);
  BuildResultWindow(world, p);
  BuildSettingsWindow(world, p);
  MusicCueBuilder::Build(world, MusicCue::Track::Construction,
                         {SceneNames::kResultWindow, SceneNames::kSettingsWindow});
  // The banner at the bottom of the screen, requested before the scene's first frame.
  world.Create("StickyBannerADS").Add<StickyBannerADS>();
  Link(p);
}

void ConstructionScene::BuildSite(World& world, Parts& p) {
  Entity& sun = world.Create("Sun");
  sun.transform().SetRotation(Euler(50.0f, 200.0f, 0.0f));
  sun.Add<DirectionalLight>();

  // The floor's top is at height 0 and reaches far beyond any throw.
  Entity& floor =
      MeshObject(world, "Floor", SceneryArt::Ground(), {0.0f, -SceneryArt::kGroundSize.y * 0.5f, 0.0f});
  floor.SetTag("Floor");
  floor.Add<BoxCollider>(SceneryArt::kGroundSize);

  // The plinth the first block lands on. It stands beside the tower root, never under it: the
  // construction's set-up clears everything under the root.
  Entity& base = MeshObject(world, "TowerBase", SceneryArt::TowerBase(),
                            {0.0f, kTowerRootPosition.y - SceneryArt::kBaseSize.y * 0.5f, 0.0f});
  base.SetTag("Tower");
  base.Add<BoxCollider>(SceneryArt::kBaseSize);

  Entity& root = world.Create("TowerRoot");
  root.transform().SetPosition(kTowerRootPosition);
  p.towerRoot = &root.transform();

  Entity& particles = world.Create("MergeParticles");
  particles.transform().SetPosition(kTowerRootPosition);
  p.particles = &particles.Add<ParticleEffect>();
  p.particles->burstCount = 36;

  MeshObject(world, "Trees", SceneryArt::Trees(), glm::vec3(0.0f));
  Entity& skyline = MeshObject(world, "Skyline", SceneryArt::Skyline(), {0.0f, 0.0f, -80.0f});
  skyline.Add<BackImageMov>().m = 4.0f;
}

void ConstructionScene::BuildDrone(World& world, Parts& p) {
  p.rig = &world.Create("DroneRig");
  p.rig->transform().SetPosition(kRigStart);
  const std::array<glm::vec3, 4> locals = {kPoint1, kPoint2, kPoint3, kPoint4};
  for (size_t i = 0; i < locals.size(); ++i) {
    Entity& point = world.Create("Point" + std::to_string(i + 1), &p.rig->transform());
    point.transform().SetLocalPosition(locals[i]);
    p.points[i] = &point.transform();
  }
  Entity& drone = world.Create(SceneNames::kDrone, &p.rig->transform());
  drone.transform().SetLocalPosition(kPoint1);
  drone.Add<MeshHolder>(DroneArt::Drone());
  drone.Add<MeshDrawer>();
  for (size_t i = 0; i < DroneArt::kRotorHubs.size(); ++i) {
    Entity& rotor = MeshObject(world, "Rotor_" + std::to_string(i), DroneArt::Rotor(), glm::vec3(0.0f),
                               &drone.transform());
    rotor.transform().SetLocalPosition(DroneArt::kRotorHubs[i]);
    // Neighbouring rotors turn opposite ways, as a real quadcopter's do.
    rotor.Add<Spinner>().degreesPerSecond = (i % 3 == 0) ? 900.0f : -900.0f;
  }
  Entity& spawn = world.Create("SpawnPoint", &drone.transform());
  spawn.transform().SetLocalPosition({0.0f, -kSpawnDrop, 0.0f});
  p.spawnPoint = &spawn.transform();
  // Spawner and drop share the drone's object; the drop steps before the flight in every frame.
  p.spawner = &drone.Add<DroneBlockSpawner>();
  p.dropper = &drone.Add<BlockDropController>();
  p.drone = &drone.Add<DroneMovementController>();
  // The rotors' hum: one of the additional sounds the sound button switches off.
  p.droneHum = &drone.Add<AudioSource>();
  p.droneHum->clip = SoundArt::DroneHum();
  p.droneHum->loop = true;
  p.droneHum->playOnEnable = true;
  p.droneHum->SetVolume(kDroneHumVolume);

  // Where a drop now would land, for the player's first constructions (and on the settings' switch).
  // Never under the tower root, which the construction clears.
  Entity& marker = MeshObject(world, "LandingGuideMarker", SceneryArt::LandingMarker(), glm::vec3(0.0f));
  marker.Get<MeshDrawer>()->shading = MeshShading::Unlit;
  marker.SetActive(false);
  LandingGuide& guide = world.Create("LandingGuide").Add<LandingGuide>();
  guide.marker = Ref<Entity>(&marker);
  guide.dropper = Ref<BlockDropController>(p.dropper);
  guide.plinthReach = SceneryArt::kBaseSize.x * 0.5f;
}

void ConstructionScene::BuildCamera(World& world, Parts& p) {
  Entity& camera = world.Create("SceneCamera");
  camera.SetTag("SceneCamera");
  camera.transform().SetPosition(kCameraPosition);
  camera.transform().SetRotation(Euler(kCameraEuler));
  Camera& lens = camera.Add<Camera>();
  lens.fieldOfView = kFieldOfView;
  lens.backgroundColor = kSkyColor;
  lens.farClip = 600.0f;
  p.camera = &camera;
  p.shake = &camera.Add<CameraShake>();
  p.shake->camera = Ref<Camera>(&lens);
  p.mover = &world.Create("CameraRig").Add<CameraAndDroneMover>();
}

void ConstructionScene::BuildBackdrop(World& world, Parts& p) {
  Entity& canvas = UiBuilder::Canvas(world, "BackdropCanvas", -1);
  Transform& root = canvas.transform();
  // Everything stands at fractions of the screen's height, where the camera's horizon is on every
  // screen (a fixed vertical angle of view puts it at one height whatever the width): the hills just
  // above the ground's far edge and the clouds over them. The sky behind them is the renderer's own
  // smooth gradient from the camera's background colour, so no edge between two blues shows on a
  // tall screen; its layer stays first in the parallax order, empty.
  Transform& sky = UiBuilder::Fill(world, "BackdropSky", root).transform();
  Transform& clouds = UiBuilder::Fill(world, "BackdropClouds", root).transform();
  const std::array<glm::vec3, 5> puffs = {
      {{-300, 0.78f, 260}, {250, 0.82f, 340}, {420, 0.69f, 220}, {-420, 0.66f, 300}, {60, 0.73f, 200}}};
  for (size_t i = 0; i < puffs.size(); ++i) {
    const glm::vec3 c = puffs[i];
    UiBuilder::Image(world, "Cloud" + std::to_string(i), clouds,
                     {{0.5f, c.y}, {0.5f, 0.5f}, {c.x, 0}, {c.z, c.z * 0.38f}}, {1, 1, 1, 0.85f}, false,
                     c.z * 0.19f);
  }
  Transform& hills = UiBuilder::Fill(world, "BackdropHills", root).transform();
  UiBuilder::Image(world, "HillFar", hills, {{0.3f, 0.64f}, {0.5f, 0.5f}, {0, 0}, {1500, 260}},
                   {0.55f, 0.70f, 0.62f, 1}, false, 130.0f);
  UiBuilder::Image(world, "HillNear", hills, {{0.75f, 0.63f}, {0.5f, 0.5f}, {0, 0}, {1300, 220}},
                   {0.50f, 0.66f, 0.55f, 1}, false, 110.0f);

  p.parallax = &canvas.Add<ParallaxMover>();
  p.parallax->layers = {Ref<UIRect>(sky.entity().Get<UIRect>()), Ref<UIRect>(clouds.entity().Get<UIRect>()),
                        Ref<UIRect>(hills.entity().Get<UIRect>())};
  p.parallax->baseParallaxSpeed = 10.0f;
  p.parallax->speedStep = 200.0f;
  p.parallax->maxOffset = 600.0f;
}

void ConstructionScene::BuildHud(World& world, Parts& p) {
  Entity& canvas = UiBuilder::Canvas(world, "HudCanvas", 0);
  Transform& root = canvas.transform();
  p.hud = &root;
  BuildDropFeedback(world, p);
  // On a screen held sideways the HUD is one row along the top: pause, lives, progress, figures.
  UiBuilder::InLandscape(
      UiBuilder::Image(world, "TopBar", root, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {4000, 310}},
                       {0.07f, 0.09f, 0.15f, 0.35f}),
      {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {4000, 200}});

  p.pauseButton = &UiBuilder::Button(world, SceneNames::kPauseButton, root,
                                     TopLeft({kHudInset, -kHudInset}, {kMinTouch, kMinTouch}),
                                     UiPalette::kHudButton, "II", 52.0f);

  Entity& slider = UiBuilder::Element(world, SceneNames::kProgressSlider, root,
                                      {{0.5f, 1.0f}, {0.5f, 1.0f}, {60.0f, -66.0f}, {640.0f, 44.0f}});
  UiBuilder::InLandscape(slider, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -89.0f}, {520.0f, 44.0f}});
  p.slider = &slider.Add<UISlider>();
  p.slider->SetWholeNumbers(true);
  p.slider->SetInteractable(false);
  p.slider->fillColor = {0.36f, 0.80f, 0.42f, 1.0f};

  LifeIcons& icons = world.Create("LifeIcons").Add<LifeIcons>();
  for (int i = 0; i < 3; ++i) {
    UIImage& life = UiBuilder::Image(world, SceneNames::Life(i), root,
                                     TopLeft({kHudInset + 92.0f * static_cast<float>(i), -206.0f}, {76, 76}),
                                     kLifeColor, false, 38.0f);
    UiBuilder::InLandscape(
        life, TopLeft({kHudInset + kMinTouch + 30.0f + 92.0f * static_cast<float>(i), -73.0f}, {76, 76}));
    p.lives.push_back(&life);
    UIText& sign =
        UiBuilder::Label(world, SceneNames::LifeSign(i), life.transform(),
                         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -2}, {76, 76}}, LifeIcons::kLit, 56.0f, kWhite);
    icons.lives.emplace_back(&life);
    icons.signs.emplace_back(&sign);
  }
  // Under the row of lives, on the top bar: what an empty row means.
  UIImage& lastChance =
      UiBuilder::Image(world, "LastChancePlate", root, TopLeft({kHudInset - 8.0f, -290.0f}, {640, 64}),
                       UiPalette::kRed, false, 32.0f);
  UiBuilder::InLandscape(lastChance, TopLeft({kHudInset + kMinTouch + 22.0f, -166.0f}, {640, 64}));
  // Larger text, a longer plate.
  UiBuilder::InLargeText(lastChance, TopLeft({kHudInset - 8.0f, -290.0f}, {840, 70}),
                         TopLeft({kHudInset + kMinTouch + 22.0f, -166.0f}, {840, 70}));
  UiBuilder::Label(world, SceneNames::kLastChanceText, lastChance.transform(),
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 60}}, LifeIcons::kLastChanceText, 40.0f,
                   kWhite);
  icons.lastChance = Ref<Entity>(&lastChance.entity());
  lastChance.entity().SetActive(false);

  UiBuilder::InLandscape(
      UiBuilder::Label(world, "PopulationCaption", root, TopRight({-380.0f, -146.0f}, {280, 46}),
                       Word(WordId::kCitizensCaption), 40.0f, kWhite, TextAlignment::MiddleRight),
      TopRight({-380.0f, -36.0f}, {280, 46}));
  p.populationText =
      &UiBuilder::Label(world, SceneNames::kPopulationText, root, TopRight({-380.0f, -186.0f}, {280, 64}),
                        "0", 60.0f, kWhite, TextAlignment::MiddleRight);
  UiBuilder::InLandscape(*p.populationText, TopRight({-380.0f, -80.0f}, {280, 64}));
  UiBuilder::InLandscape(
      UiBuilder::Label(world, "QualityCaption", root, TopRight({-kHudInset, -146.0f}, {300, 46}),
                       Word(WordId::kQualityCaption), 40.0f, kWhite, TextAlignment::MiddleRight),
      TopRight({-kHudInset, -36.0f}, {300, 46}));
  p.qualityText =
      &UiBuilder::Label(world, SceneNames::kQualityText, root, TopRight({-kHudInset, -186.0f}, {300, 64}),
                        "100%", 60.0f, kWhite, TextAlignment::MiddleRight);
  UiBuilder::InLandscape(*p.qualityText, TopRight({-kHudInset, -80.0f}, {300, 64}));
  p.status = &world.Create("BuildingStatus").Add<BuildingStatusUI>();
  // The sound switch and the settings' gear in the lower right corner, above the banner's strip:
  // clear of the drone's sweep at every height the camera climbs to, and of the tower in the middle.
  Entity& corner = UiBuilder::Element(
      world, "HudCorner", root,
      {{1.0f, 0.0f}, {1.0f, 0.0f}, {-kHudInset, kHudInset}, {2.0f * kMinTouch + 24.0f, kMinTouch}});
  corner.Add<BannerClearance>().baseY = kHudInset;
  SoundButtonBuilder::Build(world, corner.transform(),
                            {{1.0f, 0.5f}, {1.0f, 0.5f}, {0, 0}, {kMinTouch, kMinTouch}},
                            {Ref<AudioSource>(p.droneHum)});
  p.gear = &SettingsWindowBuilder::Gear(world, corner.transform(),
                                        {{0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {kMinTouch, kMinTouch}});
  BuildPerfectStreak(world, p);
  // Bottom left, across from the gear: which tower of the day this is.
  UIImage& plate = UiBuilder::Image(world, SceneNames::kPracticePlate, root,
                                    {{0.0f, 0.0f}, {0.0f, 0.0f}, {kHudInset, kHudInset}, {560, 100}},
                                    Color(0.05f, 0.07f, 0.12f, 0.7f), false, 50.0f);
  plate.entity().Add<BannerClearance>().baseY = kHudInset;
  p.practicePlate = &plate.entity();
  p.practiceText = &UiBuilder::Label(world, SceneNames::kPracticeText, plate.transform(),
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 90}}, "", 40.0f, kWhite);
  plate.entity().SetActive(false);
}

void ConstructionScene::BuildTowerShare(World& world, Parts& p, Entity& panel, Transform& card) {
  // On the card, the share button in the title's row; the line of what came of it under the title.
  UIButton& share = UiBuilder::Button(world, SceneNames::kResultShareButton, card,
                                      TopRight({-30.0f, -40.0f}, {210.0f, kMinTouch}), UiPalette::kBlue,
                                      Word(WordId::kShare), 48.0f);
  UiBuilder::InLandscape(share, TopRight({-30.0f, -30.0f}, {210.0f, kMinTouch}));
  // Under the note, over the actions: a file's name needs the card's whole width to stay readable.
  UIText& status = UiBuilder::Label(world, SceneNames::kShareStatusText, card,
                                    {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -795}, {800, 60}}, "", 38.0f, kMutedInk);
  UiBuilder::InLandscape(status, {{0.75f, 1.0f}, {0.5f, 1.0f}, {0, -360}, {760, 56}});
  // Larger text: two lines for a file's name; upright under the note, which stands lower there.
  UiBuilder::InLargeText(status, UiPlacement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -850}, {800, 100}},
                         UiPlacement{{0.75f, 1.0f}, {0.5f, 1.0f}, {0, -355}, {760, 100}});
  // The picture's strip: across the top, over the HUD's bar, the game's name, the figures, the date.
  UIImage& strip =
      UiBuilder::Image(world, SceneNames::kShareStrip, *p.hud,
                       {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {8000, 420}}, Color(0.05f, 0.07f, 0.12f, 1.0f));
  UIText& title =
      UiBuilder::Label(world, "ShareTitle", strip.transform(),
                       {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -50}, {960, 120}}, "", 96.0f, UiPalette::kGold);
  UIText& figures = UiBuilder::Label(world, "ShareFiguresText", strip.transform(),
                                     {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -180}, {960, 90}}, "", 56.0f, kWhite);
  UIText& date = UiBuilder::Label(world, "ShareDateText", strip.transform(),
                                  {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -280}, {960, 80}}, "", 46.0f, kWhite);
  // Over the window, above its card: the moment of a record beaten.
  UIImage& moment =
      UiBuilder::Image(world, SceneNames::kRecordMoment, panel.transform(),
                       {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -70}, {960, 230}}, UiPalette::kGold, false, 40.0f);
  // Sideways the card leaves no room above it: the moment takes the free foot of its left column,
  // under the figures it speaks of.
  UiBuilder::InLandscape(moment, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-430, -262}, {780, 160}});
  UIText& momentText = UiBuilder::Label(world, SceneNames::kRecordMomentText, moment.transform(),
                                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 210}}, "", 44.0f, kInk);
  UiBuilder::InLandscape(momentText, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {740, 150}});
  // Larger text: a larger plate, above the taller card upright, in the foot of its left column sideways.
  UiBuilder::InLargeText(moment, UiPlacement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -20}, {1040, 280}},
                         UiPlacement{{0.5f, 0.5f}, {0.5f, 0.5f}, {-430, -256}, {800, 300}});
  UiBuilder::InLargeText(momentText, UiPlacement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 260}},
                         UiPlacement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {780, 292}});
  RecordMomentUI& record = world.Create("RecordMoment").Add<RecordMomentUI>();
  record.window = Ref<CompletionWindowUI>(p.window);
  record.panel = Ref<Entity>(&moment.entity());
  record.text = Ref<UIText>(&momentText);
  p.moment = &record;
  TowerShare& ui = world.Create("TowerShare").Add<TowerShare>();
  ui.window = Ref<CompletionWindowUI>(p.window);
  ui.tower = Ref<TowerManager>(p.tower);
  ui.shareButton = Ref<UIButton>(&share);
  ui.resultCard = Ref<Entity>(&card.entity());
  ui.dim = Ref<UIImage>(panel.Get<UIImage>());
  ui.strip = Ref<Entity>(&strip.entity());
  ui.moment = Ref<Entity>(&moment.entity());
  record.share = Ref<TowerShare>(&ui);
  ui.titleText = Ref<UIText>(&title);
  ui.figuresText = Ref<UIText>(&figures);
  ui.dateText = Ref<UIText>(&date);
  ui.statusText = Ref<UIText>(&status);
  strip.entity().SetActive(false);
}

void ConstructionScene::BuildPerfectStreak(World& world, Parts& p) {
  // Under the lives, left of the drop's word: the run and the word show together.
  UIImage& plate = UiBuilder::Image(world, SceneNames::kStreakPlate, *p.hud,
                                    TopLeft({kHudInset, -300.0f}, {260, 84}), UiPalette::kGold, false, 42.0f);
  UIText& label = UiBuilder::Label(world, SceneNames::kStreakText, plate.transform(),
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {250, 80}}, "", 40.0f, kInk);
  p.streak = &world.Create("PerfectStreak").Add<PerfectStreak>();
  p.streak->panel = Ref<Entity>(&plate.entity());
  p.streak->label = Ref<UIText>(&label);
  p.streak->chimes = MusicArt::StreakSounds();
  plate.entity().SetActive(false);
  TowerRecords& records = world.Create("TowerRecords").Add<TowerRecords>();
  records.streak = Ref<PerfectStreak>(p.streak);
  p.records = &records;
}

void ConstructionScene::BuildDropFeedback(World& world, Parts& p) {
  // Under every control of the HUD, over the scene: the flash tints the tower, never a button.
  UIImage& flash =
      UiBuilder::Image(world, SceneNames::kDropFlash, *p.hud, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                       Color(1.0f, 1.0f, 1.0f, 0.0f));
  flash.entity().Get<UIRect>()->Stretch();
  // Just under the top bar: above the drone's sweep and the tower, where the eye passes on its way
  // to the lives.
  UIImage& plate = UiBuilder::Image(world, SceneNames::kDropWordPlate, *p.hud,
                                    {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -330}, {480, 124}},
                                    Color(0.05f, 0.07f, 0.12f, 0.6f), false, 62.0f);
  UIText& word = UiBuilder::Label(world, SceneNames::kDropWordText, plate.transform(),
                                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {480, 110}}, "", 84.0f, kWhite);
  DropFeedback& feedback = world.Create("DropFeedback").Add<DropFeedback>();
  feedback.flash = Ref<UIImage>(&flash);
  feedback.word = Ref<UIText>(&word);
  feedback.plate = Ref<Entity>(&plate.entity());
  feedback.shake = Ref<CameraShake>(p.shake);
  feedback.drone = Ref<Transform>(&p.drone->transform());
  flash.entity().SetActive(false);
  plate.entity().SetActive(false);
}

void ConstructionScene::BuildSettingsWindow(World& world, Parts& p) {
  p.settings = SettingsWindowBuilder::Window(world, *p.hud, *p.gear).ui;
  // The first-run hints, over the HUD and under nothing but the windows' own checks.
  ConstructionHints& hints = world.Create("ConstructionHints").Add<ConstructionHints>();
  hints.bubble = Ref<HintBubble>(&HintBubbleBuilder::Build(world, *p.hud));
  hints.lives = Ref<UIRect>(p.lives[1]->entity().Get<UIRect>());
  // The back key closes the settings window, else an open result window the way its continue button
  // does.
  world.System<BackNavigation>().SetHandler(
      *p.window, [window = Ref<CompletionWindowUI>(p.window), settings = Ref<SettingsWindowUI>(p.settings)] {
        if (SettingsWindowUI* s = settings.get(); s && s->isOpen()) {
          s->Close();
          return true;
        }
        CompletionWindowUI* w = window.get();
        if (!w || !w->isOpen()) return false;
        // A finished construction is over: the key leaves its result as it is.
        UIButton* close = w->continueButton.get();
        if (close && close->isRunning()) close->Click();
        return true;
      });
}

void ConstructionScene::BuildResultWindow(World& world, Parts& p) {
  // The window dims the whole screen, so no tap reaches the drone while it is open.
  Entity& panel = UiBuilder::Fill(world, SceneNames::kResultWindow, *p.hud);
  panel.Add<UIImage>(Color(0.0f, 0.0f, 0.0f, 0.55f));
  // Upright a tall card, the figures over the actions; sideways a wide one, the figures on the left
  // and the actions on the right.
  Transform& card = UiBuilder::Image(world, "ResultCard", panel.transform(),
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1240}},
                                     {0.98f, 0.97f, 0.94f, 1.0f}, true, 48.0f)
                        .transform();
  // Clear of the banner's strip at the bottom of a short screen.
  UiBuilder::InLandscape(card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1700, 820}});
  // Larger text: a taller card, for two-line titles and buttons of up to three lines.
  // Upright it stays under the moment of a record beaten, which stands above it.
  UiBuilder::InLargeText(card, UiPlacement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -54}, {900, 1428}},
                         UiPlacement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1700, 940}});
  // Left of the share button in the same row.
  UIText& title =
      UiBuilder::Label(world, SceneNames::kResultTitle, card, TopLeft({70.0f, -50.0f}, {560, 100}),
                       CompletionWindowUI::Texts::kFinishedTitle, 64.0f, kInk, TextAlignment::MiddleLeft);
  UiBuilder::InLandscape(title, TopLeft({70.0f, -40.0f}, {560, 100}));
  // Larger text, upright: the title takes two lines beside the share button, and what is under it
  // moves down by as much.
  UiBuilder::InLargeText(title, TopLeft({70.0f, -35.0f}, {440, 180}));
  constexpr float kLargeDrop = 60.0f;

  struct Row {
    Word caption;
    const char* captionName;
    const char* valueName;
    const char* initial;
  };
  const std::array<Row, 4> rows = {{{CompletionWindowUI::Texts::kBlocksCaption, "ResultBlocksCaption",
                                     SceneNames::kResultBlocksText, "0 / 0"},
                                    {CompletionWindowUI::Texts::kQualityCaption, "ResultQualityCaption",
                                     SceneNames::kResultQualityText, "0%"},
                                    {CompletionWindowUI::Texts::kCitizensCaption, "ResultPopulationCaption",
                                     SceneNames::kResultPopulationText, "0"},
                                    {CompletionWindowUI::Texts::kIncomeCaption, "ResultProfitCaption",
                                     SceneNames::kResultProfitText, "0.0 / min"}}};
  std::array<UIText*, 4> values{};
  for (size_t i = 0; i < rows.size(); ++i) {
    // Under the title's row and the share's line.
    const float y = -230.0f - 110.0f * static_cast<float>(i);
    const float across = -200.0f - 115.0f * static_cast<float>(i);
    UIText& caption = UiBuilder::InLandscape(
        UiBuilder::Label(world, rows[i].captionName, card, TopLeft({70.0f, y}, {400, 90}), rows[i].caption,
                         50.0f, kMutedInk, TextAlignment::MiddleLeft),
        TopLeft({70.0f, across}, {400, 90}));
    UiBuilder::InLargeText(caption, TopLeft({70.0f, y - kLargeDrop}, {400, 90}));
    values[i] = &UiBuilder::Label(world, rows[i].valueName, card, TopRight({-70.0f, y}, {420, 90}),
                                  rows[i].initial, 60.0f, kInk, TextAlignment::MiddleRight);
    UiBuilder::InLandscape(*values[i], {{0.5f, 1.0f}, {1.0f, 1.0f}, {-40.0f, across}, {420, 90}});
    UiBuilder::InLargeText(*values[i], TopRight({-70.0f, y - kLargeDrop}, {420, 90}));
  }
  UIText& note = UiBuilder::Label(world, SceneNames::kResultNoteText, card,
                                  {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -670}, {800, 120}}, "", 40.0f, kMutedInk);
  UiBuilder::InLandscape(note, {{0.75f, 1.0f}, {0.5f, 1.0f}, {0, -200}, {760, 160}});
  UiBuilder::InLargeText(note, UiPlacement{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -665 - kLargeDrop}, {800, 120}});

  // The slots the window puts its buttons in: the main action over a wide one or two halves.
  const auto slot = [&](const char* name, const UiPlacement& at) -> Transform& {
    return UiBuilder::Element(world, name, card, at).transform();
  };
  Transform& mainSlot = slot("ResultMainSlot", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 230}, {760, kMinTouch}});
  Transform& wideSlot = slot("ResultWideSlot", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {760, kMinTouch}});
  Transform& leftSlot = slot("ResultLeftSlot", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-195, 60}, {370, kMinTouch}});
  Transform& rightSlot = slot("ResultRightSlot", {{0.5f, 0.0f}, {0.5f, 0.0f}, {195, 60}, {370, kMinTouch}});
  UiBuilder::InLandscape(mainSlot, {{0.75f, 0.0f}, {0.5f, 0.0f}, {0, 250}, {760, kMinTouch}});
  UiBuilder::InLandscape(wideSlot, {{0.75f, 0.0f}, {0.5f, 0.0f}, {0, 70}, {760, kMinTouch}});
  UiBuilder::InLandscape(leftSlot, {{0.75f, 0.0f}, {0.5f, 0.0f}, {-195, 70}, {370, kMinTouch}});
  UiBuilder::InLandscape(rightSlot, {{0.75f, 0.0f}, {0.5f, 0.0f}, {195, 70}, {370, kMinTouch}});
  // Larger text: taller buttons, the halves for captions of three lines, the wide ones of two.
  constexpr float kTall = kMinTouch + 12.0f;
  constexpr float kHalfTall = 240.0f;
  UiBuilder::InLargeText(mainSlot, UiPlacement{{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 312}, {760, kTall}},
                         UiPlacement{{0.75f, 0.0f}, {0.5f, 0.0f}, {0, 320}, {760, kTall}});
  UiBuilder::InLargeText(wideSlot, UiPlacement{{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 56}, {760, kTall}},
                         UiPlacement{{0.75f, 0.0f}, {0.5f, 0.0f}, {0, 70}, {760, kTall}});
  UiBuilder::InLargeText(leftSlot, UiPlacement{{0.5f, 0.0f}, {0.5f, 0.0f}, {-195, 56}, {370, kHalfTall}},
                         UiPlacement{{0.75f, 0.0f}, {0.5f, 0.0f}, {-195, 70}, {370, kHalfTall}});
  UiBuilder::InLargeText(rightSlot, UiPlacement{{0.5f, 0.0f}, {0.5f, 0.0f}, {195, 56}, {370, kHalfTall}},
                         UiPlacement{{0.75f, 0.0f}, {0.5f, 0.0f}, {195, 70}, {370, kHalfTall}});
  const UiPlacement fill{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  UIButton& confirm = UiBuilder::Button(world, SceneNames::kResultConfirmButton, mainSlot, fill,
                                        UiPalette::kGreen, CompletionWindowUI::Texts::kConfirm, 60.0f);
  UIButton& rebuild = UiBuilder::Button(world, SceneNames::kResultRebuildButton, wideSlot, fill,
                                        UiPalette::kBlue, RebuildOffer::kWithAdCaption, 44.0f);
  UIButton& resume = UiBuilder::Button(world, SceneNames::kResultContinueButton, leftSlot, fill,
                                       UiPalette::kGreen, CompletionWindowUI::Texts::kContinue, 60.0f);
  for (UIButton* button : {&confirm, &rebuild, &resume}) button->entity().Get<UIRect>()->Stretch();
  resume.entity().SetActive(false);

  // Closed from the start (its set-up closes it too), so nothing sees it open before the first frame.
  panel.SetActive(false);
  p.window = &world.Create("ResultWindowUI").Add<CompletionWindowUI>();
  BuildTowerShare(world, p, panel, card);
  PracticeCues& cues = world.Create("PracticeCues").Add<PracticeCues>();
  cues.resultWindow = Ref<CompletionWindowUI>(p.window);
  p.practice = &cues;
  CompletionWindowUI& w = *p.window;
  w.panel = Ref<Entity>(&panel);
  w.blocksText = Ref<UIText>(values[0]);
  w.qualityText = Ref<UIText>(values[1]);
  w.populationText = Ref<UIText>(values[2]);
  w.profitText = Ref<UIText>(values[3]);
  w.confirmButton = Ref<UIButton>(&confirm);
  w.rebuildButton = Ref<UIButton>(&rebuild);
  w.continueButton = Ref<UIButton>(&resume);
  w.titleText = Ref<UIText>(&title);
  w.noteText = Ref<UIText>(&note);
  w.mainSlot = Ref<Transform>(&mainSlot);
  w.wideSlot = Ref<Transform>(&wideSlot);
  w.leftSlot = Ref<Transform>(&leftSlot);
  w.rightSlot = Ref<Transform>(&rightSlot);

  // A confirmed building pays its confirmation coins: the coin sound rings them in, as the island's
  // welcome back does.
  UiSounds& sounds = world.Create("UiSounds").Add<UiSounds>();
  sounds.coinClip = SoundArt::Coins();
  confirm.clicked.Connect([window = Ref<CompletionWindowUI>(p.window), sounds = Ref<UiSounds>(&sounds)] {
    const CompletionWindowUI* w = window.get();
    UiSounds* s = sounds.get();
    // A tower of the day pays nothing.
    if (w && s && w->shownRecord() && !TowerOfTheDay::Practising() &&
        EconomyRules::ConfirmationCoins(w->shownRecord()->actualPopulation) >= 1)
      s->PlayCoins();
  });

  // A rebuild that cannot be had now says so on its button.
  RebuildOffer& offer = p.window->entity().Add<RebuildOffer>();
  offer.rebuildButton = Ref<UIButton>(&rebuild);
  offer.caption = Ref<UIText>(rebuild.entity().GetInChildren<UIText>(/*includeInactive=*/true));

  // With no block standing there is nothing to confirm: the button says so and waits.
  ResultConfirmLock& lock = p.window->entity().Add<ResultConfirmLock>();
  cues.confirmLock = Ref<ResultConfirmLock>(&lock);
  lock.confirmButton = Ref<UIButton>(&confirm);
  lock.caption = Ref<UIText>(confirm.entity().GetInChildren<UIText>(/*includeInactive=*/true));
}

void ConstructionScene::Link(Parts& p) {
  DroneMovementController& drone = *p.drone;
  drone.point1 = Ref<Transform>(p.points[0]);
  drone.point2 = Ref<Transform>(p.points[1]);
  drone.point3 = Ref<Transform>(p.points[2]);
  drone.point4 = Ref<Transform>(p.points[3]);
  drone.moveSpeedBetween = kSweepSpeed;
  drone.moveSpeedTravel = kTravelSpeed;
  drone.dSpawner = Ref<DroneBlockSpawner>(p.spawner);
  drone.speedCurveTravel = SweepCurve();

  p.spawner->spawnPoint = Ref<Transform>(p.spawnPoint);
  p.dropper->droneMover = Ref<DroneMovementController>(p.drone);
  p.dropper->dropForceMultiplier = kDropForceMultiplier;

  TowerManager& tower = *p.tower;
  tower.mover = Ref<CameraAndDroneMover>(p.mover);
  tower.towerRoot = Ref<Transform>(p.towerRoot);
  tower.droneController = Ref<DroneMovementController>(p.drone);
  tower.statusUI = Ref<BuildingStatusUI>(p.status);
  tower.particleSystems = Ref<ParticleEffect>(p.particles);

  CameraAndDroneMover& mover = *p.mover;
  mover.droneTransform = Ref<Transform>(&p.rig->transform());
  mover.cameraTransform = Ref<Transform>(&p.camera->transform());
  mover.towerRoot = Ref<Transform>(p.towerRoot);

  p.status->qualityText = Ref<UIText>(p.qualityText);
  p.status->populationText = Ref<UIText>(p.populationText);
  p.window->pauseButton = Ref<UIButton>(p.pauseButton);

  ConstructionManager& manager = *p.manager;
  manager.spawner = Ref<DroneBlockSpawner>(p.spawner);
  manager.towerManager = Ref<TowerManager>(p.tower);
  manager.completionWindowUI = Ref<CompletionWindowUI>(p.window);
  manager.droneMovementController = Ref<DroneMovementController>(p.drone);
  manager.maxMisses = 3;
  manager.progressSlider = Ref<UISlider>(p.slider);
  for (UIImage* life : p.lives) manager.lifeImages.emplace_back(life);
  p.streak->tower = Ref<TowerManager>(p.tower);
  p.streak->manager = Ref<ConstructionManager>(p.manager);
  p.moment->records = Ref<TowerRecords>(p.records);
  p.practice->plate = Ref<Entity>(p.practicePlate);
  p.practice->plateText = Ref<UIText>(p.practiceText);
  p.records->manager = Ref<ConstructionManager>(p.manager);
}

bool ConstructionScene::StartWithPending(World& world, int32_t typeIndex, int32_t blocks) {
  // A type the catalogue does not hold would be built, confirmed and saved as a building nobody has.
  if (typeIndex < 0 || typeIndex >= BuildingArt::kTypeCount) {
    Log::Error("--construct TYPE needs a building type from 0 to " +
               std::to_string(BuildingArt::kTypeCount - 1) + " (got " + std::to_string(typeIndex) + ")");
    return false;
  }
  if (!world.HasScene(SceneNames::kConstructionScene)) {
    Log::Error(std::string("--construct: the scene \"") + SceneNames::kConstructionScene +
               "\" is not registered.");
    return false;
  }
  world.LoadSceneNow(SceneNames::kConstructionScene);
  // The city data was made (or kept) with the scene; the pending construction goes in before any
  // set-up step reads it.
  BuildingData* data = BuildingData::Instance();
  if (!data) {
    Log::Error("--construct: no city data to hold the pending construction.");
    return false;
  }
  data->selectedBuildingTypeIndex = typeIndex;
  data->selectedGridX = 0;
  data->selectedGridY = 0;
  data->blockCount = blocks;
  data->expectedPopulation = EconomyRules::ExpectedPopulation(blocks);
  return true;
}

}  // namespace sky
