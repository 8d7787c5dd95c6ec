/*
 * Converts numbers and UTC times to one fixed text form and reads such texts back. Number output
 * takes its digits from NumberText and settles layout, sign and non-finite values here; number
 * input is trimmed here and must then be consumed to its last character. A date text goes through
 * one FieldReader, which ReadDate, ReadTime and ReadZone advance in that order while filling a
 * DateTimeFields that ToUtcTime checks and converts. ToCivil makes the opposite split for both
 * date writers. A failed read gives nullopt, and no state is kept between calls.
 */
#include "platform/text/culture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/text/number_text.h"

namespace sky {
namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::sys_days;

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The result is a view into the caller's text; text of white space alone gives an empty view,
// which the parsers then reject.
std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The empty check matters because all_of is true for an empty range, which would let a lone "-"
// through ParseInt's digit test.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A nullopt means the value is finite and the caller can go on to lay out digits. The sign of a
// NaN is not shown.
std::optional<std::string> NonFiniteText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return std::nullopt;
}

// "-0", "-0.00": a value that rounds to zero is shown without a sign.
void DropSignOfZero(std::string& text) {
  if (text.empty() || text[0] != '-') return;
  // Tests the finished text, because only rounding decides whether a digit is left: -0.04 at one
  // decimal arrives as "-0.0" and leaves as "0.0", while "-0.1" keeps its sign.
  bool zero = std::all_of(text.begin() + 1, text.end(), [](char c) { return c == '0' || c == '.'; });
  if (zero) text.erase(0, 1);
}

// Reads the fixed-width fields of a date-time text from left to right.
class FieldReader {
 public:
  // The reader keeps a view and a position, so the text must outlive it.
  explicit FieldReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  bool PeekDigit() const { return !AtEnd() && IsDigit(text_[pos_]); }

  // A mismatch leaves the position alone, so callers can probe for an optional character and carry
  // on.
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  bool TakeAny(std::string_view chars, char* taken) {
    if (AtEnd() || chars.find(text_[pos_]) == std::string_view::npos) return false;
    *taken = text_[pos_++];
    return true;
  }

  // Exactly `count` decimal digits.
  bool Digits(int count, int* value) {
    int result = 0;
    for (int i = 0; i < count; ++i) {
      if (!PeekDigit()) return false;
      // Digits read before a failure stay consumed, so after a false result the parse has to be
      // given up, not retried from here.
      result = result * 10 + (text_[pos_++] - '0');
    }
    *value = result;
    return true;
  }

  // One or more digits of a fraction of a second, as nanoseconds; digits past the ninth are dropped.
  bool Fraction(int64_t* nanoseconds) {
    if (!PeekDigit()) return false;
    int64_t result = 0;
    int used = 0;
    while (PeekDigit()) {
      if (used < 9) {
        result = result * 10 + (text_[pos_] - '0');
        ++used;
      }
      // Moves on even for dropped digits, so that the reader ends up at the zone.
      ++pos_;
    }
    // Scales a short fraction to nine places: ".25" leaves 25 after two digits, and seven more
    // factors of ten make 250000000.
    for (; used < 9; ++used) result *= 10;
    *nanoseconds = result;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Parts that a text leaves out stay zero: "10:30" means second 0, and no zone means UTC. Apart
// from the offset, which ReadZone checks, ranges are unchecked until ToUtcTime.
struct DateTimeFields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int64_t nanoseconds = 0;
  int offset_minutes = 0;
};

bool ReadDate(FieldReader& in, DateTimeFields* f) {
  return in.Digits(4, &f->year) && in.Take('-') && in.Digits(2, &f->month) && in.Take('-') &&
         in.Digits(2, &f->day);
}

bool ReadTime(FieldReader& in, DateTimeFields* f) {
  if (!in.Digits(2, &f->hour) || !in.Take(':') || !in.Digits(2, &f->minute)) return false;
  // Seconds are optional, but once the colon is taken two digits must follow, so "10:30:" fails.
  if (!in.Take(':')) return true;
  if (!in.Digits(2, &f->second)) return false;
  char separator;
  if (in.TakeAny(".,", &separator)) return in.Fraction(&f->nanoseconds);
  return true;
}

bool ReadZone(FieldReader& in, DateTimeFields* f) {
  char sign;
  if (in.TakeAny("Zz", &sign) || in.AtEnd()) return true;
  if (!in.TakeAny("+-", &sign)) return false;
  int hours = 0, minutes = 0;
  if (!in.Digits(2, &hours)) return false;
  // After a colon the minutes are required; without one they may be absent but not half there.
  // "+05:30" and "+0530" give 330, "+05" gives 300 and "+053" is refused.
  if (in.Take(':')) {
    if (!in.Digits(2, &minutes)) return false;
  } else if (in.PeekDigit() && !in.Digits(2, &minutes)) {
    return false;
  }
  if (hours > 23 || minutes > 59) return false;
  // The sign covers hours and minutes together: "-03:30" is -210.
  f->offset_minutes = (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
  return true;
}

std::optional<UtcTime> ToUtcTime(const DateTimeFields& f) {
  if (f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year{f.year}, std::chrono::month{unsigned(f.month)},
                                   std::chrono::day{unsigned(f.day)}};
  // Must come before sys_days, which would roll a day past the month's end into the next month:
  // 2025-02-30 would become March 2nd.
  if (!date.ok()) return std::nullopt;
  // The offset is subtracted because local time is UTC plus the offset: 01:00 at +03:00 is 22:00
  // UTC on the day before.
  int64_t total = int64_t{sys_days{date}.time_since_epoch().count()} * 86400 + int64_t{f.hour} * 3600 +
                  int64_t{f.minute} * 60 + f.second - int64_t{f.offset_minutes} * 60;
  // An offset can carry a four-digit local date out of the years 0000..9999 in UTC; such a moment
  // would be written with a year that does not read back, so it is refused like an impossible date.
  constexpr int64_t kFirst =
      int64_t{sys_days{std::chrono::year{0} / 1 / 1}.time_since_epoch().count()} * 86400;
  // An exclusive bound, so a fraction within the last second of 9999 is still accepted.
  constexpr int64_t kEnd =
      int64_t{sys_days{std::chrono::year{10000} / 1 / 1}.time_since_epoch().count()} * 86400;
  if (total < kFirst || total >= kEnd) return std::nullopt;
  // The fraction is never negative, so cutting it to microseconds drops toward the past for dates
  // before 1970 too.
  return UtcTime{} + std::chrono::duration_cast<UtcTime::duration>(seconds{total}) +
         std::chrono::duration_cast<UtcTime::duration>(std::chrono::nanoseconds{f.nanoseconds});
}

// The field types match the %d, %u and %ld conversions of the snprintf calls that print them;
// change both together.
struct CivilTime {
  int year;
  unsigned month, day;
  long hour, minute, second;
};

CivilTime ToCivil(seconds since_epoch) {
  std::chrono::sys_seconds time{since_epoch};
  // Rounding down keeps the time of day within 0..86399 seconds before 1970 as well: -1 becomes
  // 1969-12-31 and 23:59:59.
  sys_days day = floor<days>(time);
  std::chrono::year_month_day date{day};
  std::chrono::hh_mm_ss clock{time - day};
  return {int(date.year()),
          unsigned(date.month()),
          unsigned(date.day()),
          long(clock.hours().count()),
          long(clock.minutes().count()),
          long(clock.seconds().count())};
}

}  // namespace

std::string Culture::FormatInt(int64_t value) {
  return NumberText::Integer(value);
}

std::string Culture::FormatFixed(float value, int decimals) {
  // Caught first because NumberText spells these values "nan" and "inf".
  if (auto special = NonFiniteText(value)) return *special;
  std::string text = NumberText::Fixed(value, std::clamp(decimals, 0, 9));
  DropSignOfZero(text);
  return text;
}

std::string Culture::FormatNumber(float value, std::string_view pattern) {
  // Handling the empty pattern here also makes the pattern[0] reads below valid.
  if (pattern.empty() || pattern == "G" || pattern == "g") return FormatFloat(value);
  if (pattern == "0") return FormatFixed(value, 0);
  if (pattern.size() > 2 && pattern.substr(0, 2) == "0." &&
      pattern.find_first_not_of('0', 2) == std::string_view::npos) {
    // The zeros after "0." are the decimals: "0.00" has size 4, so 2. FormatFixed limits longer
    // patterns to nine.
    return FormatFixed(value, static_cast<int>(pattern.size() - 2));
  }
  if (pattern[0] == 'F' || pattern[0] == 'f') {
    if (pattern.size() == 1) return FormatFixed(value, 2);
    if (pattern.size() == 2 && IsDigit(pattern[1])) return FormatFixed(value, pattern[1] - '0');
  }
  Log::Error("Unknown number format \"" + std::string(pattern) + "\"");
  return FormatFloat(value);
}

std::string Culture::FormatFloat(float value) {
  if (auto special = NonFiniteText(value)) return *special;
  const NumberText::Decimal shortest = NumberText::ShortestDigits(value);
  const std::string& digits = shortest.digits;
  // Returns before the sign is used, so negative zero also reads "0".
  if (digits == "0") return "0";
  const bool negative = shortest.negative;
  const int exponent = shortest.exponent;

  const int count = static_cast<int>(digits.size());
  const int scale = exponent + 1;  // digits before the decimal point
  std::string text = negative ? "-" : "";
  // A scale of -3 is the last plain one: 0.0001 has exponent -4 and scale -3, while 0.00001 has
  // scale -4 and becomes "1E-05".
  if (scale > std::max(9, count) || scale < -3) {
    text += digits[0];
    if (count > 1) text += kDecimalSeparator + digits.substr(1);
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    text += exponent_text;
  } else if (scale <= 0) {
    text += '0';
    text += kDecimalSeparator;
    // With scale -3 and digits "1", three zeros go in after the separator, giving "0.0001".
    text.append(static_cast<size_t>(-scale), '0');
    text += digits;
  } else if (scale >= count) {
    // Restores the zeros that the digits leave out: "2" with exponent 3 has scale 4, so three
    // zeros make "2000".
    text += digits + std::string(scale - count, '0');
  } else {
    text += digits.substr(0, scale) + kDecimalSeparator + digits.substr(scale);
  }
  return text;
}

std::optional<int32_t> Culture::ParseInt(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (!AllDigits(text)) return std::nullopt;
  // An unsigned 64-bit magnitude has room for 2147483648, which is valid only with a minus sign;
  // digit runs too long even for 64 bits fail in from_chars.
  uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) {
    if (magnitude > 2147483648ull) return std::nullopt;
    // Negated as 64-bit, since 2147483648 has no positive int32 form.
    return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  }
  if (magnitude > 2147483647ull) return std::nullopt;
  return static_cast<int32_t>(magnitude);
}

std::optional<float> Culture::ParseFloat(std::string_view text) {
  text = Trim(text);
  // NumberText::Read accepts no '+', so one is removed here; a bare "+" leaves an empty text,
  // which is refused.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return std::nullopt;
  float value = 0;
  auto [end, error] = NumberText::Read(text.data(), text.data() + text.size(), value);
  // The finite check is needed because Read accepts "inf" and "nan"; the end check refuses
  // trailing characters, as in "1.5x".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string Culture::FormatDateTime(UtcTime time) {
  CivilTime c = ToCivil(floor<seconds>(time).time_since_epoch());
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return text;
}

std::string Culture::FormatIso8601(UtcTime time) {
  auto millis = floor<milliseconds>(time).time_since_epoch();
  // Both steps round down, so the difference stays within 0..999 before 1970 too: one microsecond
  // before the epoch prints 23:59:59.999.
  auto whole = floor<seconds>(millis);
  CivilTime c = ToCivil(whole);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03dZ", c.year, c.month, c.day, c.hour,
                c.minute, c.second, static_cast<int>((millis - whole).count()));
  return text;
}

std::optional<UtcTime> Culture::ParseDateTime(std::string_view text) {
  FieldReader in(Trim(text));
  DateTimeFields fields;
  char separator;
  // The order is fixed because each step moves the shared position, and the chain stops at the
  // first failure. The final AtEnd refuses anything after the zone.
  if (!ReadDate(in, &fields) || !in.TakeAny("Tt ", &separator) || !ReadTime(in, &fields) ||
      !ReadZone(in, &fields) || !in.AtEnd()) {
    return std::nullopt;
  }
  return ToUtcTime(fields);
}

}  // namespace sky
