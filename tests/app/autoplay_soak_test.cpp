// The built-in player plays the real game for many constructions (stages bought as it goes), and
// after each one the city must still be one the rules allow: one building a cell, each beside
// buildings of every lower type, and coins that moved exactly as the formulas say. The suite plays a
// few; scripts/soak plays hundreds (SKYLIFT_SOAK_CONSTRUCTIONS) and, in a build without sanitizers,
// also keeps resident memory flat from the 50th construction on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "app_test_support.h"
#include "city_data/building_data.h"
#include "economy/coins_manager.h"
#include "economy/economy_rules.h"
#include "economy/progression_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

constexpr int kSuiteConstructions = 6;
constexpr int kMemoryFrom = 50;
constexpr double kMaxGrowthMegabytes = 5.0;

int Constructions() {
  const char* asked = std::getenv("SKYLIFT_SOAK_CONSTRUCTIONS");
  return asked ? std::max(1, std::atoi(asked)) : kSuiteConstructions;
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The city must hold one building a cell, and the newest must stand beside one of every lower type
// (demolitions may take a neighbour away later, which the rule allows).
void ExpectTheRulesHold(const BuildingData& city) {
  std::map<std::pair<int32_t, int32_t>, int32_t> types;
  for (const auto& r : city.placedBuildings)
    EXPECT_TRUE(types.emplace(std::make_pair(r->gridX, r->gridZ), r->buildingTypeIndex).second)
        << "two buildings on cell " << r->gridX << "," << r->gridZ;
  const PlacedBuildingRecord& newest = *city.placedBuildings.back();
  std::set<int32_t> beside;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dz = -1; dz <= 1; ++dz) {
      auto it = types.find({newest.gridX + dx, newest.gridZ + dz});
      if ((dx != 0 || dz != 0) && it != types.end()) beside.insert(it->second);
    }
  for (int32_t lower = 0; lower < newest.buildingTypeIndex; ++lower)
    EXPECT_TRUE(beside.count(lower) > 0) << "type " << newest.buildingTypeIndex << " on " << newest.gridX
                                         << "," << newest.gridZ << " without a type " << lower;
}

// What the first income update of a planning scene pays for `seconds` away, as CoinsManager counts it.
int32_t IncomeAway(const BuildingData& city, float seconds, int32_t balance) {
  float income = 0.0f;
  for (const auto& r : city.placedBuildings) income += EconomyRules::Income(*r, seconds);
  if (balance < 0) income *= 1.0f - CoinsManager().debtPenaltyPercent;
  return Numbers::RoundToInt(income);
}

class AutoplaySoak : public ::testing::Test {
 protected:
  // The suite's short run is quiet; a long one shows how far it got.
  AutoplaySoak() { Log::SetEcho(std::getenv("SKYLIFT_SOAK_CONSTRUCTIONS") != nullptr); }
  ~AutoplaySoak() override { Log::SetEcho(true); }
  testing::TempDir dir_;
};

TEST_F(AutoplaySoak, EveryConstructionLeavesACityTheRulesAllowAndCoinsAsTheFormulasGive) {
  const int constructions = Constructions();
  GameSettings settings;
  settings.seed = 11;
  settings.dataDir = dir_.path() / "data";
  settings.utcStart = UtcTime(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1));
  // No interstitial between a confirmation and its construction: the coins move in one go.
  settings.ads = {{"fill", "0"}};
  GameApp game(settings);
  ASSERT_TRUE(game.Start());
  game.StepHeadless();
  Autoplay player(constructions);
  PreferenceStore& prefs = game.world().System<StorageSystem>().prefs();

  std::string scene = game.world().sceneName();
  int32_t afterPaying = 0;
  int checked = 0;
  int stages = 0;
  double memoryAt50 = 0.0;
  while (player.BeforeFrame(game.world())) {
    const int32_t stageBefore =
        ProgressionManager::Instance() ? ProgressionManager::Instance()->GetCurrentStage() : -1;
    game.StepHeadless();
    if (ProgressionManager::Instance() && stageBefore >= 0 &&
        ProgressionManager::Instance()->GetCurrentStage() == stageBefore + 1) {
      ++stages;
      EXPECT_EQ(CoinsManager::Instance()->Coins, ProgressionManager::CoinsAfterAdvance);
    }
    const std::string now = game.world().sceneName();
    if (now == scene) continue;
    scene = now;
    const BuildingData& city = *BuildingData::Instance();
    if (now == SceneNames::kConstructionScene) {
      // The price left the balance it had when the player confirmed (paid, or taken as credit); an
      // income update may fall between the confirmation and the credit window's.
      const int32_t price = EconomyRules::BuildingPrice(city.expectedPopulation);
      afterPaying = prefs.GetInt("Coins");
      const int32_t paid = prefs.GetInt("PreConstructionCoins") - price;
      EXPECT_GE(afterPaying, paid) << "construction " << player.finished() + 1;
      EXPECT_LE(afterPaying, paid + IncomeAway(city, 2.0f, paid) + 1)
          << "construction " << player.finished() + 1;
      continue;
    }
    // Back on the island with one more building: its bonus is stored, and the first update pays
    // what the city earned while away.
    ASSERT_FALSE(city.placedBuildings.empty());
    const int32_t bonus = EconomyRules::ConfirmationCoins(city.placedBuildings.back()->actualPopulation);
    const int32_t stored = prefs.GetInt("Coins");
    EXPECT_EQ(stored, afterPaying + bonus) << "construction " << player.finished();
    const std::optional<UtcTime> since = Culture::ParseDateTime(prefs.GetString("LastIncomeTime"));
    ASSERT_TRUE(since);
    // Paid up to the last whole second of the clock.
    const UtcTime setUp = std::chrono::floor<std::chrono::seconds>(game.world().clock().Now());
    game.StepHeadless();  // the coin manager's set-up
    const float away = static_cast<float>(std::chrono::duration<double>(setUp - *since).count());
    EXPECT_NEAR(CoinsManager::Instance()->Coins, stored + IncomeAway(city, away, stored), 1)
        << "construction " << player.finished();
    EXPECT_EQ(prefs.GetInt("Coins"), CoinsManager::Instance()->Coins);
    ExpectTheRulesHold(city);
    ++checked;
    if (checked == kMemoryFrom) memoryAt50 = ResidentMegabytes();
  }
  EXPECT_EQ(player.finished(), constructions);
  EXPECT_EQ(checked, constructions);
  RecordProperty("constructions", checked);
  RecordProperty("stages", stages);
  if (!Sanitized() && checked > kMemoryFrom) {
    const double growth = ResidentMegabytes() - memoryAt50;
    RecordProperty("growth_mb", std::to_string(growth));
    EXPECT_LE(growth, kMaxGrowthMegabytes) << "resident memory from construction " << kMemoryFrom;
  }
}

}  // namespace
}  // namespace sky
