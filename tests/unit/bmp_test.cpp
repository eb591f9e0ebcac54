#include "wallpaper/bmp.h"
#include "tests/support/whole_image.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

TEST(EncodeBmpTest, WritesHeadersAndPaddedBottomUpRows) {
  Image image(2, 2);
  image.at(0, 0) = MakePixel(0x11, 0x22, 0x33);  // top left
  image.at(1, 0) = MakePixel(0x44, 0x55, 0x66);
  image.at(0, 1) = MakePixel(0x77, 0x88, 0x99);  // bottom left
  image.at(1, 1) = MakePixel(0xAA, 0xBB, 0xCC);
  const std::vector<uint8_t> b = EncodeBmp(image);
  ASSERT_EQ(b.size(), 54u + 2 * 8);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le32(b, 2), 70u);     // file size
  EXPECT_EQ(Le32(b, 6), 0u);      // reserved
  EXPECT_EQ(Le32(b, 10), 54u);    // pixel data offset
  EXPECT_EQ(Le32(b, 14), 40u);    // BITMAPINFOHEADER
  EXPECT_EQ(Le32(b, 18), 2u);     // width
  EXPECT_EQ(Le32(b, 22), 2u);     // height, positive: bottom-up
  EXPECT_EQ(Le16(b, 26), 1u);     // planes
  EXPECT_EQ(Le16(b, 28), 24u);    // bits per pixel
  EXPECT_EQ(Le32(b, 30), 0u);     // BI_RGB
  EXPECT_EQ(Le32(b, 34), 16u);    // image size
  EXPECT_EQ(Le32(b, 46), 0u);     // colours used
  const std::vector<uint8_t> rows(b.begin() + 54, b.end());
  const std::vector<uint8_t> expected = {
      0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0,  // bottom row first, blue green red
      0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0,
  };
  EXPECT_EQ(rows, expected);
}

TEST(EncodeBmpTest, ReadsBackPixelForPixelAtEveryPadding) {
  for (int width = 1; width <= 5; ++width) {
    Image image(width, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) image.at(x, y) = MakePixel(x * 50, y * 90, 255 - x - y);
    const std::vector<uint8_t> bytes = EncodeBmp(image);
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    EXPECT_EQ(bytes.size(), 54 + 3 * stride);
    Image back;
    ASSERT_TRUE(DecodeBmp(bytes, back)) << width;
    EXPECT_EQ(back.width, width);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, image.pixels) << width;
  }
}

TEST(EncodeBmpTest, EmptyImageGivesNoFile) {
  EXPECT_TRUE(EncodeBmp(Image()).empty());
  EXPECT_TRUE(EncodeBmp(Image(0, 5)).empty());
}

TEST(DecodeBmpTest, RefusesDamagedFiles) {
  const std::vector<uint8_t> good = EncodeBmp(Image(3, 2, MakePixel(1, 2, 3)));
  Image keep(1, 1, 42);
  auto refused = [&](std::vector<uint8_t> bytes) {
    const bool ok = DecodeBmp(bytes, keep);
    return !ok && keep.width == 1 && keep.pixels[0] == 42;
  };
  EXPECT_TRUE(refused({}));
  EXPECT_TRUE(refused(std::vector<uint8_t>(good.begin(), good.end() - 1)));  // one byte short
  auto bad = good;
  bad[0] = 'X';
  EXPECT_TRUE(refused(bad));
  bad = good;
  bad[28] = 8;  // palette bitmaps are not ours
  EXPECT_TRUE(refused(bad));
  bad = good;
  bad[25] = 0x7F;  // an enormous height the file does not hold
  EXPECT_TRUE(refused(bad));
}

TEST(DecodeBmpTest, ReadsTopDownRows) {
  Image image(2, 2);
  image.at(0, 0) = MakePixel(1, 2, 3);
  image.at(1, 1) = MakePixel(4, 5, 6);
  std::vector<uint8_t> bytes = EncodeBmp(image);
  // Turn it into a top-down file: negative height, rows swapped.
  const uint32_t minusTwo = uint32_t(-2);
  for (int i = 0; i < 4; ++i) bytes[22 + i] = uint8_t(minusTwo >> (8 * i));
  std::vector<uint8_t> rows(bytes.begin() + 54, bytes.end());
  std::copy(rows.begin() + 8, rows.end(), bytes.begin() + 54);
  std::copy(rows.begin(), rows.begin() + 8, bytes.begin() + 62);
  Image back;
  ASSERT_TRUE(DecodeBmp(bytes, back));
  EXPECT_EQ(back.pixels, image.pixels);
}

}  // namespace
}  // namespace vistrel
