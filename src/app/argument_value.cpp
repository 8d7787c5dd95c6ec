/*
 * Turns the text of option and command values into numbers and moments, with nullopt for what does
 * not fit. Whole, Unsigned and Real share ReadAll, which insists that the number uses up the text;
 * Whole and Real then apply the caller's bounds. Utc leaves the parsing to Culture and tests the
 * run's range itself.
 */
#include "app/argument_value.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/text/culture.h"
#include "platform/text/number_text.h"

namespace sky {
namespace {

using std::chrono::January;

template <class T>
std::optional<T> ReadAll(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  std::from_chars_result read{};
  if constexpr (std::is_floating_point_v<T>) {
    read = NumberText::Read(text.data(), end, value);
  } else {
    read = std::from_chars(text.data(), end, value);
  }
  // Reading "12abc" succeeds with 12 and leaves ptr at the 'a', so ptr must be compared with end
  // as well. A number too large for T is caught by ec.
  if (text.empty() || read.ec != std::errc() || read.ptr != end) return std::nullopt;
  return value;
}

}  // namespace

UtcTime ArgumentValue::EarliestUtc() {
  return UtcTime(std::chrono::sys_days(std::chrono::year(1900) / January / 1));
}

UtcTime ArgumentValue::LatestUtc() {
  return UtcTime(std::chrono::sys_days(std::chrono::year(2200) / January / 1));
}

// The range is half open: the first moment of 1900 passes, while the first moment of 2200, which
// LatestUtc returns, does not.
bool ArgumentValue::InUtcRange(UtcTime time) {
  return time >= EarliestUtc() && time < LatestUtc();
}

std::optional<int64_t> ArgumentValue::Whole(std::string_view text, int64_t min, int64_t max) {
  const std::optional<int64_t> value = ReadAll<int64_t>(text);
  if (!value || *value < min || *value > max) return std::nullopt;
  return value;
}

std::optional<uint64_t> ArgumentValue::Unsigned(std::string_view text) {
  // from_chars would read "-1" as an error already; a leading '+' is not a digit either.
  return ReadAll<uint64_t>(text);
}

std::optional<double> ArgumentValue::Real(std::string_view text, double min, double max) {
  // from_chars also reads "inf", "nan" and hexadecimal-free exponents; only finite values pass.
  const std::optional<double> value = ReadAll<double>(text);
  if (!value || !std::isfinite(*value) || *value < min || *value > max) return std::nullopt;
  return value;
}

std::optional<UtcTime> ArgumentValue::Utc(std::string_view text) {
  const auto parsed = Culture::ParseIso8601(text);
  if (!parsed) return std::nullopt;
  // The cast comes before the range test, so the value tested is the same one that is returned.
  const UtcTime time = std::chrono::time_point_cast<std::chrono::microseconds>(*parsed);
  if (!InUtcRange(time)) return std::nullopt;
  return time;
}

std::string ArgumentValue::Describe(double value) {
  return NumberText::Shortest(value);
}

}  // namespace sky
