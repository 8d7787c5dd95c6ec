/*
 * Checks that captures collect log lines, that holds keep back the lines of a thread until
 * released, and that lines written by several threads at once are not lost. A LogCapture acts as
 * the observer throughout: what it contains shows what has really gone out, and in which order.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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
  // Count() matches part of a line, so the lines ending in 5 and 6 both count.
  EXPECT_EQ(outer.Count(LogLevel::Info, "Построено"), 2);
  EXPECT_EQ(outer.ErrorCount(), 1);
  EXPECT_FALSE(outer.ContainsInfo("before any capture"));
  EXPECT_FALSE(outer.ContainsInfo("not registered"));  // levels are told apart
  outer.Clear();
  EXPECT_TRUE(outer.lines().empty());
}

// Drops the levels so that order and content can be compared in one step.
std::vector<std::string> Texts(const LogCapture& capture) {
  std::vector<std::string> texts;
  for (const LogLine& line : capture.lines()) texts.push_back(line.text);
  return texts;
}

TEST(LogHold, KeepsTheLinesOfTheThreadInsideUntilReleasedInTheirOrder) {
  LogCapture log;
  LogHold held;
  std::thread inside([&held] {
    // The hold applies to the thread that makes this object, so the other thread and the main one
    // write straight through.
    const LogHold::Inside in(held);
    Log::Info("data directory");
    Log::Error("another game holds it");
  });
  // Joining before the next thread starts fixes the order: the held lines are written first but
  // must come out last.
  inside.join();
  std::thread outside([] { Log::Info("a save written"); });
  outside.join();
  Log::Info("window");
  EXPECT_EQ(Texts(log), (std::vector<std::string>{"a save written", "window"}));
  held.Release();
  EXPECT_EQ(Texts(log), (std::vector<std::string>{"a save written", "window", "data directory",
                                                  "another game holds it"}));
  EXPECT_EQ(log.ErrorCount(), 1) << "the levels are kept";
  held.Release();
  EXPECT_EQ(log.lines().size(), 4u) << "a line goes out once";
}

TEST(LogHold, NestsAndWritesWhatItKeepsWhenItEnds) {
  LogCapture log;
  {
    LogHold outer;
    const LogHold::Inside inOuter(outer);
    {
      LogHold inner;
      const LogHold::Inside inInner(inner);
      Log::Info("inner");
    }
    // The inner hold ended inside the outer one: its line went on to the outer hold.
    Log::Info("outer");
    // Locals end in reverse order, so inOuter goes before outer, which then writes its two lines
    // to the capture.
    EXPECT_TRUE(log.lines().empty());
  }
  EXPECT_EQ(Texts(log), (std::vector<std::string>{"inner", "outer"}));
  Log::Info("free again");
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST(Log, LinesOfThreadsWritingAtOnceAreAllKeptEachThreadsInOrder) {
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  // Keeps 800 lines out of the test's output; it is a global setting and is turned back on after
  // the join.
  Log::SetEcho(false);
  LogCapture log;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Log::Info(std::to_string(t) + " " + std::to_string(i));
    });
  }
  for (std::thread& writer : writers) writer.join();
  Log::SetEcho(true);
  ASSERT_EQ(log.lines().size(), static_cast<size_t>(kThreads * kLines));
  std::vector<int> next(kThreads, 0);
  for (const LogLine& line : log.lines()) {
    // One digit is enough to read the thread number, as kThreads is below ten.
    const int t = line.text[0] - '0';
    // Threads may interleave, but next[t] demands that each one's own numbers run 0, 1, 2 without
    // gaps.
    EXPECT_EQ(line.text, std::to_string(t) + " " + std::to_string(next[t]++));
  }
}

}  // namespace
}  // namespace sky
