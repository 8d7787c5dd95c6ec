/*
 * Turns one KEY=VALUE pair into a change of the simulated ad network's settings. Apply() parses
 * the value as a number up front, handles the two keys that belong to no format, then splits the
 * rest into an optional format and a field. Each check comes before the first write, so a refused
 * pair leaves the settings as they were and Fail() hands back the reason.
 */
#include "platform/ads/ad_network_settings.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/text/number_text.h"

namespace sky {
namespace {

// A plain decimal number: no spaces, no "inf" or "nan".
std::optional<double> ParseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = NumberText::Read(text.data(), text.data() + text.size(), value);
  // Reading must end exactly at the end of the text, so "0.5x" is refused although it starts with
  // a number.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Returns false so that a caller can report and leave in one statement; a null why drops the text.
bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

enum class Field { Fill, Fail, ShowFail, Latency };

std::optional<Field> FieldNamed(std::string_view name) {
  if (name == "fill") return Field::Fill;
  if (name == "fail") return Field::Fail;
  if (name == "showFail") return Field::ShowFail;
  if (name == "latency") return Field::Latency;
  return std::nullopt;
}

std::optional<AdFormat> FormatNamed(std::string_view name) {
  if (name == "banner") return AdFormat::Banner;
  if (name == "interstitial") return AdFormat::Interstitial;
  if (name == "rewarded") return AdFormat::Rewarded;
  return std::nullopt;
}

void Set(AdFormatSettings& s, Field field, double value) {
  switch (field) {
    case Field::Fill:
      s.fillRate = static_cast<float>(value);
      break;
    case Field::Fail:
      s.loadFailureRate = static_cast<float>(value);
      break;
    case Field::ShowFail:
      s.showFailureRate = static_cast<float>(value);
      break;
    case Field::Latency:
      s.latencySeconds = value;
      break;
  }
}

}  // namespace

// Rewarded leaves the switch for the final return, which also gives a value outside the enum a
// valid reference.
AdFormatSettings& AdNetworkSettings::For(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return banner;
    case AdFormat::Interstitial:
      return interstitial;
    case AdFormat::Rewarded:
      break;
  }
  return rewarded;
}

const AdFormatSettings& AdNetworkSettings::For(AdFormat format) const {
  // The cast is sound because the other overload only picks a member and writes nothing.
  return const_cast<AdNetworkSettings*>(this)->For(format);
}

bool AdNetworkSettings::Apply(std::string_view key, std::string_view value, std::string* why) {
  // An empty number is no error yet, since "auto" is a valid density.
  const std::optional<double> number = ParseNumber(value);
  const std::string quoted = Log::Quote(std::string(key) + "=" + std::string(value));
  if (key == "watch") {
    if (!number || *number < 0.0 || *number > kMaxSeconds)
      return Fail(why, quoted + ": watch takes 0 to 86400 seconds");
    rewardedWatchSeconds = *number;
    return true;
  }
  if (key == "density") {
    if (value == "auto") {
      // 0 stands for "auto" in this field, which is why a typed 0 is refused below.
      pixelsPerDp = 0.0f;
      return true;
    }
    if (!number || *number <= 0.0 || *number > kMaxDensity)
      return Fail(why, quoted + ": density takes auto or a number above 0, at most 16");
    pixelsPerDp = static_cast<float>(*number);
    return true;
  }

  // [format.]field
  std::optional<AdFormat> format;
  std::string_view fieldName = key;
  // Splits at the first dot: "banner.fill" gives Banner and "fill", while "banner.watch" ends as
  // an unknown setting because watch is no per-format field.
  if (const size_t dot = key.find('.'); dot != std::string_view::npos) {
    format = FormatNamed(key.substr(0, dot));
    if (!format) return Fail(why, quoted + ": no ad format " + Log::Quote(key.substr(0, dot)));
    fieldName = key.substr(dot + 1);
  }
  const std::optional<Field> field = FieldNamed(fieldName);
  if (!field) return Fail(why, quoted + ": unknown setting");
  if (!number) return Fail(why, quoted + ": not a number");
  if (*field == Field::Latency) {
    if (*number < 0.0 || *number > kMaxSeconds)
      return Fail(why, quoted + ": latency takes 0 to 86400 seconds");
  } else if (*number < 0.0 || *number > 1.0) {
    return Fail(why, quoted + ": a rate takes 0 to 1");
  }
  if (format) {
    Set(For(*format), *field, *number);
  } else {
    // Without a prefix the value goes to all three formats, overwriting what an earlier prefixed
    // key set.
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
      Set(For(f), *field, *number);
  }
  return true;
}

}  // namespace sky
