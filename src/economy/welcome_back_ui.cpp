#include "economy/welcome_back_ui.h"

#include <chrono>
#include <cmath>

#include "city_data/preference_keys.h"
#include "economy/coins_manager.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {
std::string WelcomeBackUI::FormatAway(double seconds) {
  const int64_t s = std::isfinite(seconds) && seconds > 0.0 ? static_cast<int64_t>(seconds) : 0;
  const int64_t days = s / 86400, hours = s % 86400 / 3600, minutes = s % 3600 / 60;
  const auto h = [](int64_t n) { return Words::Format(WordId::kHoursShort, n); };
  const auto min = [](int64_t n) { return Words::Format(WordId::kMinutesShort, n); };
  if (days > 0) return Words::Count(WordId::kDaysCount, days) + (hours > 0 ? " " + h(hours) : "");
  if (hours > 0) return h(hours) + (minutes > 0 ? " " + min(minutes) : "");
  if (minutes > 0) return min(minutes);
  return Words::Format(WordId::kSecondsShort, s);
}

void WelcomeBackUI::OnCreate() {
  // The first scene of a game is built before its first frame (the frame count is still -1 then).
  gameStart_ = world().time().frameCount < 0;
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  if (gameStart_ && prefs.HasKey(PreferenceKeys::kCityImported)) {
    // A city just brought in: what it earned since its export is paid, but nobody was away.
    prefs.DeleteKey(PreferenceKeys::kCityImported);
    gameStart_ = false;
    return;
  }
  if (gameStart_ && prefs.HasKey(PreferenceKeys::kFirstLaunch))
    lastIncomeTime_ = Culture::ParseDateTime(prefs.GetString(PreferenceKeys::kLastIncomeTime));
}

void WelcomeBackUI::OnSetUp() {
  if (!bound_) {
    bound_ = true;
    BindClick(closeButton.get(), *this, &WelcomeBackUI::Close);
    BindClick(backdropButton.get(), *this, &WelcomeBackUI::Close);
  }
  Close();
  const CoinsManager* coins = CoinsManager::Instance();
  if (!gameStart_ || !lastIncomeTime_ || !coins) return;
  const double away = std::chrono::duration<double>(world().clock().Now() - **lastIncomeTime_).count();
  // What the coin manager's first update paid for the time away, in whole coins as it credited them.
  const int32_t earned = Numbers::RoundToInt(static_cast<double>(coins->lastIncome));
  if (away > 0.0 && earned > 0) Open(away, earned);
}

void WelcomeBackUI::Open(double awaySeconds, int32_t coins) {
  coins_ = coins;
  UIText::SetText(timeText, Words::Format(WordId::kAwayFor, FormatAway(awaySeconds)));
  UIText::SetText(coinsText, "+ " + Culture::FormatInt(coins));
  if (Entity* p = panel.get()) p->SetActive(true);
  onOpened->Invoke();
}

void WelcomeBackUI::Close() {
  if (Entity* p = panel.get()) p->SetActive(false);
}

bool WelcomeBackUI::isOpen() const {
  const Entity* p = panel.get();
  return p && p->active();
}

}  // namespace sky
