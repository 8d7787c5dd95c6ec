/*
 * Looks sizes up in kSteps by size or percent, with Normal for a value not found.
 */
#include "platform/access/text_size.h"

#include <cstddef>

namespace sky {

const TextSize::Step& TextSize::StepOf(Size size) {
  for (const Step& step : kSteps)
    if (step.size == size) return step;
  return kSteps[0];
}

TextSize::Size TextSize::Next(Size size) {
  // From Large at index 1, (1 + 1) % 2 leads back to index 0.
  for (size_t i = 0; i < kSteps.size(); ++i)
    if (kSteps[i].size == size) return kSteps[(i + 1) % kSteps.size()].size;
  return Size::Normal;
}

TextSize::Size TextSize::FromPercent(int percent) {
  for (const Step& step : kSteps)
    if (step.percent == percent) return step.size;
  return Size::Normal;
}

}  // namespace sky
