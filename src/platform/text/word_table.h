#pragma once

#include <span>

#include "platform/text/words.h"

namespace sky {

// Every entry of the string table, in the order of WordId.
class WordTable {
 public:
  static std::span<const Words::Entry> Entries();
};

}  // namespace sky
