#include "backend/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace sky {
namespace {

using Face = FontAtlas::Face;

TEST(FontAtlas, DecodesUtf8AndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"Ab", U"Ab"},
      {"\xD0\x99\xD1\x8F", U"\u0419\u044F"},  // Cyrillic
      {"\xE2\x82\xAC", U"\u20AC"},            // three bytes
      {"\xF0\x9F\x98\x80", U"\U0001F600"},    // four bytes
      {"\x80"
       "a",
       U"\uFFFDa"},                             // a stray continuation byte
      {"a\xD0", U"a\uFFFD"},                    // cut off at the end
      {"\xC0\x80", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xD0"
       "A",
       U"\uFFFDA"},  // a lead byte without its continuation
  };
  for (const Case& c : cases) {
    std::u32string decoded;
    for (size_t i = 0; i < c.text.size();) decoded += FontAtlas::NextCodepoint(c.text, i);
    EXPECT_EQ(decoded, c.expected) << c.text;
  }
}

class FontAtlasBaked : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::filesystem::exists(FontAtlas::DefaultPath(Face::Regular))) return;
    atlas_ = new FontAtlas();
    std::string error;
    ASSERT_TRUE(
        atlas_->Load(FontAtlas::DefaultPath(Face::Regular), FontAtlas::DefaultPath(Face::Bold), &error))
        << error;
  }
  static void TearDownTestSuite() {
    delete atlas_;
    atlas_ = nullptr;
  }
  void SetUp() override {
    if (!atlas_) GTEST_SKIP() << "no DejaVu font on this machine (fonts-dejavu-core)";
  }
  // Coverage inside a glyph's box in the bitmap.
  static int InkOf(const FontAtlas::Glyph& g) {
    const glm::ivec2 size = atlas_->size();
    int ink = 0;
    for (int y = static_cast<int>(g.uvMin.y * size.y); y < static_cast<int>(g.uvMax.y * size.y); ++y)
      for (int x = static_cast<int>(g.uvMin.x * size.x); x < static_cast<int>(g.uvMax.x * size.x); ++x)
        ink += atlas_->pixels()[static_cast<size_t>(y) * size.x + x] > 128 ? 1 : 0;
    return ink;
  }
  static FontAtlas* atlas_;
};
FontAtlas* FontAtlasBaked::atlas_ = nullptr;

TEST_F(FontAtlasBaked, HoldsLatinCyrillicAndSignsWithInk) {
  for (char32_t c : {U'A', U'g', U'7', U'Ж', U'я', U'Ё', U'€', U'—', U'«', U'№'}) {
    EXPECT_TRUE(atlas_->Has(Face::Regular, c)) << static_cast<uint32_t>(c);
    EXPECT_TRUE(atlas_->Has(Face::Bold, c)) << static_cast<uint32_t>(c);
    EXPECT_GT(InkOf(atlas_->Get(Face::Regular, c)), 20) << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(InkOf(atlas_->Get(Face::Regular, U' ')), 0);
}

TEST_F(FontAtlasBaked, UnknownCharacterShowsAsQuestionMark) {
  const FontAtlas::Glyph& unknown = atlas_->Get(Face::Regular, U'\U0001F600');
  const FontAtlas::Glyph& question = atlas_->Get(Face::Regular, U'?');
  EXPECT_EQ(unknown.uvMin, question.uvMin);
  EXPECT_EQ(unknown.advance, question.advance);
  EXPECT_FALSE(atlas_->Has(Face::Regular, U'\U0001F600'));
}

TEST_F(FontAtlasBaked, WidthsAddUpAndBoldIsWider) {
  EXPECT_FLOAT_EQ(atlas_->Width(Face::Regular, "Wi"),
                  atlas_->Width(Face::Regular, "W") + atlas_->Width(Face::Regular, "i"));
  EXPECT_LT(atlas_->Width(Face::Regular, "iiii"), atlas_->Width(Face::Regular, "WWWW"));
  EXPECT_GT(atlas_->Width(Face::Bold, "Строительство"), atlas_->Width(Face::Regular, "Строительство"));
  EXPECT_EQ(atlas_->Width(Face::Regular, ""), 0.0f);
  // A line is the bake size from ascent to descent.
  EXPECT_NEAR(atlas_->ascent(Face::Regular) - atlas_->descent(Face::Regular), FontAtlas::kBakeSize, 0.5f);
}

TEST(FontAtlas, HalfSizeAveragesEachTwoByTwoBlock) {
  struct Case {
    const char* name;
    glm::ivec2 size;
    std::vector<uint8_t> coverage;
    glm::ivec2 halfSize;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      // Rows run left to right: (0+255+0+255)/4 rounds to 128, (10+20+30+41)/4 rounds to 25.
      {"two blocks", {4, 2}, {0, 255, 10, 20, 0, 255, 30, 41}, {2, 1}, {128, 25}},
      {"rounds half up", {2, 2}, {1, 1, 0, 0}, {1, 1}, {1}},
      {"full and empty stay so", {2, 4}, {255, 255, 255, 255, 0, 0, 0, 0}, {1, 2}, {255, 0}},
      // An odd edge: the last column is its own neighbour at width 1, left out at width 3.
      {"one column", {1, 4}, {100, 200, 0, 50}, {1, 2}, {150, 25}},
      {"odd width", {3, 2}, {0, 40, 255, 80, 120, 255}, {1, 1}, {60}},
      {"one texel", {1, 1}, {77}, {1, 1}, {77}},
      // A bitmap shorter than its size: blank, never a read past the end.
      {"short input", {4, 4}, {255, 255}, {2, 2}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> half = FontAtlas::HalfSize(c.coverage, c.size);
    EXPECT_EQ(half.size(), static_cast<size_t>(c.halfSize.x * c.halfSize.y)) << c.name;
    EXPECT_EQ(half, c.expected) << c.name;
  }
}

TEST_F(FontAtlasBaked, MipLevelsKeepTheInkWhereTheGlyphsAre) {
  // Each level holds the same coverage on a quarter of the texels, and a glyph's ink stays in its
  // box: a wrong row stride or a shifted block would move or lose it.
  const auto inkIn = [](const std::vector<uint8_t>& pixels, glm::ivec2 size, glm::ivec2 lo, glm::ivec2 hi) {
    double sum = 0.0;
    for (int y = std::max(lo.y, 0); y < std::min(hi.y, size.y); ++y)
      for (int x = std::max(lo.x, 0); x < std::min(hi.x, size.x); ++x)
        sum += pixels[static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)];
    return sum;
  };
  std::vector<uint8_t> level = atlas_->pixels();
  glm::ivec2 size = atlas_->size();
  const double total = inkIn(level, size, {0, 0}, size);
  const FontAtlas::Glyph& w = atlas_->Get(Face::Bold, U'W');
  const glm::ivec2 lo(glm::vec2(size) * w.uvMin), hi(glm::vec2(size) * w.uvMax);
  const double glyph = inkIn(level, size, lo, hi);
  ASSERT_GT(glyph, 0.0);
  for (int step = 1; step <= 3; ++step) {
    level = FontAtlas::HalfSize(level, size);
    size /= 2;
    ASSERT_EQ(level.size(), static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    const double scale = static_cast<double>(1 << (2 * step));
    EXPECT_NEAR(inkIn(level, size, {0, 0}, size) * scale / total, 1.0, 0.02) << "level " << step;
    // The box rounded outward to whole texels; from the third level on, neighbours share them.
    if (step > 2) continue;
    const int d = 1 << step;
    const double inBox = inkIn(level, size, lo / d, (hi + d - 1) / d) * scale;
    EXPECT_NEAR(inBox / glyph, 1.0, 0.05) << "level " << step;
  }
}

TEST(FontAtlas, MissingFontIsAnErrorAndBoldFallsBackToRegular) {
  FontAtlas atlas;
  std::string error;
  EXPECT_FALSE(atlas.Load("/no/such/font.ttf", "/no/such/bold.ttf", &error));
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
  EXPECT_FALSE(atlas.loaded());
  EXPECT_EQ(atlas.Get(Face::Regular, U'A').advance, 0.0f) << "an empty atlas answers with an empty glyph";
  if (!std::filesystem::exists(FontAtlas::DefaultPath(Face::Regular))) return;
  ASSERT_TRUE(atlas.Load(FontAtlas::DefaultPath(Face::Regular), "/no/such/bold.ttf", &error));
  EXPECT_FLOAT_EQ(atlas.Width(Face::Bold, "Skylift"), atlas.Width(Face::Regular, "Skylift"));
}

}  // namespace
}  // namespace sky
