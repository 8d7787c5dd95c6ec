/*
 * Registers a function under the "access" key of the state dump. Given a world, that function
 * reads the announcer, the reachable controls, the keyboard focus and the motion, text size,
 * language and away settings into one JSON object. It changes none of them, and the systems it
 * looks up with FindSystem may be missing.
 */
#include "app/access_dump_members.h"

#include "app/state_dump.h"
#include "platform/access/announcer.h"
#include "platform/access/reduced_motion.h"
#include "platform/access/text_size.h"
#include "platform/core/away_state.h"
#include "platform/core/world.h"
#include "platform/text/language.h"
#include "platform/text/words.h"
#include "platform/ui/accessible_controls.h"
#include "platform/ui/keyboard_focus.h"

namespace sky {
namespace {

// Button leaves the switch and shares the last return, so a value outside the listed roles reads
// as "button" too.
const char* RoleName(AccessibleControl::Role role) {
  switch (role) {
    case AccessibleControl::Role::Slider:
      return "slider";
    case AccessibleControl::Role::TextField:
      return "textField";
    case AccessibleControl::Role::Cell:
      return "cell";
    case AccessibleControl::Role::Button:
      break;
  }
  return "button";
}

nlohmann::json Access(World& world) {
  nlohmann::json said = nlohmann::json::array();
  nlohmann::json last = nullptr;
  int64_t count = 0;
  if (const Announcer* announcer = world.FindSystem<Announcer>()) {
    for (const std::string& text : announcer->history()) said.push_back(text);
    // back() on an empty history is undefined, so the value stays null until something has been
    // said.
    if (!announcer->history().empty()) last = announcer->history().back();
    count = announcer->said();
  }
  nlohmann::json controls = nlohmann::json::array();
  for (const AccessibleControl& c : world.System<AccessibleControls>().Current())
    controls.push_back({{"id", c.id}, {"label", c.label}, {"role", RoleName(c.role)}});
  const KeyboardFocus* focus = world.FindSystem<KeyboardFocus>();
  const ReducedMotion* motion = world.FindSystem<ReducedMotion>();
  const TextSize* text = world.FindSystem<TextSize>();
  const AwayState* away = world.FindSystem<AwayState>();
  // The keys stay the same when a system is missing: focused becomes null, calmMotion, away and
  // hidden become false, and textSize falls back to the name of Normal.
  return {
      {"announcements", said},
      {"lastSaid", last},
      {"said", count},
      {"focused", focus && !focus->focusedId().empty() ? nlohmann::json(focus->focusedId()) : nullptr},
      {"controls", controls},
      {"calmMotion", motion && motion->calm()},
      {"textSize", TextSize::StepOf(text ? text->size() : TextSize::Size::Normal).name},
      {"textScale", TextSize::ScaleOf(world)},
      {"language", Languages::Code(Words::language())},
      {"away", away && away->away()},
      {"hidden", away && away->hidden()},
  };
}

}  // namespace

void AccessDumpMembers::Add(StateDump& dump) {
  dump.Set("access", Access);
}

}  // namespace sky
