#pragma once

#include <cstdint>
#include <random>

namespace sky {

// The one seeded generator all game randomness comes from. Whole numbers exclude the upper end; real
// numbers include both ends.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }

  // a <= result < b; returns a when b <= a.
  int32_t Range(int32_t a, int32_t b);
  // a <= result <= b (either order).
  float Range(float a, float b);
  // 0 <= result <= 1.
  float Value();

 private:
  std::mt19937_64 engine_;
};

}  // namespace sky
