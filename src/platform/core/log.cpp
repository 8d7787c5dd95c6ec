#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace sky {
namespace {

bool g_echo = true;
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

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
  for (LogCapture* capture : Captures()) capture->lines_.push_back({level, std::string(text)});
  if (!g_echo) return;
  std::FILE* out = stdout;
  std::fprintf(out, "%c %.*s\n", level == LogLevel::Info ? 'I' : 'E', static_cast<int>(text.size()),
               text.data());
  std::fflush(out);
}

LogCapture::LogCapture() {
  Captures().push_back(this);
}
LogCapture::~LogCapture() {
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
