#include "ads/ads_timer.h"

#include <string>

#include "ads/interstitial_ads.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"

namespace sky {

void ADSTimer::OnCreate() {
  ClaimInstance(*this, /*persistent=*/true);
}

void ADSTimer::OnFrame() {
  const Time& time = world().time();
  localTimeAccumulator += time.realDeltaTime;
  // Stored about every 10 s: often enough that a closed game loses little, rarely enough that the
  // preference file is not rewritten every frame.
  if (static_cast<float>(time.realSecondsSinceStart) - lastSaveTime >= kSaveInterval) {
    SaveAccumulatedTime();
    lastSaveTime = static_cast<float>(world().time().realSecondsSinceStart);
  }
}

float ADSTimer::StoredTotal() const {
  return world().System<StorageSystem>().prefs().GetFloat(TotalTimeKey, PreferenceKeys::kDefaultAdsTotalTime);
}

float ADSTimer::TotalPlayTime() const {
  return StoredTotal() + localTimeAccumulator;
}

void ADSTimer::SaveAccumulatedTime() {
  const float total = StoredTotal() + localTimeAccumulator;
  Log::Info(Culture::FormatFloat(total));
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  prefs.SetFloat(TotalTimeKey, total);
  prefs.Save();
  localTimeAccumulator = 0.0f;
}

void ADSTimer::TryShowAds() {
  const float t = TotalPlayTime();
  // A new jitter each call, so the play-time ad does not come at one exact mark.
  const float r = world().random().Range(-kThresholdJitter, kThresholdJitter);
  if (t < kShowAfterSeconds + r) return;
  if (InterstitialAds* placement = InterstitialAds::Instance()) {
    placement->Show();
  } else {
    Log::Error("ADSTimer.TryShowAds: no interstitial placement");
  }
  // Reset whether or not an ad was there to show: the next one is due after another half hour.
  ResetTime();
}

void ADSTimer::ResetTime() {
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  prefs.SetFloat(TotalTimeKey, 0.0f);
  prefs.Save();
  localTimeAccumulator = 0.0f;
}

}  // namespace sky
