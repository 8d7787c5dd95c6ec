/*
 * Wraps text by handling each part between line breaks on its own, measuring in characters but
 * cutting at byte offsets. Wrap walks the parts, WrapLine packs their words, and Pieces cuts up
 * words that no line can hold, whose pieces are then placed like words. Rewrap turns every break
 * into a space first, so deliberate breaks go too.
 */
#include "platform/text/text_lines.h"

#include <algorithm>
#include <vector>

namespace sky {
namespace {

// Characters, not bytes: continuation bytes of UTF-8 count for nothing.
size_t Length(std::string_view text) {
  size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;
  return n;
}

// The byte offset after `chars` characters.
size_t Offset(std::string_view text, size_t chars) {
  size_t i = 0;
  for (size_t seen = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
      // Stops on the first byte of the next character, so a cut never splits a UTF-8 sequence.
      if (seen == chars) break;
      ++seen;
    }
  }
  return i;
}

// A word too long for any line, in pieces of at most `width`, broken after a '/' when one is there.
std::vector<std::string_view> Pieces(std::string_view word, size_t width) {
  std::vector<std::string_view> pieces;
  while (Length(word) > width) {
    const size_t full = Offset(word, width);
    const size_t slash = word.substr(0, full).rfind('/');
    // A slash at the very start does not count, or a lone "/" would become a piece.
    const size_t cut = slash != std::string_view::npos && slash > 0 ? slash + 1 : full;
    pieces.push_back(word.substr(0, cut));
    word.remove_prefix(cut);
  }
  if (!word.empty()) pieces.push_back(word);
  return pieces;
}

void WrapLine(std::string_view line, size_t width, std::string& out) {
  size_t used = 0;
  auto add = [&](std::string_view piece) {
    const size_t length = Length(piece);
    // The 1 is the joining space: at width 7, "abc" and "def" just fit as 3 + 1 + 3.
    if (used > 0 && used + 1 + length > width) {
      out += '\n';
      used = 0;
    } else if (used > 0) {
      out += ' ';
      ++used;
    }
    out += piece;
    used += length;
  };
  while (!line.empty()) {
    const size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    // Runs of spaces yield empty words; skipping them collapses each run to one space.
    if (!word.empty()) {
      if (Length(word) > width) {
        for (const std::string_view piece : Pieces(word, width)) add(piece);
      } else {
        add(word);
      }
    }
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
}

}  // namespace

std::string TextLines::Wrap(std::string_view text, size_t width) {
  // With width 0, Pieces would cut off nothing and never finish.
  if (width == 0) width = 1;
  std::string out;
  while (true) {
    const size_t end = text.find('\n');
    WrapLine(text.substr(0, end), width, out);
    if (end == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

std::string TextLines::Rewrap(std::string_view text, size_t width) {
  std::string joined(text);
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  return Wrap(joined, width);
}

}  // namespace sky
