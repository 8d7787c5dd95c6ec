/*
 * Finds table texts in the current language and fills in their arguments. A Word is looked up anew
 * at each read, so SetLanguage affects later reads but not strings already built. Counted texts
 * pass through PluralClass, Form and FormatList in turn.
 */
#include "platform/text/words.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <atomic>

#include "platform/core/log.h"
#include "platform/text/culture.h"
#include "platform/text/word_table.h"

namespace sky {
namespace {

// Shared by all threads; the relaxed accesses give a whole value but no ordering with other
// memory.
std::atomic<Language> g_language{Languages::kDefault};

}  // namespace

std::string Word::str() const {
  return std::string(view());
}

std::string_view Word::view() const {
  return Words::Text(id_);
}

Language Words::language() {
  return g_language.load(std::memory_order_relaxed);
}

void Words::SetLanguage(Language language) {
  g_language.store(language, std::memory_order_relaxed);
}

const Words::Entry& Words::EntryOf(WordId id) {
  const auto index = static_cast<size_t>(id);
  // Entries are found by position, not by their id field. An id past the end falls back to entry
  // 0, so the table must not be empty.
  return WordTable::Entries()[index < WordTable::Entries().size() ? index : 0];
}

std::string_view Words::Text(WordId id) {
  return Text(id, language());
}

std::string_view Words::Text(WordId id, Language language) {
  const Entry& entry = EntryOf(id);
  return language == Language::Russian ? entry.russian : entry.english;
}

size_t Words::PluralClass(Language language, int64_t count) {
  // Negating as unsigned is defined even for the smallest int64, whose magnitude has no signed
  // form.
  const uint64_t n = count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
  if (language == Language::English) return n == 1 ? 0 : 1;
  const uint64_t last = n % 10, lastTwo = n % 100;
  // The last two digits set the teens apart: 21 gives 0 but 111 gives 2, and 22 gives 1 but 112
  // gives 2.
  if (last == 1 && lastTwo != 11) return 0;
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return 1;
  return 2;
}

std::string_view Words::Form(std::string_view text, size_t index) {
  for (size_t i = 0; i < index; ++i) {
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  return text.substr(0, text.find('|'));
}

std::string Words::FormatList(std::string_view pattern, std::span<const std::string> args) {
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  // Arguments are all strings, so a numeric spec such as "{0:d}" throws and ends in the catch
  // below.
  for (const std::string& arg : args) store.push_back(arg);
  try {
    return fmt::vformat(fmt::string_view(pattern.data(), pattern.size()), store);
  } catch (const fmt::format_error& error) {
    Log::Error("Text " + Log::Quote(pattern) + " cannot be formatted: " + error.what());
    return std::string(pattern);
  }
}

std::string Words::ArgText(int64_t number) {
  return Culture::FormatInt(number);
}

}  // namespace sky
