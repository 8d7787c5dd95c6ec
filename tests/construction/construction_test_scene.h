/*
 * Builds a whole construction scene in code and gives tests direct pointers to its parts.
 * Constructing the scene object registers Build under the construction scene's name and loads that
 * scene at once, so the pointers are set before the constructor returns. The components' own
 * set-up waits for the first Step, which leaves a test room to change a limit or cut a link
 * beforehand. Build copies the plan into the city data, creates the objects, then joins them by
 * references; from there a test drives frames and reads the state back through the same pointers.
 */
#pragma once

// A small construction scene for the tests: the city data on a scratch data directory, a one-type
// catalogue, the construction controller, the tower with a base and a floor, the drone rig, the
// camera rig, the status labels, the life row, the progress bar and the result window.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "construction/block_collision_handler.h"
#include "construction/building_status_ui.h"
#include "construction/completion_window_ui.h"
#include "construction/construction_manager.h"
#include "construction/construction_test_parts.h"
#include "construction/tower_manager.h"
#include "construction_view/camera_and_drone_mover.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "support/city_test_world.h"
#include "support/scene_parts.h"

namespace sky::testing {

// Values are read once, during the load, so a changed plan needs a new scene object. The defaults
// describe ten blocks with three life images; a test names only the fields it changes, in the
// order declared here. The gridY given here comes out as gridZ in the finished record.
struct ConstructionPlan {
  int32_t blockCount = 10;
  int32_t typeIndex = 0;
  int32_t gridX = 3;
  int32_t gridY = 4;
  int32_t expectedPopulation = 100;
  int lifeImageCount = 3;
  // Objects left under the tower root by the scene, which the set-up clears away.
  int leftoverBlocks = 0;
};

// All five differ, so a test can tell which image was darkened or relit and that it returned in
// its own colour.
inline const glm::vec4 kLifeColors[] = {{1.0f, 0.0f, 0.0f, 1.0f},
                                        {0.0f, 1.0f, 0.0f, 1.0f},
                                        {0.0f, 0.0f, 1.0f, 1.0f},
                                        {1.0f, 1.0f, 0.0f, 1.0f},
                                        {0.0f, 1.0f, 1.0f, 1.0f}};
inline constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The registered builder captures this, so the object must stay where it was constructed.
class ConstructionTestScene {
 public:
  // Build centres the base at height -0.5, and half its height of 1 brings the top to 0. Blocks
  // are 1 high too, so a neat stack has its centres at 0.5, 1.5, 2.5.
  static constexpr glm::vec3 kBaseSize{3.0f, 1.0f, 3.0f};  // its top face is at height 0
  static constexpr glm::vec3 kBlockSize{2.0f, 1.0f, 2.0f};
  static constexpr glm::vec3 kCameraPosition{0.0f, 5.0f, -20.0f};

  explicit ConstructionTestScene(ConstructionPlan plan = {}, uint64_t seed = 1)
      : plan_(plan), city_(WorldConfig{seed}) {
    world().RegisterScene(SceneNames::kConstructionScene, [this](World& w) { Build(w); });
    world().LoadSceneNow(SceneNames::kConstructionScene);
  }

  World& world() { return city_.world(); }
  PreferenceStore& prefs() { return city_.prefs(); }
  const ConstructionPlan& plan() const { return plan_; }

  void Step(int frames = 1) { StepFrames(world(), frames); }
  // The qualification is needed: inside the class the plain name finds this one-argument member
  // and hides the free function. A call with 0.5 runs 30 frames.
  void StepSeconds(double seconds) { testing::StepSeconds(world(), seconds); }

  // A block that has landed, as the tower holds it: a child of the tower root, in placedBlocks.
  Transform& AddPlacedBlock(glm::vec3 position) {
    // The number is the count before the push, so the first block is "Placed0". It gets no mesh,
    // body or collider, and no entry in blockQualities: a test that cares about the average sets
    // the qualities itself.
    Entity& block = world().Create("Placed" + std::to_string(tower->placedBlocks.size()));
    block.SetTag("Tower");
    block.transform().SetPosition(position);
    block.transform().SetParent(towerRoot, true);
    tower->placedBlocks.push_back(Ref<Transform>(&block.transform()));
    return block.transform();
  }

  std::vector<glm::vec4> LifeColors() const {
    std::vector<glm::vec4> colors;
    for (const UIImage* image : lives) colors.push_back(image->color());
    return colors;
  }

  // Parts of the scene.
  BuildingData* data = nullptr;
  // A copy of the middle-block template at a world position, as a drop would release it.
  Entity& MiddleBlockAt(glm::vec3 position) {
    // Type 0 is the only one the catalogue holds. The quaternion takes w first, so this is no
    // rotation.
    return world().Copy(*library->GetMiddleBlock(0), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }

  // These pointers own nothing and are not cleared when an entity is destroyed.
  BuildingTypeLibrary* library = nullptr;
  ConstructionManager* manager = nullptr;
  TowerManager* tower = nullptr;
  Transform* towerRoot = nullptr;
  Entity* base = nullptr;
  Entity* floor = nullptr;
  ParticleEffect* particles = nullptr;
  DroneRig rig;
  CameraAndDroneMover* mover = nullptr;
  Camera* camera = nullptr;
  BuildingStatusUI* status = nullptr;
  UIText* qualityLabel = nullptr;
  UIText* populationLabel = nullptr;
  UISlider* slider = nullptr;
  // In the order of creation, the same order the controller's lifeImages gets, so an index means
  // the same image in both.
  std::vector<UIImage*> lives;
  CompletionWindowUI* window = nullptr;
  Entity* panel = nullptr;
  Entity* canvas = nullptr;

 private:
  void Build(World& w) {
    data = &AddCityData(w);
    // The choice must be in place before the first frame, when the controller's set-up reads it.
    data->selectedBuildingTypeIndex = plan_.typeIndex;
    data->selectedGridX = plan_.gridX;
    data->selectedGridY = plan_.gridY;
    data->blockCount = plan_.blockCount;
    data->expectedPopulation = plan_.expectedPopulation;
    library = &MakeLibrary(w, kBlockSize);

    // The controller first, so that its set-up runs before the drone's.
    manager = &w.Create("ConstructionManager").Add<ConstructionManager>();

    Entity& floorObject = w.Create("Floor");
    floorObject.SetTag("Floor");
    floorObject.transform().SetPosition(glm::vec3(0.0f, -10.5f, 0.0f));
    floorObject.Add<BoxCollider>(glm::vec3(100.0f, 1.0f, 100.0f));
    floor = &floorObject;
    // The base shares the "Tower" tag with placed blocks but stands outside the tower root, so
    // clearing the root's children leaves it in place.
    Entity& baseObject = w.Create("TowerBase");
    baseObject.SetTag("Tower");
    baseObject.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    baseObject.Add<BoxCollider>(kBaseSize);
    base = &baseObject;
    towerRoot = &w.Create("TowerRoot").transform();
    for (int i = 0; i < plan_.leftoverBlocks; ++i) w.Create("Leftover" + std::to_string(i), towerRoot);
    particles = &w.Create("MergeParticles").Add<ParticleEffect>();

    Entity& cameraObject = w.Create("SceneCamera");
    cameraObject.SetTag("SceneCamera");
    cameraObject.transform().SetPosition(kCameraPosition);
    camera = &cameraObject.Add<Camera>();

    Entity& towerObject = w.Create("TowerManager");
    tower = &towerObject.Add<TowerManager>();
    rig = MakeDroneRig(w);
    mover = &w.Create("CameraRig").Add<CameraAndDroneMover>();
    // The mover gets the rig's root, not the drone itself, so the waypoints beneath it travel
    // along and the drone's local path stays the same.
    mover->droneTransform = Ref<Transform>(&rig.rig->transform());
    mover->cameraTransform = Ref<Transform>(&cameraObject.transform());
    mover->towerRoot = Ref<Transform>(towerRoot);

    // Must come before the links below: status, window, slider and lives are filled in here.
    BuildUI(w);

    tower->mover = Ref<CameraAndDroneMover>(mover);
    tower->towerRoot = Ref<Transform>(towerRoot);
    tower->droneController = Ref<DroneMovementController>(rig.drone);
    tower->statusUI = Ref<BuildingStatusUI>(status);
    tower->particleSystems = Ref<ParticleEffect>(particles);

    manager->spawner = Ref<DroneBlockSpawner>(rig.spawner);
    manager->towerManager = Ref<TowerManager>(tower);
    manager->completionWindowUI = Ref<CompletionWindowUI>(window);
    manager->droneMovementController = Ref<DroneMovementController>(rig.drone);
    manager->progressSlider = Ref<UISlider>(slider);
    for (UIImage* image : lives) manager->lifeImages.push_back(Ref<UIImage>(image));
  }

  Entity& AddRect(World& w, const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 size) {
    Entity& object = w.Create(name, &parent);
    UIRect& rect = object.Add<UIRect>();
    // Both anchors share one point, so the size beyond them is the rectangle's whole size.
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.sizeBeyondAnchors = size;
    return object;
  }

  void BuildUI(World& w) {
    canvas = &w.Create("Canvas");
    canvas->Add<Canvas>();
    Transform& root = canvas->transform();
    for (int i = 0; i < plan_.lifeImageCount; ++i) {
      Entity& life =
          AddRect(w, SceneNames::Life(i), root, glm::vec2(0.1f + 0.1f * i, 0.95f), glm::vec2(80.0f, 80.0f));
      // The colours repeat after five, so a sixth image would be red like the first.
      lives.push_back(&life.Add<UIImage>(kLifeColors[i % 5]));
    }
    slider = &AddRect(w, SceneNames::kProgressSlider, root, glm::vec2(0.5f, 0.9f), glm::vec2(800.0f, 40.0f))
                  .Add<UISlider>();
    Entity& statusObject = w.Create("StatusUI");
    status = &statusObject.Add<BuildingStatusUI>();
    qualityLabel =
        &AddRect(w, SceneNames::kQualityText, root, glm::vec2(0.2f, 0.85f), glm::vec2(300.0f, 60.0f))
             .Add<UIText>("Quality");
    populationLabel =
        &AddRect(w, SceneNames::kPopulationText, root, glm::vec2(0.8f, 0.85f), glm::vec2(300.0f, 60.0f))
             .Add<UIText>("Population");
    status->qualityText = Ref<UIText>(qualityLabel);
    status->populationText = Ref<UIText>(populationLabel);

    panel = &w.Create(SceneNames::kResultWindow, &root);
    panel->Add<UIRect>().Stretch();
    panel->Add<UIImage>();
    // The window component sits on an object of its own, so hiding the panel does not deactivate
    // it.
    window = &w.Create("ResultWindowUI").Add<CompletionWindowUI>();
    window->panel = Ref<Entity>(panel);
  }

  // Declared before the world, so it is initialised first and outlives it; Build reads it during
  // the load.
  ConstructionPlan plan_;
  CityTestWorld city_;
};

}  // namespace sky::testing
