#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sky {

// Breaks a text for a label, which does not break lines itself: greedily at spaces, so that no line
// is longer than `width` characters (UTF-8 sequences count as one); a word longer than a line (a
// file's path) breaks after a '/' where it has one, else where the line is full. A "\n" in the text
// always breaks.
class TextLines {
 public:
  static std::string Wrap(std::string_view text, size_t width);
  // A text wrapped before, its lines joined again and wrapped at `width`.
  static std::string Rewrap(std::string_view text, size_t width);
};

}  // namespace sky
