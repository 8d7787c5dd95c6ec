/*
 * Checks pictures held in memory as four bytes a pixel: turning the row order round, reading a
 * pixel outside the picture, and a round trip through a PNG file. Gradient builds the input and
 * also the expected values, and ImageFiles gives each file test its own folder, made before the
 * test and deleted after it.
 */
#include "backend/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

namespace sky {
namespace {

Image Gradient(int w, int h) {
  Image image;
  image.width = w;
  image.height = h;
  // Rows one after another, x running fastest: pixel (2, 3) holds 20, 60, 7, 255. The casts wrap
  // past 255, so x = 26 gives 4.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (uint8_t v : {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 20), uint8_t{7}, uint8_t{255}})
        image.rgba.push_back(v);
  return image;
}

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("skylift_image_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST(Image, FlipRowsReversesTheRowOrder) {
  for (int h : {1, 2, 3, 4}) {
    Image image = Gradient(3, h);
    image.FlipRows();
    // With three rows, row 0 must hold the old row 2 while the middle row stays; odd and even
    // heights are both tried.
    for (int y = 0; y < h; ++y) EXPECT_EQ(image.At(1, y), Gradient(3, h).At(1, h - 1 - y)) << h << " rows";
  }
  EXPECT_EQ(Gradient(2, 2).At(5, 0), glm::u8vec4(0)) << "outside the picture";
}

TEST_F(ImageFiles, PngKeepsEveryPixel) {
  const Image image = Gradient(5, 4);
  const auto path = dir_ / "picture.png";
  ASSERT_TRUE(image.WritePng(path));
  const auto read = Image::ReadPng(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 5);
  EXPECT_EQ(read->height, 4);
  EXPECT_EQ(read->rgba, image.rgba);
}

TEST_F(ImageFiles, BadFilesAreErrorLines) {
  LogCapture log;
  EXPECT_FALSE(Image::ReadPng(dir_ / "missing.png"));
  std::ofstream(dir_ / "text.png") << "not a picture";
  EXPECT_FALSE(Image::ReadPng(dir_ / "text.png"));
  EXPECT_FALSE(Image{}.WritePng(dir_ / "empty.png"));
  EXPECT_FALSE(Gradient(2, 2).WritePng(dir_ / "no" / "such" / "folder.png"));
  // One error line for each failed call above.
  EXPECT_EQ(log.ErrorCount(), 4);
}

}  // namespace
}  // namespace sky
