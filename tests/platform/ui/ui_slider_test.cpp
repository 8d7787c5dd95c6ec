/*
 * Checks the value rules of a UISlider: clamping, rounding to whole numbers, range changes and the
 * reports they cause. The fixture's Slider() makes a slider and records its reports in changes, so
 * a test can compare the whole sequence.
 */
#include "platform/ui/ui_slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sky {
namespace {

class UISliderTest : public ::testing::Test {
 protected:
  UISlider& Slider(float lo, float hi, bool whole = false) {
    UISlider& s = world.Create("Slider").Add<UISlider>();
    s.SetMaxValue(hi);
    s.SetMinValue(lo);
    s.SetWholeNumbers(whole);
    // Connected after the range is set, so a value pulled in during setup is not recorded.
    s.onValueChanged.Connect([this](float v) { changes.push_back(v); });
    return s;
  }
  World world;
  std::vector<float> changes;
};

TEST_F(UISliderTest, SetValueHoldsTheValueInTheRange) {
  struct Case {
    float lo, hi;
    bool whole;
    float set, expected;
  };
  const Case cases[] = {
      {0, 10, false, 12, 10},
      {0, 10, false, -3, 0},
      {0, 10, false, 5.5f, 5.5f},
      {0, 10, true, 5.5f, 6},
      {0, 10, true, 4.5f, 4},  // whole numbers: halves to even
      {0, 10, true, 9.7f, 10},
      {2, 3, false, INFINITY, 3},
      {5, 1, false, 7, 5},             // a reversed range still holds
      {0.2f, 0.8f, true, 0.5f, 0.5f},  // no whole number inside: left as clamped
  };
  for (const Case& c : cases) {
    UISlider& s = Slider(c.lo, c.hi, c.whole);
    s.SetValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << c.lo << ".." << c.hi << " <- " << c.set;
  }
}

TEST_F(UISliderTest, ChangingTheRangePullsTheValueInAndReportsIt) {
  UISlider& s = Slider(0, 1);
  s.SetMaxValue(20);
  s.SetValue(15);
  // 15 is above the new maximum and drops to 12 with one report; widening to 30 reports nothing,
  // and the minimum of 14 then lifts 12 to 14.
  s.SetMaxValue(12);
  EXPECT_FLOAT_EQ(s.value(), 12);
  s.SetMaxValue(30);
  s.SetMinValue(14);
  EXPECT_FLOAT_EQ(s.value(), 14);
  s.SetValue(14);  // no change, no report
  EXPECT_EQ(changes, (std::vector<float>{15, 12, 14}));
  s.SetValueWithoutNotify(13);
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UISliderTest, NormalizedValueIsThePlaceInTheRange) {
  UISlider& s = Slider(10, 30);
  s.SetValue(15);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.25f);
  s.SetNormalizedValue(2.0f);
  EXPECT_FLOAT_EQ(s.value(), 30);
  // With no width, value less minimum over width would be 0 / 0; the place is given as 0 instead.
  UISlider& empty = Slider(0, 0);
  EXPECT_FLOAT_EQ(empty.normalizedValue(), 0.0f);
}

TEST_F(UISliderTest, NotANumberIsRefusedWithAnErrorLine) {
  UISlider& s = Slider(0, 10);
  s.SetValue(4);
  // Captured from here, so the count of 2 is one line for each refused NaN. Infinity, by contrast,
  // is clamped like a large number.
  LogCapture log;
  s.SetValue(NAN);
  s.SetMaxValue(NAN);
  EXPECT_FLOAT_EQ(s.value(), 4);
  EXPECT_FLOAT_EQ(s.maxValue(), 10);
  EXPECT_EQ(log.ErrorCount(), 2);
}

}  // namespace
}  // namespace sky
