#include "platform/picture_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixtures/picture_bytes.h"

namespace vistrel {
namespace {

using Bytes = std::vector<uint8_t>;

template <size_t N>
Bytes Of(const unsigned char (&a)[N]) {
  return Bytes(a, a + N);
}

void Put16(Bytes& v, size_t at, uint32_t x) {
  v[at] = uint8_t(x);
  v[at + 1] = uint8_t(x >> 8);
}
void Put32(Bytes& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

// The two headers of a BMP without its pixels.
Bytes BmpHeader(uint32_t infoSize, int32_t width, int32_t height) {
  Bytes v(14 + infoSize, 0);
  v[0] = 'B';
  v[1] = 'M';
  Put32(v, 14, infoSize);
  if (infoSize == 12) {
    Put16(v, 18, uint32_t(width));
    Put16(v, 20, uint32_t(height));
  } else {
    Put32(v, 18, uint32_t(width));
    Put32(v, 22, uint32_t(height));
  }
  return v;
}

// Where a JPEG's frame header (SOF0 or SOF2) starts.
size_t FrameHeaderAt(const Bytes& jpeg) {
  for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i;
  }
  return 0;
}

// Where the first frame's descriptor of the two-frame GIF starts.
constexpr size_t kGifFrameAt = 0x34;

// A source that counts its reads, to show that no walk runs on for ever.
class CountingSource : public BufferSource {
 public:
  using BufferSource::BufferSource;
  bool ReadAt(uint64_t offset, void* buffer, size_t n) override {
    ++reads;
    return BufferSource::ReadAt(offset, buffer, n);
  }
  long reads = 0;
};

bool SizeOf(const Bytes& bytes, PictureSize& size) {
  BufferSource source(bytes.data(), bytes.size());
  return ReadPictureSize(source, size);
}

TEST(PictureHeaderTest, ReadsTheStatedSizeOfEachFormat) {
  const Bytes gifWiderFrame = {'G',  'I', 'F', '8',  '9',  'a',  2,    0,   2, 0,
                               0,    0,   0,   0x21, 0xFE, 2,    'h',  'i', 0,  // comment
                               0x2C, 0,   0,   0,    0,    0x2C, 0x01, 5,   0, 0};
  Bytes gifWithPalette = {'G', 'I', 'F', '8', '7', 'a', 7, 0, 9, 0, 0x81, 0, 0};
  gifWithPalette.resize(13 + 12, 0x2C);  // four colours, each byte a false descriptor
  gifWithPalette.insert(gifWithPalette.end(), {0x2C, 0, 0, 0, 0, 3, 0, 4, 0, 0});
  Bytes jpegWide = Of(testing::kQuadJpeg);
  const size_t sof = FrameHeaderAt(jpegWide);
  jpegWide[sof + 5] = 0xFF;  // height 65535
  jpegWide[sof + 6] = 0xFF;
  jpegWide[sof + 7] = 0x12;  // width 4660
  jpegWide[sof + 8] = 0x34;
  struct Case {
    const char* name;
    Bytes bytes;
    long long width, height;
  } cases[] = {
      {"bmp", BmpHeader(40, 5, 3), 5, 3},
      {"top-down bmp", BmpHeader(40, 5, -3), 5, 3},
      {"v5 bmp", BmpHeader(124, 6000, 4000), 6000, 4000},
      {"core bmp", BmpHeader(12, 3, 2), 3, 2},
      {"core bmp at its largest", BmpHeader(12, 65535, 65535), 65535, 65535},
      {"bmp of the lowest height", BmpHeader(40, 1, INT32_MIN), 1, 2147483648LL},
      {"bmp of negative width, as stated", BmpHeader(40, -7, 2), -7, 2},
      {"jpeg", Of(testing::kQuadJpeg), 16, 8},
      {"progressive jpeg", Of(testing::kQuadJpegProgressive), 16, 8},
      {"jpeg at its largest", jpegWide, 4660, 65535},
      {"jpeg with fill bytes and markers without length",
       {0xFF, 0xD8, 0xFF, 0x01, 0xFF, 0xD3, 0xFF, 0xFF, 0xC0, 0,
        11,   8,    0,    32,   0,    64,   1,    1,    0x11, 0},
       64,
       32},
      {"gif", Of(testing::kTwoFrameGif), 6, 4},
      {"gif frame wider than its screen", gifWiderFrame, 300, 5},
      {"gif after its colour table", gifWithPalette, 7, 9},
  };
  for (const Case& c : cases) {
    PictureSize size;
    ASSERT_TRUE(SizeOf(c.bytes, size)) << c.name;
    EXPECT_EQ(size.width, c.width) << c.name;
    EXPECT_EQ(size.height, c.height) << c.name;
  }
}

TEST(PictureHeaderTest, EmptyScreenOrFrameOfAGifStaysEmpty) {
  const Bytes emptyScreen = {'G', 'I',  'F', '8', '9', 'a', 0, 0, 2, 0, 0, 0,
                             0,   0x2C, 0,   0,   0,   0,   4, 0, 4, 0, 0};
  PictureSize size{9, 9};
  ASSERT_TRUE(SizeOf(emptyScreen, size));
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);
}

TEST(PictureHeaderTest, RefusesOtherFormatsDamageAndHeadersCutShort) {
  const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
  const Bytes scanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0};
  const Bytes endFirst = {0xFF, 0xD8, 0xFF, 0xD9};
  const Bytes noMarker = {0xFF, 0xD8, 0x00, 0xC0, 0, 11, 8, 0, 32, 0, 64};
  const Bytes lengthBelowTwo = {0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64};
  const Bytes gifNoFrame = {'G', 'I', 'F', '8', '7', 'a', 2, 0, 2, 0, 0, 0, 0, 0x3B};
  const Bytes gif88 = {'G', 'I', 'F',  '8', '8', 'a', 2, 0, 2, 0, 0,
                       0,   0,   0x2C, 0,   0,   0,   0, 2, 0, 2, 0};
  const Bytes bmpSmallInfo = BmpHeader(15, 5, 3);
  for (const Bytes& bytes : {png, scanFirst, endFirst, noMarker, lengthBelowTwo, gifNoFrame, gif88,
                             bmpSmallInfo, Bytes{'B'}, Bytes{}}) {
    PictureSize size;
    EXPECT_FALSE(SizeOf(bytes, size)) << std::string(bytes.begin(), bytes.end());
  }
  // Every cut before the end of the size fails; every cut after it succeeds.
  const Bytes jpeg = Of(testing::kQuadJpeg);
  const Bytes gif = Of(testing::kTwoFrameGif);
  ASSERT_EQ(gif[kGifFrameAt], 0x2C);
  const struct {
    Bytes bytes;
    size_t sizeEnd;
  } wholes[] = {{jpeg, FrameHeaderAt(jpeg) + 9},
                {gif, kGifFrameAt + 9},
                {BmpHeader(40, 5, 3), 26},
                {BmpHeader(12, 5, 3), 26}};
  for (const auto& w : wholes) {
    for (size_t n = 0; n <= w.bytes.size(); ++n) {
      PictureSize size;
      EXPECT_EQ(SizeOf({w.bytes.begin(), w.bytes.begin() + n}, size), n >= w.sizeEnd) << n;
    }
  }
}

TEST(PictureHeaderTest, WalksGiveUpAtTheSearchLimit) {
  // Segments and blocks that lead the walk just past the limit: refused
  // after a few reads per step.
  Bytes jpeg = {0xFF, 0xD8};
  while (jpeg.size() <= kPictureHeaderSearchLimit) {
    jpeg.insert(jpeg.end(), {0xFF, 0xFE, 0xFF, 0xFF});
    jpeg.resize(jpeg.size() + 0xFFFF - 2, 0);
  }
  jpeg.insert(jpeg.end(), {0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64, 1, 1, 0x11, 0});
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0};
  while (gif.size() <= kPictureHeaderSearchLimit) {
    gif.insert(gif.end(), {0x21, 0xFE, 0xFF});
    gif.resize(gif.size() + 0xFF, 'x');
    gif.push_back(0);
  }
  gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0});
  for (const Bytes* bytes : {&jpeg, &gif}) {
    CountingSource source(bytes->data(), bytes->size());
    PictureSize size;
    EXPECT_FALSE(ReadPictureSize(source, size));
    EXPECT_LE(source.reads, long(bytes->size()) / 64);
  }
}

}  // namespace
}  // namespace vistrel
