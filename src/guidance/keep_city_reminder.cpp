#include "guidance/keep_city_reminder.h"

#include <chrono>
#include <optional>

#include "city_data/building_data.h"
#include "city_data/preference_keys.h"
#include "platform/core/world.h"
#include "platform/exchange/safekeeping.h"
#include "platform/exchange/site_storage.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/hint_bubble.h"
#include "platform/ui/ui_button.h"

namespace sky {

int32_t KeepCityReminder::DayOf(UtcTime time) {
  return static_cast<int32_t>(std::chrono::floor<std::chrono::days>(time).time_since_epoch().count());
}

void KeepCityReminder::OnSetUp() {
  // Made here, not in a click or an update's decision: the world's systems are made outside the UI's
  // steps.
  world().System<Safekeeping>();
  if (Entity* p = panel.get()) p->SetActive(false);
  if (bound_) return;
  bound_ = true;
  BindClick(line.get(), *this, &KeepCityReminder::Dismiss);
}

void KeepCityReminder::OnFrame() {
  if (!decided_) Decide();
  // Never over a first-run hint: the hint is what the player needs now.
  bool hint = false;
  for (const HintBubble* bubble : world().FindAll<HintBubble>()) hint = hint || bubble->shown();
  const bool show = wanted_ && !hint;
  if (Entity* p = panel.get(); p && p->active() != show) p->SetActive(show);
}

void KeepCityReminder::Decide() {
  const Safekeeping& keeping = world().System<Safekeeping>();
  const SiteStorage& site = keeping.site();
  if (site.installed()) {
    decided_ = true;
    return;
  }
  // Until the platform has answered the request it gets at the first save, there is nothing to say;
  // nor while there is no building to keep.
  const std::optional<bool> persisted = site.persisted();
  if (!keeping.persistenceRequested() || !persisted) return;
  if (*persisted) {
    decided_ = true;
    return;
  }
  const BuildingData* city = BuildingData::Instance();
  if (!city || city->placedBuildings.empty()) return;
  decided_ = true;
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const int32_t today = DayOf(world().clock().Now());
  if (prefs.GetInt(PreferenceKeys::kKeepReminderDay, -1) == today) return;
  prefs.SetInt(PreferenceKeys::kKeepReminderDay, today);
  prefs.Save();
  wanted_ = true;
}

void KeepCityReminder::Dismiss() {
  wanted_ = false;
  if (Entity* p = panel.get()) p->SetActive(false);
}

bool KeepCityReminder::shown() const {
  const Entity* p = panel.get();
  return p && p->activeInTree();
}

}  // namespace sky
