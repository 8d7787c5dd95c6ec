/*
 * Checks TextLines::Wrap, which breaks text into lines of at most the given number of letters,
 * against a table of expected lines.
 */
#include "platform/text/text_lines.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(TextLines, BreaksAtSpacesAndLongPathsAfterASlash) {
  struct Case {
    const char* text;
    size_t width;
    const char* lines;
  };
  // The spaces at a break vanish, even two of them. A piece without spaces is cut after a slash
  // or, failing that, at the full width. Width 0 leaves the text whole.
  const Case cases[] = {
      {"short", 10, "short"},
      {"Stage 4, 23 buildings, 18,240 coins", 20, "Stage 4, 23\nbuildings, 18,240\ncoins"},
      {"one two  three", 7, "one two\nthree"},
      {"kept\nas it is", 30, "kept\nas it is"},
      {"/home/player/Downloads/skylift-city-2026-12-30.json", 24,
       "/home/player/Downloads/\nskylift-city-2026-12-30.\njson"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      // Letters of more than one byte count once each.
      {"Город у моря", 6, "Город\nу моря"},
      {"", 5, ""},
      {"x", 0, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLines::Wrap(c.text, c.width), c.lines) << c.text;
}

}  // namespace
}  // namespace sky
