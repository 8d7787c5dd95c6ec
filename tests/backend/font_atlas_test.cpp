#include "backend/font_atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
