#include "platform/picture_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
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
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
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
  size_t ReadUpTo(uint64_t offset, void* buffer, size_t n) override {
    ++reads;
    return BufferSource::ReadUpTo(offset, buffer, n);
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
       {0xFF, 0xD8, 0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64},
       64,
       32},
      {"jpeg with an APP0 stating length 1",
       {0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xC0, 0, 11, 8, 0, 32, 0, 64},
       64,
       32},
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
  for (testing::UntidyJpeg kind :
       {testing::UntidyJpeg::JunkBeforeAMarker, testing::UntidyJpeg::App13LengthTooShort,
        testing::UntidyJpeg::App14CutShort}) {
    PictureSize size;
    ASSERT_TRUE(SizeOf(testing::MakeUntidyJpeg(kind), size)) << int(kind);
    EXPECT_EQ(size.width, 16);
    EXPECT_EQ(size.height, 8);
  }
}

TEST(PictureHeaderTest, EmptyScreenOrFrameOfAGifStaysEmpty) {
  const Bytes emptyScreen = {'G', 'I',  'F', '8', '9', 'a', 0, 0, 2, 0, 0,   0,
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
  for (const Bytes& bytes : {png, scanFirst, endFirst, noMarker, tableBelowTwo, onlyJunk,
                             gifNoFrame, gif88, bmpSmallInfo, Bytes{'B'}, Bytes{}}) {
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

// A grey 16 x 16 JPEG: its frame header, the pieces given, then EOI if end.
Bytes JpegOf(std::initializer_list<Bytes> pieces, bool end = true) {
  Bytes v = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 16, 0, 16, 1, 1, 0x11, 0};
  for (const Bytes& p : pieces) v.insert(v.end(), p.begin(), p.end());
  if (end) v.insert(v.end(), {0xFF, 0xD9});
  return v;
}
// A scan's header, then its entropy-coded data.
Bytes Scan(const Bytes& data) {
  Bytes v = {0xFF, 0xDA, 0, 8, 1, 1, 0, 1, 63, 0};
  v.insert(v.end(), data.begin(), data.end());
  return v;
}
Bytes Repeat(const Bytes& piece, int n) {
  Bytes v;
  for (int i = 0; i < n; ++i) v.insert(v.end(), piece.begin(), piece.end());
  return v;
}
Bytes Cut(const Bytes& v, size_t n) { return Bytes(v.begin(), v.begin() + std::ptrdiff_t(n)); }

// Past its frame header a JPEG is walked as a decoder reads it, counting its
// scans' passes up to its end, a scan once for each component it covers:
// one pass more than the limit is refused, wherever the scans hide among
// the other segments; what is no scan is not counted.
TEST(PictureHeaderTest, JpegOfMoreScanPassesThanTheLimitIsRefused) {
  // Stuffed zeros, a restart and something like a marker after a stuffed
  // zero are all data.
  const Bytes scan = Scan({0x12, 0xFF, 0x00, 0xDA, 0xFF, 0xD3, 0x56});
  const Bytes tablesAndComment = {0xFF, 0xC4, 0,    4,    0x10, 0xFF, 0xFF, 0xFE, 0,
                                  4,    0xFF, 0xDA, 0xFF, 0xDD, 0,    4,    0,    8};
  const Bytes filled = {0xFF, 0xFF, 0xFF};  // fill bytes before the next marker
  Bytes markersInComment = {0xFF, 0xFE, 0xFF, 0xFF};
  markersInComment.resize(0xFFFF + 2, 0xFF);
  for (size_t i = 5; i < markersInComment.size(); i += 2) markersInComment[i] = 0xDA;
  const int limit = kMaxJpegScanPasses;
  static_assert(kMaxJpegScanPasses % 4 == 0);
  const Bytes over = JpegOf({Repeat(scan, limit + 1)});
  const size_t lastScanAt = over.size() - 2 - scan.size();
  // One pass short of the limit, then a scan over four components: the
  // count of components is its fifth byte.
  const Bytes lastOverFour =
      JpegOf({Repeat(scan, limit - 1), {0xFF, 0xDA, 0, 14, 4, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0}});
  struct Case {
    const char* name;
    Bytes bytes;
    bool shown;
  } cases[] = {
      {"as many scans as the limit", JpegOf({Repeat(scan, limit)}), true},
      {"one more", over, false},
      {"one more, among tables, comments and fill bytes",
       JpegOf({Repeat(scan, 200), tablesAndComment,
               Repeat(scan + tablesAndComment + filled, limit - 199)}),
       false},
      {"one more, without an end", Cut(over, over.size() - 2), false},
      {"one more, cut before the last scan's marker is whole", Cut(over, lastScanAt + 1), true},
      {"one more, cut just after it", Cut(over, lastScanAt + 2), false},
      {"scan markers inside a comment", JpegOf({scan, markersInComment, markersInComment}), true},
      {"scans after the end of the image", JpegOf({Repeat(scan, 10)}) + Repeat(scan, limit), true},
      {"the test's flood at the limit", testing::MakeScanFloodJpeg(64, 48, limit), true},
      {"the test's flood one past it", testing::MakeScanFloodJpeg(64, 48, limit + 1), false},
      {"scans over four components to the limit", testing::MakeEmptyScanJpeg(16, 16, 4, limit / 4),
       true},
      {"one more over four", testing::MakeEmptyScanJpeg(16, 16, 4, limit / 4 + 1), false},
      {"a last scan over four", lastOverFour, false},
      {"a last scan over four, cut before its count", Cut(lastOverFour, lastOverFour.size() - 14),
       true},
      {"a last scan over four, cut after it", Cut(lastOverFour, lastOverFour.size() - 13), false},
      {"scans over three components", testing::MakeEmptyScanJpeg(16, 16, 3, limit / 3), true},
      {"one more over three", testing::MakeEmptyScanJpeg(16, 16, 3, limit / 3 + 1), false},
  };
  for (const Case& c : cases) {
    PictureSize size;
    EXPECT_EQ(SizeOf(c.bytes, size), c.shown) << c.name;
  }
}

// The walk past the frame header reads no further than the data limit, a
// block at a time: a JPEG that has not ended by then is refused.
TEST(PictureHeaderTest, JpegWalkStopsAtTheDataLimit) {
  // One scan whose data runs on, zeros and then a long run of fill bytes.
  Bytes jpeg = JpegOf({Scan({})}, false);
  jpeg.resize(kPictureDataLimit + 100, 0x00);
  std::fill(jpeg.end() - (8 << 20), jpeg.end() - 200, 0xFF);
  const size_t end = kPictureDataLimit;
  struct Case {
    const char* name;
    size_t eoiAt;  // where EOI is put, 0 for nowhere
    size_t length;
    bool shown;
  } cases[] = {
      {"runs on past the limit", 0, jpeg.size(), false},
      {"ends at the limit", 0, end, true},
      {"EOI just before the limit", end - 2, jpeg.size(), true},
      {"EOI across the limit", end - 1, jpeg.size(), false},
  };
  for (const Case& c : cases) {
    Bytes bytes = jpeg;
    if (c.eoiAt) {
      bytes[c.eoiAt] = 0xFF;
      bytes[c.eoiAt + 1] = 0xD9;
    }
    CountingSource source(bytes.data(), c.length);
    PictureSize size;
    EXPECT_EQ(ReadPictureSize(source, size), c.shown) << c.name;
    EXPECT_LE(source.reads, long(c.length >> 14)) << c.name;
  }
}

// The one-image GIF that the decoder is handed, whole; empty where refused.
Bytes FirstImage(const Bytes& gif) {
  BufferSource source(gif.data(), gif.size());
  GifFirstImage image;
  if (!FindGifFirstImage(source, image)) return {};
  Bytes out(image.size());
  return image.CopyTo(source, out.data()) ? out : Bytes{};
}

// 256 colours: the ones given (0xRRGGBB), then black.
Bytes Padded(std::initializer_list<uint32_t> colours) {
  Bytes v;
  for (uint32_t c : colours) v.insert(v.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  v.resize(768, 0);
  return v;
}

// The two-frame GIF's first image alone: its screen, its four colours and
// then black, its graphic control extension (transparency), its descriptor
// and data; the application extension and the second frame left out.
TEST(GifFirstImageTest, TwoFrameGifGivesItsFirstImageAlone) {
  const Bytes expected =
      Bytes{'G', 'I', 'F', '8', '9', 'a', 6, 0, 4, 0, 0xF7, 0, 0} +
      Padded({0xFF0000, 0xFFFF00, 0x0000FF, 0xFF00FF}) +
      Bytes{0x21, 0xF9, 4, 0x01, 0x0A, 0,    3,    0,    0x2C, 0,    0,    0,    0,    6, 0,
            4,    0,    0, 2,    8,    0x84, 0x80, 0x83, 0x0B, 0xE1, 0x0F, 0x5D, 0x01, 0, 0x3B};
  EXPECT_EQ(FirstImage(Of(testing::kTwoFrameGif)), expected);
}

// Whatever follows the first image costs nothing: many frames, damage, a
// frame too large for any decoder, extensions, or nothing at all.
TEST(GifFirstImageTest, WhatFollowsTheFirstImageIsLeftOut) {
  const Bytes gif = testing::MakeGif(
      {40, 30, 0, 0, 40, 30, {0xFF0000, 0x00FF00, 0x0000FF}, true, false, [](int x, int y) {
         return (x + y) % 3;
       }});
  const Bytes one = FirstImage(gif);
  ASSERT_FALSE(one.empty());
  const Bytes control = {0x21, 0xF9, 4, 0x01, 0, 0, 1, 0};  // for a next frame: index 1 transparent
  const Bytes cases[] = {
      testing::GifFollowedBy(gif, testing::GifAfterFirstImage(testing::GifAfter::ManyFrames)),
      testing::GifFollowedBy(gif, testing::GifAfterFirstImage(testing::GifAfter::Damage)),
      testing::GifFollowedBy(gif, testing::GifAfterFirstImage(testing::GifAfter::HugeFrame)),
      testing::GifFollowedBy(gif,
                             control + Bytes{0x21, 0xFE, 3, 'a', 'b', 'c', 0} +
                                 testing::GifAfterFirstImage(testing::GifAfter::ManyFrames, 1)),
      Bytes(gif.begin(), gif.end() - 1),  // no trailer
  };
  for (const Bytes& c : cases) EXPECT_EQ(FirstImage(c), one) << c.size();
}

// The table the image uses, global or its own, of 256 colours wherever it
// stands, the rest black; the other table left out; interlacing kept; of
// several graphic control extensions the last before the image, an empty
// one dropped.
TEST(GifFirstImageTest, ColourTablePaddedToEveryIndex) {
  const Bytes screen = {'G', 'I', 'F', '8', '7', 'a', 3, 0, 2, 0};
  const Bytes image = {3, 4, 0, 0, 1, 1, 0};  // LZW code size, one sub-block of 4 bytes, terminator
  const Bytes descriptor = {0x2C, 1, 0, 0, 0, 2, 0, 2, 0};
  const Bytes red = {0x21, 0xF9, 4, 1, 0, 0, 2, 0}, blue = {0x21, 0xF9, 4, 1, 0, 0, 5, 0},
              empty = {0x21, 0xF9, 0};
  const Bytes globalTwo = Bytes{0x90, 7, 0, 0xFF, 0, 0, 0, 0, 0xFF};  // two colours, resolution 2
  const Bytes noGlobal = Bytes{0x00, 7, 0};
  struct Case {
    const char* name;
    Bytes gif, expected;
  } cases[] = {
      {"global table of two", screen + globalTwo + descriptor + Bytes{0x00} + image,
       Bytes{'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x97, 7, 0} + Padded({0xFF0000, 0x0000FF}) +
           descriptor + Bytes{0x00} + image + Bytes{0x3B}},
      {"its own table of four over a global one, interlaced, the last control",
       screen + globalTwo + red + blue + descriptor +
           Bytes{0xC1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} + image,
       Bytes{'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x10, 7, 0} + blue + descriptor +
           Bytes{0xC7} + Padded({0x010203, 0x040506, 0x070809, 0x0A0B0C}) + image + Bytes{0x3B}},
      {"its own table, no global one, an empty control",
       screen + noGlobal + red + empty + descriptor + Bytes{0x80, 9, 8, 7, 6, 5, 4} + image,
       Bytes{'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x00, 7, 0} + descriptor + Bytes{0x87} +
           Padded({0x090807, 0x060504}) + image + Bytes{0x3B}},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstImage(c.gif), c.expected) << c.name;
  EXPECT_TRUE(FirstImage(screen + noGlobal + descriptor + Bytes{0x00} + image).empty())
      << "no colours at all";
  EXPECT_TRUE(FirstImage(JpegOf({})).empty()) << "no GIF";
}

// A file that ends inside the first image gives what there is, closed; one
// that ends before its data even starts is refused.
TEST(GifFirstImageTest, FileCutInsideTheImageGivesWhatThereIs) {
  const Bytes gif = Of(testing::kTwoFrameGif);
  constexpr size_t kCodeSizeAt = 0x3E;  // then a sub-block of 8 bytes and the terminator
  const Bytes whole = FirstImage(gif);
  ASSERT_EQ(whole.size(), 13 + 768 + 8 + 10 + 1 + 9 + 2);
  const Bytes head(whole.begin(), whole.end() - 11);
  const Bytes data(whole.end() - 11, whole.end() - 2);
  ASSERT_EQ(data[0], 8);
  struct Case {
    size_t length;
    Bytes expected;
  } cases[] = {
      {kCodeSizeAt, {}},
      {kCodeSizeAt + 1, head + Bytes{0, 0x3B}},
      {kCodeSizeAt + 2, head + Bytes{0, 0x3B}},
      {kCodeSizeAt + 5, head + Bytes{3, 0x84, 0x80, 0x83, 0, 0x3B}},
      {kCodeSizeAt + 10, head + data + Bytes{0, 0x3B}},
      {kCodeSizeAt + 11, whole},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstImage(Cut(gif, c.length)), c.expected) << c.length;
}

// The image's data is copied for its decoder up to the data limit, no
// further, read a block at a time.
TEST(GifFirstImageTest, ImageWhoseDataRunsPastTheLimitIsRefused) {
  Bytes gif = {'G', 'I',  'F',  '8',  '9',  'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0,
               0,   0xFF, 0xFF, 0xFF, 0x2C, 0,   0, 0, 0, 1, 0,    1, 0, 0, 2};
  while (gif.size() + 256 < kPictureDataLimit) {
    gif.push_back(0xFF);
    gif.resize(gif.size() + 0xFF, 0x11);
  }
  const size_t lastBlockAt = gif.size();
  gif.resize(kPictureDataLimit + 10, 0);  // a last sub-block, its terminator where the case puts it
  for (const auto& [terminatorAt, shown] :
       {std::pair{kPictureDataLimit - 1, true}, {kPictureDataLimit, false}}) {
    gif[lastBlockAt] = uint8_t(terminatorAt - lastBlockAt - 1);
    CountingSource source(gif.data(), gif.size());
    GifFirstImage image;
    EXPECT_EQ(FindGifFirstImage(source, image), shown) << terminatorAt;
    EXPECT_LE(source.reads, long(gif.size() >> 14));
    if (shown) {
      EXPECT_EQ(image.size(), 13 + 768 + 10 + 1 + (terminatorAt - 30) + 2);
    }
  }
}

}  // namespace
}  // namespace vistrel
