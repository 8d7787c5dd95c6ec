// Arbitrary text through the culture's number and date readers; a date that reads formats and reads
// back to itself (to the precision of the form written).
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/text/culture.h"

namespace {

// Feeds the same input to three independent checks, each of which gives up quietly when its reader
// refuses the text. A value that was read must survive being formatted and read again; otherwise
// Fail prints the input with the written form and aborts, which the fuzzer records as a crash.
[[noreturn]] void Fail(const char* why, std::string_view input, const std::string& written) {
  std::fprintf(stderr, "culture_fuzz: %s\ninput: \"%.*s\"\nwritten: \"%s\"\n", why,
               static_cast<int>(input.size()), input.data(), written.c_str());
  std::abort();
}

// Compares values, not texts, so another spelling of the same number passes. If the written form
// does not parse, the empty optional differs from the value and fails too.
void CheckInt(std::string_view text) {
  const auto value = sky::Culture::ParseInt(text);
  if (!value) return;
  const std::string written = sky::Culture::FormatInt(*value);
  if (sky::Culture::ParseInt(written) != value) Fail("an integer does not read back", text, written);
}

void CheckFloat(std::string_view text) {
  const auto value = sky::Culture::ParseFloat(text);
  if (!value) return;
  // Tested first because a NaN never equals itself and would otherwise be reported as a read-back
  // failure.
  if (!std::isfinite(*value)) Fail("ParseFloat gave a value that is not finite", text, "");
  const std::string written = sky::Culture::FormatFloat(*value);
  const auto reread = sky::Culture::ParseFloat(written);
  if (!reread || *reread != *value) Fail("a float does not read back", text, written);
}

void CheckDate(std::string_view text) {
  using std::chrono::floor;
  const auto time = sky::Culture::ParseDateTime(text);
  if (!time) return;
  const std::string iso = sky::Culture::FormatIso8601(*time);
  const auto iso_back = sky::Culture::ParseDateTime(iso);
  // The expected time is rounded down, not towards zero, which matters before the epoch: in the
  // seconds check below, -1 ms must read back as -1 s, not 0.
  if (!iso_back || *iso_back != floor<std::chrono::milliseconds>(*time))
    Fail("ISO text does not read back", text, iso);
  const std::string stored = sky::Culture::FormatDateTime(*time);
  const auto stored_back = sky::Culture::ParseDateTime(stored);
  if (!stored_back || *stored_back != floor<std::chrono::seconds>(*time))
    Fail("stored date text does not read back", text, stored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sky::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckInt(text);
  CheckFloat(text);
  CheckDate(text);
  return 0;
}
