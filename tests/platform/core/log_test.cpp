#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(LogCapture, CollectsLinesWrittenWhileItLivesAndNestedCapturesEachSeeThem) {
  Log::Info("before any capture");
  LogCapture outer;
  Log::Info("Построено: 5");
  {
    LogCapture inner;
    Log::Error("Scene \"X\" is not registered.");
    EXPECT_EQ(inner.lines().size(), 1u);
    EXPECT_TRUE(inner.ContainsError("not registered"));
  }
  Log::Info("Построено: 6");

  ASSERT_EQ(outer.lines().size(), 3u);
  EXPECT_EQ(outer.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(outer.lines()[0].text, "Построено: 5");
  EXPECT_EQ(outer.Count(LogLevel::Info, "Построено"), 2);
  EXPECT_EQ(outer.ErrorCount(), 1);
  EXPECT_FALSE(outer.ContainsInfo("before any capture"));
  EXPECT_FALSE(outer.ContainsInfo("not registered"));  // levels are told apart
  outer.Clear();
  EXPECT_TRUE(outer.lines().empty());
}

}  // namespace
}  // namespace sky
