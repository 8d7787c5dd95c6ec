#include "platform/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace sky {
namespace {

std::atomic<bool> g_echo{true};
// The save writer and the game's start write from threads of their own: the captures and the
// output are shared.
std::mutex& OutMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
// The hold this thread's lines go to, if any.
thread_local LogHold* t_hold = nullptr;

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}
void Log::SetEcho(bool echo) {
  g_echo = echo;
}

std::string Log::Clip(std::string_view text) {
  if (text.size() <= kQuoteLimit) return std::string(text);
  // Never through the middle of a UTF-8 sequence.
  size_t end = kQuoteLimit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

std::string Log::Quote(std::string_view text) {
  return "\"" + Clip(text) + "\"";
}

void Log::Write(LogLevel level, std::string_view text) {
  if (t_hold) {
    t_hold->lines_.push_back({level, std::string(text)});
    return;
  }
  WriteOut({level, std::string(text)});
}

void Log::WriteOut(const LogLine& line) {
  const std::lock_guard lock(OutMutex());
  for (LogCapture* capture : Captures()) capture->lines_.push_back(line);
  if (!g_echo) return;
  std::FILE* out = stdout;
  std::fprintf(out, "%c %.*s\n", line.level == LogLevel::Info ? 'I' : 'E', static_cast<int>(line.text.size()),
               line.text.data());
  std::fflush(out);
}

LogHold::Inside::Inside(LogHold& hold) : outer_(t_hold) {
  t_hold = &hold;
}
LogHold::Inside::~Inside() {
  t_hold = outer_;
}

void LogHold::Release() {
  // Taken first: a line written while these go out (a capture's owner logging) is not lost.
  std::vector<LogLine> lines = std::move(lines_);
  lines_.clear();
  for (const LogLine& line : lines) Log::Write(line.level, line.text);
}

LogCapture::LogCapture() {
  const std::lock_guard lock(OutMutex());
  Captures().push_back(this);
}
LogCapture::~LogCapture() {
  const std::lock_guard lock(OutMutex());
  std::erase(Captures(), this);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return Count(level, text) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(text) != std::string::npos;
  }));
}

int LogCapture::ErrorCount() const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

}  // namespace sky
