/*
 * Reduces fmt's shortest output to bare digits and a power of ten, then lays them out anew, so the
 * choice between fixed and scientific form is made here. ShortestDigits hands out that
 * intermediate form; Shortest carries it on through FixedLayout and ScientificLayout and keeps one
 * of the two texts. Reading goes through a single template for float and double, which adds range
 * checks to the parsed value.
 */
#include "platform/text/number_text.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sky {
namespace {

// fmt's "{}" is the shortest text that reads back, laid out either as "123.45", "1e+16" or "1.5e-05";
// both layouts carry the same digits and power of ten.
NumberText::Decimal DigitsOfShortestText(std::string_view text) {
  NumberText::Decimal d;
  if (!text.empty() && text[0] == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  size_t point = mantissa.find('.');
  size_t whole_digits = point == std::string_view::npos ? mantissa.size() : point;
  std::string all;
  for (char c : mantissa) {
    if (c != '.') all += c;
  }
  size_t first = all.find_first_not_of('0');
  // Zero keeps its sign flag and exponent 0, leaving the caller to decide how "-0" is shown.
  if (first == std::string::npos) {
    d.digits = "0";
    return d;
  }
  size_t last = all.find_last_not_of('0');
  d.digits = all.substr(first, last - first + 1);
  // Counts from the point to the first non-zero digit: "0.00015" gives all = "000015",
  // whole_digits 1 and first 4, so -4. Trailing zeros cut from the digits do not matter: "100"
  // becomes "1" with exponent 2.
  d.exponent = static_cast<int>(whole_digits) - 1 - static_cast<int>(first);
  if (e != std::string_view::npos) d.exponent += std::atoi(std::string(text.substr(e + 1)).c_str());
  return d;
}

std::string ScientificLayout(const NumberText::Decimal& d) {
  std::string text = d.negative ? "-" : "";
  text += d.digits[0];
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  text += d.exponent < 0 ? "e-" : "e+";
  int magnitude = std::abs(d.exponent);
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

// The fixed layout of the shortest digits; a whole number is printed with its exact digits, as
// to_chars does (the closest text of that length to the value).
template <class T>
std::string FixedLayout(T value, const NumberText::Decimal& d) {
  const int count = static_cast<int>(d.digits.size());
  // Here no digit falls after the point. Padding the shortest digits with zeros could differ from
  // the exact whole value, so fmt prints it from the value itself.
  if (d.exponent >= count - 1) return fmt::format("{:.0f}", value);
  std::string text = d.negative ? "-" : "";
  if (d.exponent < 0) {
    text += "0.";
    // Exponent -4 needs three zeros between the point and the first digit.
    text.append(static_cast<size_t>(-d.exponent - 1), '0');
    text += d.digits;
  } else {
    text += d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
  }
  return text;
}

template <class T>
std::string ShortestText(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  NumberText::Decimal d = DigitsOfShortestText(fmt::format("{}", value));
  std::string fixed = FixedLayout(value, d);
  std::string scientific = ScientificLayout(d);
  // 10000 and "1e+04" tie at five characters, so fixed wins; 100000 is one longer than "1e+05" and
  // turns scientific.
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

bool IsNonZeroDigit(char c) {
  return c >= '1' && c <= '9';
}

template <class T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& value) {
  // Parsed into a local so that `value` stays untouched on every failure below.
  T read{};
  fast_float::from_chars_result r = fast_float::from_chars(first, last, read);
  if (r.ec != std::errc()) return {r.ptr, r.ec};
  const char* body = first != last && *first == '-' ? first + 1 : first;
  bool spelled_infinity = body != last && (*body == 'i' || *body == 'I');
  // fast_float rounds a value beyond the type's range to infinity and one below it to zero, where the
  // standard's from_chars reports it as out of range.
  if (std::isinf(read) && !spelled_infinity) return {r.ptr, std::errc::result_out_of_range};
  // A zero is genuine only when its mantissa has no other digit: "0e5" passes, while "1e-60" read
  // as a float is out of range. The search stops at the 'e' because exponent digits say nothing
  // about that.
  if (read == 0) {
    const char* mantissa_end = std::find_if(body, r.ptr, [](char c) { return c == 'e' || c == 'E'; });
    if (std::any_of(body, mantissa_end, IsNonZeroDigit)) return {r.ptr, std::errc::result_out_of_range};
  }
  value = read;
  return {r.ptr, std::errc()};
}

}  // namespace

// fmt must get the float itself: widened to double, 0.1f would yield the digits of
// 0.10000000149011612.
NumberText::Decimal NumberText::ShortestDigits(float value) {
  return DigitsOfShortestText(fmt::format("{}", value));
}

NumberText::Decimal NumberText::ShortestDigits(double value) {
  return DigitsOfShortestText(fmt::format("{}", value));
}

std::string NumberText::Shortest(float value) {
  return ShortestText(value);
}

std::string NumberText::Shortest(double value) {
  return ShortestText(value);
}

std::string NumberText::Fixed(float value, int decimals) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The inner braces take the precision from the second argument; a negative count is treated as
  // 0.
  return fmt::format("{:.{}f}", value, std::max(decimals, 0));
}

std::string NumberText::Integer(int64_t value) {
  return fmt::format_int(value).str();
}

std::from_chars_result NumberText::Read(const char* first, const char* last, float& value) {
  return ReadNumber(first, last, value);
}

std::from_chars_result NumberText::Read(const char* first, const char* last, double& value) {
  return ReadNumber(first, last, value);
}

}  // namespace sky
