#include "platform/input/scene_tap.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Looks for a scene tap in every per-frame step, as the planning scene's handlers do.
class TapProbe : public ComponentOf<TapProbe> {
 public:
  const Camera* camera = nullptr;
  uint32_t layers = kAllLayers;
  std::optional<RaycastHit> hit;
  void OnFrame() override { hit = SceneTapHit(world(), camera, layers); }
};

// A camera at the origin looking along +Z at a box 10 units away, and a panel over the screen that
// can be shown to cover it.
struct TapScene {
  TapScene() {
    Entity& eye = world.Create("Camera");
    camera = &eye.Add<Camera>();
    world.Create("Box").Add<BoxCollider>(glm::vec3(4.0f)).transform().SetPosition({0.0f, 0.0f, 10.0f});
    Entity& canvas = world.Create("Canvas");
    canvas.Add<Canvas>();
    canvas.Add<UIRect>().Stretch();
    panel = &world.Create("Panel", &canvas.transform());
    panel->Add<UIRect>().Stretch();
    panel->Add<UIImage>().takesPointer = true;
    panel->SetActive(false);
    probe = &world.Create("Probe").Add<TapProbe>();
    probe->camera = camera;
    world.Step(kFrame);
  }
  // A press at the screen's centre, and what the probe saw in that frame.
  std::optional<RaycastHit> TapAtCentre() {
    InputOf(world).Press(world.screenSize() * 0.5f);
    world.Step(kFrame);
    return probe->hit;
  }

  World world;
  Camera* camera = nullptr;
  Entity* panel = nullptr;
  TapProbe* probe = nullptr;
};

TEST(SceneTapHit, ATapOnTheSceneHitsWhatIsUnderIt) {
  TapScene s;
  const std::optional<RaycastHit> hit = s.TapAtCentre();
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->name(), "Box");
  EXPECT_NEAR(hit->point.z, 8.0f, 1e-4f) << "the near face of the box";
}

TEST(SceneTapHit, NothingWithoutANewPressOverTheUiOrWithoutACamera) {
  TapScene held;
  ASSERT_TRUE(held.TapAtCentre().has_value());
  held.world.Step(kFrame);  // still held: the press began a frame ago
  EXPECT_FALSE(held.probe->hit.has_value());

  TapScene covered;
  covered.panel->SetActive(true);
  EXPECT_FALSE(covered.TapAtCentre().has_value()) << "the panel takes the tap";

  TapScene blind;
  blind.TapAtCentre();
  EXPECT_FALSE(SceneTapHit(blind.world, nullptr).has_value());
  EXPECT_FALSE(SceneTapHit(blind.world, blind.camera, LayerBit(5)).has_value())
      << "no collider on that layer";
}

}  // namespace
}  // namespace sky
