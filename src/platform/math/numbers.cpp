/*
 * Brings results into int32 by clamping instead of wrapping. The double conversions round each in
 * their own way and meet in SaturateToInt32; the float overloads widen, which is exact, and
 * forward to them. Arithmetic runs in int64, where no sum, difference or product of two int32
 * values overflows, and ends in ClampToInt32.
 */
#include "platform/math/numbers.h"

#include <cmath>
#include <limits>

namespace sky {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

}  // namespace

double Numbers::RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return value;
  // std::round goes away from zero on halves; step back to the even neighbour on an exact tie.
  double rounded = std::round(value);
  // 82.5 rounds to 83, a tie, so 2 * round(41.25) gives 82; 83.5 gives 2 * round(41.75) = 84.
  // Halving a tie leaves a quarter or three quarters, never another tie.
  if (std::fabs(rounded - value) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  return rounded;
}

int32_t Numbers::SaturateToInt32(double value) {
  // NaN would fail both range tests and reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // Both bounds are exact in a double, so the comparisons decide before any conversion.
  if (value >= static_cast<double>(kMax)) return kMax;
  if (value <= static_cast<double>(kMin)) return kMin;
  return static_cast<int32_t>(value);
}

int32_t Numbers::ClampToInt32(int64_t value) {
  if (value > kMax) return kMax;
  if (value < kMin) return kMin;
  return static_cast<int32_t>(value);
}

int32_t Numbers::RoundToInt(float value) {
  return RoundToInt(static_cast<double>(value));
}
int32_t Numbers::RoundToInt(double value) {
  return SaturateToInt32(RoundHalfToEven(value));
}

int32_t Numbers::FloorToInt(float value) {
  return FloorToInt(static_cast<double>(value));
}
int32_t Numbers::FloorToInt(double value) {
  return SaturateToInt32(std::floor(value));
}

int32_t Numbers::TruncToInt(float value) {
  return TruncToInt(static_cast<double>(value));
}
int32_t Numbers::TruncToInt(double value) {
  return SaturateToInt32(value);
}

int32_t Numbers::SaturatingAdd(int32_t a, int32_t b) {
  return ClampToInt32(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

int32_t Numbers::SaturatingSubtract(int32_t a, int32_t b) {
  return ClampToInt32(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

int32_t Numbers::SaturatingMultiply(int32_t a, int32_t b) {
  return ClampToInt32(static_cast<int64_t>(a) * static_cast<int64_t>(b));
}

}  // namespace sky
