#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

// A value of the preference store: an integer, a float or a text. A float is kept as the double the
// file wrote (always within the range of a float), so that a number written with more digits than a
// float holds, 123456789.0 under an integer's key, is still seen exactly by whoever checks it; the
// store hands it out as a float.
using PreferenceValue = std::variant<int32_t, double, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// The text of the preference file: one JSON object, key -> value, one entry a line with a 4-space
// indent, in key order; integers as JSON integers, floats always with a fraction or an exponent
// ("20.0", "1e+10"), texts as strings.
class PreferenceFile {
 public:
  // Text that is not valid UTF-8 is written with replacement characters (U+FFFD).
  static std::string Format(const PreferenceMap& values);

  // The value as it is written.
  static nlohmann::json ToJson(const PreferenceValue& value);
  // How the store keeps a float: as the double nearest its shortest text, which the file then
  // writes as that text (0.1, not 0.10000000149011612) and reads back to the same double.
  static double FromFloat(float value);

  struct Parsed {
    PreferenceMap values;
    // One line for each entry whose value the store cannot keep (arrays, objects, booleans, null,
    // integers outside int32, numbers too large for a float); those entries are left out.
    std::vector<std::string> skipped;
  };

  // nullopt, with `error` filled, when the text is not a JSON object (or nests too deep to read).
  static std::optional<Parsed> Parse(std::string_view text, std::string* error);
};

}  // namespace sky
