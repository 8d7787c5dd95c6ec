#pragma once

// A small planning scene for the grid tests: the city data on a scratch data directory, a catalogue
// with frame colours for ten types and a few finished models, the stage manager, the grid selector
// with its cell template (a box with a collider and a highlight frame on a child), the placed
// buildings, the parameters and info windows, the orthographic main camera with its drag controller,
// the water under the grid and a canvas with a full-screen panel that can be shown to cover the grid.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "economy/progression_manager.h"
#include "planning/building_click_manager.h"
#include "planning/building_info_ui.h"
#include "planning/building_parameters_ui.h"
#include "planning/camera_drag_controller.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "planning/grid_manager.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "scene_names/scene_names.h"
#include "support/city_test_world.h"
#include "support/scene_parts.h"

namespace sky::testing {

inline constexpr float kGridFrame = CityTestWorld::kFrame;

inline PlacedBuildingRecordPtr Building(int32_t type, int32_t x, int32_t z) {
  return Record({.buildingTypeIndex = type,
                 .gridX = x,
                 .gridZ = z,
                 .blockCount = 5,
                 .quality = 80,
                 .expectedPopulation = 50,
                 .actualPopulation = 40});
}

// A finished-model template: a box mesh of this size and local centre with a collider fitted to it,
// on the root or on a child; or a template without any mesh drawer.
struct ModelShape {
  glm::vec3 size{1.0f, 2.0f, 1.0f};
  glm::vec3 center{0.0f, 1.0f, 0.0f};
  bool withRenderer = true;
  bool colliderOnChild = false;
};

struct PlanningGridOptions {
  int32_t stage = 0;  // stored "CurrentStage" before the scene loads
  std::vector<PlacedBuildingRecordPtr> records;
  float cellSpacing = 1.0f;
  bool cellFrame = true;
  std::vector<ModelShape> models{ModelShape{}};
  glm::vec2 screen{1080.0f, 1920.0f};
  // The camera object made after the grid, so that the grid wakes before the camera does.
  bool cameraAfterGrid = false;
  // The records stay in memory only, as when their save failed: a load would not keep two records on
  // one cell.
  bool recordsInMemoryOnly = false;
};

inline glm::vec4 TypeColor(int type) {
  return {0.1f * static_cast<float>(type), 1.0f - 0.1f * static_cast<float>(type), 0.5f, 1.0f};
}

class PlanningGridScene {
 public:
  static constexpr glm::vec3 kCellSize = GridParts::kCellSize;  // top face at height 0
  static constexpr glm::vec3 kCellCenter = GridParts::kCellCenter;
  static constexpr glm::vec3 kFrameScale = GridParts::kFrameScale;
  static constexpr float kWaterTop = -0.5f;
  static constexpr int kColourCount = 10;

  explicit PlanningGridScene(PlanningGridOptions options = {})
      : options_(std::move(options)), city_(WorldConfig{1, options_.screen}) {
    prefs().SetInt("CurrentStage", options_.stage);
    world().RegisterScene(SceneNames::kPlanningScene, [this](World& w) { Build(w); });
    world().LoadSceneNow(SceneNames::kPlanningScene);
    // The city as the save file holds it: the grid manager reloads the file at its set-up.
    data->placedBuildings = options_.records;
    if (!options_.recordsInMemoryOnly) data->SaveToJson();
    Step();  // every set-up step
  }

  World& world() { return city_.world(); }
  PreferenceStore& prefs() { return city_.prefs(); }

  void Step(int frames = 1) { city_.Step(frames); }

  // The pixel where a world point appears through the main camera.
  glm::vec2 ScreenOf(glm::vec3 worldPoint) const {
    const glm::vec3 p = camera->ScreenPointOf(worldPoint);
    return {p.x, p.y};
  }
  glm::vec2 ScreenOfCell(int32_t x, int32_t y) const {
    return ScreenOf(gridParent->TransformPoint(selector->GetCellPosition(x, y)) +
                    glm::vec3(0.0f, -0.05f, 0.0f));
  }
  // A press that begins and ends within one frame each, as a finger tap.
  void TapAt(glm::vec2 screenPoint) {
    InputOf(world()).Press(screenPoint);
    Step();
    InputOf(world()).Release();
    Step();
  }
  void TapCell(int32_t x, int32_t y) { TapAt(ScreenOfCell(x, y)); }

  std::vector<glm::ivec2> LitCells() const {
    std::vector<glm::ivec2> lit;
    for (int32_t x = 0; x < selector->gridSize; ++x)
      for (int32_t y = 0; y < selector->gridSize; ++y)
        if (const CellController* c = selector->CellAt(x, y); c && c->isHighlighted) lit.emplace_back(x, y);
    return lit;
  }
  // Models under the grid parent that are not on their way out.
  std::vector<Entity*> Models() const {
    std::vector<Entity*> out;
    for (Transform* child : gridParent->children())
      if (!child->entity().destroyed() && !child->entity().Get<CellController>())
        out.push_back(&child->entity());
    return out;
  }

  BuildingData* data = nullptr;
  BuildingTypeLibrary* library = nullptr;
  ProgressionManager* progression = nullptr;
  Transform* gridParent = nullptr;
  CellController* cellTemplate = nullptr;
  GridCellSelector* selector = nullptr;
  GridManager* gridManager = nullptr;
  BuildingClickManager* clickManager = nullptr;
  BuildingParametersUI* params = nullptr;
  BuildingInfoUI* info = nullptr;
  Entity* infoPanel = nullptr;
  Camera* camera = nullptr;
  CameraDragController* drag = nullptr;
  Entity* water = nullptr;
  Entity* blockingPanel = nullptr;

 private:
  static std::shared_ptr<const Mesh> Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
    return std::make_shared<const Mesh>(Mesh::Box(size, center));
  }

  void Build(World& w) {
    data = &AddCityData(w);
    BuildCatalogue(w);
    progression = &w.Create("ProgressionManager").Add<ProgressionManager>();

    // The camera component first, so that it is the main camera when the grid wakes; its drag
    // controller after the grid, so that the drag range sees the stage's grid size.
    Entity* cameraObject = options_.cameraAfterGrid ? nullptr : &MakeCamera(w);

    GridParts grid = AddGridParentAndCell(w, options_.cellFrame);
    gridParent = grid.parent;
    cellTemplate = grid.cellTemplate;

    Entity& parametersWindow = w.Create(SceneNames::kParametersWindow);
    params = &parametersWindow.Add<BuildingParametersUI>();
    Entity& infoHolder = w.Create("BuildingInfo");
    info = &infoHolder.Add<BuildingInfoUI>();
    infoPanel = &w.Create(SceneNames::kInfoWindow);
    info->panel = Ref<Entity>(infoPanel);

    selector = &AddGridSelector(w, grid, progression);
    selector->cellSpacing = options_.cellSpacing;
    selector->paramsUI = Ref<BuildingParametersUI>(params);

    if (!cameraObject) cameraObject = &MakeCamera(w);
    drag = &cameraObject->Add<CameraDragController>();
    selector->_camercont = Ref<CameraDragController>(drag);

    Entity& managerObject = w.Create("GridManager");
    gridManager = &managerObject.Add<GridManager>();
    gridManager->gridParent = Ref<Transform>(gridParent);
    gridManager->gridSelector = Ref<GridCellSelector>(selector);
    clickManager = &w.Create("BuildingClickManager").Add<BuildingClickManager>();

    water = &w.Create("Water");
    water->SetLayer(kWaterLayer);
    water->transform().SetPosition({0.0f, kWaterTop - 0.05f, 0.0f});
    water->Add<BoxCollider>(glm::vec3(400.0f, 0.1f, 400.0f));

    Entity& canvas = w.Create("Canvas");
    canvas.Add<Canvas>();
    canvas.Add<UIRect>().Stretch();
    blockingPanel = &w.Create("BlockingPanel", &canvas.transform());
    blockingPanel->Add<UIRect>().Stretch();
    blockingPanel->Add<UIImage>();
    blockingPanel->SetActive(false);
  }

  Entity& MakeCamera(World& w) {
    Entity& object = w.Create("SceneCamera");
    object.SetTag("SceneCamera");
    camera = &object.Add<Camera>();
    camera->orthographic = true;
    return object;
  }

  void BuildCatalogue(World& w) {
    Entity& object = w.Create("Catalogue");
    library = &object.Add<BuildingTypeLibrary>();
    for (int t = 0; t < kColourCount; ++t) library->frameColors.push_back(TypeColor(t));
    for (size_t i = 0; i < options_.models.size(); ++i) {
      const ModelShape& shape = options_.models[i];
      Entity& model = w.Create("Model" + std::to_string(i), &object.transform());
      model.SetActive(false);
      if (shape.withRenderer) {
        model.Add<MeshHolder>(Box(shape.size, shape.center));
        model.Add<MeshDrawer>();
        if (shape.colliderOnChild)
          w.Create("Body", &model.transform()).Add<BoxCollider>(shape.size, shape.center);
        else
          model.Add<BoxCollider>().FitToMesh();
      }
      library->completedBuildings.emplace_back(&model);
    }
  }

  PlanningGridOptions options_;
  CityTestWorld city_;
};

}  // namespace sky::testing
