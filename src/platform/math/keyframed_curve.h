#pragma once

#include <vector>

namespace sky {

// One key of a KeyframedCurve. Tangents are slopes (value units per time unit); an infinite
// outTangent on a key, or inTangent on the next one, holds the value flat until the next key.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// A keyframed curve of one real variable, as an editor authors it: cubic Hermite between
// neighbouring keys, flat at the first/last value outside them. Keys stay sorted by time.
class KeyframedCurve {
 public:
  KeyframedCurve() = default;
  // Keys may come in any order; a key whose time is already taken (or is not finite) is dropped.
  explicit KeyframedCurve(const std::vector<Keyframe>& keys);

  // Inserts the key in time order and returns its index, or -1 when it was dropped.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

  // 0 for an empty curve; the key's value for a single key. A NaN time reads as before the first key.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  // A flat curve from t0 to t1.
  static KeyframedCurve Constant(float t0, float t1, float value);
  // A straight line from (t0, v0) to (t1, v1).
  static KeyframedCurve Linear(float t0, float v0, float t1, float v1);
  // An S-shaped ease from (t0, v0) to (t1, v1) with zero slope at both ends.
  static KeyframedCurve EaseInOut(float t0, float v0, float t1, float v1);

 private:
  static float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time);

  std::vector<Keyframe> keys_;
};

}  // namespace sky
