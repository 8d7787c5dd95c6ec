/*
 * Exercises the building catalogue through its public lists and getters: an index picks a template
 * by remainder within the list asked for, while an empty list, a negative index or a destroyed
 * template gives null. Each test builds its own World and fills lists with MakeTemplates, whose
 * numbered names show which slot answered. The last test loads two scenes that each bring a
 * catalogue and expects the first one to outlive the change.
 */
#include "city_data/building_type_library.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

std::vector<Ref<Entity>> MakeTemplates(World& world, const std::string& prefix, int count,
                                       Transform* parent = nullptr) {
  std::vector<Ref<Entity>> list;
  for (int i = 0; i < count; ++i) {
    Entity& t = world.Create(prefix + std::to_string(i), parent);
    t.SetActive(false);  // templates stay inactive under the catalogue
    list.emplace_back(&t);
  }
  return list;
}

TEST(BuildingTypeLibrary, GettersWrapByTheLengthOfTheirOwnList) {
  World world;
  BuildingTypeLibrary& library = world.Create("Library").Add<BuildingTypeLibrary>();
  // The lengths 3, 1 and 2 differ so that wrapping by another list's length gives a wrong name:
  // index 3 is first0 (3 % 3) but roof1 (3 % 2).
  library.firstBlocks = MakeTemplates(world, "first", 3);
  library.middleBlocks = MakeTemplates(world, "middle", 1);
  library.roofBlocks = MakeTemplates(world, "roof", 2);
  // completedBuildings stays empty

  struct Case {
    int32_t idx;
    std::optional<int> first, middle, roof;
  };
  const Case cases[] = {
      {0, 0, 0, 0}, {1, 1, 0, 1}, {2, 2, 0, 0},       {3, 0, 0, 1},
      {4, 1, 0, 0}, {5, 2, 0, 1}, {INT_MAX, 1, 0, 1},  // 2147483647 % 3 = 1
  };
  // Turns null into a text, so a missing template fails the comparison instead of crashing the
  // test.
  auto name = [](Entity* o) { return o ? o->name() : std::string("none"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idx);
    EXPECT_EQ(name(library.GetFirstBlock(c.idx)), "first" + std::to_string(*c.first));
    EXPECT_EQ(name(library.GetMiddleBlock(c.idx)), "middle" + std::to_string(*c.middle));
    EXPECT_EQ(name(library.GetRoofBlock(c.idx)), "roof" + std::to_string(*c.roof));
    EXPECT_EQ(library.GetCompletedBuilding(c.idx), nullptr);
  }
}

TEST(BuildingTypeLibrary, NegativeIndexGivesNoneWithErrorLine) {
  World world;
  BuildingTypeLibrary& library = world.Create("Library").Add<BuildingTypeLibrary>();
  library.completedBuildings = MakeTemplates(world, "done", 3);
  LogCapture log;
  EXPECT_EQ(library.GetCompletedBuilding(-1), nullptr);
  // INT_MIN has no positive counterpart in an int, so a sign check that negates the index would
  // not hold here.
  EXPECT_EQ(library.GetCompletedBuilding(INT_MIN), nullptr);
  EXPECT_EQ(log.ErrorCount(), 2);
  log.Clear();
  EXPECT_EQ(library.GetFirstBlock(-1), nullptr) << "an empty list answers quietly";
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(BuildingTypeLibrary, DestroyedTemplateReadsAsNone) {
  World world;
  BuildingTypeLibrary& library = world.Create("Library").Add<BuildingTypeLibrary>();
  library.roofBlocks = MakeTemplates(world, "roof", 2);
  world.Destroy(*library.roofBlocks[1]);
  EXPECT_EQ(library.GetRoofBlock(1), nullptr) << "destroyed this frame";
  world.Step(1.0f / 60.0f);
  // The destroyed template keeps its slot, so the length stays 2: 3 % 2 still lands on slot 1, and
  // 2 % 2 on roof0.
  EXPECT_EQ(library.GetRoofBlock(3), nullptr) << "removed";
  ASSERT_NE(library.GetRoofBlock(2), nullptr);
  EXPECT_EQ(library.GetRoofBlock(2)->name(), "roof0");
}

TEST(BuildingTypeLibrary, LaterSceneKeepsTheFirstCatalogue) {
  World world;
  auto builder = [](std::string prefix) {
    // The prefix is captured by value because the builder runs after the outer call has returned.
    return [prefix](World& w) {
      Entity& o = w.Create("Library");
      BuildingTypeLibrary& library = o.Add<BuildingTypeLibrary>();
      library.frameColors = {glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)};
      library.firstBlocks = MakeTemplates(w, prefix, 1, &o.transform());
    };
  };
  world.RegisterScene(SceneNames::kPlanningScene, builder("planning"));
  world.RegisterScene(SceneNames::kConstructionScene, builder("construction"));
  world.LoadSceneNow(SceneNames::kPlanningScene);
  BuildingTypeLibrary* first = BuildingTypeLibrary::Instance();
  ASSERT_NE(first, nullptr);
  // Marks the surviving object: a builder sets one colour, so a count of two later proves the list
  // was neither rebuilt nor overwritten.
  first->frameColors.push_back(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));

  world.LoadScene(SceneNames::kConstructionScene);
  world.Step(1.0f / 60.0f);
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(world.sceneName(), SceneNames::kConstructionScene);
  EXPECT_EQ(BuildingTypeLibrary::Instance(), first);
  EXPECT_EQ(world.FindAll<BuildingTypeLibrary>().size(), 1u);
  EXPECT_EQ(first->frameColors.size(), 2u);
  // The templates live under the catalogue and come along with it.
  ASSERT_NE(first->GetFirstBlock(0), nullptr);
  EXPECT_EQ(first->GetFirstBlock(0)->name(), "planning0");
}

}  // namespace
}  // namespace sky
