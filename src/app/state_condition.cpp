/*
 * Parses the parts of a FIELD OP VALUE test and evaluates it against a JSON state dump. ParseOp
 * and ParseValue turn tokens into an operator and a typed JSON value; Holds then walks the field
 * path with Resolve and hands what it finds to Compare. Compare picks numeric, text or
 * equality-only rules from the types of both sides, so the type ParseValue gives a token decides
 * how the test behaves. Describe and DescribeActual word the same test and its finding for
 * messages.
 */
#include "app/state_condition.h"

#include <charconv>
#include <cmath>

#include "platform/text/number_text.h"

namespace sky {
namespace {

// Accepts a text only if the reader consumes all of it and the result is finite: "12abc" stops at
// the 'a', so ptr != end and it stays a text.
std::optional<double> WholeNumberText(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = NumberText::Read(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Being unsigned, the read refuses "-1", and a number too large for size_t sets ec, so neither can
// wrap into a valid index.
std::optional<size_t> Index(std::string_view text) {
  size_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool Ordered(CompareOp op, int order) {
  switch (op) {
    case CompareOp::Equal:
      return order == 0;
    case CompareOp::NotEqual:
      return order != 0;
    case CompareOp::Less:
      return order < 0;
    case CompareOp::LessEqual:
      return order <= 0;
    case CompareOp::Greater:
      return order > 0;
    case CompareOp::GreaterEqual:
      return order >= 0;
  }
  return false;
}

// A number as the side of a comparison: a JSON number, or a text that is wholly a number.
std::optional<nlohmann::json> AsNumber(const nlohmann::json& v) {
  if (v.is_number()) return v;
  if (v.is_string()) {
    if (auto n = WholeNumberText(v.get_ref<const std::string&>())) return nlohmann::json(*n);
  }
  return std::nullopt;
}

bool IsNan(const nlohmann::json& v) {
  return v.is_number_float() && std::isnan(v.get<double>());
}

// Keeps the JSON quotes round strings, so a message tells the text "5" from the number 5; invalid
// UTF-8 is replaced instead of throwing.
std::string Text(const nlohmann::json& v) {
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<CompareOp> StateCondition::ParseOp(std::string_view text) {
  if (text == "==") return CompareOp::Equal;
  if (text == "!=") return CompareOp::NotEqual;
  if (text == "<") return CompareOp::Less;
  if (text == "<=") return CompareOp::LessEqual;
  if (text == ">") return CompareOp::Greater;
  if (text == ">=") return CompareOp::GreaterEqual;
  return std::nullopt;
}

const char* StateCondition::OpText(CompareOp op) {
  switch (op) {
    case CompareOp::Equal:
      return "==";
    case CompareOp::NotEqual:
      return "!=";
    case CompareOp::Less:
      return "<";
    case CompareOp::LessEqual:
      return "<=";
    case CompareOp::Greater:
      return ">";
    case CompareOp::GreaterEqual:
      return ">=";
  }
  return "?";
}

nlohmann::json StateCondition::ParseValue(std::string_view token, bool quoted) {
  if (quoted) return std::string(token);
  if (token == "true") return true;
  if (token == "false") return false;
  if (token == "null") return nullptr;
  // Integers stay integers so that large counts compare exactly.
  int64_t whole = 0;
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, whole);
  // A partial read falls through to the double: "1.5" stops at the dot. So does an integer beyond
  // int64_t, at the cost of exactness.
  if (!token.empty() && ec == std::errc() && ptr == end) return whole;
  if (auto real = WholeNumberText(token)) return *real;
  return std::string(token);
}

// Follows one key per pass: `records.0.quality` takes the object member, then element 0, then that
// element's member. As every dot splits the path, a member whose own name holds a dot cannot be
// reached. The result is a copy.
std::optional<nlohmann::json> StateCondition::Resolve(const nlohmann::json& dump, std::string_view path) {
  const nlohmann::json* at = &dump;
  while (true) {
    const size_t dot = path.find('.');
    const std::string_view key = path.substr(0, dot);
    if (at->is_object()) {
      auto it = at->find(key);
      if (it == at->end()) return std::nullopt;
      at = &*it;
    } else if (at->is_array()) {
      if (key == "length") {
        // The size has nothing beneath it, so `records.length.x` leads nowhere.
        if (dot != std::string_view::npos) return std::nullopt;
        return nlohmann::json(at->size());
      }
      const auto index = Index(key);
      if (!index || *index >= at->size()) return std::nullopt;
      at = &(*at)[*index];
    } else {
      return std::nullopt;
    }
    if (dot == std::string_view::npos) return *at;
    path.remove_prefix(dot + 1);
  }
}

bool StateCondition::Compare(const nlohmann::json& actual, CompareOp op, const nlohmann::json& expected) {
  const auto a = AsNumber(actual);
  const auto e = AsNumber(expected);
  // A number against a numeric text (or two numbers) compares numerically; two texts stay texts.
  if (a && e && (actual.is_number() || expected.is_number())) {
    // NaN is unordered and unequal to everything, itself included.
    if (IsNan(*a) || IsNan(*e)) return op == CompareOp::NotEqual;
    // A label "9" against the number 10 gives order -1, so `<` holds; as two texts, "9" would sort
    // after "10".
    return Ordered(op, *a < *e ? -1 : (*e < *a ? 1 : 0));
  }
  if (actual.is_string() && expected.is_string()) {
    const int order = actual.get_ref<const std::string&>().compare(expected.get_ref<const std::string&>());
    return Ordered(op, order);
  }
  // Booleans, null and mixed types: only equality means anything.
  const bool equal = actual == expected;
  if (op == CompareOp::Equal) return equal;
  if (op == CompareOp::NotEqual) return !equal;
  return false;
}

// An absent field passes `== null` and also `!= 5`; only DescribeActual tells it from a real null.
bool StateCondition::Holds(const nlohmann::json& dump) const {
  const auto actual = Resolve(dump, field_);
  return Compare(actual ? *actual : nlohmann::json(nullptr), op_, value_);
}

std::string StateCondition::Describe() const {
  return field_ + " " + OpText(op_) + " " + Text(value_);
}

std::string StateCondition::DescribeActual(const nlohmann::json& dump) const {
  const auto actual = Resolve(dump, field_);
  return field_ + " is " + (actual ? Text(*actual) : std::string("absent"));
}

}  // namespace sky
