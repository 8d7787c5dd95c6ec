/*
 * Checks how the game picks its language: a kept code it knows wins, otherwise the system's locale
 * decides, and English is the answer when neither names a known language. The tests work on
 * preference stores in memory, so no file is involved.
 */
#include "settings/language_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "city_data/preference_keys.h"
#include "platform/storage/preference_file.h"
#include "platform/storage/preference_store.h"

namespace sky {
namespace {

TEST(LanguageChoice, TheKeptChoiceComesFirstThenTheSystemsLocale) {
  struct Case {
    const char* kept;  // null: nothing kept
    const char* locale;
    Language chosen;
  };
  const Case cases[] = {
      {nullptr, "", Language::English},
      {nullptr, "ru-RU", Language::Russian},
      {nullptr, "en-GB", Language::English},
      {"ru", "en-US", Language::Russian},
      {"en", "ru-RU", Language::English},
      {"ru", "", Language::Russian},
      // A code the game does not know (a newer game's, a hand edit) falls back to the system.
      {"de", "ru", Language::Russian},
      {"", "de-DE", Language::English},
  };
  for (const Case& c : cases) {
    PreferenceMap stored;
    // A null leaves the key absent, which is a different case from a stored empty string; both
    // fall through to the locale.
    if (c.kept) stored[PreferenceKeys::kLanguage] = std::string(c.kept);
    const PreferenceStore prefs = PreferenceStore::InMemory(stored);
    EXPECT_EQ(LanguageChoice::Choose(prefs, c.locale), c.chosen)
        << (c.kept ? c.kept : "-") << " " << c.locale;
  }
}

TEST(LanguageChoice, KeepsTheCodeAndReadsItBack) {
  PreferenceStore prefs = PreferenceStore::InMemory({});
  EXPECT_EQ(LanguageChoice::Kept(prefs), std::nullopt);
  LanguageChoice::Keep(prefs, Language::Russian);
  EXPECT_EQ(prefs.GetString(PreferenceKeys::kLanguage), "ru");
  EXPECT_EQ(LanguageChoice::Kept(prefs), Language::Russian);
  LanguageChoice::Keep(prefs, Language::English);
  // The Russian locale makes this a real test of the kept choice, since English could not come
  // from the system here.
  EXPECT_EQ(LanguageChoice::Choose(prefs, "ru-RU"), Language::English);
}

}  // namespace
}  // namespace sky
