#pragma once

#include <optional>
#include <string_view>

#include "platform/text/language.h"

namespace sky {

class PreferenceStore;

// Which language the game speaks: the player's choice kept under "Language" when there is one, else
// the system's (the desktop's preferred locale, the browser's first language), English for any
// language the game does not speak.
class LanguageChoice {
 public:
  static Language Choose(const PreferenceStore& prefs, std::string_view systemLocale);
  // The kept choice alone; nullopt while the player has chosen none (or the stored code is unknown).
  static std::optional<Language> Kept(const PreferenceStore& prefs);
  // Keeps the player's choice and flushes the store.
  static void Keep(PreferenceStore& prefs, Language language);
};

}  // namespace sky
