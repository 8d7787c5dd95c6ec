#pragma once

#include <cstdint>
#include <string_view>

namespace sky {

// The CRC-32 of zip and PNG (polynomial 0xEDB88320, reflected, initial and final value 0xFFFFFFFF):
// it finds every burst of damage up to 32 bits and almost all else, which is what a file that a
// player carries between devices needs. It proves nothing about who wrote the file.
class Crc32 {
 public:
  static uint32_t Of(std::string_view bytes);
};

}  // namespace sky
