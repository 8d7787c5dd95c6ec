#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

// A moment in UTC to the microsecond (the same alias as the game's clock, platform/core/utc_clock.h).
using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

// Number and date texts of the game's culture. The game runs in one culture everywhere: the invariant
// one ('.' as the decimal separator, no digit grouping), so a text that one device writes reads back on
// any other.
//
// Rounding of shown numbers: an exact half of the last shown digit goes to the even neighbour, the same
// rule as the game's own integer rounding, so a label never shows a different amount than the one the
// game credited (an income of exactly 0.5 adds 0 coins and shows "0", 2.5 adds and shows 2). Any other
// value rounds to the nearest text of its exact binary value. A result of all zeros carries no minus
// sign ("-0.3" with "0" shows "0").
class Culture {
 public:
  static constexpr char kDecimalSeparator = '.';

  // Decimal integer: "-42".
  static std::string FormatInt(int64_t value);

  // Exactly `decimals` digits after the separator (clamped to 0..9): number pattern "0" is 0 decimals,
  // "0.0" is 1, "F2" is 2. NaN and infinities read "NaN", "Infinity", "-Infinity".
  static std::string FormatFixed(float value, int decimals);

  // Number pattern as a text: "0", "0.0", "0.00"..., "F0".."F9" and "" or "G" (the default form). An
  // unknown pattern writes an error line and gives the default form.
  static std::string FormatNumber(float value, std::string_view pattern);

  // The default text of a 32-bit float: the fewest digits that read back as the same float. Plain
  // ("20", "0.75", "123456790", "0.0001") while the size lies from 1E-04 to below 1E+09; beyond that
  // mantissa and exponent ("1E+10", "1.5E-05", "3.4028235E+38").
  static std::string FormatFloat(float value);

  // Text typed by a player or read from a file: optional surrounding white space, an optional '+' or
  // '-', then decimal digits only. Anything else, and any value outside int32, gives nullopt (an
  // out-of-range value is rejected, not clamped: the caller falls back to its default).
  static std::optional<int32_t> ParseInt(std::string_view text);

  // Optional white space, then a decimal number ("1.5", "-2", "3e4"); nullopt for junk and for values
  // that are not finite 32-bit floats.
  static std::optional<float> ParseFloat(std::string_view text);

  // The stored date-and-time text ("LastIncomeTime"): short date, a space, the time with whole seconds
  // (the fraction dropped toward the past), no zone designator; the time is UTC: "2026-12-29 22:46:49".
  static std::string FormatDateTime(UtcTime time);

  // ISO 8601 UTC with milliseconds, for the command line and state dumps: "2026-12-29T22:46:49.250Z".
  static std::string FormatIso8601(UtcTime time);

  // Reads both forms above and the usual ISO 8601 variants: "YYYY-MM-DD", 'T' or a space,
  // "hh:mm[:ss[.fraction]]" (digits past the microsecond dropped), then nothing (UTC), "Z", or an
  // offset "+hh:mm", "+hhmm", "+hh". Anything else, or an impossible date (February 30th), gives
  // nullopt.
  static std::optional<UtcTime> ParseDateTime(std::string_view text);
  static std::optional<UtcTime> ParseIso8601(std::string_view text) { return ParseDateTime(text); }
};

}  // namespace sky
