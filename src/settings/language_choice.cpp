/*
 * Turns a stored language code into a choice, with an empty optional as the signal to fall back on
 * the system's locale.
 */
#include "settings/language_choice.h"

#include "city_data/preference_keys.h"
#include "platform/storage/preference_store.h"

namespace sky {

Language LanguageChoice::Choose(const PreferenceStore& prefs, std::string_view systemLocale) {
  // value_or takes a ready value, so the locale is looked up even when a kept choice wins.
  return Kept(prefs).value_or(Languages::FromLocale(systemLocale));
}

std::optional<Language> LanguageChoice::Kept(const PreferenceStore& prefs) {
  if (!prefs.HasKey(PreferenceKeys::kLanguage)) return std::nullopt;
  return Languages::FromCode(prefs.GetString(PreferenceKeys::kLanguage));
}

void LanguageChoice::Keep(PreferenceStore& prefs, Language language) {
  prefs.SetString(PreferenceKeys::kLanguage, Languages::Code(language));
  prefs.Save();
}

}  // namespace sky
