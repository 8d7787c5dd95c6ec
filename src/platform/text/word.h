#pragma once

#include <string>
#include <string_view>

#include "platform/text/word_id.h"

namespace sky {

// One text of the game's string table, named when the game is built and read in the language the
// player has at the moment it is read. It stands where a text constant stood: it turns into the text
// itself, so a label set from it shows the player's language.
class Word {
 public:
  constexpr explicit Word(WordId id) : id_(id) {}

  constexpr WordId id() const { return id_; }
  std::string str() const;
  // The text in the table itself, which lives as long as the game.
  std::string_view view() const;
  operator std::string() const { return str(); }  // NOLINT(google-explicit-constructor)

  friend bool operator==(const std::string& text, Word word) { return text == word.str(); }

 private:
  WordId id_;
};

}  // namespace sky
