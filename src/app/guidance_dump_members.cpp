/*
 * Describes the drop feedback, the first-run hints and the landing guide as JSON for the state
 * dump. Add registers one function for each under its name. Each function looks up its systems and
 * components afresh in the world it is given, so no pointer is kept from one dump to the next and
 * a restart cannot leave a stale one behind.
 */
#include "app/guidance_dump_members.h"

#include "app/state_dump.h"
#include "city_data/preference_keys.h"
#include "construction/drop_feedback.h"
#include "construction/landing_guide.h"
#include "construction_view/camera_shake.h"
#include "guidance/first_run_hints.h"
#include "platform/core/world.h"
#include "platform/haptics/haptics.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/hint_bubble.h"
#include "settings/landing_guide_switch_ui.h"
#include "settings/vibration_switch_ui.h"

namespace sky {
namespace {

// None leaves the switch and ends as JSON null rather than a string, and so would a kind added
// later without a case here.
nlohmann::json DropName(DropFeedback::Kind kind) {
  switch (kind) {
    case DropFeedback::Kind::Perfect:
      return "perfect";
    case DropFeedback::Kind::Miss:
      return "miss";
    case DropFeedback::Kind::None:
      break;
  }
  return nullptr;
}

nlohmann::json Feedback(World& world) {
  const Haptics* haptics = world.FindSystem<Haptics>();
  StorageSystem* storage = world.FindSystem<StorageSystem>();
  // Keys are set up front so that they exist in every scene, and the lookups below only overwrite
  // them. Without haptics the two vibration numbers read 0, while the switch without storage reads
  // null.
  nlohmann::json f = {
      {"vibrationOn",
       storage ? nlohmann::json(VibrationSwitchUI::IsOn(storage->prefs())) : nlohmann::json(nullptr)},
      {"vibrations", haptics ? haptics->pulses() : 0},
      {"lastVibrationMs", haptics ? haptics->lastMilliseconds() : 0},
      {"lastDrop", nullptr},
      {"dropShowing", nullptr},
      {"cameraShaking", nullptr},
  };
  if (const DropFeedback* drop = world.FindFirst<DropFeedback>()) {
    f["lastDrop"] = DropName(drop->lastKind());
    f["dropShowing"] = drop->showing();
  }
  if (const CameraShake* shake = world.FindFirst<CameraShake>()) f["cameraShaking"] = shake->shaking();
  return f;
}

nlohmann::json Hints(World& world) {
  StorageSystem* storage = world.FindSystem<StorageSystem>();
  if (!storage) return nullptr;
  nlohmann::json seen = nlohmann::json::array();
  // Numbers are cast straight to hints, so the enum has to run without gaps from 0 to kCount - 1.
  // The seen list comes out in that order, not in the order the player met the hints.
  for (int32_t i = 0; i < FirstRunHints::kCount; ++i) {
    const auto hint = static_cast<Hint>(i);
    if (FirstRunHints::Seen(storage->prefs(), hint)) seen.push_back(std::string(FirstRunHints::Name(hint)));
  }
  nlohmann::json shown = nullptr;
  // There is no break, so with several bubbles shown at once the last one found gives the name.
  for (const HintBubble* bubble : world.FindAll<HintBubble>())
    if (bubble->shown()) shown = bubble->shownName();
  return {{"shown", shown}, {"seen", seen}};
}

nlohmann::json OutcomeName(LandingGuide::Outcome outcome) {
  switch (outcome) {
    case LandingGuide::Outcome::Perfect:
      return "perfect";
    case LandingGuide::Outcome::Land:
      return "land";
    case LandingGuide::Outcome::Miss:
      return "miss";
    case LandingGuide::Outcome::None:
      break;
  }
  return nullptr;
}

// The landing guide: the player's switch and count of constructions, and in a construction whether
// the guide is on, and where and how a drop now would land as its marker shows it.
nlohmann::json Guide(World& world) {
  StorageSystem* storage = world.FindSystem<StorageSystem>();
  // Without storage the whole member is null, even if a landing guide exists in the scene.
  if (!storage) return nullptr;
  const PreferenceStore& prefs = storage->prefs();
  nlohmann::json g = {
      {"switchOn", LandingGuideSwitchUI::IsOn(prefs)},
      {"constructionsPlayed",
       prefs.GetInt(PreferenceKeys::kConstructionsPlayed, PreferenceKeys::kDefaultConstructionsPlayed)},
      {"enabled", nullptr},
      {"shown", nullptr},
      {"outcome", nullptr},
      {"point", nullptr},
  };
  if (const LandingGuide* guide = world.FindFirst<LandingGuide>()) {
    g["enabled"] = guide->enabled();
    // The marker reference may be empty, which counts as not shown.
    const Entity* marker = guide->marker.get();
    const bool shown = marker && marker->activeInTree();
    g["shown"] = shown;
    g["outcome"] = OutcomeName(guide->outcome());
    // The position is given only while the marker shows, so a hidden marker's old place is not
    // taken for a landing point. The outcome above is reported either way.
    if (shown) {
      const glm::vec3 p = marker->transform().position();
      g["point"] = {p.x, p.y, p.z};
    }
  }
  return g;
}

}  // namespace

void GuidanceDumpMembers::Add(StateDump& dump) {
  dump.Set("feedback", Feedback);
  dump.Set("hints", Hints);
  dump.Set("guide", Guide);
}

}  // namespace sky
