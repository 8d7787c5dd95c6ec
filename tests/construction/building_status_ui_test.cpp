#include "construction/building_status_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/construction_test_scene.h"

namespace sky {
namespace {

using testing::ConstructionPlan;
using testing::ConstructionTestScene;

TEST(BuildingStatusUI, SetUpShowsTheFullPopulationAndLeavesTheQualityLabel) {
  ConstructionTestScene scene(ConstructionPlan{.expectedPopulation = 70});
  scene.Step();
  EXPECT_EQ(scene.populationLabel->text(), "70");
  EXPECT_EQ(scene.qualityLabel->text(), "Quality");
  EXPECT_EQ(scene.status->quality, 1.0f);
}

TEST(BuildingStatusUI, QualityLabelTruncatesWhereTheResultRounds) {
  struct Case {
    std::vector<float> qualities;
    int32_t expectedPopulation;
    std::string qualityText;
    std::string populationText;
    int32_t resultQuality;
  };
  const Case cases[] = {
      {{}, 100, "100%", "100", 100},     // only the first block: no entry yet
      {{0.876f}, 100, "87%", "88", 88},  // 87.6: the label drops the fraction, the result rounds
      {{0.5f}, 70, "50%", "35", 50},
      {{0.999f}, 10, "99%", "10", 100},
      {{1.0f, 0.5f, 0.8f}, 100, "76%", "77", 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qualityText);
    ConstructionTestScene scene(ConstructionPlan{.expectedPopulation = c.expectedPopulation});
    scene.Step();
    scene.tower->blockQualities = c.qualities;
    scene.status->UpdateText();
    EXPECT_EQ(scene.qualityLabel->text(), c.qualityText);
    EXPECT_EQ(scene.populationLabel->text(), c.populationText);

    scene.manager->Finish();
    scene.StepSeconds(0.5);
    ASSERT_TRUE(scene.window->isOpen());
    EXPECT_EQ(scene.window->shownRecord()->quality, c.resultQuality);
  }
}

TEST(BuildingStatusUI, MissesAndRebuildsLeaveTheLabelsAsTheyWere) {
  ConstructionTestScene scene;
  scene.Step();
  scene.tower->blockQualities = {0.64f};
  scene.status->UpdateText();
  scene.manager->OnMiss();
  scene.manager->StartNewBuilding();
  scene.Step();
  EXPECT_EQ(scene.qualityLabel->text(), "64%");
  EXPECT_EQ(scene.populationLabel->text(), "64");
}

}  // namespace
}  // namespace sky
