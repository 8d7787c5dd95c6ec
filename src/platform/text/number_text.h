#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace sky {

// Every number the game turns into text or reads from text goes through here, so that every platform
// writes the same bytes and reads them the same way: fmt writes, fast_float reads. (Some standard
// libraries the game is built with have no floating-point to_chars/from_chars at all, and where they do
// the digits are the library's own business.)
//
// The texts are those of the C++ standard's to_chars/from_chars, which the files written so far were
// made with, so a file written before reads and writes back byte for byte.
class NumberText {
 public:
  // The shortest decimal digits that read back as the same value: value = ±d.ddd × 10^exponent.
  // Zero is {"0", 0}.
  struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
  };
  static Decimal ShortestDigits(float value);
  static Decimal ShortestDigits(double value);

  // The text of to_chars(value): the shortest digits, in fixed form ("0.75", "100", "123456792" for a
  // whole number, printed exactly) or in scientific form ("1e+10", "1.5e-05"), whichever is shorter,
  // fixed on a tie. "inf", "-inf", "nan" for the rest. Finite values read back as the same value.
  static std::string Shortest(float value);
  static std::string Shortest(double value);

  // The text of to_chars(value, fixed, decimals): the exact binary value rounded to `decimals` digits,
  // an exact half going to the even digit ("2" for 2.5, "0.1" for 0.125f at 2 decimals is "0.12").
  static std::string Fixed(float value, int decimals);

  static std::string Integer(int64_t value);

  // from_chars: no leading white space or '+', "inf"/"nan" accepted; a value too large or too small
  // for the type (a non-zero text that would read as zero) is result_out_of_range with `value`
  // unchanged; `ptr` is one past the last character read.
  static std::from_chars_result Read(const char* first, const char* last, float& value);
  static std::from_chars_result Read(const char* first, const char* last, double& value);
};

}  // namespace sky
