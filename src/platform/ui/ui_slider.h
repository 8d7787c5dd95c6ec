#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/ui/ui_event.h"

namespace sky {

// A horizontal bar filled from the left up to its value, between minValue and maxValue. The value is
// always held inside the range (and rounded to a whole number with wholeNumbers); changing the range
// pulls the value back into it. onValueChanged runs when the value really changes. An interactable
// slider follows the pointer while a press that began on it is held (the EventSystem drags it).
class UISlider : public ComponentOf<UISlider> {
 public:
  UIEvent<float> onValueChanged;
  // What a screen reader and the keyboard's focus call it; empty: the text of its caption.
  std::string accessibleName;
  Color fillColor{0.3f, 0.75f, 0.35f, 1.0f};
  Color backgroundColor{0.2f, 0.2f, 0.22f, 0.6f};

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float minValue);
  void SetMaxValue(float maxValue);
  void SetWholeNumbers(bool wholeNumbers);

  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  // Where the value lies in the range, 0 to 1 (0 for an empty range).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

 private:
  float Constrain(float value) const;
  void Apply(float value, bool notify);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  bool interactable_ = true;
};

}  // namespace sky
