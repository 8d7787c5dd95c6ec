/*
 * Keeps keys sorted by time and evaluates between them: a binary search finds the two keys around
 * a time, then a cubic blend joins their values and slopes. Every key enters through AddKey, from
 * the factories too, so neighbours never share a time and the blend can divide by their distance.
 */
#include "platform/math/keyframed_curve.h"

#include <algorithm>
#include <cmath>

namespace sky {

KeyframedCurve::KeyframedCurve(const std::vector<Keyframe>& keys) {
  for (const Keyframe& key : keys) AddKey(key);
}

int KeyframedCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) return -1;
  // Finds the first key not earlier than the new one: the only place an equal time can sit, and
  // otherwise the slot to insert at.
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) return -1;
  // Taken before the insert, which may reallocate and invalidate `at`.
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

float KeyframedCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN fails both time comparisons, and the search below would then return end().
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after `time`; it exists and is not the first one, by the tests above.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  return EvaluateSegment(*(next - 1), *next, time);
}

float KeyframedCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
  // Tested before the blend, where an infinite slope would give infinity or NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Halfway, s = 0.5 gives h00 = h01 = 0.5, h10 = 0.125 and h11 = -0.125, so equal tangents cancel
  // out and leave the mean of the two values.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per time unit; the Hermite basis works on the unit interval, so scale by dt.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

KeyframedCurve KeyframedCurve::Constant(float t0, float t1, float value) {
  return KeyframedCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

KeyframedCurve KeyframedCurve::Linear(float t0, float v0, float t1, float v1) {
  // With equal times AddKey drops the second key, leaving v0 everywhere.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return KeyframedCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

KeyframedCurve KeyframedCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return KeyframedCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

}  // namespace sky
