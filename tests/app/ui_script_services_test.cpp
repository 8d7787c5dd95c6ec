/*
 * Runs short scripts against a headless GameApp to check that click, type and drop act through the
 * pointer and the event system, and that the dump shows the state of the UI. The fixture starts
 * the app on the scene from BuildScreen, and Play parses a script and runs it with the UI services
 * and dump members added. Effects are read back from outside the script: the buttons count clicks
 * in globals, PressProbe records press positions and a LogCapture holds the log lines. Counters
 * and presses outlive a test, so the fixture resets them before each one.
 */
#include "app/ui_script_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "app/ui_dump_members.h"
#include "app_test_support.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

// Remembers where each press began.
class PressProbe : public ComponentOf<PressProbe> {
 public:
  // Static, so a test can read the presses without looking up the probe entity.
  static inline std::vector<glm::vec2> presses;
  // Adds a position only on the frame where a press begins, so a press held over several frames
  // counts once.
  void OnFrame() override {
    if (InputOf(world()).state().pressBegan) presses.push_back(InputOf(world()).state().position);
  }
};

int g_clicks = 0;
int g_coveredClicks = 0;

// Creates a child of `parent` with a UIRect. Siblings created later lie on top, which BuildScreen
// relies on for its covered button.
Entity& Element(World& w, const char* name, Transform& parent, glm::vec2 position, glm::vec2 size) {
  Entity& o = w.Create(name, &parent);
  UIRect& rect = o.Add<UIRect>();
  rect.offsetFromAnchors = position;
  rect.sizeBeyondAnchors = size;
  return o;
}

// A small planning-like screen: a button, an input field in the middle, a label, a button under a
// panel, and a closed window.
void BuildScreen(World& w) {
  // Called for its effect, with the result dropped: the world needs an EventSystem for presses to
  // reach the UI.
  w.System<EventSystem>();
  w.Create("Probe").Add<PressProbe>();
  Transform& canvas = w.Create("Canvas").Add<Canvas>().transform();
  Entity& ok = Element(w, "OkButton", canvas, {0, -600}, {300, 120});
  ok.Add<UIImage>(Color(0.2f, 0.6f, 1.0f, 1.0f));
  ok.Add<UIButton>().clicked.Connect([] { ++g_clicks; });
  Entity& input = Element(w, "BlocksInput", canvas, {0, 0}, {400, 120});
  input.Add<UIImage>();
  UIInputField& field = input.Add<UIInputField>();
  field.contentType = InputContentType::IntegerNumber;
  // The starting text that the dump test expects as labels.BlocksInput == 5.
  field.SetTextWithoutNotify("5");
  Element(w, "QualityText", canvas, {0, 300}, {400, 80}).Add<UIText>("87 %");
  // Shares its centre with Cover, which is 600 by 300 against 300 by 120 and so hides the whole
  // button.
  Entity& covered = Element(w, "CoveredButton", canvas, {0, 600}, {300, 120});
  covered.Add<UIImage>();
  covered.Add<UIButton>().clicked.Connect([] { ++g_coveredClicks; });
  Element(w, "Cover", canvas, {0, 600}, {600, 300}).Add<UIImage>();
  Entity& window = Element(w, "ParametersWindow", canvas, {0, -300}, {900, 300});
  window.Add<UIImage>();
  // The closed window still exists, so the dump reads false for it, while a window name that does
  // not exist reads null. A click treats it like an unknown name.
  window.SetActive(false);
}

class UiScriptServicesTest : public ::testing::Test {
 protected:
  UiScriptServicesTest() {
    Log::SetEcho(false);
    g_clicks = g_coveredClicks = 0;
    PressProbe::presses.clear();
    GameContent content;
    content.registerScenes = [](World& world) { world.RegisterScene("PlanningScene", BuildScreen); };
    GameSettings settings;
    settings.dataDir = dir_.path();
    game_ = std::make_unique<GameApp>(settings, content);
    // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(game_->Start());
    game_->StepHeadless();
  }
  ~UiScriptServicesTest() override { Log::SetEcho(true); }

  // Returns the runner's exit code, 0 on success and 1 after a failed line, or -1 if the text does
  // not parse. Dump, services and runner are new on each call but the game is not, so a second
  // Play in a test carries on in the same world.
  int Play(const std::string& text) {
    StateDump dump = StateDump::WithCoreMembers();
    UiDumpMembers::Add(dump);
    ScriptServices services;
    UiScriptServices::Add(services);
    ScriptRunner runner(*game_, dump, services, [](std::string_view) {});
    std::string error;
    const auto script = Script::Parse(text, &error);
    EXPECT_TRUE(script.has_value()) << error;
    return script ? runner.Run(*script) : -1;
  }

  // Declared before game_, so the directory that holds the game's data is destroyed after the
  // game. log_ comes last but exists before the constructor body runs, so it also captures the
  // lines written during start.
  testing::TempDir dir_;
  std::unique_ptr<GameApp> game_;
  LogCapture log_;
};

TEST_F(UiScriptServicesTest, ClickPressesAndReleasesOnTheButtonThroughTheEventSystem) {
  EXPECT_EQ(Play("click OkButton\n"), 0);
  EXPECT_EQ(g_clicks, 1);
  ASSERT_EQ(PressProbe::presses.size(), 1u);
  // The button sits 600 below the middle of a 1080 by 1920 screen: (540, 960 - 600) = (540, 360).
  EXPECT_EQ(PressProbe::presses[0], glm::vec2(540, 360));
  EXPECT_EQ(log_.ErrorCount(), 0);
}

TEST_F(UiScriptServicesTest, ClickOrTypeOnACoveredOrHiddenElementFailsTheScriptWithoutAPress) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"click CoveredButton\n", "line 1: click CoveredButton: covered by Cover"},
      {"click ParametersWindow\n", "line 1: click ParametersWindow: no UI element of that name is shown"},
      {"frames 1\nclick Nowhere\n", "line 2: click Nowhere: no UI element of that name is shown"},
      {"type Nowhere 12\n", "line 1: type Nowhere: no UI element of that name is shown"},
      {"type OkButton 12\n", "line 1: type OkButton: the input field did not take the focus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A new capture for each case, so an error from an earlier one cannot satisfy the check.
    LogCapture log;
    // Cleared for each case, so the count after the loop covers only the last one. The OkButton
    // case must therefore stay last.
    PressProbe::presses.clear();
    // The appended "frames 100" would move the count on by at least 100, so a smaller advance
    // shows that it was skipped.
    const int64_t frame = game_->world().time().frameCount;
    // What follows the failed line does not run.
    EXPECT_EQ(Play(std::string(c.script) + "frames 100\n"), 1);
    EXPECT_LT(game_->world().time().frameCount, frame + 100);
    EXPECT_TRUE(log.ContainsError(c.error));
    EXPECT_EQ(g_coveredClicks, 0);
  }
  // Only the tap on the button that `type` found no field in.
  EXPECT_EQ(PressProbe::presses.size(), 1u);
}

// The second text replaces "12" instead of extending it, and the integer field drops the "x" of
// "3x4", leaving "34". The bare 12 is compared as a number, the quoted "34" as a text.
TEST_F(UiScriptServicesTest, TypeReplacesTheFieldsTextAsAPlayerWould) {
  EXPECT_EQ(Play("type BlocksInput 12\nexpect labels.BlocksInput == 12\ntype BlocksInput 3x4\n"
                 "expect labels.BlocksInput == \"34\"\n"),
            0);
  // Turns each captured log line into a failure, so the reason for a failed script appears in the
  // test output.
  for (const LogLine& line : log_.lines()) ADD_FAILURE() << line.text;
}

TEST_F(UiScriptServicesTest, TypeDeliversOneCharacterAtATimeThenEndsTheEdit) {
  World& world = game_->world();
  UIInputField* field = world.FindByName("BlocksInput")->Get<UIInputField>();
  // The integer type set by BuildScreen would reject the letters and the space.
  field->contentType = InputContentType::Standard;
  std::vector<std::string> seen;
  field->onValueChanged.Connect([&seen](const std::string& text) { seen.push_back(text); });
  field->onEndEdit.Connect([&seen](const std::string& text) { seen.push_back("end " + text); });
  EXPECT_EQ(Play("type BlocksInput \"2\u00e9 x\"\n"), 0);
  // Each entry is the whole text so far. The é takes two bytes in UTF-8 but arrives in one step,
  // so characters are delivered, not bytes.
  const std::vector<std::string> expected = {"2", "2\u00e9", "2\u00e9 ", "2\u00e9 x", "end 2\u00e9 x"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(world.System<EventSystem>().focusedField(), nullptr);
}

TEST_F(UiScriptServicesTest, DropTapsBesideTheUi) {
  EXPECT_EQ(Play("drop\n"), 0);  // the input field covers the middle of the screen
  ASSERT_EQ(PressProbe::presses.size(), 1u);
  // A raycast at the recorded position finds no element, so the tap really landed beside the UI.
  EXPECT_EQ(game_->world().System<EventSystem>().RaycastAt(PressProbe::presses[0]), nullptr);
  EXPECT_EQ(g_clicks + g_coveredClicks, 0);
}

// color.2 is the third component, blue, which BuildScreen set to 1. CoveredButton counts as shown
// although a click on it fails: being covered matters to the click, not to this member.
TEST_F(UiScriptServicesTest, DumpShowsLabelsWindowsAndButtons) {
  EXPECT_EQ(Play("expect labels.QualityText == \"87 %\"\n"
                 "expect labels.BlocksInput == 5\n"
                 "expect windows.ParametersWindow == false\n"
                 "expect windows.CreditWindow == null\n"
                 "expect buttons.OkButton.shown == true\n"
                 "expect buttons.OkButton.interactable == true\n"
                 "expect buttons.OkButton.color.2 == 1\n"
                 "expect buttons.CoveredButton.shown == true\n"),
            0);
  // An inactive button stays in the dump with shown as false instead of dropping out.
  game_->world().FindByName("OkButton")->SetActive(false);
  EXPECT_EQ(Play("expect buttons.OkButton.shown == false\n"), 0);
  EXPECT_EQ(log_.ErrorCount(), 0);
}

}  // namespace
}  // namespace sky
