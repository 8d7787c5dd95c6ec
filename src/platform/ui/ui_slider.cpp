/*
 * Keeps a slider's value inside its range and reports changes. Setters that take a number turn
 * away a NaN, then Apply constrains the value, stores it and notifies only on a real change. Range
 * setters send the current value through Apply again.
 */
#include "platform/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/math/numbers.h"

namespace sky {
namespace {

// std::clamp lets a NaN through and a NaN equals nothing, so without this check Apply would take
// it for a change.
bool Usable(float value, const char* what) {
  if (std::isnan(value)) {
    Log::Error(std::string("Slider ") + what + " is not a number; it stays as it was.");
    return false;
  }
  return true;
}

}  // namespace

float UISlider::Constrain(float value) const {
  // The range may be given backwards, but std::clamp needs its low bound first.
  const float lo = std::min(min_, max_);
  const float hi = std::max(min_, max_);
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers_) {
    // The nearest whole number that still lies in the range; a range without one keeps the value.
    const float lower = std::ceil(lo);
    const float upper = std::floor(hi);
    // From 1.4 to 3.2 the bounds are 2 and 3, so 1.4 rounds to 1 and is lifted to 2; from 0.2 to
    // 0.8 they are 1 and 0, and the value stays fractional.
    if (lower <= upper) v = std::clamp(static_cast<float>(Numbers::RoundToInt(v)), lower, upper);
  }
  return v;
}

void UISlider::Apply(float value, bool notify) {
  const float next = Constrain(value);
  if (next == value_) return;
  value_ = next;
  if (notify) onValueChanged.Invoke(value_);
}

void UISlider::SetMinValue(float minValue) {
  if (!Usable(minValue, "minimum")) return;
  min_ = minValue;
  Apply(value_, true);
}

void UISlider::SetMaxValue(float maxValue) {
  if (!Usable(maxValue, "maximum")) return;
  max_ = maxValue;
  Apply(value_, true);
}

void UISlider::SetWholeNumbers(bool wholeNumbers) {
  wholeNumbers_ = wholeNumbers;
  Apply(value_, true);
}

void UISlider::SetValue(float value) {
  if (Usable(value, "value")) Apply(value, true);
}

void UISlider::SetValueWithoutNotify(float value) {
  if (Usable(value, "value")) Apply(value, false);
}

float UISlider::normalizedValue() const {
  const float span = max_ - min_;
  return span == 0.0f ? 0.0f : std::clamp((value_ - min_) / span, 0.0f, 1.0f);
}

void UISlider::SetNormalizedValue(float t) {
  if (Usable(t, "position")) Apply(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f), true);
}

}  // namespace sky
