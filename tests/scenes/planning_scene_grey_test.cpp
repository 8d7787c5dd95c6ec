// The planning scene as a player who cannot tell its colours apart sees it: drawn by the real
// renderer (SDL's offscreen driver, Mesa's software GL), every pixel reduced to its grey, and the
// lit cells and the type numbers still found in the grey picture alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/windowed_host.h"
#include "city_data/building_data.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_drawer.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_rect.h"
#include "scene_names/scene_names.h"
#include "scene_test_game.h"
#include "scenes/art/planning_art.h"
#include "support/driver_allocations.h"

namespace sky {
namespace {

using testing::SceneTestGame;

using testing::DriverAllocations;

// The picture with only the light of each pixel left: relative luminance, 0 to 1.
class GreyPicture {
 public:
  explicit GreyPicture(const Image& image) : width_(image.width), height_(image.height) {
    grey_.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    auto linear = [](uint8_t c) {
      const float v = static_cast<float>(c) / 255.0f;
      return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const glm::u8vec4 p = image.At(x, y);
        grey_.push_back(0.2126f * linear(p.r) + 0.7152f * linear(p.g) + 0.0722f * linear(p.b));
      }
  }
  // The grey picture itself, for a person to look at (its light back in the screen's encoding).
  Image ToImage() const {
    Image out;
    out.width = width_;
    out.height = height_;
    for (float g : grey_) {
      const float v = g <= 0.0031308f ? g * 12.92f : 1.055f * std::pow(g, 1.0f / 2.4f) - 0.055f;
      const auto c = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
      out.rgba.insert(out.rgba.end(), {c, c, c, 255});
    }
    return out;
  }
  // A screen point in the game's pixels, origin at the bottom left.
  float At(glm::vec2 screen) const {
    const int x = std::clamp(static_cast<int>(screen.x), 0, width_ - 1);
    const int y = std::clamp(height_ - 1 - static_cast<int>(screen.y), 0, height_ - 1);
    return grey_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }

 private:
  int width_, height_;
  std::vector<float> grey_;
};

float Contrast(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

class PlanningSceneInGrey : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowedHostConfig config;
    config.windowSize = {540, 960};
    std::string error;
    {
      DriverAllocations driver;
      host = WindowedHost::Open(config, &error);
    }
    if (!host) GTEST_SKIP() << "no GL context on the offscreen driver: " << error;
  }
  void TearDown() override {
    DriverAllocations driver;
    game.reset();
    host.reset();
  }
  Image Draw() {
    DriverAllocations driver;
    return host->Render(game->world());
  }

  std::unique_ptr<WindowedHost> host;
  std::unique_ptr<SceneTestGame> game;
};

// A city of two type 1 buildings, type 2 chosen: the free cells beside them are lit, the rest not.
TEST_F(PlanningSceneInGrey, LitCellsAndTypeNumbersShowWithoutColour) {
  game = std::make_unique<SceneTestGame>(31);
  game->Step();
  for (glm::ivec2 at : {glm::ivec2(0, 0), glm::ivec2(3, 2)}) {
    auto record = std::make_shared<PlacedBuildingRecord>();
    record->gridX = at.x;
    record->gridZ = at.y;
    record->blockCount = 8;
    record->quality = 100;
    record->expectedPopulation = 80;
    record->actualPopulation = 80;
    BuildingData::Instance()->AddBuilding(record, 0);
  }
  PreferenceStore& prefs = game->world().System<StorageSystem>().prefs();
  prefs.SetInt("HintsSeen", 63);  // no hint over the grid
  prefs.Save();
  ASSERT_TRUE(game->game().Restart());
  World& world = game->world();
  world.SetScreenSize(glm::vec2(host->drawableSize()));
  game->Step(2);
  ASSERT_TRUE(game->Click(SceneNames::BuildingButton(1)));
  game->Step();
  const nlohmann::json state = game->State();
  const GreyPicture grey(Draw());
  // SKYLIFT_GREY_PICTURE=FILE keeps the grey picture for a look.
  if (const char* keep = std::getenv("SKYLIFT_GREY_PICTURE")) grey.ToImage().WritePng(keep);

  // Each free cell: lit exactly when its mark (a white dot in a dark ring) is seen at its centre.
  const GridCellSelector& grid = *world.FindFirst<GridCellSelector>();
  const Camera& camera = *Camera::Main(world);
  int lit = 0;
  for (int x = 0; x < grid.gridSize; ++x)
    for (int y = 0; y < grid.gridSize; ++y) {
      if ((x == 0 && y == 0) || (x == 3 && y == 2)) continue;  // the buildings stand there
      const CellController& cell = *grid.CellAt(x, y);
      const glm::vec3 s = camera.ScreenPointOf(cell.transform().position() + glm::vec3(0, 0.05f, 0));
      const glm::vec2 centre(s.x, s.y);
      float middle = 0.0f;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) middle += grey.At(centre + glm::vec2(dx, dy)) / 9.0f;
      float ring = 1.0f;
      for (int d = 9; d <= 22; ++d)
        ring = std::min({ring, grey.At(centre + glm::vec2(d, 0)), grey.At(centre - glm::vec2(d, 0))});
      const bool markSeen = Contrast(middle, ring) >= 4.5f;
      const bool isLit = cell.frameMesh->entity().active();
      EXPECT_EQ(markSeen, isLit) << "cell " << x << "," << y << ": centre " << middle << ", ring " << ring;
      lit += isLit;
    }
  EXPECT_EQ(lit, static_cast<int>(state["planning"]["litCells"].size()));
  EXPECT_GE(lit, 6) << "the test needs lit and unlit cells side by side";

  // Each type button, and each locked slot: its number stands out of its ground in grey.
  for (int i = 0; i < 9; ++i) {
    const std::string name = i < 2 ? SceneNames::BuildingButton(i) : SceneNames::TypeSlotLabel(i);
    const Rect r = world.FindByName(name)->Get<UIRect>()->ScreenRect();
    std::vector<float> values;
    for (float fx = 0.25f; fx <= 0.75f; fx += 0.02f)
      for (float fy = 0.2f; fy <= 0.8f; fy += 0.02f)
        values.push_back(grey.At(r.min + r.size * glm::vec2(fx, fy)));
    std::sort(values.begin(), values.end());
    const float dark = values[values.size() / 20], light = values[values.size() * 19 / 20];
    EXPECT_GE(Contrast(dark, light), 3.0f) << name << ": " << dark << " / " << light;
  }
}

}  // namespace
}  // namespace sky
