#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/utc_clock.h"

namespace sky {

// Strict readers for the values of command-line options and script commands. Every reader takes the
// whole text or nothing: "12abc", " 12", "", "0x10" and out-of-range values are all rejected, so a typo
// is an error line rather than a silent default.
class ArgumentValue {
 public:
  // The range of wall-clock moments a run may use; the date texts of the game hold inside it.
  static UtcTime EarliestUtc();
  static UtcTime LatestUtc();

  // Decimal digits with an optional '-'; nullopt outside [min, max].
  static std::optional<int64_t> Whole(std::string_view text, int64_t min, int64_t max);
  static std::optional<uint64_t> Unsigned(std::string_view text);
  // A finite decimal number ("1.5", "-2", "3e4"); nullopt outside [min, max].
  static std::optional<double> Real(std::string_view text, double min, double max);
  // An ISO 8601 moment ("2026-01-31T12:00:00Z", an offset, or no zone for UTC) inside the run's range.
  static std::optional<UtcTime> Utc(std::string_view text);
  static bool InUtcRange(UtcTime time);

  // "12.5" for messages: the shortest text that reads back as the same double.
  static std::string Describe(double value);
};

}  // namespace sky
