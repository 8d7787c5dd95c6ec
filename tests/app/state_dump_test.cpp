/*
 * Checks how a StateDump turns a World into a JSON object and into a single line of text. Each
 * dump starts from WithCoreMembers, may gain or replace members through Set, and reads the
 * fixture's world when Capture or Line is called. The fixture gives the world a simulated clock,
 * so the expected times can be exact texts.
 */
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/storage_system.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using namespace std::chrono;

// The log echo is a static setting that outlives the fixture, so the destructor turns it back on
// for the tests that follow.
class StateDumpTest : public ::testing::Test {
 protected:
  StateDumpTest() {
    Log::SetEcho(false);
    // Only registered here: the scene member stays null until a test calls LoadSceneNow.
    world_.RegisterScene(SceneNames::kPlanningScene, [](World& w) { w.Create("Thing"); });
    world_.clock().Simulate(UtcTime(sys_days(year(2026) / January / 31) + hours(12)));
  }
  ~StateDumpTest() override { Log::SetEcho(true); }

  World world_{WorldConfig{7, {1080.0f, 1920.0f}}};
};

// The frame counter starts at -1, so eleven steps end at frame 10. They add 11/60 = 0.18333 s to
// the clock, which the utc text shows as .183.
TEST_F(StateDumpTest, CoreMembersFollowTheWorld) {
  const StateDump dump = StateDump::WithCoreMembers();
  nlohmann::json before = dump.Capture(world_);
  EXPECT_TRUE(before["scene"].is_null());  // nothing loaded yet
  EXPECT_EQ(before["frame"], -1);
  EXPECT_EQ(before["utc"], "2026-01-31T12:00:00.000Z");

  world_.LoadSceneNow(SceneNames::kPlanningScene);
  for (int i = 0; i < 11; ++i) world_.Step(1.0f / 60.0f);
  const nlohmann::json after = dump.Capture(world_);
  EXPECT_EQ(after["scene"], SceneNames::kPlanningScene);
  EXPECT_EQ(after["frame"], 10);
  EXPECT_NEAR(after["time"].get<double>(), 11.0 / 60.0, 1e-6);
  EXPECT_EQ(after["utc"], "2026-01-31T12:00:00.183Z");
}

TEST_F(StateDumpTest, EveryContractMemberIsPresentAndNullUntilProvided) {
  const nlohmann::json state = StateDump::WithCoreMembers().Capture(world_);
  for (const std::string& name : StateDump::ContractMembers()) {
    ASSERT_TRUE(state.contains(name)) << name;
    const bool core =
        name == "scene" || name == "frame" || name == "time" || name == "utc";  // prefs: no store
    if (!core) {
      EXPECT_TRUE(state[name].is_null()) << name;
    }
  }
  // The loop finds every contract member, so equal sizes mean that the dump holds nothing beyond
  // them.
  EXPECT_EQ(state.size(), StateDump::ContractMembers().size());
}

TEST_F(StateDumpTest, PrefsShowEveryKeyOfThePreferenceStore) {
  // Asking for the StorageSystem gives the world a preference store. The contract test never asks
  // for it and therefore sees prefs as null.
  PreferenceStore& prefs = world_.System<StorageSystem>().prefs();
  prefs.SetInt("Coins", 750);
  prefs.SetString("LastIncomeTime", "2026-01-31 12:00:00");
  prefs.SetFloat("ADSTimer_TotalTime", 12.5f);
  const nlohmann::json state = StateDump::WithCoreMembers().Capture(world_);
  EXPECT_EQ(state["prefs"]["Coins"], 750);
  EXPECT_EQ(state["prefs"]["LastIncomeTime"], "2026-01-31 12:00:00");
  // 12.5 is exact in binary, so the stored float equals the double without a tolerance.
  EXPECT_EQ(state["prefs"]["ADSTimer_TotalTime"], 12.5);
  EXPECT_EQ(state["prefs"].size(), 3u);
}

// "coins" replaces a member that would read null, while "extra" lies outside the core set and
// disappears entirely once removed. The "labels" provider is set before the scene loads but runs
// during Capture, so it sees the loaded scene's name.
TEST_F(StateDumpTest, ProvidersAddAndReplaceMembers) {
  StateDump dump = StateDump::WithCoreMembers();
  dump.Set("coins", [](World&) { return nlohmann::json(500); });
  dump.Set("labels", [](World& w) { return nlohmann::json{{"Scene", w.sceneName()}}; });
  dump.Set("extra", [](World&) { return nlohmann::json::array({1, 2}); });
  world_.LoadSceneNow(SceneNames::kPlanningScene);
  const nlohmann::json state = dump.Capture(world_);
  EXPECT_EQ(state["coins"], 500);
  EXPECT_EQ(state["labels"]["Scene"], SceneNames::kPlanningScene);
  EXPECT_EQ(state["extra"], nlohmann::json::array({1, 2}));
  dump.Remove("extra");
  EXPECT_FALSE(dump.Has("extra"));
  EXPECT_FALSE(dump.Capture(world_).contains("extra"));
}

TEST_F(StateDumpTest, AFailingProviderReadsNullWithAnErrorLine) {
  StateDump dump = StateDump::WithCoreMembers();
  // The return type must be spelled out: a body that only throws would be deduced as void.
  dump.Set("coins", [](World&) -> nlohmann::json { throw std::runtime_error("no coin manager"); });
  LogCapture log;
  const nlohmann::json state = dump.Capture(world_);
  EXPECT_TRUE(state["coins"].is_null());
  // One throwing provider does not cost the dump its other members.
  EXPECT_EQ(state["frame"], -1);
  EXPECT_TRUE(log.ContainsError("coins"));
  EXPECT_TRUE(log.ContainsError("no coin manager"));
}

TEST_F(StateDumpTest, LineIsOneCompactJsonObject) {
  StateDump dump = StateDump::WithCoreMembers();
  // The byte 0xFF never occurs in valid UTF-8, and the JSON library's default dump throws on it,
  // so Line has to cope with such a label. The literal is split because "b" would otherwise be
  // read as another digit of the hex escape.
  dump.Set("labels", [](World&) {
    return nlohmann::json{{"Broken", std::string("a\xff"
                                                 "b")},
                          {"Ok", "x y"}};
  });
  const std::string line = dump.Line(world_);
  ASSERT_EQ(line.rfind("STATE {", 0), 0u) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // "STATE " is six characters long, so the rest begins at the brace.
  const nlohmann::json back = nlohmann::json::parse(line.substr(6));
  EXPECT_EQ(back["labels"]["Ok"], "x y");
  EXPECT_EQ(back["frame"], -1);
}

}  // namespace
}  // namespace sky
