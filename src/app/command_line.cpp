/*
 * Turns the argument list into CommandLineOptions from left to right and stops at the first bad
 * argument. Parse takes one option word from an ArgumentCursor and hands it to ParseOne, which
 * pulls that option's values from the same cursor; the shared position keeps words and values in
 * step. A failure goes through the cursor's Fail, which stores the message and returns false, and
 * Parse then drops the half-filled options. A repeated option overwrites its earlier value, except
 * that --ads and --ads-config append to one list.
 */
#include "app/command_line.h"

#include <limits>

#include "app/argument_value.h"
#include "platform/core/log.h"
#include "platform/storage/file_io.h"

namespace sky {
namespace {

// Walks the arguments; every reader fills `error` and returns false on bad input.
class ArgumentCursor {
 public:
  // Holds views and a pointer, not copies: the arguments and the error string must outlive the
  // cursor.
  ArgumentCursor(std::span<const std::string_view> args, std::string* error) : args_(args), error_(error) {}

  // Must be false before a call of Take, which indexes without a check.
  bool done() const { return next_ >= args_.size(); }
  std::string_view Take() { return args_[next_++]; }

  // The value after `option`; another option in its place counts as missing.
  bool Value(std::string_view option, std::string_view what, std::string_view* out) {
    // Only text of three or more characters starting with "--" counts as another option. So "-" is
    // accepted as the script name, and "-5" goes on to the number reader instead of being reported
    // as missing. Nothing is consumed on failure.
    if (done() || (args_[next_].starts_with("--") && args_[next_].size() > 2))
      return Fail(std::string(option) + " needs " + std::string(what));
    *out = Take();
    return true;
  }

  // Returns false so that a reader can report and leave in one statement. A null error drops the
  // message but not the failure.
  bool Fail(std::string message) {
    if (error_) *error_ = std::move(message);
    return false;
  }

  bool Bad(std::string_view option, std::string_view what, std::string_view got) {
    return Fail(std::string(option) + " needs " + std::string(what) + " (got " + Log::Quote(got) + ")");
  }

  // The option text serves only the messages, which lets --construct name the value at fault, as
  // in "--construct BLOCKS". The output is written only on success.
  bool Whole(std::string_view option, int64_t min, int64_t max, int64_t* out) {
    const std::string what = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    std::string_view text;
    if (!Value(option, what, &text)) return false;
    const auto value = ArgumentValue::Whole(text, min, max);
    if (!value) return Bad(option, what, text);
    *out = *value;
    return true;
  }

  // The caller sets the lower bound, 0.001 for --frame-report and 0 for --after; the upper one is
  // kMaxSeconds, 2,592,000 seconds or 30 days.
  bool Seconds(std::string_view option, double min, std::optional<double>* out) {
    const std::string what = "seconds from " + ArgumentValue::Describe(min) + " to " +
                             ArgumentValue::Describe(CommandLine::kMaxSeconds);
    std::string_view text;
    if (!Value(option, what, &text)) return false;
    const auto value = ArgumentValue::Real(text, min, CommandLine::kMaxSeconds);
    if (!value) return Bad(option, what, text);
    *out = *value;
    return true;
  }

 private:
  std::span<const std::string_view> args_;
  std::string* error_;
  size_t next_ = 0;
};

// Splits at the first x of either case: "1080x1920" gives 1080 and 1920, while "1x2x3" leaves
// "2x3" to be read as the height. Both sides are at most kMaxScreenSide, so the casts to int lose
// nothing.
std::optional<glm::ivec2> ParseScreen(std::string_view text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = ArgumentValue::Whole(text.substr(0, x), 1, CommandLine::kMaxScreenSide);
  const auto h = ArgumentValue::Whole(text.substr(x + 1), 1, CommandLine::kMaxScreenSide);
  if (!w || !h) return std::nullopt;
  return glm::ivec2(static_cast<int>(*w), static_cast<int>(*h));
}

// One KEY=VALUE setting; false for a text without a key.
bool SplitSetting(std::string_view text, AdsSetting* out) {
  // The first "=" splits, so "a=b=c" gives the key "a" and the value "b=c". An empty value is
  // allowed.
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return false;
  *out = {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
  return true;
}

// The result is a view into the given text and lives no longer than it. "\r" is among the blanks
// because the config file is split at "\n" alone, which leaves it at the end of CRLF lines.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// --ads-config FILE: one KEY=VALUE a line, blank lines and "#" comments skipped. The settings join
// the --ads list where the option stands, so a later --ads overrides the file.
bool ReadAdsConfig(std::string_view path, ArgumentCursor& in, CommandLineOptions& o) {
  std::string failure;
  const std::optional<std::string> text = FileIo::ReadInput(std::filesystem::path(path), &failure);
  if (!text) return in.Fail("--ads-config cannot read " + Log::Quote(path) + " (" + failure + ")");
  // A view into the file's text, which stays alive for the whole loop; the settings take copies.
  std::string_view rest = *text;
  // The number goes up for skipped lines too, so a message names the line as an editor counts it.
  // A last line without a line break is still read, and a final line break adds no extra line.
  for (int line = 1; !rest.empty(); ++line) {
    const size_t end = rest.find('\n');
    const std::string_view raw = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::string_view entry = Trim(raw);
    // "#" starts a comment only as the first character that is not blank; later in a line it
    // belongs to the setting.
    if (entry.empty() || entry.front() == '#') continue;
    AdsSetting setting;
    if (!SplitSetting(entry, &setting) || Trim(setting.key).empty())
      return in.Fail("--ads-config " + Log::Quote(path) + " line " + std::to_string(line) +
                     " needs KEY=VALUE (got " + Log::Quote(entry) + ")");
    // A file may space its settings out: "fill = 0.5".
    setting.key = std::string(Trim(setting.key));
    setting.value = std::string(Trim(setting.value));
    o.ads.push_back(std::move(setting));
  }
  return true;
}

// Handles one option together with its values. On false the message is already set and the options
// may be partly filled, for instance with the config lines before a bad one.
bool ParseOne(std::string_view arg, ArgumentCursor& in, CommandLineOptions& o) {
  std::string_view text;
  int64_t whole = 0;
  if (arg == "--help" || arg == "-h") {
    o.help = true;
  } else if (arg == "--headless") {
    o.headless = true;
  } else if (arg == "--script") {
    if (!in.Value(arg, "a FILE or - for standard input", &text)) return false;
    // An empty argument passes Value, so options that need a name refuse it themselves.
    if (text.empty()) return in.Bad(arg, "a FILE or - for standard input", text);
    o.script = std::string(text);
  } else if (arg == "--language") {
    if (!in.Value(arg, "en or ru", &text)) return false;
    o.language = Languages::FromCode(text);
    if (!o.language) return in.Bad(arg, "en or ru", text);
  } else if (arg == "--data-dir") {
    if (!in.Value(arg, "a DIR", &text)) return false;
    if (text.empty()) return in.Bad(arg, "a DIR", text);
    o.dataDir = std::filesystem::path(text);
  } else if (arg == "--seed") {
    const std::string what =
        "a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max());
    if (!in.Value(arg, what, &text)) return false;
    // The seed covers the full unsigned 64-bit range, which the int64_t bounds of Whole cannot
    // express.
    o.seed = ArgumentValue::Unsigned(text);
    if (!o.seed) return in.Bad(arg, what, text);
  } else if (arg == "--screen") {
    const std::string what = "WIDTHxHEIGHT, each from 1 to " + std::to_string(CommandLine::kMaxScreenSide);
    if (!in.Value(arg, what, &text)) return false;
    const auto screen = ParseScreen(text);
    if (!screen) return in.Bad(arg, what, text);
    o.screen = *screen;
    o.screenGiven = true;
  } else if (arg == "--construct") {
    ConstructRequest request;
    // Two values follow, and the request is stored only after both are read. The bounds fit
    // int32_t, so the casts below keep the number.
    if (!in.Whole("--construct TYPE", 0, std::numeric_limits<int32_t>::max(), &whole)) return false;
    request.type = static_cast<int32_t>(whole);
    if (!in.Whole("--construct BLOCKS", 1, CommandLine::kMaxBlocks, &whole)) return false;
    request.blocks = static_cast<int32_t>(whole);
    o.construct = request;
  } else if (arg == "--utc-start") {
    const std::string what = "an ISO 8601 time such as 2026-01-31T12:00:00Z, from 1900 to 2199";
    if (!in.Value(arg, what, &text)) return false;
    o.utcStart = ArgumentValue::Utc(text);
    if (!o.utcStart) return in.Bad(arg, what, text);
  } else if (arg == "--autoplay") {
    if (!in.Whole(arg, 0, CommandLine::kMaxAutoplay, &whole)) return false;
    o.autoplay = static_cast<int32_t>(whole);
  } else if (arg == "--frame-report") {
    if (!in.Seconds(arg, 0.001, &o.frameReportSeconds)) return false;
  } else if (arg == "--screenshot") {
    if (!in.Value(arg, "a FILE", &text)) return false;
    if (text.empty()) return in.Bad(arg, "a FILE", text);
    o.screenshot = std::filesystem::path(text);
  } else if (arg == "--after") {
    if (!in.Seconds(arg, 0.0, &o.afterSeconds)) return false;
  } else if (arg == "--ads") {
    if (!in.Value(arg, "KEY=VALUE", &text)) return false;
    AdsSetting setting;
    if (!SplitSetting(text, &setting)) return in.Bad(arg, "KEY=VALUE", text);
    o.ads.push_back(std::move(setting));
  } else if (arg == "--ads-config") {
    if (!in.Value(arg, "a FILE", &text)) return false;
    if (text.empty()) return in.Bad(arg, "a FILE", text);
    if (!ReadAdsConfig(text, in, o)) return false;
  } else if (arg == "--export" || arg == "--import") {
    if (!in.Value(arg, "a FILE", &text)) return false;
    if (text.empty()) return in.Bad(arg, "a FILE", text);
    (arg == "--export" ? o.exportFile : o.importFile) = std::filesystem::path(text);
    // Tested after the assignment, so the pair is refused in either order, while the same option
    // given twice just keeps the last file.
    if (o.exportFile && o.importFile) return in.Fail("--export and --import cannot go together");
  } else if (arg.starts_with("-")) {
    // Has to come after the known options, since they start with "-" as well. A lone "-" outside a
    // value also ends here.
    return in.Fail("unknown option " + Log::Quote(arg));
  } else {
    return in.Fail("unexpected argument " + Log::Quote(arg));
  }
  return true;
}

}  // namespace

std::optional<CommandLineOptions> CommandLine::Parse(std::span<const std::string_view> args,
                                                     std::string* error) {
  CommandLineOptions options;
  ArgumentCursor in(args, error);
  while (!in.done()) {
    const std::string_view arg = in.Take();
    if (!ParseOne(arg, in, options)) return std::nullopt;
  }
  return options;
}

// The views point into the caller's strings, which outlive the call, and the options returned hold
// copies of the text.
std::optional<CommandLineOptions> CommandLine::Parse(const std::vector<std::string>& args,
                                                     std::string* error) {
  std::vector<std::string_view> views(args.begin(), args.end());
  return Parse(std::span<const std::string_view>(views), error);
}

// Nothing ties this text to ParseOne, so a new option or default has to be entered in both places.
std::string CommandLine::Usage() {
  return "Usage: skylift [options]\n"
         "  --headless               run without a window, 60 frames per second of game time\n"
         "  --script FILE|-          play a script (- reads standard input)\n"
         "  --data-dir DIR           the folder of the save file and the preferences\n"
         "  --seed N                 seed of all randomness\n"
         "  --language en|ru         the language of this game (default: the one chosen, else the system's)\n"
         "  --screen WxH             screen size in pixels (default 1080x1920 headless, a 540x960 window)\n"
         "  --construct TYPE BLOCKS  start in the construction scene with that construction\n"
         "  --utc-start ISO8601      start of the wall clock (headless: simulated; windowed: the real one, "
         "shifted)\n"
         "  --autoplay N             let the built-in player play N constructions\n"
         "  --frame-report SECONDS   log frame timings every SECONDS\n"
         "  --screenshot FILE        save a picture of the window (after --after SECONDS)\n"
         "  --after SECONDS          how long a run without a script lasts\n"
         "  --ads KEY=VALUE          a setting of the simulated ads network (repeatable): fill, fail,\n"
         "                           showFail, latency (or banner./interstitial./rewarded. + one of\n"
         "                           them), watch, density, bannerUnit, interstitialUnit, rewardedUnit,\n"
         "                           safeLeft, safeBottom, safeRight, safeTop (safe-area insets, px)\n"
         "  --ads-config FILE        KEY=VALUE lines of --ads settings (# comments)\n"
         "  --export FILE            write the city to a city file (a folder: skylift-city-DATE.json in it)\n"
         "  --import FILE            replace the city by a city file's, once you answer y\n"
         "  --help                   this text\n";
}

}  // namespace sky
