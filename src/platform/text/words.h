#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/language.h"
#include "platform/text/word.h"
#include "platform/text/word_id.h"

namespace sky {

// The game's string table: every text the player reads, in each language, keyed by its WordId
// (platform/text/word_table.cpp). Log lines are not in it: they are written for whoever reads the log
// and stay the same in every language.
//
// A text may hold numbered arguments, "{0}", "{1}" (an order each language chooses for itself);
// numbers are written by Culture, the same digits in every language. A counted text holds one form per
// plural class of its language, split by '|': English "one|other", Russian "one|few|many" ("1 блок",
// "2 блока", "5 блоков"); "{0}" in it is the count.
class Words {
 public:
  struct Entry {
    WordId id;
    bool counted;
    std::string_view english;
    std::string_view russian;
  };

  // The language every text is read in; English until the game sets the player's.
  static Language language();
  static void SetLanguage(Language language);

  static std::string_view Text(WordId id);
  static std::string_view Text(WordId id, Language language);
  static const Entry& EntryOf(WordId id);

  // The text with its arguments in place: numbers, texts, or other words.
  template <typename... Args>
  static std::string Format(WordId id, const Args&... args) {
    const std::string list[] = {std::string(), ArgText(args)...};
    return FormatList(Text(id), std::span(list).subspan(1));
  }

  // The form of a counted text for `count`, with the count as "{0}" and the other arguments after it.
  template <typename... Args>
  static std::string Count(WordId id, int64_t count, const Args&... args) {
    const std::string list[] = {ArgText(count), ArgText(args)...};
    return FormatList(Form(Text(id), PluralClass(language(), count)), list);
  }

  // The same with the count written as `shown` ("18,240").
  static std::string CountShown(WordId id, int64_t count, std::string_view shown) {
    return CountShown(id, count, shown, language());
  }
  static std::string CountShown(WordId id, int64_t count, std::string_view shown, Language in) {
    const std::string list[] = {std::string(shown)};
    return FormatList(Form(Text(id, in), PluralClass(in, count)), list);
  }

  // The plural class of a count: English 0 "one" (1), 1 "other"; Russian 0 "one" (1, 21, 101),
  // 1 "few" (2-4, 22-24), 2 "many" (0, 5-20, 11-14, 25...).
  static size_t PluralClass(Language language, int64_t count);
  // Form `index` of a counted text; the last form where it has fewer.
  static std::string_view Form(std::string_view text, size_t index);
  // Puts the arguments into their places. A pattern that cannot be read writes an error line and
  // gives the pattern as it is, so a broken entry still shows something.
  static std::string FormatList(std::string_view pattern, std::span<const std::string> args);

 private:
  static std::string ArgText(int64_t number);
  static std::string ArgText(std::string_view text) { return std::string(text); }
  static std::string ArgText(const char* text) { return std::string(text); }
  static std::string ArgText(const std::string& text) { return text; }
  static std::string ArgText(Word word) { return word.str(); }
};

}  // namespace sky
