#include "platform/core/random.h"

#include <algorithm>

namespace sky {

int32_t Random::Range(int32_t a, int32_t b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // Rejection sampling keeps the distribution exact for any span.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t draw = 0;
  do draw = engine_();
  while (draw >= limit);
  return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(draw % span));
}

float Random::Value() {
  // 24 random bits over [0, 2^24 - 1] hit 0 and 1 exactly, as an inclusive range must.
  const uint32_t bits = static_cast<uint32_t>(engine_() >> 40);
  return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float a, float b) {
  // a + (b - a) can round past b: hold the result inside the ends it must include.
  const float v = a + (b - a) * Value();
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace sky
