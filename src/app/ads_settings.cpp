/*
 * Applies KEY=VALUE settings to a world all together or not at all. Apply edits copies of the
 * network settings, the unit ids and the insets, and writes them back once the last setting has
 * passed. Check runs the same code on a throwaway world. Prepare gives a new world the command
 * line's settings first and the kept ones after, so a script's value replaces the command line's
 * for the same key.
 */
#include "app/ads_settings.h"

#include <array>
#include <charconv>
#include <cmath>

#include "ads/ad_unit_settings.h"
#include "app/script_services.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/text/number_text.h"
#include "platform/ui/safe_area.h"

namespace sky {
namespace {

constexpr double kMaxInset = 16384.0;

// The safe-area insets, which the platform cannot ask the screen for: settable with the ads, whose
// banner is what they move.
float* InsetNamed(std::array<float, 4>& insets, std::string_view key) {
  if (key == "safeLeft") return &insets[0];
  if (key == "safeBottom") return &insets[1];
  if (key == "safeRight") return &insets[2];
  if (key == "safeTop") return &insets[3];
  return nullptr;
}

bool ApplyInset(float* inset, const AdsSetting& s, std::string* why) {
  double value = 0.0;
  const char* end = s.value.data() + s.value.size();
  const auto [stop, ec] = NumberText::Read(s.value.data(), end, value);
  // Trailing text as in "12px" leaves stop short of end and is refused. NaN compares false with
  // both bounds, so the range tests alone would let it through.
  if (s.value.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < 0.0 ||
      value > kMaxInset) {
    if (why) *why = Log::Quote(s.key + "=" + s.value) + ": an inset takes 0 to 16384 pixels";
    return false;
  }
  *inset = static_cast<float>(value);
  return true;
}

}  // namespace

bool AdsSettings::Apply(World& world, const std::vector<AdsSetting>& settings, std::string* why) {
  // Tried on copies first, so that a bad setting in the middle leaves everything as it was.
  AdNetworkSettings network = world.System<MobileAds>().settings();
  AdUnitSettings& units = world.System<AdUnitSettings>();
  AdUnitSettings unitsCopy(world);
  // The ids are copied one by one here and again in the write-back, so a new id field needs a line
  // in both places.
  unitsCopy.bannerUnitId = units.bannerUnitId;
  unitsCopy.interstitialUnitId = units.interstitialUnitId;
  unitsCopy.rewardedUnitId = units.rewardedUnitId;
  SafeArea& safe = world.System<SafeArea>();
  // The order left, bottom, right, top is shared with InsetNamed and the write-back below;
  // changing it in one place alone would move a value to another side.
  std::array<float, 4> insets = {safe.left, safe.bottom, safe.right, safe.top};
  for (const AdsSetting& s : settings) {
    bool ok = false;
    if (float* inset = InsetNamed(insets, s.key)) {
      ok = ApplyInset(inset, s, why);
    } else if (AdUnitSettings::IsUnitKey(s.key)) {
      ok = unitsCopy.Apply(s.key, s.value, why);
    } else {
      ok = network.Apply(s.key, s.value, why);
    }
    if (!ok) return false;
  }
  safe.left = insets[0];
  safe.bottom = insets[1];
  safe.right = insets[2];
  safe.top = insets[3];
  world.System<MobileAds>().settings() = network;
  units.bannerUnitId = unitsCopy.bannerUnitId;
  units.interstitialUnitId = unitsCopy.interstitialUnitId;
  units.rewardedUnitId = unitsCopy.rewardedUnitId;
  return true;
}

bool AdsSettings::Check(const std::vector<AdsSetting>& settings, std::string* why) {
  World scratch;
  return Apply(scratch, settings, why);
}

void AdsSettings::Prepare(World& world, const std::vector<AdsSetting>& commandLine, const Kept& kept) {
  for (const AdsSetting& s : commandLine) {
    std::string why;
    // Each setting goes in as a list of its own, so a bad one does not take the others with it: of
    // three with a bad second, the first and third still apply.
    if (!Apply(world, {s}, &why)) Log::Error("--ads " + why + ": the setting is ignored.");
  }
  if (kept) {
    std::string why;
    Apply(world, *kept, &why);
  }
}

void AdsSettings::AddScriptServices(ScriptServices& services, const Kept& kept) {
  // The callback holds its own share of the list, which therefore lives at least as long as the
  // callback. A refused batch returns before anything is kept.
  services.applyAds = [kept](World& world, const std::vector<AdsSetting>& settings, std::string* why) {
    if (!Apply(world, settings, why)) return false;
    if (kept) kept->insert(kept->end(), settings.begin(), settings.end());
    return true;
  };
}

}  // namespace sky
