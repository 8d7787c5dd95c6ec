#include "economy/coins_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "city_data/building_data.h"
#include "city_data/game_data_manager.h"
#include "economy/economy_rules.h"
#include "economy/ui_credit_manager.h"
#include "platform/core/log.h"
#include "platform/text/culture.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "support/city_test_world.h"

namespace sky {
namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::CityTestWorld;

// A whole second, so that the stored text of the start time reads back exactly.
const UtcTime kStart = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + hours{9};

UtcTime After(double secondsLater) {
  return kStart + microseconds(std::llround(secondsLater * 1e6));
}

// A planning scene cut down to the coin manager, its three labels and the city data, on a simulated
// clock that starts at kStart.
class CoinsScene {
 public:
  CoinsScene() { city.world().clock().Simulate(kStart); }

  // The stored state of a game that has been started before.
  void StoreStartedGame(int32_t coins, const std::string& lastIncomeTime) {
    city.prefs().SetInt("FirstLaunch", 1);
    city.prefs().SetInt("Coins", coins);
    city.prefs().SetString("LastIncomeTime", lastIncomeTime);
  }
  void StoreStartedGame(int32_t coins, UtcTime lastIncome) {
    StoreStartedGame(coins, Culture::FormatDateTime(lastIncome));
  }

  BuildingData& Data() {
    if (!data) {
      Entity& object = city.world().Create("CityData");
      object.Add<GameDataManager>();
      data = &object.Add<BuildingData>();
    }
    return *data;
  }
  void AddRecord(int32_t type, int32_t quality, int32_t population) {
    auto record = std::make_shared<PlacedBuildingRecord>();
    record->buildingTypeIndex = type;
    record->quality = quality;
    record->actualPopulation = population;
    Data().placedBuildings.push_back(record);
  }

  // Creates the coin manager and runs its set-up step (one frame).
  CoinsManager& Start(bool withPriceText = true) {
    Data();
    World& world = city.world();
    Entity& object = world.Create("CoinsManager");
    coinsText = &world.Create(SceneNames::kCoinsText).Add<UIText>("-");
    incomeText = &world.Create(SceneNames::kCoinsIncomeText).Add<UIText>("-");
    popsText = &world.Create(SceneNames::kPopsText).Add<UIText>("-");
    coins = &object.Add<CoinsManager>();
    coins->coinsText = coinsText;
    coins->incomeText = incomeText;
    coins->popsText = popsText;
    if (withPriceText) {
      priceText = &world.Create(SceneNames::kPriceText).Add<UIText>("-");
      coins->priceText = priceText;
    }
    city.Step();
    return *coins;
  }

  // Frames of 1/60 s until the coin manager has run `count` more per-frame income updates.
  void RunIncomeUpdates(int count) {
    for (int i = 0; i < count; ++i) {
      city.Step();
      while (coins->incomeTimer != 0.0f) city.Step();
    }
  }

  std::string StoredIncomeTime() { return city.prefs().GetString("LastIncomeTime"); }

  // Every income update flushes the store: a test of thousands of updates keeps it off the disk.
  void KeepPrefsInMemory() { city.prefs() = PreferenceStore(); }

  CityTestWorld city;
  BuildingData* data = nullptr;
  CoinsManager* coins = nullptr;
  UIText* coinsText = nullptr;
  UIText* incomeText = nullptr;
  UIText* popsText = nullptr;
  UIText* priceText = nullptr;
};

// --- start

TEST(CoinsManager, FirstStartGives500AndStampsTheIncomeClock) {
  CoinsScene scene;
  scene.AddRecord(0, 100, 6000);  // would earn 10 coins a second, but nothing is credited yet
  CoinsManager& coins = scene.Start();
  EXPECT_EQ(CoinsManager::Instance(), &coins);
  EXPECT_EQ(coins.Coins, 500);
  EXPECT_EQ(coins.lastIncome, 0.0f);
  EXPECT_EQ(scene.coinsText->text(), "500");
  EXPECT_EQ(scene.incomeText->text(), "+600.0 / min") << "what the city earns, not what was paid";
  EXPECT_EQ(scene.popsText->text(), "6000");
  const PreferenceStore disk = scene.city.PrefsOnDisk();
  EXPECT_EQ(disk.GetInt("FirstLaunch", 0), 1);
  EXPECT_EQ(disk.GetInt("Coins"), 500);
  EXPECT_EQ(disk.GetString("LastIncomeTime"), "2024-03-01 09:00:00");
}

TEST(CoinsManager, NextStartTakesStoredBalanceAndCreditsTheTimeInBetween) {
  CoinsScene scene;
  scene.AddRecord(0, 100, 6000);
  scene.Start();
  scene.city.Restart();
  scene.city.world().clock().Simulate(After(60.0));
  scene.data = nullptr;
  scene.AddRecord(0, 100, 6000);
  CoinsManager& coins = scene.Start();
  EXPECT_EQ(coins.Coins, 500 + 600);
  EXPECT_EQ(scene.coinsText->text(), "1100");
  EXPECT_EQ(scene.incomeText->text(), "+600.0 / min");
}

// --- income for the time the game was closed

TEST(CoinsManager, OfflineIncomeFollowsQualityPopulationTypeAndDebt) {
  struct Record {
    int32_t type, quality, population;
  };
  struct Case {
    const char* what;
    Record records[2];
    int recordCount;
    int32_t stored;
    double elapsed;
    float income;  // lastIncome, before rounding
    int32_t expected;
    const char* perMinute;  // the city's income a minute, as the label shows it
  };
  const Case cases[] = {
      {"an hour", {{0, 100, 100}}, 1, 0, 3600.0, 600.0f, 600, "+10.0 / min"},
      {"an hour in debt", {{0, 100, 100}}, 1, -100, 3600.0, 480.0f, 380, "+10.0 / min"},
      {"debt repaid by the update", {{0, 100, 100}}, 1, -1, 3600.0, 480.0f, 479, "+10.0 / min"},
      {"a third rounds down", {{0, 80, 1000}}, 1, 10, 1.0, 1.3333334f, 11, "+80.0 / min"},
      {"two seconds", {{0, 80, 1000}}, 1, 10, 2.0, 2.6666667f, 13, "+80.0 / min"},
      {"a second and a half pays the whole second",
       {{0, 80, 1000}},
       1,
       10,
       1.5,
       1.3333334f,
       11,
       "+80.0 / min"},
      {"exactly a half adds nothing", {{0, 100, 300}}, 1, 10, 1.0, 0.5f, 10, "+30.0 / min"},
      {"two and a half adds two", {{0, 100, 1500}}, 1, 10, 1.0, 2.5f, 12, "+150.0 / min"},
      {"type index multiplies", {{0, 77, 77}, {1, 100, 250}}, 2, 0, 60.0, 55.929005f, 56, "+55.9 / min"},
      {"a week in one update", {{0, 100, 100}}, 1, 0, 7 * 86400.0, 100800.0f, 100800, "+10.0 / min"},
      {"no buildings", {}, 0, 42, 3600.0, 0.0f, 42, "+0.0 / min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoinsScene scene;
    scene.StoreStartedGame(c.stored, kStart);
    for (int i = 0; i < c.recordCount; ++i) {
      scene.AddRecord(c.records[i].type, c.records[i].quality, c.records[i].population);
    }
    scene.city.world().clock().Simulate(After(c.elapsed));
    CoinsManager& coins = scene.Start();
    EXPECT_NEAR(coins.lastIncome, c.income, std::abs(c.income) * 1e-6f);
    EXPECT_EQ(coins.Coins, c.expected);
    EXPECT_EQ(scene.coinsText->text(), std::to_string(c.expected));
    EXPECT_EQ(scene.incomeText->text(), c.perMinute);
    const PreferenceStore disk = scene.city.PrefsOnDisk();
    EXPECT_EQ(disk.GetInt("Coins"), c.expected);
    EXPECT_EQ(disk.GetString("LastIncomeTime"), Culture::FormatDateTime(After(c.elapsed)));
  }
}

TEST(CoinsManager, HugeGapOrCitySaturatesTheBalanceInsteadOfWrapping) {
  struct Case {
    int32_t stored;
    const char* lastIncomeTime;
  };
  const Case cases[] = {
      {0, "2000-01-01 00:00:00"},
      {INT_MAX - 5, "2024-03-01 08:59:00"},
      {0, "0001-01-01 00:00:00"},  // a clock that once read year 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastIncomeTime);
    CoinsScene scene;
    scene.StoreStartedGame(c.stored, c.lastIncomeTime);
    scene.AddRecord(8, 100, INT_MAX);
    scene.AddRecord(INT_MAX, 100, INT_MAX);  // a damaged type index: no overflow either
    CoinsManager& coins = scene.Start();
    EXPECT_EQ(coins.Coins, INT_MAX);
    EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins"), INT_MAX);
  }
}

TEST(CoinsManager, ClockSetBackPaysNothingUntilItPassesTheStoredTime) {
  CoinsScene scene;
  const UtcTime stored = After(3600.0);  // the clock was an hour ahead when the game was closed
  scene.StoreStartedGame(250, stored);
  scene.AddRecord(0, 100, 6000);  // 10 coins a second
  scene.city.prefs().Save();
  CoinsManager& coins = scene.Start();
  EXPECT_EQ(coins.Coins, 250);
  EXPECT_EQ(coins.lastIncome, 0.0f);
  EXPECT_EQ(scene.coinsText->text(), "250");
  EXPECT_EQ(scene.StoredIncomeTime(), Culture::FormatDateTime(stored)) << "the stored time is kept";

  scene.RunIncomeUpdates(3);
  EXPECT_EQ(coins.Coins, 250);
  EXPECT_EQ(scene.city.PrefsOnDisk().GetString("LastIncomeTime"), Culture::FormatDateTime(stored));

  // Once the clock has passed the stored time, only the time since then is paid.
  scene.city.world().clock().Simulate(stored + seconds(2));
  scene.RunIncomeUpdates(1);
  EXPECT_GE(coins.Coins, 250 + 20);
  EXPECT_LE(coins.Coins, 250 + 40);
}

TEST(CoinsManager, UnreadableOrMissingIncomeTimeCountsAsNowAndIsReplaced) {
  const char* texts[] = {"garbage", "", "2024-02-30 10:00:00", nullptr};
  for (const char* text : texts) {
    SCOPED_TRACE(text ? text : "(absent)");
    CoinsScene scene;
    scene.StoreStartedGame(70, text ? text : "");
    if (!text) scene.city.prefs().DeleteKey("LastIncomeTime");
    scene.AddRecord(0, 100, 6000);  // 10 coins a second
    // A start 0.25 s past a whole second: what a missing key reads as (the text of now) drops it.
    scene.city.world().clock().Simulate(After(0.25));
    CoinsManager& coins = scene.Start();
    EXPECT_LE(coins.Coins, 70 + 3) << "nothing is paid for a time that is not known";
    const int32_t afterStart = coins.Coins;

    // The running game earns again from the first update on.
    scene.RunIncomeUpdates(2);
    EXPECT_TRUE(Culture::ParseDateTime(scene.city.PrefsOnDisk().GetString("LastIncomeTime")).has_value());
    EXPECT_GE(coins.Coins, afterStart + 20);
  }
}

// --- income while the scene runs

struct Building {
  int32_t type, quality, population;
};

// One income update of a running scene: when it ran and the balance it left.
struct Update {
  UtcTime at;
  int32_t coins;
};

// The whole seconds from one update to a later one: what the game pays for (the part of a second
// after an update's whole second is paid by the next one).
double PaidSeconds(const Update& from, const Update& to) {
  const auto whole = [](UtcTime t) { return std::chrono::floor<seconds>(t); };
  return std::chrono::duration<double>(whole(to.at) - whole(from.at)).count();
}

// Frames of a windowed game that stutters now and then, until the coin manager has run its next
// income update: updates fall 1 to 1.2 s apart.
Update NextUnevenUpdate(CoinsScene& scene, size_t& frame) {
  constexpr float kUnevenFrames[] = {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.05f, 1.0f / 60.0f, 0.2f};
  World& world = scene.city.world();
  for (;;) {
    // The clock moves at the end of a frame: an update in this frame sees it as it is now.
    const UtcTime at = world.clock().Now();
    world.Step(kUnevenFrames[frame++ % 6]);
    if (scene.coins->incomeTimer == 0.0f) return {at, scene.coins->Coins};
  }
}

TEST(CoinsManager, RunningIncomeOverAnyStretchIsTheFormulaAppliedOnceWithinOneCoin) {
  struct Case {
    const char* what;
    Building buildings[2];
    int count;
    int32_t stored;
    double minutes;
  };
  const Case cases[] = {
      {"one citizen: a coin every ten minutes", {{0, 100, 1}}, 1, 0, 180.0},
      {"a sixth of a coin a second", {{0, 100, 100}}, 1, 0, 60.0},
      {"just under a quarter of a coin a second", {{0, 100, 140}}, 1, 0, 60.0},
      {"a coin and a third a second", {{0, 80, 1000}}, 1, 0, 60.0},
      {"two types", {{0, 77, 77}, {2, 77, 1234}}, 2, 0, 60.0},
      {"ten coins a second", {{0, 100, 6000}}, 1, 0, 60.0},
      {"ten coins a second in deep debt", {{0, 100, 6000}}, 1, -1000000, 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoinsScene scene;
    scene.KeepPrefsInMemory();
    scene.StoreStartedGame(c.stored, kStart);
    for (int i = 0; i < c.count; ++i) {
      const Building& b = c.buildings[i];
      scene.AddRecord(b.type, b.quality, b.population);
    }
    // The balance stays below zero all the time: every update withholds the penalty.
    const float share = c.stored < 0 ? 0.8f : 1.0f;
    // The formula applied once to a stretch of that many seconds.
    auto once = [&c, share](double seconds) {
      float income = 0.0f;
      for (int i = 0; i < c.count; ++i) {
        const Building& b = c.buildings[i];
        income += EconomyRules::Income(b.quality, b.population, b.type, static_cast<float>(seconds));
      }
      return static_cast<double>(income * share);
    };

    CoinsManager& coins = scene.Start();
    ASSERT_EQ(coins.Coins, c.stored) << "the stored time is now: nothing to pay for yet";
    std::vector<Update> updates{{kStart, coins.Coins}};
    size_t frame = 0;
    while (updates.back().at < After(60.0 * c.minutes)) updates.push_back(NextUnevenUpdate(scene, frame));

    // Every stretch from one update to a later one, the stretches from the start included (a few
    // hundred start points, every later update as the end).
    for (size_t a = 0; a < updates.size(); a += 7) {
      for (size_t b = a + 1; b < updates.size(); ++b) {
        const double seconds = PaidSeconds(updates[a], updates[b]);
        const double paid = updates[b].coins - updates[a].coins;
        // Within one coin, and the float arithmetic's millionths.
        const double expected = once(seconds);
        ASSERT_NEAR(paid, expected, 1.0 + 1e-6 * expected)
            << "updates " << a << " to " << b << ", " << seconds << " s";
      }
    }
    // The balance, and the city's income a minute beside it.
    EXPECT_EQ(scene.coinsText->text(), Culture::FormatInt(coins.Coins));
    EXPECT_EQ(scene.incomeText->text(), CoinsManager::IncomeLabel(static_cast<float>(once(60.0))));
    EXPECT_EQ(scene.city.prefs().GetInt("Coins"), coins.Coins);
  }
}

TEST(CoinsManager, RunningCityShowsTheSameIncomeAtEveryUpdate) {
  CoinsScene scene;
  scene.StoreStartedGame(0, kStart);
  scene.AddRecord(0, 100, 7380);  // 12.3 coins a second
  CoinsManager& coins = scene.Start();
  size_t frame = 0;
  Update last = NextUnevenUpdate(scene, frame);
  for (int update = 0; update < 20; ++update) {
    const Update next = NextUnevenUpdate(scene, frame);
    // Each update pays its own 1 to 1.2 s: 12 to 15 coins, but the label shows the same income a
    // minute.
    EXPECT_GE(next.coins - last.coins, 12);
    EXPECT_LE(next.coins - last.coins, 15);
    EXPECT_EQ(scene.coinsText->text(), Culture::FormatInt(coins.Coins));
    EXPECT_EQ(scene.incomeText->text(), "+738.0 / min");
    EXPECT_NEAR(coins.lastIncome, 12.3f, 1e-3f);
    // The stored text still serves the next start: the time of this update, in whole seconds.
    const PreferenceStore disk = scene.city.PrefsOnDisk();
    EXPECT_EQ(disk.GetString("LastIncomeTime"), Culture::FormatDateTime(next.at));
    EXPECT_EQ(disk.GetInt("Coins"), coins.Coins);
    last = next;
  }
}

TEST(CoinsManager, RunningCityIsPaidOncePerSecondOfGameTime) {
  CoinsScene scene;
  scene.StoreStartedGame(0, kStart);
  scene.AddRecord(0, 100, 6000);  // 10 coins a second
  CoinsManager& coins = scene.Start();
  ASSERT_EQ(coins.Coins, 0);
  const int64_t startFrame = scene.city.world().time().frameCount;
  scene.RunIncomeUpdates(4);
  // One update a second: the timer restarts from 0, it does not keep the part above the interval.
  const int64_t frames = scene.city.world().time().frameCount - startFrame;
  EXPECT_GE(frames, 4 * 60);
  EXPECT_LE(frames, 4 * 61);
  // The last update ran in the frame before the clock's last step.
  const double seconds =
      std::chrono::duration<double>(scene.city.world().clock().Now() - kStart).count() - 1.0 / 60.0;
  EXPECT_NEAR(coins.Coins, 10.0 * seconds, 1.0);
}

TEST(CoinsManager, AnUpdateBetweenSecondsLeavesThePartSecondToTheNextOne) {
  CoinsScene scene;
  scene.StoreStartedGame(0, kStart);
  scene.AddRecord(0, 100, 6000);  // 10 coins a second
  CoinsManager& coins = scene.Start();
  scene.RunIncomeUpdates(1);
  const int32_t afterUpdate = coins.Coins;
  // A demolition 0.3 s later asks for an update, and another one in the same frame: within the second
  // the last update paid up to, there is nothing to pay yet.
  scene.city.Step(18);
  coins.UpdateIncome();
  coins.UpdateIncome();
  EXPECT_EQ(coins.Coins, afterUpdate);
  EXPECT_EQ(scene.coinsText->text(), Culture::FormatInt(coins.Coins));
  // The next update pays the whole second, the 0.3 s included.
  scene.RunIncomeUpdates(1);
  EXPECT_EQ(coins.Coins, afterUpdate + 10);
}

// Starts follow each other faster than a second, each a fraction of a second into it: whatever the
// moments, the time from the first start to the last is paid once, never a part of it twice.
TEST(CoinsManager, ManyStartsPayEachSecondOnce) {
  CoinsScene scene;
  scene.StoreStartedGame(0, kStart);
  scene.AddRecord(0, 100, 3600);  // 6 coins a second
  scene.city.prefs().Save();
  scene.Start();
  for (int start = 0; start < 1000; ++start) {
    scene.city.Step();  // a frame of the running game, 1/60 s
    scene.city.Restart();
    scene.data = nullptr;
    scene.city.world().clock().Simulate(After(0.017 * (start + 1)));
    scene.AddRecord(0, 100, 3600);
    scene.Start();
  }
  const double seconds =
      std::chrono::duration<double>(
          std::chrono::floor<std::chrono::seconds>(scene.city.world().clock().Now()) - kStart)
          .count();
  EXPECT_GE(seconds, 16.0);
  EXPECT_EQ(scene.coins->Coins, static_cast<int32_t>(6.0 * seconds));
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins"), scene.coins->Coins);
}

TEST(CoinsManager, LabelsShowTheCityPopulation) {
  CoinsScene scene;
  scene.StoreStartedGame(5, kStart);
  scene.AddRecord(0, 100, 77);
  scene.AddRecord(3, 50, 250);
  CoinsManager& coins = scene.Start();
  EXPECT_EQ(coins.CalculateTotalPopulation(), 327);
  EXPECT_EQ(scene.popsText->text(), "327");
  scene.AddRecord(0, 100, INT_MAX);
  EXPECT_EQ(coins.CalculateTotalPopulation(), INT_MAX);
  EXPECT_EQ(scene.popsText->text(), "2147483647");
}

// --- formulas

TEST(CoinsManager, ExpectedPopulationAndPriceTable) {
  struct Case {
    int32_t blocks, population, price;
  };
  const Case cases[] = {
      {8, 80, 139},     // 138.56
      {10, 100, 173},   // 173.21
      {25, 250, 433},   // 433.01
      {1, 10, 17},      // 17.32
      {0, 0, 0},        // nothing
      {60, 600, 1039},  // 1039.23
      {-3, -30, -52},   // -51.96
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocks);
    EXPECT_EQ(CoinsManager::CalculateExpectedPopulation(c.blocks), c.population);
    EXPECT_EQ(CoinsManager::CalculateBuildingPrice(c.population), c.price);
  }
  EXPECT_EQ(CoinsManager::CalculateBuildingPrice(1), 2);  // 1.73 to the nearest
  EXPECT_EQ(CoinsManager::CalculateExpectedPopulation(INT_MAX), INT_MAX);
  EXPECT_EQ(CoinsManager::CalculateExpectedPopulation(INT_MIN), INT_MIN);
  EXPECT_EQ(CoinsManager::CalculateBuildingPrice(INT_MAX), INT_MAX);
  EXPECT_EQ(CoinsManager::GetIncomePerCitizenPerSecond(), 1.0f / 600.0f);
}

TEST(CoinsManager, PriceLabelIsOptional) {
  CoinsScene scene;
  CoinsManager& coins = scene.Start();
  coins.UpdatePriceUI(139);
  EXPECT_EQ(scene.priceText->text(), "Price: 139");

  coins.priceText = nullptr;
  coins.UpdatePriceUI(173);  // nothing to show it in, and no harm done
  EXPECT_EQ(scene.priceText->text(), "Price: 139");
}

// --- payments

TEST(CoinsManager, SpendCoinsPaysTheWholeBalanceAndStoresIt) {
  CoinsScene scene;
  scene.StoreStartedGame(139, kStart);
  CoinsManager& coins = scene.Start();
  coins.SpendCoins(139);
  EXPECT_EQ(coins.Coins, 0);
  EXPECT_EQ(scene.coinsText->text(), "0");
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins", -1), 0);
}

TEST(CoinsManager, SpendCoinsBeyondTheBalanceOpensTheCreditWindowAndPaysNothing) {
  {
    CoinsScene scene;
    scene.StoreStartedGame(100, kStart);
    World& world = scene.city.world();
    Entity& window = world.Create(SceneNames::kCreditWindow);
    window.SetActive(false);
    UICreditManager& credit = world.Create("CreditManager").Add<UICreditManager>();
    credit.creditWindow = window;
    CoinsManager& coins = scene.Start();
    coins.SpendCoins(300);
    EXPECT_EQ(coins.Coins, 100);
    EXPECT_EQ(scene.city.prefs().GetInt("Coins"), 100);
    EXPECT_TRUE(credit.isOpen());
    EXPECT_EQ(credit.pendingCost(), 300);
  }
  {
    // Without a credit window the payment is simply refused.
    CoinsScene scene;
    scene.StoreStartedGame(100, kStart);
    CoinsManager& coins = scene.Start();
    coins.SpendCoins(300);
    EXPECT_EQ(coins.Coins, 100);
  }
}

TEST(CoinsManager, TakeCreditGoesBelowZeroStoresAndLogs) {
  CoinsScene scene;
  scene.StoreStartedGame(100, kStart);
  CoinsManager& coins = scene.Start();
  LogCapture log;
  coins.TakeCredit(300);
  EXPECT_EQ(coins.Coins, -200);
  EXPECT_EQ(scene.coinsText->text(), "-200");
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins"), -200);
  EXPECT_TRUE(log.ContainsInfo("Взят кредит. Текущий баланс: -200, Штраф за долг: 20%"));

  coins.debtPenaltyPercent = 0.35f;
  coins.TakeCredit(INT_MAX);  // no lower limit, but no wrap-around either
  EXPECT_EQ(coins.Coins, INT_MIN);
  EXPECT_TRUE(log.ContainsInfo("Взят кредит. Текущий баланс: -2147483648, Штраф за долг: 35%"));
}

TEST(CoinsManager, RefundAndDirectWritesOfTheBalance) {
  CoinsScene scene;
  scene.StoreStartedGame(10, kStart);
  CoinsManager& coins = scene.Start();
  coins.RefundCoins(90);
  EXPECT_EQ(coins.Coins, 100);
  EXPECT_EQ(scene.coinsText->text(), "100");
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins"), 100);
  EXPECT_TRUE(coins.HasEnoughCoins(100));
  EXPECT_FALSE(coins.HasEnoughCoins(101));

  // Writing the balance neither stores nor shows it; SaveCoins and UpdateUI do.
  coins.Coins = 1000;
  EXPECT_EQ(scene.city.prefs().GetInt("Coins"), 100);
  EXPECT_EQ(scene.coinsText->text(), "100");
  coins.SaveCoins();
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins"), 1000);
  coins.UpdateUI();
  EXPECT_EQ(scene.coinsText->text(), "1000");
}

// --- lifetime

TEST(CoinsManager, SecondCoinManagerRemovesItself) {
  CoinsScene scene;
  CoinsManager& first = scene.Start();
  World& world = scene.city.world();
  Entity& other = world.Create("OtherCoins");
  other.Add<CoinsManager>().Coins = 7;
  scene.city.Step();
  EXPECT_EQ(CoinsManager::Instance(), &first);
  EXPECT_EQ(world.FindAll<CoinsManager>().size(), 1u);
  EXPECT_EQ(first.Coins, 500);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// The label beside the balance: what the city earns a minute, in the format of every window, less the
// debt's share while the balance is negative, and never "0" for a city that earns.
TEST(CoinsManager, TheIncomeLabelShowsWhatTheCityEarnsAMinute) {
  struct Case {
    const char* what;
    int32_t quality, population, type;
    int32_t stored;
    const char* label;
  };
  const Case cases[] = {
      {"a first building", 90, 72, 0, 10, "+6.5 / min"}, {"a tiny one", 10, 1, 0, 10, "+0.01 / min"},
      {"tinier still", 1, 1, 0, 10, "+< 0.01 / min"},    {"in debt", 100, 100, 0, -500, "+8.0 / min"},
      {"no citizens", 100, 0, 0, 10, "+0.0 / min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoinsScene scene;
    scene.StoreStartedGame(c.stored, kStart);
    scene.AddRecord(c.type, c.quality, c.population);
    scene.Start();
    EXPECT_EQ(scene.incomeText->text(), c.label);
  }
}

}  // namespace
}  // namespace sky
