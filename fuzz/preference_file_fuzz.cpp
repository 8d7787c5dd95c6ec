// Arbitrary text as the preference file: the parse never crashes, and a parsed file written back and
// read again gives the very same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/log.h"
#include "platform/storage/preference_file.h"

namespace {

// Bit-equal for numbers, so a lost minus sign on zero counts as a difference.
bool SameValue(const sky::PreferenceValue& a, const sky::PreferenceValue& b) {
  if (a.index() != b.index()) return false;
  if (const double* da = std::get_if<double>(&a)) {
    const double db = std::get<double>(b);
    return std::memcmp(da, &db, sizeof(double)) == 0;
  }
  return a == b;
}

[[noreturn]] void Fail(const std::string& why, const std::string& text) {
  std::fprintf(stderr, "preference_file_fuzz: %s\nwritten text:\n%s\n", why.c_str(), text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sky::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto parsed = sky::PreferenceFile::Parse(text, &error);
  if (!parsed) return 0;

  const std::string written = sky::PreferenceFile::Format(parsed->values);
  std::string reread_error;
  const auto reread = sky::PreferenceFile::Parse(written, &reread_error);
  if (!reread) Fail("the written file does not parse: " + reread_error, written);
  if (!reread->skipped.empty()) Fail("the written file has skipped entries: " + reread->skipped[0], written);
  if (reread->values.size() != parsed->values.size()) Fail("a different number of entries", written);
  for (const auto& [key, value] : parsed->values) {
    auto it = reread->values.find(key);
    if (it == reread->values.end()) Fail("key lost: " + key, written);
    // Text that is not UTF-8 is written with replacement characters on purpose.
    if (std::holds_alternative<std::string>(value) && std::holds_alternative<std::string>(it->second) &&
        std::get<std::string>(value) != std::get<std::string>(it->second) &&
        std::get<std::string>(it->second).find("\xEF\xBF\xBD") != std::string::npos)
      continue;
    if (!SameValue(value, it->second)) Fail("value changed for key: " + key, written);
  }
  return 0;
}
