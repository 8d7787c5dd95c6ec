// A paid construction across every stop: the marks name what was paid and what for, and whatever
// moment the game stops at, the next start never gives a confirmed building its price back, and hands
// a construction that was not confirmed to the player to build again or take back.
#include "city_data/paid_construction.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/planning_view.h"
#include "economy/economy_rules.h"
#include "platform/core/log.h"
#include "platform/storage/faulty_file_system.h"
#include "platform/storage/memory_file_system.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_builder.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

TEST(PaidConstruction, TheMarksReadBackAsWrittenAndClearWhole) {
  PreferenceStore prefs;
  EXPECT_FALSE(PaidConstruction::Read(prefs));
  const PaidConstruction paid{2, 3, 4, 12, 208, -50, true};
  paid.Mark(prefs);
  const std::optional<PaidConstruction> back = PaidConstruction::Read(prefs);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->known);
  EXPECT_EQ(back->type, 2);
  EXPECT_EQ(back->gridX, 3);
  EXPECT_EQ(back->gridZ, 4);
  EXPECT_EQ(back->blocks, 12);
  EXPECT_EQ(back->paid, 208);
  EXPECT_EQ(back->balanceBefore, -50);
  PlacedBuildingRecord record;
  record.buildingTypeIndex = 2;
  record.gridX = 3;
  record.gridZ = 4;
  EXPECT_TRUE(back->Builds(record));
  record.buildingTypeIndex = 1;
  EXPECT_FALSE(back->Builds(record));
  prefs.SetInt("Coins", 7);
  PaidConstruction::Clear(prefs);
  EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"Coins"});
}

// An earlier version wrote "UnderConstruction" and "PreConstructionCoins" for a credit only.
TEST(PaidConstruction, MarksOfAnEarlierVersionKnowOnlyTheBalanceBefore) {
  PreferenceStore prefs;
  prefs.SetInt("UnderConstruction", 1);
  prefs.SetInt("PreConstructionCoins", 100);
  const std::optional<PaidConstruction> old = PaidConstruction::Read(prefs);
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->known);
  EXPECT_EQ(old->balanceBefore, 100);
  EXPECT_FALSE(old->Builds(PlacedBuildingRecord{}));
  prefs.SetInt("UnderConstruction", 2);
  EXPECT_FALSE(PaidConstruction::Read(prefs));
}

// ---- Every stop of one purchase

constexpr int kShards = 4;
constexpr int32_t kBalance = 100;
constexpr int32_t kPrice = 139;  // type 1, 8 blocks
const std::filesystem::path kData = "/data";

// The first start; a balance of 100; a type 1 building on cell 1,1 bought on credit; a block stacked;
// the result confirmed from the pause; a second back on the island. The game then goes away without
// a word, as a kill does.
void PlayTheCredit(FileSystem& fs) {
  SceneTestGame game(7, std::nullopt, {{"fill", "0"}}, &fs, kData);
  if (!game.started()) return;
  game.Step();
  if (!game.game().Restart()) return;
  game.world().System<StorageSystem>().prefs().SetInt("Coins", kBalance);
  game.Step();
  if (!game.Click(SceneNames::BuildingButton(0))) return;
  const auto cell = PlanningView::CellPoint(game.world(), {1, 1}, nullptr);
  if (!cell) return;
  game.Tap(*cell);
  if (!game.Click(SceneNames::kParamsConfirmButton) || !game.Click(SceneNames::kCreditConfirmButton)) return;
  game.Step();
  const glm::vec2 centre = game.world().screenSize() * 0.5f;
  int sweeping = 0;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    const nlohmann::json c = game.State()["construction"];
    if (!c["blockQualities"].empty()) break;
    sweeping = c["blockHanging"] == true && c["droneState"] == "MovingBetween2And3" ? sweeping + 1 : 0;
    if (sweeping == 90) {
      game.Tap(centre);
    } else {
      game.Step();
    }
  }
  if (!game.Click(SceneNames::kPauseButton) || !game.Click(SceneNames::kResultConfirmButton)) return;
  game.Step(60);
}

struct Found {
  bool built = false;
  int32_t bonus = 0;
  bool asked = false;
  std::string offer;
  int32_t coins = 0;
};

Found NextStart(MemoryFileSystem& memory) {
  SceneTestGame game(7, std::nullopt, {{"fill", "0"}}, &memory, kData);
  EXPECT_TRUE(game.started());
  Found found;
  if (!game.started()) return found;
  game.Step();
  const nlohmann::json s = game.State();
  for (const nlohmann::json& r : s["records"]) {
    if (r["buildingTypeIndex"] == 0 && r["gridX"] == 1 && r["gridZ"] == 1) {
      found.built = true;
      found.bonus = EconomyRules::ConfirmationCoins(r["actualPopulation"].get<int32_t>());
    }
  }
  found.asked = s["windows"][SceneNames::kInterruptedWindow] == true;
  found.coins = s["coins"].get<int32_t>();
  if (found.asked) {
    found.offer =
        s["labels"][UiBuilder::CaptionName(SceneNames::kInterruptedRefundButton)].get<std::string>();
    EXPECT_TRUE(game.Click(SceneNames::kInterruptedRefundButton));
    found.coins = game.State()["coins"].get<int32_t>();
  }
  return found;
}

int64_t CleanCalls() {
  static const int64_t calls = [] {
    MemoryFileSystem memory;
    FaultyFileSystem counted(memory);
    PlayTheCredit(counted);
    const Found found = NextStart(memory);
    EXPECT_TRUE(found.built) << "the clean run confirms the building";
    return counted.changes();
  }();
  return calls;
}

class PaidConstructionStops : public ::testing::TestWithParam<int> {
 protected:
  PaidConstructionStops() { Log::SetEcho(false); }
  ~PaidConstructionStops() override { Log::SetEcho(true); }
};

// Each disk call of the purchase is the last: a kill or a power cut there (all that was not flushed
// lost, or any part of it kept), or a full disk for the preferences from there on, the game then
// closed.
TEST_P(PaidConstructionStops, AConfirmedBuildingIsNeverRefundedAndAnUnconfirmedOneIsOffered) {
  const int64_t calls = CleanCalls();
  ASSERT_GT(calls, 30);
  struct Stop {
    FaultyFileSystem::Fault fault;
    uint64_t seed;
    const char* what;
  };
  const Stop stops[] = {{FaultyFileSystem::Fault::Stop, 0, "killed"},
                        {FaultyFileSystem::Fault::Stop, 1, "power cut"},
                        {FaultyFileSystem::Fault::FailFromThen, 0, "preferences on a full disk"}};
  int runs = 0, built = 0, asked = 0;
  for (int64_t at = 1 + GetParam(); at <= calls; at += kShards) {
    for (const Stop& stop : stops) {
      SCOPED_TRACE(std::string(stop.what) + " at call " + std::to_string(at) + " of " +
                   std::to_string(calls));
      MemoryFileSystem memory;
      {
        LogCapture quiet;
        FaultyFileSystem faulty(memory);
        faulty.SetPlan({stop.fault, at, std::errc::no_space_on_device});
        if (stop.fault == FaultyFileSystem::Fault::FailFromThen) faulty.SetOnlyPath("preferences.json");
        PlayTheCredit(faulty);
      }
      memory.Crash(stop.seed);
      LogCapture quiet;
      const Found found = NextStart(memory);
      ++runs;
      if (found.built) {
        // Paid on credit, its coins paid (by the confirmation or by this start), never refunded;
        // at most a coin of income beside them.
        ++built;
        EXPECT_FALSE(found.asked);
        EXPECT_GE(found.coins, kBalance - kPrice + found.bonus);
        EXPECT_LE(found.coins, kBalance - kPrice + found.bonus + 1);
      } else if (found.asked) {
        // Stopped between the credit and the confirmation: exactly the price comes back.
        ++asked;
        EXPECT_EQ(found.offer, "Take back 139 coins");
        EXPECT_EQ(found.coins, kBalance);
      } else {
        // Stopped before the credit reached the disk: nothing was bought.
        EXPECT_TRUE(found.coins == kBalance || found.coins == 500) << found.coins;
      }
    }
  }
  EXPECT_GT(built, 0);
  EXPECT_GT(asked, 0);
  RecordProperty("purchase_stops", runs);
}

INSTANTIATE_TEST_SUITE_P(Shards, PaidConstructionStops, ::testing::Range(0, kShards));

}  // namespace
}  // namespace sky
