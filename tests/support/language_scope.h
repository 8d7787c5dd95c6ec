#pragma once

#include "platform/text/language.h"
#include "platform/text/words.h"

namespace sky {

// Reads every text in `language` while it lives, then gives the game back the language it had, so a
// test in Russian leaves the next one in English.
class LanguageScope {
 public:
  explicit LanguageScope(Language language) : before_(Words::language()) { Words::SetLanguage(language); }
  ~LanguageScope() { Words::SetLanguage(before_); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  Language before_;
};

}  // namespace sky
