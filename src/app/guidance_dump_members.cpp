#include "app/guidance_dump_members.h"

#include "app/state_dump.h"
#include "construction/drop_feedback.h"
#include "construction_view/camera_shake.h"
#include "guidance/first_run_hints.h"
#include "platform/core/world.h"
#include "platform/haptics/haptics.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/hint_bubble.h"
#include "settings/vibration_switch_ui.h"

namespace sky {
namespace {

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
  for (int32_t i = 0; i < FirstRunHints::kCount; ++i) {
    const auto hint = static_cast<Hint>(i);
    if (FirstRunHints::Seen(storage->prefs(), hint)) seen.push_back(std::string(FirstRunHints::Name(hint)));
  }
  nlohmann::json shown = nullptr;
  for (const HintBubble* bubble : world.FindAll<HintBubble>())
    if (bubble->shown()) shown = bubble->shownName();
  return {{"shown", shown}, {"seen", seen}};
}

}  // namespace

void GuidanceDumpMembers::Add(StateDump& dump) {
  dump.Set("feedback", Feedback);
  dump.Set("hints", Hints);
}

}  // namespace sky
