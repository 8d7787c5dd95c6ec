// Arbitrary text as a headless script, and the same bytes split on NUL as a command line: both parsers
// answer with a result or an error message, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/script.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sky::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string error;
  const auto script = sky::Script::Parse(text, &error);
  if (!script && error.empty()) {
    std::fprintf(stderr, "script_fuzz: Script::Parse failed without a message\n");
    std::abort();
  }

  std::vector<std::string_view> args;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string_view::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (size == 0) args.clear();
  std::string line_error;
  const auto options = sky::CommandLine::Parse(std::span<const std::string_view>(args), &line_error);
  if (!options && line_error.empty()) {
    std::fprintf(stderr, "script_fuzz: CommandLine::Parse failed without a message\n");
    std::abort();
  }
  return 0;
}
