/*
 * Checks how the stored stage drives the grid size, the building types on offer and the price of
 * the next stage, and how that stage is bought. Opening the window with the advance button works
 * out the price and whether the balance covers it; confirm then pays, raises the stage and stores
 * both, while cancel only closes. The manager reads its stage in Init, so a test that wants
 * another one writes CurrentStage first and then reloads the scene or calls Init. The later tests
 * cover damaged stages, the end of the price range and a manager without its usual partners.
 */
#include "economy/progression_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "economy/economy_test_scene.h"
#include "platform/core/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using testing::EconomyTestScene;

// Green marks a confirm button whose stage can be bought now, grey one whose stage cannot.
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Takes the number as the player sees it, counted from 1, while the manager counts from 0: at
// index 0 the question is about stage 2, hence the row's stage plus 2 further down.
std::string StageQuestion(int nextStage, const std::string& cost) {
  return "Go to stage " + std::to_string(nextStage) + "?\n\nCost: " + cost;
}

// The log line of an advance, also counted from 1: reaching index 1 logs stage 2 with a 5x5 grid
// and 3 types.
std::string AdvanceLine(int stage, int grid, int types) {
  return "Переход на этап " + std::to_string(stage) + ": Грид " + std::to_string(grid) + "x" +
         std::to_string(grid) + ", Доступно зданий: " + std::to_string(types);
}

TEST(ProgressionManager, NewGameStartsAtStageZeroWithTheWindowClosed) {
  EconomyTestScene scene;
  ProgressionManager& m = *scene.progression;
  EXPECT_EQ(ProgressionManager::Instance(), &m);
  EXPECT_EQ(m.GetCurrentStage(), 0);
  EXPECT_EQ(m.GetCurrentGridSize(), 4);
  EXPECT_EQ(m.GetAvailableBuildings(), 2);
  // The window object is active in the scene as built; the manager closes it.
  EXPECT_FALSE(scene.stageWindow->active());
  // Starting at the default stage must not write it; the key first appears with an advance.
  EXPECT_FALSE(scene.prefs().HasKey("CurrentStage"));
}

// The stored stage decides the grid and the types; the window names the next stage and its price.
struct StageRow {
  // Index counted from 0, as stored under CurrentStage.
  int32_t stage;
  int32_t grid;
  int32_t types;
  // What it costs to leave this stage, not what it cost to reach it.
  int32_t price;
};

// GoogleTest finds this overload through the row's namespace and prints a failing row in words
// instead of raw bytes.
void PrintTo(const StageRow& r, std::ostream* os) {
  *os << "stage " << r.stage << " -> grid " << r.grid << ", " << r.types << " types, next costs " << r.price;
}

class ProgressionManagerStageTable : public ::testing::TestWithParam<StageRow> {};

TEST_P(ProgressionManagerStageTable, GridTypesAndPriceOfTheNextStage) {
  const StageRow row = GetParam();
  EconomyTestScene scene;
  scene.prefs().SetInt("CurrentStage", row.stage);
  scene.Reload();
  // Taken after Reload, which builds a new manager; a reference from before would point into the
  // scene that was replaced.
  ProgressionManager& m = *scene.progression;
  EXPECT_EQ(m.GetCurrentStage(), row.stage);
  EXPECT_EQ(m.GetCurrentGridSize(), row.grid);
  EXPECT_EQ(m.GetAvailableBuildings(), row.types);

  scene.advanceButton->Click();
  EXPECT_TRUE(scene.stageWindow->active());
  EXPECT_EQ(m.requiredCoins(), row.price);
  EXPECT_EQ(scene.stageText->text(), StageQuestion(row.stage + 2, std::to_string(row.price)));
}

// The prices follow 50 × 3^stage × 10 × (stage + 1): stage 2 gives 450 × 10 × 3 = 13500. The grid
// is the stage plus 4 and the types are the stage plus 2. Stage 11 is the last one whose price
// still fits in an int32.
INSTANTIATE_TEST_SUITE_P(DefaultSettings, ProgressionManagerStageTable,
                         ::testing::Values(StageRow{0, 4, 2, 500}, StageRow{1, 5, 3, 3000},
                                           StageRow{2, 6, 4, 13500}, StageRow{3, 7, 5, 54000},
                                           StageRow{4, 8, 6, 202500}, StageRow{5, 9, 7, 729000},
                                           StageRow{6, 10, 8, 2551500}, StageRow{11, 15, 13, 1062882000}));

// Scene values for the price curve: base × growth^stage is rounded with halves to the even neighbour
// before it is multiplied by ten times the next stage's number.
TEST(ProgressionManager, PriceRoundsTheScaledBaseHalfToEven) {
  struct Case {
    float baseCost;
    float growthRate;
    int32_t stage;
    int32_t price;
  };
  // Rows one and four tell half-to-even from rounding halves up, which would give 30 instead of 20
  // and 60 instead of 40.
  const Case cases[] = {
      {2.5f, 1.0f, 0, 20},   // 2.5 -> 2
      {3.5f, 1.0f, 0, 40},   // 3.5 -> 4
      {0.5f, 3.0f, 1, 40},   // 1.5 -> 2, times 10 × 2
      {0.5f, 5.0f, 1, 40},   // 2.5 -> 2, times 10 × 2
      {1.4f, 2.0f, 2, 180},  // 5.6 -> 6, times 10 × 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baseCost);
    EconomyTestScene scene;
    ProgressionManager& m = *scene.progression;
    m.baseCost = c.baseCost;
    m.growthRate = c.growthRate;
    scene.prefs().SetInt("CurrentStage", c.stage);
    // Init takes up the stored stage on this same manager. A reload would build a new one and lose
    // the two curve values set above.
    m.Init();
    scene.advanceButton->Click();
    EXPECT_EQ(m.requiredCoins(), c.price);
  }
}

TEST(ProgressionManager, ConfirmPaysAdvancesOneStageStoresItAndLeaves1000) {
  // 700 and 5000 both end at exactly 1000 after one stage; 500 pays the price to the coin.
  for (const int32_t balance : {700, 5000, 500}) {
    SCOPED_TRACE(balance);
    EconomyTestScene scene({.withTypeButtons = true});
    scene.SetBalance(balance);
    EXPECT_EQ(scene.ActiveTypeButtons(), 2);

    scene.advanceButton->Click();
    EXPECT_TRUE(scene.stageConfirm->interactable());
    EXPECT_EQ(scene.stageConfirm->color(), kGreen);
    // Opened just before the click, so that the count below covers only what confirming logs.
    LogCapture log;
    scene.stageConfirm->Click();

    ProgressionManager& m = *scene.progression;
    EXPECT_EQ(m.GetCurrentStage(), 1);
    EXPECT_EQ(m.GetCurrentGridSize(), 5);
    EXPECT_EQ(m.GetAvailableBuildings(), 3);
    // The balance is set, not merely reduced: 5000 less the price of 500 would leave 4500.
    EXPECT_EQ(scene.coins->Coins, 1000);
    // rfind with position 0 can match only at the start, so this checks that the label begins with
    // 1000 and ignores what follows.
    EXPECT_EQ(scene.coinsText->text().rfind("1000", 0), 0u) << scene.coinsText->text();
    EXPECT_EQ(scene.ActiveTypeButtons(), 3);
    EXPECT_FALSE(scene.stageWindow->active());
    EXPECT_EQ(log.Count(LogLevel::Info, AdvanceLine(2, 5, 3)), 1);
    // Stage and balance are on disk at once.
    const PreferenceStore disk = scene.city.PrefsOnDisk();
    // The fallback of -1 is neither value expected here, so a missing key fails the check.
    EXPECT_EQ(disk.GetInt("CurrentStage", -1), 1);
    EXPECT_EQ(disk.GetInt("Coins", -1), 1000);
  }
}

TEST(ProgressionManager, AdvanceRebuildsTheGridLargerAndKeepsTheCity) {
  EconomyTestScene scene({.withTypeButtons = true, .withGrid = true});
  // The grid, built before the manager's own creation step, already has the stage's size.
  ASSERT_NE(scene.grid, nullptr);
  EXPECT_EQ(scene.grid->gridSize, 4);
  EXPECT_EQ(scene.LiveCells(), 16);
  scene.SetBalance(700);
  scene.advanceButton->Click();
  scene.stageConfirm->Click();
  EXPECT_EQ(scene.grid->gridSize, 5);
  // LiveCells skips cells already marked as destroyed, so 25 is right at once even if the 16 old
  // ones still hang under the parent. After the next step the plain child count must agree.
  EXPECT_EQ(scene.LiveCells(), 25);
  // Indices count from 0, so cell 4,4 exists only from a 5x5 grid upwards.
  EXPECT_NE(scene.world().FindByName(SceneNames::Cell(4, 4)), nullptr);
  scene.Step();
  EXPECT_EQ(scene.gridParent->childCount(), 25u);

  // The next load builds the enlarged grid straight from the stored stage.
  scene.Restart();
  EXPECT_EQ(scene.grid->gridSize, 5);
  EXPECT_EQ(scene.LiveCells(), 25);
  EXPECT_EQ(scene.ActiveTypeButtons(), 3);
}

TEST(ProgressionManager, ShortBalanceGreysTheButtonAndConfirmDoesNothing) {
  EconomyTestScene scene;
  // One coin below the first price of 500.
  scene.SetBalance(499);
  scene.advanceButton->Click();
  EXPECT_TRUE(scene.stageWindow->active());
  EXPECT_EQ(scene.stageText->text(), StageQuestion(2, "500"));
  EXPECT_FALSE(scene.stageConfirm->interactable());
  EXPECT_EQ(scene.stageConfirm->color(), kGrey);

  // A click on the disabled button must change nothing, and the window stays open.
  scene.stageConfirm->Click();
  EXPECT_EQ(scene.progression->GetCurrentStage(), 0);
  EXPECT_EQ(scene.coins->Coins, 499);
  EXPECT_TRUE(scene.stageWindow->active());

  // Earning the difference shows only at the next opening.
  scene.SetBalance(500);
  EXPECT_FALSE(scene.stageConfirm->interactable());
  scene.advanceButton->Click();
  EXPECT_TRUE(scene.stageConfirm->interactable());
  EXPECT_EQ(scene.stageConfirm->color(), kGreen);
}

// Whether confirm is enabled is decided when the window opens, so the fall from 700 to 400 is not
// reflected there. The balance has to be compared with the price of 500 again at the click, or the
// player would advance without the money.
TEST(ProgressionManager, BalanceThatDropsWhileOpenStopsTheAdvance) {
  EconomyTestScene scene;
  scene.SetBalance(700);
  scene.advanceButton->Click();
  ASSERT_TRUE(scene.stageConfirm->interactable());
  scene.SetBalance(400);
  scene.stageConfirm->Click();
  EXPECT_EQ(scene.progression->GetCurrentStage(), 0);
  EXPECT_EQ(scene.coins->Coins, 400);
  EXPECT_TRUE(scene.stageWindow->active());
  EXPECT_FALSE(scene.prefs().HasKey("CurrentStage"));
}

TEST(ProgressionManager, CancelClosesWithoutPaying) {
  EconomyTestScene scene;
  scene.SetBalance(700);
  scene.advanceButton->Click();
  scene.stageCancel->Click();
  EXPECT_FALSE(scene.stageWindow->active());
  EXPECT_EQ(scene.coins->Coins, 700);
  EXPECT_EQ(scene.progression->GetCurrentStage(), 0);
}

TEST(ProgressionManager, StageSurvivesReloadAndRestart) {
  EconomyTestScene scene({.withTypeButtons = true});
  scene.SetBalance(700);
  scene.advanceButton->Click();
  scene.stageConfirm->Click();
  ASSERT_EQ(scene.progression->GetCurrentStage(), 1);

  // Reload stays within the run, with its preferences in memory. Restart below makes a new world
  // on the same data directory, so there the stage and the coins have to come from disk.
  scene.Reload();
  EXPECT_EQ(scene.progression->GetCurrentStage(), 1);
  EXPECT_EQ(scene.progression->GetCurrentGridSize(), 5);
  EXPECT_EQ(scene.ActiveTypeButtons(), 3);

  scene.Restart();
  EXPECT_EQ(scene.progression->GetCurrentStage(), 1);
  EXPECT_EQ(scene.progression->GetCurrentGridSize(), 5);
  EXPECT_EQ(scene.progression->GetAvailableBuildings(), 3);
  EXPECT_EQ(scene.ActiveTypeButtons(), 3);
  EXPECT_EQ(scene.coins->Coins, 1000);
  scene.advanceButton->Click();
  // From index 1 the price is 50 × 3 × 10 × 2 = 3000.
  EXPECT_EQ(scene.stageText->text(), StageQuestion(3, "3000"));
}

TEST(ProgressionManager, RepeatedInitRereadsTheStageAndBindsTheButtonsOnce) {
  EconomyTestScene scene;
  ProgressionManager& m = *scene.progression;
  // A flat, cheap price curve: 10 × (stage + 1). A doubly bound confirm would advance twice, since the
  // 1000 left after the first advance covers the second.
  m.baseCost = 1.0f;
  m.growthRate = 1.0f;
  scene.SetBalance(5000);
  scene.advanceButton->Click();
  // The grid selector runs Init as well; it closes the window and keeps a single binding.
  m.Init();
  m.Init();
  EXPECT_FALSE(scene.stageWindow->active());
  EXPECT_EQ(ProgressionManager::Instance(), &m);

  scene.advanceButton->Click();
  EXPECT_EQ(m.requiredCoins(), 10);
  scene.stageConfirm->Click();
  EXPECT_EQ(m.GetCurrentStage(), 1);
  EXPECT_EQ(scene.coins->Coins, 1000);

  // Differs from the stage 1 the manager holds by now, to show that a repeated Init takes the
  // stored value over the one in memory.
  scene.prefs().SetInt("CurrentStage", 3);
  m.Init();
  EXPECT_EQ(m.GetCurrentStage(), 3);
  EXPECT_EQ(m.GetCurrentGridSize(), 7);
  EXPECT_EQ(m.GetAvailableBuildings(), 5);
}

TEST(ProgressionManager, DamagedStoredStageFallsBackToAReachableStage) {
  struct Case {
    const char* name;
    // The lambdas in the rows capture nothing, so they convert to this plain function pointer.
    void (*write)(PreferenceStore&);
    int32_t stage;
    // Error lines expected in the log. A value of another type counts as absent and falls back to
    // 0 silently, while an int out of range is brought to the nearest valid stage with one error.
    int errors;
  };
  // With the default prices 12 is the last stage that can be reached: the step out of 11 still has
  // a price within int32, the step out of 12 has none. So 13 becomes 12 with an error, and 12
  // passes without one.
  const Case cases[] = {
      {"text", [](PreferenceStore& p) { p.SetString("CurrentStage", "three"); }, 0, 0},
      {"float", [](PreferenceStore& p) { p.SetFloat("CurrentStage", 2.0f); }, 0, 0},
      {"negative", [](PreferenceStore& p) { p.SetInt("CurrentStage", -3); }, 0, 1},
      {"lowest int", [](PreferenceStore& p) { p.SetInt("CurrentStage", INT_MIN); }, 0, 1},
      {"beyond the last", [](PreferenceStore& p) { p.SetInt("CurrentStage", 13); }, 12, 1},
      {"highest int", [](PreferenceStore& p) { p.SetInt("CurrentStage", INT_MAX); }, 12, 1},
      {"the last", [](PreferenceStore& p) { p.SetInt("CurrentStage", 12); }, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EconomyTestScene scene;
    c.write(scene.prefs());
    LogCapture log;
    scene.Reload();
    const ProgressionManager& m = *scene.progression;
    EXPECT_EQ(m.GetCurrentStage(), c.stage);
    EXPECT_EQ(m.GetCurrentGridSize(), 4 + c.stage);
    EXPECT_EQ(m.GetAvailableBuildings(), 2 + c.stage);
    EXPECT_EQ(log.ErrorCount(), c.errors);
  }
}

TEST(ProgressionManager, LastStageIsWhereThePriceLeavesTheIntRange) {
  EconomyTestScene scene;
  scene.prefs().SetInt("CurrentStage", 11);
  scene.Reload();
  // Exactly the price of leaving stage 11, so this also shows that a balance equal to the price is
  // enough.
  scene.SetBalance(1062882000);
  scene.advanceButton->Click();
  ASSERT_TRUE(scene.stageConfirm->interactable());
  scene.stageConfirm->Click();
  ProgressionManager& m = *scene.progression;
  ASSERT_EQ(m.GetCurrentStage(), 12);
  EXPECT_EQ(m.GetCurrentGridSize(), 16);
  EXPECT_EQ(m.GetAvailableBuildings(), 14);
  EXPECT_EQ(scene.coins->Coins, 1000);
  EXPECT_FALSE(m.HasNextStage());

  // 50 × 3^12 × 10 × 13 is beyond int32: no balance buys it, not even the largest one.
  scene.SetBalance(INT_MAX);
  scene.advanceButton->Click();
  EXPECT_TRUE(scene.stageWindow->active());
  // The price saturates at INT_MAX, the very number the balance holds, so comparing the two alone
  // would allow the purchase. The advance has to be refused because there is no next stage.
  EXPECT_EQ(m.requiredCoins(), INT_MAX);
  EXPECT_EQ(scene.stageText->text(), StageQuestion(14, "2147483647"));
  EXPECT_FALSE(scene.stageConfirm->interactable());
  EXPECT_EQ(scene.stageConfirm->color(), kGrey);
  m.Init();  // the window closes; a forced click on a re-enabled button still buys nothing
  scene.advanceButton->Click();
  // Enabled by force so that the click gets past the greyed button and the refusal has to come
  // from the confirm step itself.
  scene.stageConfirm->SetInteractable(true);
  scene.stageConfirm->Click();
  EXPECT_EQ(m.GetCurrentStage(), 12);
  EXPECT_EQ(scene.coins->Coins, INT_MAX);
}

// With a growth of 1 each stage costs only 500 more than the one before, so the price does not end
// the progression and the fixed limit does.
TEST(ProgressionManager, FlatPriceCurveStopsAtTheStageLimit) {
  EconomyTestScene scene;
  scene.progression->growthRate = 1.0f;
  scene.prefs().SetInt("CurrentStage", ProgressionManager::MaxStageIndex + 5);
  // Init comes after the growth rate is set, because the last reachable stage depends on the price
  // curve; with the default growth the stored stage would be cut to 12.
  scene.progression->Init();
  EXPECT_EQ(scene.progression->GetCurrentStage(), ProgressionManager::MaxStageIndex);
  EXPECT_FALSE(scene.progression->HasNextStage());
}

TEST(ProgressionManager, WorksWithoutWindowCoinsOrOtherPlanningParts) {
  EconomyTestScene scene({.withStageWindow = false});
  Entity& o = scene.world().Create("BareProgression");
  // Without the stage window the scene builds no manager of its own, so this one is the first and
  // is not removed as a duplicate.
  ProgressionManager& m = o.Add<ProgressionManager>();
  EXPECT_EQ(m.GetCurrentGridSize(), 4);
  m.CheckProgression();  // no window, no label, no buttons: nothing to fill
  EXPECT_EQ(m.requiredCoins(), 500);
  // The step completes the removal, so the next check runs with no coin manager to ask for a
  // balance.
  scene.world().Destroy(scene.coins->entity());
  scene.Step();
  m.CheckProgression();
  EXPECT_EQ(m.GetCurrentStage(), 0);
}

TEST(ProgressionManager, SecondManagerRemovesItself) {
  EconomyTestScene scene;
  Entity& extra = scene.world().Create("SecondProgression");
  extra.Add<ProgressionManager>();
  // True without a step in between: the duplicate gives up its entity while it is being added, and
  // the first manager remains the instance.
  EXPECT_TRUE(extra.destroyed());
  EXPECT_EQ(ProgressionManager::Instance(), scene.progression);
}

}  // namespace
}  // namespace sky
