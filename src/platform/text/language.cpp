/*
 * Picks a language from a locale name or code and gives its code, name and alternate. Locale
 * matching is loose and falls back to English, while code matching is exact and can fail.
 */
#include "platform/text/language.h"

#include <cctype>

namespace sky {

Language Languages::FromLocale(std::string_view locale) {
  // A third character must be a separator, so "RU_ru" matches but "run" does not. The casts keep
  // tolower defined for bytes above 127.
  const bool russian =
      locale.size() >= 2 && std::tolower(static_cast<unsigned char>(locale[0])) == 'r' &&
      std::tolower(static_cast<unsigned char>(locale[1])) == 'u' &&
      (locale.size() == 2 || locale[2] == '-' || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
  return russian ? Language::Russian : Language::English;
}

std::string_view Languages::Code(Language language) {
  return language == Language::Russian ? "ru" : "en";
}

std::optional<Language> Languages::FromCode(std::string_view code) {
  if (code == "en") return Language::English;
  if (code == "ru") return Language::Russian;
  return std::nullopt;
}

std::string_view Languages::NativeName(Language language) {
  return language == Language::Russian ? "Русский" : "English";
}

Language Languages::Next(Language language) {
  return language == Language::Russian ? Language::English : Language::Russian;
}

}  // namespace sky
