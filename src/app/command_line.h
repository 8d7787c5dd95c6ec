#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/utc_clock.h"
#include "platform/text/language.h"

namespace sky {

// --construct TYPE BLOCKS: start in the construction scene with this pending construction.
struct ConstructRequest {
  int32_t type = 0;
  int32_t blocks = 0;
  bool operator==(const ConstructRequest&) const = default;
};

// --ads KEY=VALUE, handed to the simulated ads network as it stands.
struct AdsSetting {
  std::string key;
  std::string value;
  bool operator==(const AdsSetting&) const = default;
};

struct CommandLineOptions {
  bool help = false;
  bool headless = false;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::filesystem::path dataDir;      // empty: the usual search
  std::optional<uint64_t> seed;
  glm::ivec2 screen{1080, 1920};
  bool screenGiven = false;  // --screen was on the command line (the window's own default differs)
  std::optional<ConstructRequest> construct;
  std::optional<UtcTime> utcStart;
  int32_t autoplay = 0;  // constructions for the built-in player
  std::optional<double> frameReportSeconds;
  std::optional<std::filesystem::path> screenshot;
  std::optional<double> afterSeconds;
  std::vector<AdsSetting> ads;
  // --export FILE / --import FILE: write the city to a city file, or replace it by one, and stop.
  std::optional<std::filesystem::path> exportFile;
  std::optional<std::filesystem::path> importFile;
  std::optional<Language> language;  // --language: this game speaks it, whatever is kept or the system says
};

// The command line of skylift. Bad input (an unknown option, a missing value, text in a number, a
// number out of range) gives nullopt and one message for the E line; it never throws.
class CommandLine {
 public:
  static constexpr int kMaxScreenSide = 16384;
  static constexpr int32_t kMaxAutoplay = 100000;
  static constexpr int32_t kMaxBlocks = 100000;
  static constexpr double kMaxSeconds = 86400.0 * 30.0;

  static std::optional<CommandLineOptions> Parse(std::span<const std::string_view> args, std::string* error);
  static std::optional<CommandLineOptions> Parse(const std::vector<std::string>& args, std::string* error);
  static std::string Usage();
};

}  // namespace sky
