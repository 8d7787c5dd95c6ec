// Arbitrary bytes as a city file brought in by a player: CityArchive::Open refuses or accepts it with
// the game's own limits without a crash, and a city it accepted writes and opens again to the same
// city, with no error line the second time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "city_data/city_archive.h"
#include "city_data/city_file.h"
#include "platform/core/log.h"
#include "platform/storage/preference_file.h"
#include "scenes/persistent_objects.h"

namespace {

const sky::CityLimits& Limits() {
  static const sky::CityLimits limits = sky::PersistentObjects::Limits();
  return limits;
}

std::string Fingerprint(const sky::CityArchive::Content& city) {
  return sky::CityFile::Format(city.records, city.pendingCost) +
         sky::PreferenceFile::Format(city.preferences) + sky::CityArchive::Summary(city);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sky::Log::SetEcho(false);
  Limits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const sky::CityArchive::Opened opened = sky::CityArchive::Open("fuzz.json", text, Limits());
  if (opened.verdict != sky::CityArchive::Opened::Verdict::Accepted) return 0;
  sky::LogCapture log;
  const sky::CityArchive::Opened again =
      sky::CityArchive::Open("again.json", sky::CityArchive::Write(opened.content), Limits());
  if (again.verdict != sky::CityArchive::Opened::Verdict::Accepted || log.ErrorCount() > 0) {
    std::fprintf(stderr, "city_archive_fuzz: an accepted city does not open again after it is written\n");
    std::abort();
  }
  if (Fingerprint(again.content) != Fingerprint(opened.content) ||
      again.content.exported != opened.content.exported) {
    std::fprintf(stderr, "city_archive_fuzz: an accepted city opens again as another\n");
    std::abort();
  }
  return 0;
}
