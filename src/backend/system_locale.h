#pragma once

#include <string>

namespace sky {

// The locale the player's system prefers most, as it names it ("ru-RU", "en_GB"): the browser's
// first language (navigator.languages), on the desktop the system's preferred locales (the
// environment's LANG and its kin on Linux). Empty when the system names none.
class SystemLocale {
 public:
  static std::string Preferred();
};

}  // namespace sky
