#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// The test of `expect` and `wait-until`: FIELD OP VALUE on a state dump.
//   FIELD  a dotted path into the dump: "frame", "labels.QualityText", "records.0.quality"; a number
//          indexes an array, and "length" after an array is its size.
//   OP     == != < <= > >=
//   VALUE  a number, true, false, null, or a string (bare or in double quotes).
// Numbers compare numerically, strings as strings; a string that is wholly a number compares
// numerically with a number (labels hold texts). A field that is absent reads null. Other mixes of
// types are unequal and never ordered.
class StateCondition {
 public:
  static std::optional<CompareOp> ParseOp(std::string_view text);
  static const char* OpText(CompareOp op);
  // A bare token: a number, true/false/null, or else the text itself. A quoted token is always text.
  static nlohmann::json ParseValue(std::string_view token, bool quoted);

  // The value at a dotted path, or nullopt when the path leads nowhere.
  static std::optional<nlohmann::json> Resolve(const nlohmann::json& dump, std::string_view path);
  static bool Compare(const nlohmann::json& actual, CompareOp op, const nlohmann::json& expected);

  StateCondition() = default;
  StateCondition(std::string field, CompareOp op, nlohmann::json value)
      : field_(std::move(field)), op_(op), value_(std::move(value)) {}

  bool Holds(const nlohmann::json& dump) const;
  // "frame == 10"
  std::string Describe() const;
  // "frame is 9" / "frame is absent"
  std::string DescribeActual(const nlohmann::json& dump) const;

  const std::string& field() const { return field_; }
  CompareOp op() const { return op_; }
  const nlohmann::json& value() const { return value_; }

 private:
  std::string field_;
  CompareOp op_ = CompareOp::Equal;
  nlohmann::json value_;
};

}  // namespace sky
