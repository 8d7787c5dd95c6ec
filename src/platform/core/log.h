#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The game's log: information and error lines. By default lines go to standard output as
// "I text" / "E text"; a LogCapture collects them for tests. Any thread may write: each line goes out
// whole, and lines of one thread keep their order.
class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // When false, lines are not printed (captures still receive them).
  static void SetEcho(bool echo);

  // Of a text the game refuses (an argument, a script line, a value read from a file), a line shows
  // at most this much: the text may be megabytes long.
  static constexpr size_t kQuoteLimit = 200;
  // The text cut to kQuoteLimit characters ("..." follows what was cut), and the same in quotes.
  static std::string Clip(std::string_view text);
  static std::string Quote(std::string_view text);

 private:
  // To the captures and standard output.
  static void WriteOut(const LogLine& line);
};

// Keeps the lines that a thread writes while it is inside the hold, to write them out later in their
// order: work that runs beside other work (the game's start beside the opening of the window) then
// logs as it would have run after it. Release, or the end of the hold, writes what it keeps.
class LogHold {
 public:
  LogHold() = default;
  ~LogHold() { Release(); }
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;

  // While it lives, the lines its thread writes go to the hold (one thread at a time is inside).
  class Inside {
   public:
    explicit Inside(LogHold& hold);
    ~Inside();
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

   private:
    LogHold* outer_;
  };

  // Writes the kept lines as the calling thread's own, in their order, and empties the hold. Called
  // once the thread that was inside has left it (joined, or its future taken).
  void Release();

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

// Collects every line written while it lives (nested captures each see every line).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(LogLevel level, std::string_view text) const;
  bool ContainsInfo(std::string_view text) const { return Contains(LogLevel::Info, text); }
  bool ContainsError(std::string_view text) const { return Contains(LogLevel::Error, text); }
  int Count(LogLevel level, std::string_view text) const;
  int ErrorCount() const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace sky
