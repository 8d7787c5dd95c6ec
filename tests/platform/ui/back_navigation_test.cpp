/*
 * Checks who answers the back key. Back() tries the overlay's handler before the scene's and
 * passes on the handler's own answer, or false when there is nobody to ask. Each handler is tied
 * to an owner component and must stop running once that owner is destroyed.
 */
#include "platform/ui/back_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace sky {
namespace {

class Marker : public ComponentOf<Marker> {};

TEST(BackNavigation, KeyDoesNothingUntilASceneRegistersWhatItDoes) {
  World world;
  BackNavigation& back = world.System<BackNavigation>();
  EXPECT_FALSE(back.hasHandler());
  EXPECT_FALSE(back.Back());

  Entity& window = world.Create("Window");
  Marker& owner = window.Add<Marker>();
  int closes = 0;
  // Returns false once the window is closed, so the second Back() reports nothing done and closes
  // stays at 1.
  back.SetHandler(owner, [&] {
    if (!window.active()) return false;
    window.SetActive(false);
    ++closes;
    return true;
  });
  EXPECT_TRUE(back.Back());
  EXPECT_FALSE(back.Back()) << "the handler says when there was nothing left to close";
  EXPECT_EQ(closes, 1);
}

TEST(BackNavigation, HandlerGoesWithItsOwner) {
  World world;
  BackNavigation& back = world.System<BackNavigation>();
  Entity& scene = world.Create("SceneObject");
  int calls = 0;
  back.SetHandler(scene.Add<Marker>(), [&] { return ++calls > 0; });
  world.Destroy(scene);
  // Asked before any step: the handler has to be dead from the Destroy call on, not just after the
  // next frame.
  EXPECT_FALSE(back.Back()) << "a destroyed owner's handler no longer runs";
  world.Step(1.0f / 60.0f);
  EXPECT_FALSE(back.Back());
  EXPECT_FALSE(back.hasHandler());
  EXPECT_EQ(calls, 0);
}

TEST(BackNavigation, HandlerMayReplaceItselfWhileRunning) {
  World world;
  BackNavigation& back = world.System<BackNavigation>();
  Marker& owner = world.Create("Owner").Add<Marker>();
  int second = 0;
  back.SetHandler(owner, [&] {
    // Replaces the very function that is running. The inner lambda refers to the test's own
    // second, so it stays valid after the outer one is gone.
    back.SetHandler(owner, [&] { return ++second > 0; });
    return true;
  });
  EXPECT_TRUE(back.Back());
  EXPECT_TRUE(back.Back());
  EXPECT_EQ(second, 1);
}

TEST(BackNavigation, OverlayHandlerGoesFirstAndLeavesTheScenesInPlace) {
  World world;
  BackNavigation& back = world.System<BackNavigation>();
  Entity& scene = world.Create("SceneObject");
  Entity& overlay = world.Create("Overlay");
  std::vector<std::string> calls;
  back.SetHandler(scene.Add<Marker>(), [&] {
    calls.push_back("scene");
    return true;
  });
  back.SetOverlayHandler(overlay.Add<Marker>(), [&] {
    calls.push_back("overlay");
    return true;
  });
  EXPECT_TRUE(back.Back());
  world.Destroy(overlay);
  EXPECT_TRUE(back.Back()) << "a destroyed overlay's handler no longer runs";
  // The scene's marker now owns both handlers. Clearing the overlay one must leave the other, so
  // "overlay again" never gets into calls.
  back.SetOverlayHandler(*scene.Get<Marker>(), [&] {
    calls.push_back("overlay again");
    return false;
  });
  back.ClearOverlayHandler();
  EXPECT_TRUE(back.Back());
  EXPECT_EQ(calls, (std::vector<std::string>{"overlay", "scene", "scene"}));
}

}  // namespace
}  // namespace sky
