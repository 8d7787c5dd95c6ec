/*
 * Checks the table of texts in English and Russian and the functions that pick, fill and count
 * them. PlacesOf and FormsOf read a raw text on their own, so the table is measured without
 * relying on Words for it. The language is shared state: LanguageScope switches it to Russian for
 * one block, and the tests outside such a block expect English.
 */
#include "platform/text/words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/text/language.h"
#include "platform/text/word_table.h"
#include "support/language_scope.h"

namespace sky {
namespace {

// The numbered places "{0}", "{1}"... a text holds.
std::set<std::string> PlacesOf(std::string_view text) {
  // A set ignores order and repeats, so a translation may move its places around and still match.
  std::set<std::string> places;
  for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const size_t close = text.find('}', open);
    // A brace that is never closed does not count as a place.
    if (close != std::string_view::npos) places.insert(std::string(text.substr(open, close - open + 1)));
  }
  return places;
}

size_t FormsOf(std::string_view text) {
  size_t forms = 1;
  for (char c : text) forms += c == '|' ? 1 : 0;
  return forms;
}

TEST(Words, EveryEntryHasBothLanguagesWithTheSamePlacesAndItsPluralForms) {
  for (const Words::Entry& entry : WordTable::Entries()) {
    const auto id = static_cast<int>(entry.id);
    EXPECT_EQ(PlacesOf(entry.english), PlacesOf(entry.russian)) << id << " " << entry.english;
    EXPECT_EQ(FormsOf(entry.english), entry.counted ? 2u : 1u) << id << " " << entry.english;
    EXPECT_EQ(FormsOf(entry.russian), entry.counted ? 3u : 1u) << id << " " << entry.russian;
    // Neither an empty text nor one of spaces alone passes.
    EXPECT_NE(entry.russian.find_first_not_of(" "), std::string_view::npos) << id;
    // Every text formats in both languages with as many arguments as it has places.
    const std::string args[] = {"a", "b", "c", "d"};
    // A missing argument writes an error, so an empty log shows that the English places suffice
    // for each form in both languages. The list holds four arguments, and an entry with more
    // places needs a longer one, as first() must not ask for more than there are.
    LogCapture log;
    for (const std::string_view text : {entry.english, entry.russian})
      for (size_t form = 0; form < FormsOf(text); ++form)
        Words::FormatList(Words::Form(text, form), std::span(args).first(PlacesOf(entry.english).size()));
    EXPECT_TRUE(log.lines().empty()) << id << " " << entry.english;
  }
}

// English uses form 0 for one and form 1 for the rest. Russian goes by the last digits: 21 and 101
// take form 0, 22 takes form 1, but 11 to 14 and 111 take form 2. The sign does not matter, and
// INT64_MIN, whose positive value does not fit in int64_t, ends in 08 and takes form 2.
TEST(Words, PluralClassesOfEachLanguage) {
  struct Case {
    int64_t count;
    size_t english;
    size_t russian;
  };
  const Case cases[] = {{0, 1, 2},   {1, 0, 0},   {2, 1, 1},    {4, 1, 1},  {5, 1, 2},  {11, 1, 2},
                        {12, 1, 2},  {14, 1, 2},  {21, 1, 0},   {22, 1, 1}, {25, 1, 2}, {101, 1, 0},
                        {111, 1, 2}, {112, 1, 2}, {1001, 1, 0}, {-1, 0, 0}, {-3, 1, 1}, {INT64_MIN, 1, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(Words::PluralClass(Language::English, c.count), c.english) << c.count;
    EXPECT_EQ(Words::PluralClass(Language::Russian, c.count), c.russian) << c.count;
  }
}

TEST(Words, CountedAndFormattedTextsReadInTheLanguageOfTheMoment) {
  EXPECT_EQ(Words::Count(WordId::kBlocksCount, 1), "1 block");
  EXPECT_EQ(Words::Count(WordId::kBlocksCount, 12), "12 blocks");
  EXPECT_EQ(Words::Format(WordId::kInfoCitizens, 40, 60), "Citizens: 40 / 60");
  // Built once and converted three times: the text is looked up at each conversion, so the same
  // object follows the language into the block and back.
  const Word perfect(WordId::kPerfect);
  EXPECT_EQ(std::string(perfect), "Perfect!");
  {
    const LanguageScope russian(Language::Russian);
    EXPECT_EQ(Words::Count(WordId::kBlocksCount, 1), "1 блок");
    EXPECT_EQ(Words::Count(WordId::kBlocksCount, 2), "2 блока");
    EXPECT_EQ(Words::Count(WordId::kBlocksCount, 5), "5 блоков");
    EXPECT_EQ(Words::Count(WordId::kBlocksCount, 21), "21 блок");
    EXPECT_EQ(Words::Count(WordId::kBlocksCount, 12345), "12345 блоков");
    // Arguments of any kind, each language putting them in its own order.
    EXPECT_EQ(Words::Format(WordId::kInterruptedText, 3, Words::Count(WordId::kBlocksOf, 5)),
              "Игра остановилась, когда ваше здание типа 3 из 5 блоков ещё не было достроено.");
    EXPECT_EQ(Words::Format(WordId::kLanguageName, Word(WordId::kOn)), "Язык: Вкл.");
    EXPECT_EQ(std::string(perfect), "Идеально!");
  }
  EXPECT_EQ(std::string(perfect), "Perfect!");
}

TEST(Words, AMissingArgumentWritesAnErrorAndShowsThePattern) {
  LogCapture log;
  // The given 40 is not filled in either: one missing argument leaves the whole pattern as it is.
  EXPECT_EQ(Words::Format(WordId::kInfoCitizens, 40), "Citizens: {0} / {1}");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  // A form past the last one is the last.
  EXPECT_EQ(Words::Form("a|b", 5), "b");
  EXPECT_EQ(Words::Form("plain", 2), "plain");
}

TEST(Languages, LocalesCodesAndNames) {
  struct Case {
    const char* locale;
    Language language;
  };
  // Only "ru" in any case, alone or followed by a separator, means Russian, so "rus" and "r" fall
  // to English like any other locale here.
  const Case cases[] = {
      {"ru", Language::Russian},       {"ru-RU", Language::Russian}, {"RU_ru.UTF-8", Language::Russian},
      {"ru@latin", Language::Russian}, {"en-US", Language::English}, {"", Language::English},
      {"r", Language::English},        {"rus", Language::English},   {"C.UTF-8", Language::English},
      {"de-DE", Language::English},    {"uk-UA", Language::English}};
  for (const Case& c : cases) EXPECT_EQ(Languages::FromLocale(c.locale), c.language) << c.locale;
  for (const Language language : {Language::English, Language::Russian}) {
    EXPECT_EQ(Languages::FromCode(Languages::Code(language)), language);
    EXPECT_NE(Languages::Next(language), language);
  }
  // Unlike FromLocale, FromCode takes only the exact code and has no fallback language.
  EXPECT_EQ(Languages::FromCode("ru-RU"), std::nullopt);
  EXPECT_EQ(Languages::FromCode(""), std::nullopt);
  EXPECT_EQ(Languages::NativeName(Language::Russian), "Русский");
}

}  // namespace
}  // namespace sky
