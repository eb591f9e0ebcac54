#include "platform/picture_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixtures/picture_bytes.h"
#include "tests/fixtures/picture_makers.h"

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
                               0x2C, 3,   0,   4,    0,    0x2C, 0x01, 5,   0, 0x80};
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
      {"jpeg with junk before a marker and a stuffed zero",
       {0xFF, 0xD8, 0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64}, 64, 32},
      {"jpeg with an APP0 stating length 1",
       {0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64}, 64, 32},
      {"jpeg with an APP13 stating too short a length",
       {0xFF, 0xD8, 0xFF, 0xED, 0, 4, 'P', 'h', 'o', 't', 'o', 0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64},
       64,
       32},
      {"jpeg with an APP14 cut short",
       {0xFF, 0xD8, 0xFF, 0xEE, 0, 7, 'A', 'd', 'o', 'b', 'e', 0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64},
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
    // Only a GIF's frame ever stands elsewhere than at the top left.
    EXPECT_EQ(size.frameLeft, 0) << c.name;
    EXPECT_EQ(size.frameTop, 0) << c.name;
  }
}

// A GIF is its whole logical screen, its first frame at its offset; a frame
// that does not fit its screen stands at the top left of a larger picture.
TEST(PictureHeaderTest, GifFramePlacedOnItsScreen) {
  auto gif = [](int screenW, int screenH, uint8_t screenFlags, int left, int top, int w, int h,
                uint8_t frameFlags) {
    Bytes v = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, screenFlags, 0, 0};
    Put16(v, 6, uint32_t(screenW));
    Put16(v, 8, uint32_t(screenH));
    if (screenFlags & 0x80) v.resize(v.size() + 6, 0);  // two colours
    const size_t at = v.size();
    v.resize(at + 10, 0);
    v[at] = 0x2C;
    Put16(v, at + 1, uint32_t(left));
    Put16(v, at + 3, uint32_t(top));
    Put16(v, at + 5, uint32_t(w));
    Put16(v, at + 7, uint32_t(h));
    v[at + 9] = frameFlags;
    return v;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    long long width, height, left, top;
  } cases[] = {
      {"frame inside its screen", gif(100, 100, 0x80, 40, 30, 20, 10, 0), 100, 100, 40, 30},
      {"frame with a local table only", gif(38, 32, 0, 11, 0, 27, 32, 0x80), 38, 32, 11, 0},
      {"frame reaching past the screen's edge", gif(10, 10, 0x80, 8, 9, 5, 5, 0), 10, 10, 8, 9},
      {"frame taller than its screen", gif(10, 4, 0x80, 3, 1, 5, 6, 0), 10, 6, 0, 0},
  };
  for (const Case& c : cases) {
    PictureSize size;
    ASSERT_TRUE(SizeOf(c.bytes, size)) << c.name;
    EXPECT_EQ(size.width, c.width) << c.name;
    EXPECT_EQ(size.height, c.height) << c.name;
    EXPECT_EQ(size.frameLeft, c.left) << c.name;
    EXPECT_EQ(size.frameTop, c.top) << c.name;
  }
  PictureSize size;
  EXPECT_FALSE(SizeOf(gif(10, 10, 0, 0, 0, 10, 10, 0), size)) << "no colour table at all";
}

TEST(PictureHeaderTest, UntidyJpegsGiveTheirSize) {
  for (testing::UntidyJpeg kind : {testing::UntidyJpeg::JunkBeforeAMarker, testing::UntidyJpeg::App13LengthTooShort,
                                   testing::UntidyJpeg::App14CutShort}) {
    PictureSize size;
    ASSERT_TRUE(SizeOf(testing::MakeUntidyJpeg(kind), size)) << int(kind);
    EXPECT_EQ(size.width, 16);
    EXPECT_EQ(size.height, 8);
  }
}

TEST(PictureHeaderTest, EmptyScreenOrFrameOfAGifStaysEmpty) {
  const Bytes emptyScreen = {'G', 'I',  'F', '8', '9', 'a', 0, 0, 2, 0, 0, 0,
                             0,   0x2C, 0,   0,   0,   0,   4, 0, 4, 0, 0x80};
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
  const Bytes tableBelowTwo = {0xFF, 0xD8, 0xFF, 0xDB, 0, 1, 0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64};
  const Bytes onlyJunk = {0xFF, 0xD8, 0x00, 0x11, 0x22, 0xFF, 0x00, 0x33};
  const Bytes gifNoFrame = {'G', 'I', 'F', '8', '7', 'a', 2, 0, 2, 0, 0, 0, 0, 0x3B};
  const Bytes gif88 = {'G', 'I', 'F',  '8', '8', 'a', 2, 0, 2, 0, 0,
                       0,   0,   0x2C, 0,   0,   0,   0, 2, 0, 2, 0};
  const Bytes bmpSmallInfo = BmpHeader(15, 5, 3);
  for (const Bytes& bytes : {png, scanFirst, endFirst, noMarker, tableBelowTwo, onlyJunk, gifNoFrame, gif88,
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
                {gif, kGifFrameAt + 10},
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
  // Junk between segments is passed over a block at a time, up to the limit too.
  Bytes junk = {0xFF, 0xD8};
  junk.resize(kPictureHeaderSearchLimit + 300, 0x5A);
  junk.insert(junk.end(), {0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64, 1, 1, 0x11, 0});
  for (const Bytes* bytes : {&jpeg, &gif, &junk}) {
    CountingSource source(bytes->data(), bytes->size());
    PictureSize size;
    EXPECT_FALSE(ReadPictureSize(source, size));
    EXPECT_LE(source.reads, long(bytes->size()) / 64);
  }
}

}  // namespace
}  // namespace vistrel
