#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

using PreferenceValue = std::variant<int32_t, float, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// The text of the preference file: one JSON object, key -> value, one entry a line with a 4-space
// indent; integers as JSON integers, floats always with a fraction or an exponent ("20.0", "1e+10"),
// texts as strings.
//
// Files of that shape are read by a direct scan, fast enough for ten thousand keys in a frame or two;
// anything else (other whitespace is fine, but \u escapes, nested values, literals, damage) goes
// through the general JSON reader, which gives the same values and the error texts.
class PreferenceFile {
 public:
  // Text that is not valid UTF-8 is written with replacement characters (U+FFFD).
  static std::string Format(const PreferenceMap& values);

  struct Parsed {
    PreferenceMap values;
    // One line for each entry whose value the store cannot keep (arrays, objects, booleans, null,
    // integers outside int32, numbers too large for a float); those entries are left out.
    std::vector<std::string> skipped;
  };

  // nullopt, with `error` filled, when the text is not a JSON object.
  static std::optional<Parsed> Parse(std::string_view text, std::string* error);
};

}  // namespace sky
