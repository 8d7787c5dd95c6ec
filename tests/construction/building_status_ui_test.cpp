/*
 * Checks the quality and population labels against the tower they describe and against the final
 * record. Tests put blocks and scores straight into the tower, call UpdateText, then read the
 * labels; one goes on to finish the construction and compares the figures. Setup, a miss and a
 * rebuild are covered as well.
 */
#include "construction/building_status_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/construction_test_scene.h"

namespace sky {
namespace {

using testing::ConstructionPlan;
using testing::ConstructionTestScene;

TEST(BuildingStatusUI, SetUpShowsNoCitizensYetAndLeavesTheQualityLabel) {
  ConstructionTestScene scene(ConstructionPlan{.expectedPopulation = 70});
  scene.Step();
  EXPECT_EQ(scene.populationLabel->text(), "0");
  EXPECT_EQ(scene.qualityLabel->text(), "Quality");
  EXPECT_EQ(scene.status->quality, 1.0f);
}

// The citizens grow with what stands, counted as the result counts them; the quality label drops the
// fraction where the result rounds it.
TEST(BuildingStatusUI, LabelsCountTheStandingBlocksAsTheResultDoes) {
  // Quality is the mean of the scores, with no share for the first block: (1.0 + 0.5 + 0.8) / 3 =
  // 0.767, shown as 76% and recorded as 77. Citizens are that mean times standing over planned
  // times expected, rounded: 0.767 x 4/10 x 100 = 30.7, so 31. With no scores the quality is full.
  struct Case {
    int standing;
    std::vector<float> qualities;
    std::string qualityText;
    std::string populationText;
    int32_t resultQuality;
  };
  const Case cases[] = {
      {1, {}, "100%", "10", 100},      // only the first block: no entry yet
      {2, {0.876f}, "87%", "18", 88},  // 87.6: the label drops the fraction, the result rounds
      {10, {0.5f}, "50%", "50", 50},
      {10, {0.999f}, "99%", "100", 100},
      {4, {1.0f, 0.5f, 0.8f}, "76%", "31", 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qualityText);
    ConstructionTestScene scene(ConstructionPlan{.blockCount = 10, .expectedPopulation = 100});
    scene.Step();
    for (int i = 0; i < c.standing; ++i) scene.AddPlacedBlock(glm::vec3(0.0f, 0.5f + i, 0.0f));
    // Set after the blocks are added, so the scores are exactly those of the case.
    scene.tower->blockQualities = c.qualities;
    scene.status->UpdateText();
    EXPECT_EQ(scene.qualityLabel->text(), c.qualityText);
    EXPECT_EQ(scene.populationLabel->text(), c.populationText);

    scene.manager->Finish();
    scene.StepSeconds(0.5);
    // The record reaches the window half a second after Finish, so the step before this is needed.
    ASSERT_TRUE(scene.window->isOpen());
    EXPECT_EQ(scene.window->shownRecord()->quality, c.resultQuality);
    EXPECT_EQ(std::to_string(scene.window->shownRecord()->actualPopulation), c.populationText);
  }
}

TEST(BuildingStatusUI, AMissLeavesTheLabelsAndARebuildStartsThemFromZero) {
  ConstructionTestScene scene;
  scene.Step();
  scene.AddPlacedBlock(glm::vec3(0.0f, 0.5f, 0.0f));
  scene.AddPlacedBlock(glm::vec3(0.0f, 1.5f, 0.0f));
  scene.tower->blockQualities = {0.64f};
  scene.status->UpdateText();
  // A miss changes neither the standing blocks nor their scores, so both labels must keep their
  // figures.
  scene.manager->OnMiss();
  scene.Step();
  EXPECT_EQ(scene.qualityLabel->text(), "64%");
  EXPECT_EQ(scene.populationLabel->text(), "13");  // 0.64 x 2/10 x 100 = 12.8
  scene.manager->StartNewBuilding();
  scene.Step();
  EXPECT_EQ(scene.qualityLabel->text(), "100%");
  EXPECT_EQ(scene.populationLabel->text(), "0");
}

}  // namespace
}  // namespace sky
