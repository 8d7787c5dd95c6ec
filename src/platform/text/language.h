#pragma once

#include <optional>
#include <string_view>

namespace sky {

// The languages the game speaks. English is the default; every text the player reads has a column for
// each (platform/text/word_table.cpp).
enum class Language { English, Russian };

class Languages {
 public:
  static constexpr Language kDefault = Language::English;

  // The language of a locale name as systems and browsers give it ("ru", "ru-RU", "ru_RU.UTF-8"):
  // Russian for "ru" in any region or spelling, English for anything else, the empty name included.
  static Language FromLocale(std::string_view locale);

  // The stored and typed code: "en", "ru".
  static std::string_view Code(Language language);
  // Reads a code back; anything else (an unknown or empty code) gives nullopt.
  static std::optional<Language> FromCode(std::string_view code);
  // The language's own name, as a player looks for it in a list: "English", "Русский".
  static std::string_view NativeName(Language language);
  // The other language of the two: what the settings' language button switches to.
  static Language Next(Language language);
};

}  // namespace sky
