#include "app/script.h"

#include <iostream>
#include <limits>
#include <sstream>
#include <utility>

#include "app/argument_value.h"
#include "platform/core/log.h"
#include "platform/storage/file_io.h"

namespace sky {
namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits one line into tokens and drops its comment; false with a reason on a broken quote.
bool Tokenize(std::string_view line, std::vector<Token>* tokens, size_t* end, std::string* error) {
  size_t i = 0;
  *end = line.size();
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      *end = i;
      break;
    } else if (c == '"') {
      Token token{"", true};
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        token.text.push_back(d);
      }
      if (!closed) {
        *error = "unterminated \"";
        return false;
      }
      tokens->push_back(std::move(token));
    } else {
      const size_t end = line.find_first_of(" \t\r", i);
      const size_t stop = end == std::string_view::npos ? line.size() : end;
      tokens->push_back({std::string(line.substr(i, stop - i)), false});
      i = stop;
    }
  }
  return true;
}

class LineParser {
 public:
  LineParser(std::vector<Token> tokens, std::string* error) : tokens_(std::move(tokens)), error_(error) {}

  const std::string& command() const { return tokens_[0].text; }
  const std::string& Text(size_t index) const { return tokens_[index].text; }

  // The command takes exactly these arguments.
  bool Arguments(std::string_view usage, size_t count) {
    if (tokens_.size() - 1 == count) return true;
    return Fail(command() + (count == 0 ? " takes no arguments" : " needs " + std::string(usage)));
  }

  bool Real(size_t index, std::string_view what, double min, double max, double* out) {
    const Token& t = tokens_[index];
    const auto value = t.quoted ? std::nullopt : ArgumentValue::Real(t.text, min, max);
    if (!value)
      return Bad(what,
                 "a number from " + ArgumentValue::Describe(min) + " to " + ArgumentValue::Describe(max),
                 t.text);
    *out = *value;
    return true;
  }

  bool Whole(size_t index, std::string_view what, int64_t min, int64_t max, int64_t* out) {
    const Token& t = tokens_[index];
    const auto value = t.quoted ? std::nullopt : ArgumentValue::Whole(t.text, min, max);
    if (!value)
      return Bad(what, "a whole number from " + std::to_string(min) + " to " + std::to_string(max), t.text);
    *out = *value;
    return true;
  }

  bool Point(glm::vec2* out) {
    double x = 0.0, y = 0.0;
    if (!Arguments("X Y", 2) || !Real(1, "X", -Script::kMaxCoordinate, Script::kMaxCoordinate, &x) ||
        !Real(2, "Y", -Script::kMaxCoordinate, Script::kMaxCoordinate, &y))
      return false;
    *out = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
  }

  // X Y and two more numbers after them, in `first` and `second`.
  bool PointAnd(std::string_view usage, std::string_view a, std::string_view b, double min, double max,
                glm::vec2* point, double* first, double* second) {
    double x = 0.0, y = 0.0;
    const size_t count = second ? 4 : 3;
    if (!Arguments(usage, count) || !Real(1, "X", -Script::kMaxCoordinate, Script::kMaxCoordinate, &x) ||
        !Real(2, "Y", -Script::kMaxCoordinate, Script::kMaxCoordinate, &y) || !Real(3, a, min, max, first) ||
        (second && !Real(4, b, min, max, second)))
      return false;
    *point = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
  }

  bool Cell(glm::ivec2* out) {
    int64_t x = 0, y = 0;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (!Arguments("X Y", 2) || !Whole(1, "X", lo, hi, &x) || !Whole(2, "Y", lo, hi, &y)) return false;
    *out = glm::ivec2(static_cast<int>(x), static_cast<int>(y));
    return true;
  }

  bool Name(size_t index, std::string* out) {
    if (tokens_[index].text.empty()) return Fail(command() + " needs a NAME");
    *out = tokens_[index].text;
    return true;
  }

  bool Condition(StateCondition* out) {
    const Token& field = tokens_[1];
    if (field.quoted || field.text.empty())
      return Bad("FIELD", "a dotted path such as frame or labels.CoinsText", field.text);
    const auto op = StateCondition::ParseOp(tokens_[2].text);
    if (!op || tokens_[2].quoted) return Bad("OP", "one of == != < <= > >=", tokens_[2].text);
    *out = StateCondition(field.text, *op, StateCondition::ParseValue(tokens_[3].text, tokens_[3].quoted));
    return true;
  }

  bool Ads(std::vector<AdsSetting>* out) {
    if (tokens_.size() < 2) return Fail("ads needs KEY=VALUE...");
    for (size_t i = 1; i < tokens_.size(); ++i) {
      const std::string& t = tokens_[i].text;
      const size_t eq = t.find('=');
      if (eq == std::string::npos || eq == 0) return Bad("KEY=VALUE", "KEY=VALUE", t);
      out->push_back({t.substr(0, eq), t.substr(eq + 1)});
    }
    return true;
  }

  bool Fail(std::string message) {
    *error_ = std::move(message);
    return false;
  }

 private:
  bool Bad(std::string_view what, const std::string& expected, const std::string& got) {
    return Fail(command() + ": " + std::string(what) + " must be " + expected + " (got " + Log::Quote(got) +
                ")");
  }

  std::vector<Token> tokens_;
  std::string* error_;
};

constexpr std::pair<std::string_view, ScriptCommandKind> kCommands[] = {
    {"wait", ScriptCommandKind::Wait},
    {"frames", ScriptCommandKind::Frames},
    {"tap", ScriptCommandKind::Tap},
    {"press", ScriptCommandKind::Press},
    {"move", ScriptCommandKind::Move},
    {"release", ScriptCommandKind::Release},
    {"pinch", ScriptCommandKind::Pinch},
    {"wheel", ScriptCommandKind::Wheel},
    {"click", ScriptCommandKind::Click},
    {"type", ScriptCommandKind::Type},
    {"drop", ScriptCommandKind::Drop},
    {"tap-cell", ScriptCommandKind::TapCell},
    {"tap-building", ScriptCommandKind::TapBuilding},
    {"wait-until", ScriptCommandKind::WaitUntil},
    {"expect", ScriptCommandKind::Expect},
    {"dump", ScriptCommandKind::Dump},
    {"clock", ScriptCommandKind::Clock},
    {"ads", ScriptCommandKind::Ads},
    {"key", ScriptCommandKind::Key},
    {"away", ScriptCommandKind::Away},
    {"restart", ScriptCommandKind::Restart},
    {"quit", ScriptCommandKind::Quit},
};

constexpr std::pair<std::string_view, KeyboardFocus::Key> kKeys[] = {
    {"tab", KeyboardFocus::Key::Tab},       {"shift-tab", KeyboardFocus::Key::ShiftTab},
    {"left", KeyboardFocus::Key::Left},     {"right", KeyboardFocus::Key::Right},
    {"up", KeyboardFocus::Key::Up},         {"down", KeyboardFocus::Key::Down},
    {"enter", KeyboardFocus::Key::Enter},   {"space", KeyboardFocus::Key::Space},
    {"escape", KeyboardFocus::Key::Escape},
};

constexpr std::pair<std::string_view, AwayState::Reason> kAwayReasons[] = {
    {"page", AwayState::Reason::PageHidden},
    {"minimised", AwayState::Reason::WindowMinimised},
    {"focus", AwayState::Reason::FocusLost},
    {"ad", AwayState::Reason::FullScreenAd},
};

// The value of a name of the table, or false with the names it could have been.
template <class T, size_t N>
bool Named(LineParser& p, size_t index, std::string_view what,
           const std::pair<std::string_view, T> (&table)[N], T* out) {
  std::string names;
  for (const auto& [name, value] : table) {
    if (name == p.Text(index)) {
      *out = value;
      return true;
    }
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return p.Fail(p.command() + ": " + std::string(what) + " must be one of " + names + " (got " +
                Log::Quote(p.Text(index)) + ")");
}

bool ParseArguments(LineParser& p, ScriptCommand& c) {
  using K = ScriptCommandKind;
  switch (c.kind) {
    case K::Wait:
      return p.Arguments("SECONDS", 1) && p.Real(1, "SECONDS", 0.0, Script::kMaxSeconds, &c.seconds);
    case K::Frames:
      return p.Arguments("N", 1) && p.Whole(1, "N", 0, Script::kMaxFrames, &c.frames);
    case K::Tap:
    case K::Press:
    case K::Move:
      return p.Point(&c.point);
    case K::Pinch: {
      double from = 0.0, to = 0.0;
      if (!p.PointAnd("X Y FROM TO", "FROM", "TO", 0.0, Script::kMaxCoordinate, &c.point, &from, &to))
        return false;
      c.span = glm::vec2(static_cast<float>(from), static_cast<float>(to));
      return true;
    }
    case K::Wheel:
      return p.PointAnd("X Y NOTCHES", "NOTCHES", "", -Script::kMaxNotches, Script::kMaxNotches, &c.point,
                        &c.notches, nullptr);
    case K::Click:
      return p.Arguments("NAME", 1) && p.Name(1, &c.name);
    case K::Type:
      if (!p.Arguments("NAME TEXT (quote a TEXT with spaces)", 2) || !p.Name(1, &c.name)) return false;
      c.typed = p.Text(2);
      return true;
    case K::TapCell:
    case K::TapBuilding:
      return p.Cell(&c.cell);
    case K::WaitUntil:
      return p.Arguments("FIELD OP VALUE TIMEOUT", 4) && p.Condition(&c.condition) &&
             p.Real(4, "TIMEOUT", 0.0, Script::kMaxSeconds, &c.seconds);
    case K::Expect:
      return p.Arguments("FIELD OP VALUE", 3) && p.Condition(&c.condition);
    case K::Clock:
      return p.Arguments("SECONDS", 1) &&
             p.Real(1, "SECONDS", -Script::kMaxClockMove, Script::kMaxClockMove, &c.seconds);
    case K::Ads:
      return p.Ads(&c.ads);
    case K::Key:
      return p.Arguments("NAME", 1) && Named(p, 1, "NAME", kKeys, &c.key);
    case K::Away: {
      constexpr std::pair<std::string_view, bool> kOnOff[] = {{"on", true}, {"off", false}};
      return p.Arguments("REASON on|off", 2) && Named(p, 1, "REASON", kAwayReasons, &c.away) &&
             Named(p, 2, "the state", kOnOff, &c.on);
    }
    case K::Release:
    case K::Drop:
    case K::Dump:
    case K::Restart:
    case K::Quit:
      return p.Arguments("", 0);
  }
  return false;
}

bool ParseCommand(LineParser& p, ScriptCommand& c) {
  for (const auto& [name, kind] : kCommands) {
    if (name != p.command()) continue;
    c.kind = kind;
    return ParseArguments(p, c);
  }
  return p.Fail("unknown command " + Log::Quote(p.command()));
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  Script script;
  // Editors on some systems begin a UTF-8 file with a byte-order mark; it is no part of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  while (!text.empty() || number == 0) {
    const size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    ++number;
    std::vector<Token> tokens;
    std::string why;
    size_t end = 0;
    if (!Tokenize(line, &tokens, &end, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    if (tokens.empty()) continue;
    ScriptCommand command;
    command.line = number;
    command.text = std::string(Trim(line.substr(0, end)));
    LineParser parser(std::move(tokens), &why);
    if (!ParseCommand(parser, command)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    script.commands_.push_back(std::move(command));
  }
  return script;
}

std::optional<Script> Script::Load(const std::string& source) {
  std::string text;
  if (source == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
  } else {
    std::string failure;
    const auto file = FileIo::ReadInput(source, &failure);
    if (!file) {
      Log::Error("Script " + Log::Quote(source) + " cannot be read: " + failure + ".");
      return std::nullopt;
    }
    text = *file;
  }
  std::string error;
  auto script = Parse(text, &error);
  if (!script) Log::Error(error);
  return script;
}

}  // namespace sky
