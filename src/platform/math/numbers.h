#pragma once

#include <cstdint>

namespace sky {

// The game's numeric rules in one place. Money, counts and indices are int32; formulas run in 32-bit
// floats. Every float-to-int conversion goes through here so that an out-of-range value saturates
// instead of being undefined behaviour or a wrapped sign.
struct Numbers {
  // Widens to a 64-bit float, takes the nearest integer with halves going to the even neighbour, then
  // saturates: 82.5 -> 82, 83.5 -> 84, -2.5 -> -2.
  static int32_t RoundToInt(float value);
  static int32_t RoundToInt(double value);

  // The largest integer not above the value, saturated.
  static int32_t FloorToInt(float value);
  static int32_t FloorToInt(double value);

  // Drops the fraction (toward zero), saturated.
  static int32_t TruncToInt(float value);
  static int32_t TruncToInt(double value);

  // Integral or not, clamps to [-2147483648, 2147483647] after truncation; NaN becomes 0.
  static int32_t SaturateToInt32(double value);

  // Round half to even without changing the rounding mode of the thread.
  static double RoundHalfToEven(double value);

  // Int32 arithmetic that clamps at the range ends instead of overflowing.
  static int32_t SaturatingAdd(int32_t a, int32_t b);
  static int32_t SaturatingSubtract(int32_t a, int32_t b);
  static int32_t SaturatingMultiply(int32_t a, int32_t b);
  static int32_t ClampToInt32(int64_t value);
};

}  // namespace sky
