#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"

namespace sky {

class AudioClip;
class ConstructionManager;
class TowerManager;
class UIText;

// The run of Perfect drops in a construction: counted while it lasts, shown beside the HUD from the
// second Perfect in a row ("×3 in a row"), each step with a chime a note higher. A block landed off
// the line or a miss ends the run; a rebuild starts from none. It shows and plays only: no score,
// life or coin depends on it. The longest run of the construction goes into the records.
class PerfectStreak : public ComponentOf<PerfectStreak>, public SingleInstance<PerfectStreak> {
 public:
  // The run is shown from this many Perfects in a row: one alone is the drop's own word.
  static constexpr int32_t kShownFrom = 2;

  Ref<TowerManager> tower;
  Ref<ConstructionManager> manager;
  // Shown exactly while a run of kShownFrom or more lasts; the label says how long it is.
  Ref<Entity> panel;
  Ref<UIText> label;
  // One chime per step of the run, rising; the last repeats for longer runs.
  std::vector<std::shared_ptr<const AudioClip>> chimes;
  float chimeVolume = 0.6f;

  PerfectStreak() = default;

  void OnCreate() override;
  void OnSetUp() override;

  int32_t current() const { return current_; }
  int32_t longest() const { return longest_; }
  // A new tower: no run, no longest.
  void Reset();

  static std::string Text(int32_t run);

 private:
  void Scored(bool perfect);
  void Break();
  void Show();

  int32_t current_ = 0;
  int32_t longest_ = 0;
  NotCopied<bool> subscribed_;
};

}  // namespace sky
