/*
 * Checks Crc32::Of against known check values and against each possible one-bit change to a short
 * JSON text.
 */
#include "platform/exchange/crc32.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(Crc32, MatchesTheCheckValuesOfTheZipPolynomial) {
  struct Case {
    const char* bytes;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const Case& c : cases) EXPECT_EQ(Crc32::Of(c.bytes), c.crc) << c.bytes;
}

TEST(Crc32, EveryChangeOfOneBitChangesIt) {
  const std::string text = "{\"Coins\": 18240}";
  const uint32_t crc = Crc32::Of(text);
  for (size_t i = 0; i < text.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string changed = text;
      // XOR widens the char to int, so the result is cast back. Bit 0 turns '{' (0x7B) into 'z'
      // (0x7A), and the fresh copy keeps it the only difference.
      changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
      EXPECT_NE(Crc32::Of(changed), crc) << i << ":" << bit;
    }
  }
}

}  // namespace
}  // namespace sky
