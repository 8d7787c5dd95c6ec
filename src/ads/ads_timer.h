#pragma once

#include <string_view>

#include "city_data/preference_keys.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"

namespace sky {

// Counts the time the game runs (real seconds), keeps the count across restarts in the preference
// store, and on request shows the interstitial once about half an hour has been counted. Single and
// persistent.
class ADSTimer : public ComponentOf<ADSTimer>, public SingleInstance<ADSTimer> {
 public:
  static constexpr std::string_view TotalTimeKey = PreferenceKeys::kAdsTotalTime;  // "ADSTimer_TotalTime"
  // The play time after which TryShowAds shows the interstitial, give or take kThresholdJitter.
  static constexpr float kShowAfterSeconds = 1800.0f;
  static constexpr float kThresholdJitter = 60.0f;
  static constexpr float kSaveInterval = 10.0f;

  float lastSaveTime = 0.0f;          // real time since start-up at the last save
  float localTimeAccumulator = 0.0f;  // seconds counted since the last save or reset, not yet stored

  // The stored total plus what has been counted since.
  float TotalPlayTime() const;

  // Shows the interstitial once enough time has been counted, and starts counting again. For the
  // scenes to bind to their controls.
  void TryShowAds();
  void ResetTime();

  void OnCreate() override;
  void OnFrame() override;

 private:
  void SaveAccumulatedTime();
  float StoredTotal() const;
};

}  // namespace sky
