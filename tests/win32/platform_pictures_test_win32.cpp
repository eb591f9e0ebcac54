// Win32Platform under Wine: reading a picture's stated size, decoding BMP,
// JPEG and GIF files, refusing what is damaged or too large, and
// the built-in textures from the resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "assets/resource_ids.h"
#include "platform/handles_win32.h"
#include "platform/image.h"
#include "platform/picture_header_win32.h"
#include "platform/platform_win32.h"
#include "platform/text_win32.h"
#include "platform/wic_win32.h"
#include "tests/fixtures/bmp_makers.h"
#include "tests/fixtures/picture_bytes.h"
#include "tests/fixtures/picture_makers.h"
#include "tests/support/whole_image.h"
#include "tests/win32/test_support_win32.h"

#include <shlwapi.h>
#include <wincodec.h>

namespace vistrel {
namespace {

using testing::Bytes;
using testing::TempFolder;
using testing::WriteBytes;

// Where the first frame's descriptor of the two-frame GIF starts.
constexpr size_t kGifFrameAt = 0x34;

uint32_t Distinct(int x, int y) {
  return uint32_t((x * 50) << 16 | (y * 80) << 8 | (200 - x * 30));
}

// Where a JPEG's frame header (SOF0 or SOF2) starts.
size_t FrameHeaderAt(const std::vector<uint8_t>& jpeg) {
  for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i;
  }
  return 0;
}

std::vector<uint8_t> JpegClaiming(int width, int height) {
  std::vector<uint8_t> jpeg = Bytes(testing::kQuadJpeg);
  const size_t at = FrameHeaderAt(jpeg);
  jpeg[at + 5] = uint8_t(height >> 8);
  jpeg[at + 6] = uint8_t(height);
  jpeg[at + 7] = uint8_t(width >> 8);
  jpeg[at + 8] = uint8_t(width);
  return jpeg;
}

bool SizeOf(const std::vector<uint8_t>& bytes, PictureSize& size) {
  ComRef<IStream> stream(SHCreateMemStream(bytes.data(), UINT(bytes.size())));
  return stream && ReadPictureSize(stream.get(), size);
}

bool Near(uint32_t pixel, int r, int g, int b, int tolerance = 12) {
  return std::abs(PixelRed(pixel) - r) <= tolerance &&
         std::abs(PixelGreen(pixel) - g) <= tolerance &&
         std::abs(PixelBlue(pixel) - b) <= tolerance;
}

bool TopBytesClear(const Image& image) {
  return std::all_of(image.pixels.begin(), image.pixels.end(),
                     [](uint32_t p) { return (p >> 24) == 0; });
}

// The header reader itself is tested natively; here its reading through a stream.
TEST(Win32PictureSize, ReadsThroughAStream) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    long long width, height;
  } cases[] = {
      {"bmp", testing::MakeBmp24(5, 3, Distinct), 5, 3},
      {"jpeg", Bytes(testing::kQuadJpeg), 16, 8},
      {"gif", Bytes(testing::kTwoFrameGif), 6, 4},
  };
  for (const Case& c : cases) {
    PictureSize size;
    ASSERT_TRUE(SizeOf(c.bytes, size)) << c.name;
    EXPECT_EQ(size.width, c.width) << c.name;
    EXPECT_EQ(size.height, c.height) << c.name;
  }
  // A stream cut inside the frame header, and no stream at all.
  const std::vector<uint8_t> jpeg = Bytes(testing::kQuadJpeg);
  PictureSize size;
  EXPECT_FALSE(SizeOf({jpeg.begin(), jpeg.begin() + FrameHeaderAt(jpeg) + 8}, size));
  EXPECT_FALSE(ReadPictureSize(static_cast<IStream*>(nullptr), size));
  // Reads by offset seek each time, backwards too, and stop at the end.
  const std::vector<uint8_t> bytes = Bytes("0123456789");
  ComRef<IStream> stream(SHCreateMemStream(bytes.data(), UINT(bytes.size())));
  ASSERT_TRUE(stream);
  StreamSource source(stream.get());
  char got[4] = {};
  ASSERT_TRUE(source.ReadAt(6, got, 4));
  EXPECT_EQ(std::string(got, 4), "6789");
  ASSERT_TRUE(source.ReadAt(1, got, 2));
  EXPECT_EQ(std::string(got, 2), "12");
  EXPECT_FALSE(source.ReadAt(8, got, 3));
  EXPECT_FALSE(source.ReadAt(11, got, 1));
}

// How many frames WIC's decoder finds in the stream; 0 where it opens none.
UINT DecoderFrames(IWICImagingFactory* factory, IStream* stream) {
  ComRef<IWICBitmapDecoder> decoder;
  UINT frames = 0;
  if (FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.out())) ||
      FAILED(decoder.get()->GetFrameCount(&frames))) {
    return 0;
  }
  return frames;
}

// A GIF's decoder is handed its first image alone, whatever follows it in
// the file; any other picture's stream as it is.
TEST(Win32DecoderStream, GifDecoderGetsOneFrame) {
  WicSession wic;
  ASSERT_TRUE(wic.factory());
  const std::vector<uint8_t> gif = testing::GifFollowedBy(
      testing::MakeGif(
          {8, 6, 0, 0, 8, 6, {0xFF0000, 0x0000FF}, true, false, [](int x, int) { return x % 2; }}),
      testing::GifAfterFirstImage(testing::GifAfter::ManyFrames, 4));
  for (const auto& bytes : {gif, Bytes(testing::kTwoFrameGif)}) {
    ComRef<IStream> file(SHCreateMemStream(bytes.data(), UINT(bytes.size())));
    ASSERT_TRUE(file);
    ASSERT_GT(DecoderFrames(wic.factory(), file.get()), 1u);  // the file as it is
    ComRef<IStream> handed(DecoderStream(file.get()));
    ASSERT_TRUE(handed);
    EXPECT_NE(handed.get(), file.get());
    EXPECT_EQ(DecoderFrames(wic.factory(), handed.get()), 1u);
  }
  const std::vector<uint8_t> jpeg = Bytes(testing::kQuadJpeg);
  ComRef<IStream> file(SHCreateMemStream(jpeg.data(), UINT(jpeg.size())));
  ASSERT_TRUE(file);
  char skipped[7];
  ASSERT_TRUE(SUCCEEDED(file.get()->Read(skipped, sizeof skipped, nullptr)));
  ComRef<IStream> handed(DecoderStream(file.get()));
  EXPECT_EQ(handed.get(), file.get());
  EXPECT_EQ(DecoderFrames(wic.factory(), handed.get()), 1u);  // from its start again
}

class Win32PlatformPictures : public ::testing::Test {
 protected:
  std::string Put(const std::wstring& name, const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(WriteBytes(folder.wfile(name), bytes));
    return folder.file(name);
  }
  TempFolder folder;
  Win32Platform platform;
};

TEST_F(Win32PlatformPictures, BitmapsDecodeToTheirExactPixels) {
  const std::vector<uint8_t> files[] = {
      testing::MakeBmp24(5, 3, Distinct),
      testing::MakeBmp32TopDown(5, 3, Distinct),
      testing::MakeBmpCore24(5, 3, Distinct),
  };
  for (const auto& bytes : files) {
    Image image;
    ASSERT_TRUE(LoadWholePicture(platform, Put(L"p.bmp", bytes), image));
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    ASSERT_EQ(image.pixels.size(), 15u);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(image.at(x, y), Distinct(x, y)) << x << "," << y;
    }
  }
}

// A picture that decodes in full but would take more than the bound is
// refused; the same kind of file within it loads.
TEST_F(Win32PlatformPictures, SizeBoundRefusesABigPictureThatWouldDecode) {
  Image image;
  ASSERT_TRUE(LoadWholePicture(
      platform, Put(L"big.bmp", testing::MakeBmpRle8Dot(2000, 1500, 0x204060)), image));
  EXPECT_EQ(image.width, 2000);
  EXPECT_EQ(image.height, 1500);
  EXPECT_EQ(image.at(0, 1499), MakePixel(0x20, 0x40, 0x60));

  Image refused;
  EXPECT_FALSE(LoadWholePicture(
      platform, Put(L"huge.bmp", testing::MakeBmpRle8Dot(7072, 7072, 0x204060)), refused));
  EXPECT_TRUE(refused.empty());
  static_assert(7072LL * 7072 > kMaxPicturePixels);
}

TEST_F(Win32PlatformPictures, JpegsDecodeTopDown) {
  for (const auto& bytes : {Bytes(testing::kQuadJpeg), Bytes(testing::kQuadJpegProgressive)}) {
    Image image;
    ASSERT_TRUE(LoadWholePicture(platform, Put(L"q.JPG", bytes), image));
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 8);
    EXPECT_TRUE(Near(image.at(2, 1), 255, 0, 0));
    EXPECT_TRUE(Near(image.at(13, 1), 0, 255, 0));
    EXPECT_TRUE(Near(image.at(2, 6), 0, 0, 255));
    EXPECT_TRUE(Near(image.at(13, 6), 255, 255, 255));
    EXPECT_TRUE(TopBytesClear(image));
  }
}

// A JPEG whose scans make as many passes as the limit still decodes; one
// more never reaches the decoder, a scan over four components counted four.
TEST_F(Win32PlatformPictures, JpegOfMoreScanPassesThanTheLimitIsRefused) {
  Image image;
  ASSERT_TRUE(LoadWholePicture(
      platform, Put(L"limit.jpg", testing::MakeScanFloodJpeg(40, 24, kMaxJpegScanPasses)), image));
  ASSERT_EQ(image.width, 40);
  ASSERT_EQ(image.height, 24);
  EXPECT_TRUE(Near(image.at(0, 0), 128, 128, 128, 2));
  EXPECT_TRUE(Near(image.at(39, 23), 128, 128, 128, 2));
  Image three;
  ASSERT_TRUE(LoadWholePicture(
      platform, Put(L"three.jpg", testing::MakeEmptyScanJpeg(40, 24, 3, kMaxJpegScanPasses / 3)),
      three));
  EXPECT_EQ(three.width, 40);
  EXPECT_EQ(three.height, 24);
  const std::vector<uint8_t> refused[] = {
      testing::MakeScanFloodJpeg(40, 24, kMaxJpegScanPasses + 1),
      testing::MakeEmptyScanJpeg(40, 24, 4, kMaxJpegScanPasses / 4 + 1)};
  for (const auto& bytes : refused) {
    Image image(1, 1, 0x123456);
    EXPECT_FALSE(LoadWholePicture(platform, Put(L"flood.jpg", bytes), image));
    EXPECT_EQ(image.pixels, std::vector<uint32_t>{0x123456});
  }
}

TEST_F(Win32PlatformPictures, GifGivesItsFirstFrameWithTransparencyBlack) {
  Image image;
  ASSERT_TRUE(LoadWholePicture(platform, Put(L"a.gif", Bytes(testing::kTwoFrameGif)), image));
  ASSERT_EQ(image.width, 6);
  ASSERT_EQ(image.height, 4);
  EXPECT_EQ(image.at(0, 0), MakePixel(255, 0, 0));
  EXPECT_EQ(image.at(1, 0), MakePixel(0, 0, 255));
  EXPECT_EQ(image.at(5, 0), MakePixel(0, 0, 0));  // transparent over the black box
  EXPECT_EQ(image.at(3, 1), MakePixel(255, 0, 0));
  EXPECT_EQ(image.at(4, 3), MakePixel(255, 255, 0));
}

TEST_F(Win32PlatformPictures, DamagedOversizedAndMissingFilesGiveFalse) {
  const std::vector<uint8_t> jpeg = Bytes(testing::kQuadJpeg);
  const size_t frameEnd = FrameHeaderAt(jpeg) + 19;
  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {L"empty.jpg", {}},
      {L"text.gif", Bytes("GIF? no, a text file\r\n")},
      {L"text.bmp", Bytes("BM and then nothing")},
      {L"png.jpg", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
      {L"cut-in-tables.jpg", {jpeg.begin(), jpeg.begin() + 100}},
      {L"cut-after-frame.jpg", {jpeg.begin(), jpeg.begin() + frameEnd}},
      {L"huge.bmp", testing::BmpHeaderClaiming(100000, 100000)},
      {L"over-bound.bmp", testing::BmpHeaderClaiming(8000, 7000)},
      {L"too-wide.bmp", testing::BmpHeaderClaiming(70000, 1)},
      {L"zero-wide.bmp", testing::BmpHeaderClaiming(0, 5)},
      {L"negative-wide.bmp", testing::BmpHeaderClaiming(-5, 5)},
      {L"lowest-height.bmp", testing::BmpHeaderClaiming(5, INT32_MIN)},
      {L"over-bound.jpg", JpegClaiming(7072, 7072)},
      {L"zero-high.jpg", JpegClaiming(16, 0)},
      {L"gif-without-frame.gif", {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x3B}},
  };
  for (const Case& c : cases) {
    Image image(1, 1, 0x123456);
    EXPECT_FALSE(LoadWholePicture(platform, Put(c.name, c.bytes), image)) << WideToUtf8(c.name);
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.pixels, std::vector<uint32_t>{0x123456});
  }
  Image image;
  EXPECT_FALSE(LoadWholePicture(platform, folder.file(L"missing.jpg"), image));
  EXPECT_FALSE(LoadWholePicture(platform, folder.path(), image));
  EXPECT_FALSE(LoadWholePicture(platform, "", image));
  EXPECT_TRUE(image.empty());
}

// A decoder may fill a picture cut inside its pixel data; it must then still
// have the stated size.
TEST_F(Win32PlatformPictures, PictureCutInItsDataLoadsWholeOrNotAtAll) {
  const std::vector<uint8_t> jpeg = Bytes(testing::kQuadJpeg);
  const std::vector<uint8_t> gif = Bytes(testing::kTwoFrameGif);
  const std::vector<uint8_t> bmp = testing::MakeBmp24(5, 3, Distinct);
  struct Case {
    const wchar_t* name;
    std::vector<uint8_t> bytes;
    int width, height;
  } cases[] = {
      {L"cut.jpg", {jpeg.begin(), jpeg.end() - 40}, 16, 8},
      {L"cut.gif", {gif.begin(), gif.begin() + kGifFrameAt + 10}, 6, 4},
      {L"cut.bmp", {bmp.begin(), bmp.end() - 20}, 5, 3},
  };
  for (const Case& c : cases) {
    Image image;
    if (LoadWholePicture(platform, Put(c.name, c.bytes), image)) {
      EXPECT_EQ(image.width, c.width) << WideToUtf8(c.name);
      EXPECT_EQ(image.height, c.height) << WideToUtf8(c.name);
      EXPECT_EQ(image.pixels.size(), size_t(c.width) * size_t(c.height));
    } else {
      EXPECT_TRUE(image.empty());
    }
  }
}

// Pictures as other programs write them, read as every viewer shows them.
class Win32PicturesFromOtherPrograms : public ::testing::Test {
 protected:
  Image Load(const std::wstring& name, const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(WriteBytes(folder.wfile(name), bytes));
    Image image;
    EXPECT_TRUE(LoadWholePicture(platform, folder.file(name), image)) << WideToUtf8(name);
    return image;
  }
  TempFolder folder;
  Win32Platform platform;
};

// A GIF is its whole logical screen with the first frame at its place;
// what the frame leaves uncovered is black, as on the picture box.
TEST_F(Win32PicturesFromOtherPrograms, GifShowsItsWholeScreen) {
  const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  auto index = [](int x, int y) { return (x / 3 + y / 2) % 4; };
  struct Case {
    const wchar_t* name;
    testing::GifSpec gif;
    int width, height, left, top;  // the picture, and where the frame stands in it
  } cases[] = {
      {L"offset.gif", {100, 100, 40, 40, 20, 20, colours, true, false, index}, 100, 100, 40, 40},
      {L"local-table.gif", {38, 32, 11, 0, 27, 32, colours, false, false, index}, 38, 32, 11, 0},
      {L"past-the-edge.gif", {30, 20, 20, 15, 16, 8, colours, true, false, index}, 30, 20, 20, 15},
      {L"frame-taller.gif", {10, 4, 3, 1, 5, 6, colours, true, false, index}, 10, 6, 0, 0},
  };
  for (const Case& c : cases) {
    const Image image = Load(c.name, testing::MakeGif(c.gif));
    ASSERT_EQ(image.width, c.width) << WideToUtf8(c.name);
    ASSERT_EQ(image.height, c.height) << WideToUtf8(c.name);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const int fx = x - c.left, fy = y - c.top;
        const bool inFrame = fx >= 0 && fy >= 0 && fx < c.gif.width && fy < c.gif.height;
        const uint32_t want = inFrame ? colours[size_t(index(fx, fy))] : 0u;
        if (image.at(x, y) != want && wrong++ < 3) {
          ADD_FAILURE() << WideToUtf8(c.name) << " at " << x << "," << y << ": " << std::hex
                        << image.at(x, y) << " instead of " << want;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << WideToUtf8(c.name);
  }
}

// A GIF shows its first frame whatever follows it: many frames, a frame
// the file ends inside, a frame too large for any decoder.
TEST_F(Win32PicturesFromOtherPrograms, GifShowsItsFirstFrameWhateverFollows) {
  const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  auto index = [](int x, int y) { return (x / 3 + y / 2) % 4; };
  const std::vector<uint8_t> gif =
      testing::MakeGif({30, 20, 5, 4, 20, 12, colours, true, false, index});
  for (testing::GifAfter after :
       {testing::GifAfter::ManyFrames, testing::GifAfter::Damage, testing::GifAfter::HugeFrame}) {
    const Image image =
        Load(L"after.gif", testing::GifFollowedBy(gif, testing::GifAfterFirstImage(after)));
    ASSERT_EQ(image.width, 30) << int(after);
    ASSERT_EQ(image.height, 20) << int(after);
    int wrong = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 30; ++x) {
        const bool inFrame = x >= 5 && y >= 4 && x < 25 && y < 16;
        wrong += image.at(x, y) != (inFrame ? colours[size_t(index(x - 5, y - 4))] : 0u);
      }
    }
    EXPECT_EQ(wrong, 0) << int(after);
  }
}

// An index past the colour table is black, the same on every run, whether
// the table is the screen's or the frame's own; a transparent one too.
TEST_F(Win32PicturesFromOtherPrograms, GifIndexPastItsColourTableIsBlack) {
  auto index = [](int x, int y) { return x < 2 ? x : 2 + (x * 37 + y * 11) % 254; };
  for (const bool global : {true, false}) {
    std::vector<uint8_t> gif =
        testing::MakeGif({32, 8, 0, 0, 32, 8, {0xFF0000, 0x0000FF}, global, false, index});
    // The last colour index transparent.
    const std::vector<uint8_t> control = {0x21, 0xF9, 4, 0x01, 0, 0, 255, 0};
    gif.insert(std::find(gif.begin() + 13, gif.end(), 0x2C), control.begin(), control.end());
    const Image image = Load(L"short.gif", gif);
    ASSERT_EQ(image.width, 32) << global;
    int wrong = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 32; ++x) {
        const uint32_t want = x == 0 ? 0xFF0000u : x == 1 ? 0x0000FFu : 0u;
        if (image.at(x, y) != want && wrong++ < 3) {
          ADD_FAILURE() << (global ? "global" : "local") << " at " << x << "," << y << ": "
                        << std::hex << image.at(x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << global;
  }
}

// A GIF with no colour table at all never reaches a decoder (Wine's fails on it).
TEST_F(Win32PicturesFromOtherPrograms, GifWithoutAnyColourTableDoesNotLoad) {
  testing::GifSpec gif{
      8, 8, 0, 0, 8, 8, {0xFF0000, 0x0000FF}, true, true, [](int x, int) { return x % 2; }};
  ASSERT_TRUE(WriteBytes(folder.wfile(L"bare.gif"), testing::MakeGif(gif)));
  Image image;
  EXPECT_FALSE(LoadWholePicture(platform, folder.file(L"bare.gif"), image));
  EXPECT_TRUE(image.empty());
}

// Bitmaps with bit fields, of the usual masks with an alpha mask whose bytes
// are all 0, and of masks that GDI draws though WIC may refuse them: their
// colours, alpha ignored, as Windows draws them.
TEST_F(Win32PicturesFromOtherPrograms, BitmapsWithBitFieldsShowTheirColours) {
  // Eight colours, every channel full or empty, in no symmetric order.
  auto rgb = [](int x, int y) {
    const int n = (x + 3 * y) % 8;
    return uint32_t((n & 1 ? 0xFF0000 : 0) | (n & 2 ? 0x00FF00 : 0) | (n & 4 ? 0x0000FF : 0));
  };
  struct Case {
    const char* name;
    int bits;
    uint32_t header;
    std::array<uint32_t, 4> masks;  // red, green, blue, alpha
    bool topDown = false;
  } cases[] = {
      {"v4, alpha all 0", 32, 108, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
      {"v5, alpha all 0", 32, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
      {"scattered 8-bit masks", 32, 40, {0xFF000000, 0x00000FF0, 0x00FF0000, 0}},
      {"10-10-10", 32, 40, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}},
      {"10-10-10 top-down", 32, 40, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, true},
      {"2-3-1", 16, 40, {0x0030, 0x000E, 0x0001, 0}},
      {"4-4-4-4 with alpha", 16, 108, {0x0F00, 0x00F0, 0x000F, 0xF000}},
  };
  for (const Case& c : cases) {
    const Image image = Load(
        L"fields.bmp", testing::MakeBmpFields(7, 5, c.bits, c.header, c.masks, rgb, c.topDown));
    ASSERT_EQ(image.width, 7) << c.name;
    ASSERT_EQ(image.height, 5) << c.name;
    EXPECT_TRUE(TopBytesClear(image)) << c.name;
    int wrong = 0;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 7; ++x) {
        // A one-bit field may come out at half strength: full is anything
        // bright, empty is dark.
        const uint32_t want = rgb(x, y), got = image.at(x, y);
        for (int shift : {16, 8, 0}) {
          const int w = int(want >> shift & 0xFF), g = int(got >> shift & 0xFF);
          if ((w == 0 ? g > 16 : g < 120) && wrong++ < 3) {
            ADD_FAILURE() << c.name << " at " << x << "," << y << ": " << std::hex << got
                          << " instead of " << want;
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
    // Row by row, as a change run reads in bands, the same pixels.
    const std::unique_ptr<PictureReader> reader = platform.OpenPicture(folder.file(L"fields.bmp"));
    ASSERT_TRUE(reader) << c.name;
    std::vector<uint32_t> row(7);
    for (int y = 0; y < 5; ++y) {
      ASSERT_TRUE(reader->ReadRows(y, 1, row.data())) << c.name;
      EXPECT_EQ(row, std::vector<uint32_t>(&image.pixels[size_t(y) * 7],
                                           &image.pixels[size_t(y) * 7 + 7]))
          << c.name << " row " << y;
    }
  }
}

// Sixteen colours for bitmaps of colour indices, none black (index 0 neither),
// so that a black pixel is one that the file leaves out.
const std::vector<uint32_t> kIndexColours = {
    0x102030, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080,
    0xFFFFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x008080, 0x800080, 0xC0C0C0};

// The picture read through the seam twice: whole, over a buffer of one
// colour, and in bands of seven rows over another. A pixel that the reader
// leaves unwritten shows as a difference, or as one of these colours.
std::vector<Image> ReadTwice(Platform& platform, const std::string& path) {
  std::vector<Image> runs;
  for (const int band : {0, 7}) {
    const std::unique_ptr<PictureReader> reader = platform.OpenPicture(path);
    if (!reader) return {};
    Image image(reader->Width(), reader->Height(), band ? 0xA5A5A5u : 0x5A5A5Au);
    for (int y = 0; y < image.height; y += band ? band : image.height) {
      const int rows = band ? std::min(band, image.height - y) : image.height;
      if (!reader->ReadRows(y, rows, &image.pixels[size_t(y) * size_t(image.width)])) return {};
    }
    runs.push_back(std::move(image));
  }
  return runs;
}

// Counts the pixels that differ from want(x, y), reporting the first few.
int WrongPixels(const Image& image, const std::function<uint32_t(int, int)>& want,
                const std::string& name) {
  int wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) != want(x, y) && wrong++ < 3) {
        ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << image.at(x, y)
                      << " instead of " << want(x, y);
      }
    }
  }
  return wrong;
}

// Run-length bitmaps whose codes skip pixels: a delta, an end of line before
// the row's end, an end of bitmap before the top. What they skip is black,
// the same on every run.
TEST_F(Win32PicturesFromOtherPrograms, RunLengthSkipsAreBlack) {
  const std::vector<uint32_t>& c = kIndexColours;
  using Stream = testing::RleStream;
  // Each row: 16 pixels, a delta 16 to the right, 16 more, the end of the line.
  const auto deltaInRow = [](Stream& s, int, int h) {
    for (int r = 0; r < h; ++r) {
      s.Run(16, 1 + r % 7, 1 + r % 7).Delta(16, 0).Run(16, 8 + r % 7, 8 + r % 7).EndOfLine();
    }
    s.EndOfBitmap();
  };
  const auto deltaInRowIndex = [](int x, int r) {
    if (x < 16) return 1 + r % 7;
    return x >= 32 && x < 48 ? 8 + r % 7 : -1;
  };
  struct Case {
    std::string name;
    int width, height;
    std::function<void(Stream&, int width, int height)> write;
    // Each pixel's index by its row from the bottom; -1 where skipped.
    std::function<int(int x, int row)> index;
  };
  const Case cases[] = {
      {"delta within the row", 64, 48, deltaInRow, deltaInRowIndex},
      {"delta within the row, wide", 1000, 3, deltaInRow, deltaInRowIndex},
      // Every third row: 10 pixels, a delta 5 right and two rows up, 10 more.
      {"delta over rows", 64, 48,
       [](Stream& s, int, int h) {
         for (int r = 0; r + 2 < h; r += 3) {
           s.Run(10, 1 + r % 7, 1 + r % 7).Delta(5, 2).Run(10, 8 + r % 7, 8 + r % 7).EndOfLine();
         }
         s.EndOfBitmap();
       },
       [](int x, int r) {
         if (r % 3 == 0) return x < 10 ? 1 + r % 7 : -1;
         if (r % 3 == 2) return x >= 15 && x < 25 ? 8 + (r - 2) % 7 : -1;
         return -1;
       }},
      // Rows of every length, each ended early.
      {"end of line", 64, 48,
       [](Stream& s, int, int h) {
         for (int r = 0; r < h; ++r) s.Run(1 + r * 5 % 63, 1 + r % 15, 1 + r % 15).EndOfLine();
         s.EndOfBitmap();
       },
       [](int x, int r) { return x < 1 + r * 5 % 63 ? 1 + r % 15 : -1; }},
      // Twenty whole rows, then half a row and the end of the bitmap.
      {"end of bitmap", 64, 48,
       [](Stream& s, int w, int) {
         for (int r = 0; r < 20; ++r) s.Run(w, 1 + r % 15, 1 + r % 15).EndOfLine();
         s.Run(30, 3, 3).EndOfBitmap();
       },
       [](int x, int r) {
         if (r < 20) return 1 + r % 15;
         return r == 20 && x < 30 ? 3 : -1;
       }},
  };
  for (const Case& k : cases) {
    for (const int bits : {8, 4}) {
      const std::string name = k.name + (bits == 8 ? " (RLE8)" : " (RLE4)");
      testing::RleStream stream(bits);
      k.write(stream, k.width, k.height);
      ASSERT_TRUE(
          WriteBytes(folder.wfile(L"rle.bmp"), testing::MakeBmpRle(k.width, k.height, c, stream)));
      const std::vector<Image> runs = ReadTwice(platform, folder.file(L"rle.bmp"));
      ASSERT_EQ(runs.size(), 2u) << name;
      ASSERT_EQ(runs[0].width, k.width) << name;
      ASSERT_EQ(runs[0].height, k.height) << name;
      const auto want = [&](int x, int y) {
        const int i = k.index(x, k.height - 1 - y);
        return i < 0 ? 0u : c[size_t(i)];
      };
      EXPECT_EQ(WrongPixels(runs[0], want, name), 0) << name;
      EXPECT_EQ(WrongPixels(runs[1], want, name + ", in bands"), 0) << name;
    }
  }
}

// A run-length bitmap that states itself top-down, which the format does not
// allow, is refused rather than drawn upside down.
TEST_F(Win32PicturesFromOtherPrograms, TopDownRunLengthBitmapsAreRefused) {
  for (const int bits : {8, 4}) {
    testing::RleStream stream(bits);
    for (int r = 0; r < 6; ++r) stream.Run(8, 1 + r, 1 + r).EndOfLine();
    stream.EndOfBitmap();
    ASSERT_TRUE(WriteBytes(folder.wfile(L"top-down.bmp"),
                           testing::MakeBmpRle(8, -6, kIndexColours, stream)));
    Image image;
    EXPECT_FALSE(LoadWholePicture(platform, folder.file(L"top-down.bmp"), image)) << bits;
    EXPECT_TRUE(image.empty()) << bits;
  }
}

// Bitmaps of 1, 4 and 8 bits a pixel show their table's colours, bottom-up
// or top-down; an index past a short table is black, the same on every run.
TEST_F(Win32PicturesFromOtherPrograms, ColourIndicesPastTheTableAreBlack) {
  struct Case {
    const char* name;
    int bits;
    size_t colours;  // the table's length
    bool topDown;
  } cases[] = {
      {"8-bit, 3 colours", 8, 3, false}, {"8-bit, 16 colours, top-down", 8, 16, true},
      {"4-bit, 2 colours", 4, 2, false}, {"4-bit, 16 colours", 4, 16, false},
      {"1-bit, 1 colour", 1, 1, false},  {"1-bit, 2 colours, top-down", 1, 2, true},
  };
  constexpr int kWidth = 37, kHeight = 9;  // rows that end inside a byte and pad to 32 bits
  for (const Case& k : cases) {
    const int count = 1 << k.bits;
    const auto index = [&](int x, int y) { return (x + 11 * y) % count; };
    std::vector<uint32_t> table(k.colours);
    for (size_t i = 0; i < k.colours; ++i) table[i] = kIndexColours[i % 16];
    ASSERT_TRUE(
        WriteBytes(folder.wfile(L"indexed.bmp"),
                   testing::MakeBmpIndexed(kWidth, kHeight, k.bits, table, index, k.topDown)));
    const std::vector<Image> runs = ReadTwice(platform, folder.file(L"indexed.bmp"));
    ASSERT_EQ(runs.size(), 2u) << k.name;
    ASSERT_EQ(runs[0].width, kWidth) << k.name;
    ASSERT_EQ(runs[0].height, kHeight) << k.name;
    const auto want = [&](int x, int y) {
      const size_t i = size_t(index(x, y));
      return i < k.colours ? table[i] : 0u;
    };
    EXPECT_EQ(WrongPixels(runs[0], want, k.name), 0) << k.name;
    EXPECT_EQ(WrongPixels(runs[1], want, std::string(k.name) + ", in bands"), 0) << k.name;
  }
}

// Bitmaps of colour indices whatever their header (OS/2 2.x's of 64 bytes
// and its short forms, which leave out the compression and the colours used)
// and of 2 bits a pixel: every pixel its index's colour, black past a short
// table and wherever run-length codes skip; the same on every run. A decoder
// showed memory contents for these.
TEST_F(Win32PicturesFromOtherPrograms, ColourIndexBitmapsOfEveryHeaderShowOnlyTheirColours) {
  // Every entry of a full table its own colour, none black.
  std::vector<uint32_t> full(256);
  for (uint32_t i = 0; i < 256; ++i) full[i] = 0x800000u | i << 8 | (255 - i);
  const auto table = [&](size_t colours) {
    return std::vector<uint32_t>(full.begin(), full.begin() + std::ptrdiff_t(colours));
  };
  struct Plain {
    uint32_t header;
    int bits;
    size_t colours;
    bool topDown;
  } plain[] = {
      {64, 8, 2, false},   {64, 4, 1, false},  {64, 1, 2, true},  {40, 2, 1, false},
      {40, 2, 4, true},    {124, 2, 3, false}, {36, 1, 1, false}, {42, 4, 5, true},
      {16, 8, 256, false}, {16, 2, 4, false},  {24, 4, 16, true},
  };
  constexpr int kWidth = 37, kHeight = 9;  // rows that end inside a byte and pad to 32 bits
  for (const Plain& k : plain) {
    const std::string name = "header " + std::to_string(k.header) + ", " + std::to_string(k.bits) +
                             " bits, " + std::to_string(k.colours) + " colours" +
                             (k.topDown ? ", top-down" : "");
    const auto index = [&](int x, int y) { return (x * 29 + y * 53) % (1 << k.bits); };
    ASSERT_TRUE(WriteBytes(folder.wfile(L"indices.bmp"),
                           testing::MakeBmpIndexed(kWidth, kHeight, k.bits, table(k.colours), index,
                                                   k.topDown, k.header)));
    const std::vector<Image> runs = ReadTwice(platform, folder.file(L"indices.bmp"));
    if (runs.size() != 2u || runs[0].width != kWidth || runs[0].height != kHeight) {
      ADD_FAILURE() << name << ": not read, or not at its size";
      continue;
    }
    const auto want = [&](int x, int y) {
      const size_t i = size_t(index(x, y));
      return i < k.colours ? full[i] : 0u;
    };
    EXPECT_EQ(WrongPixels(runs[0], want, name), 0) << name;
    EXPECT_EQ(WrongPixels(runs[1], want, name + ", in bands"), 0) << name;
  }

  // Run-length codes of every kind of skip, rows from the bottom, 32 x 12:
  // a delta within a row; a delta over rows; an empty row ended at once; an
  // end of line early; the end of the bitmap early. Indices a to e, each
  // perhaps past the table.
  struct Rle {
    uint32_t header;
    int bits;
    size_t colours;
    std::array<int, 5> v;
  } rle[] = {
      {64, 8, 2, {200, 201, 0, 1, 150}}, {64, 8, 256, {200, 201, 0, 1, 150}},
      {64, 4, 1, {13, 0, 14, 1, 9}},     {20, 8, 256, {7, 255, 128, 1, 0}},
      {20, 4, 16, {13, 0, 14, 1, 9}},    {40, 8, 2, {200, 201, 0, 1, 150}},
  };
  for (const Rle& k : rle) {
    const std::string name = "header " + std::to_string(k.header) + ", RLE" +
                             std::to_string(k.bits) + ", " + std::to_string(k.colours) + " colours";
    const auto [a, b, c, d, e] = k.v;
    testing::RleStream s(k.bits);
    s.Run(8, a, a).Delta(8, 0).Run(8, b, b).EndOfLine();  // row 0
    s.Run(4, c, c).Delta(4, 2).Run(4, d, d).EndOfLine();  // rows 1 and 3
    s.EndOfLine();                                        // row 4
    for (int r = 5; r < 8; ++r) s.Run(32, e, e).EndOfLine();
    s.Run(10, a, a).EndOfBitmap().Run(32, b, b);  // row 8; what follows the end plays no part
    const auto index = [&](int x, int r) {
      switch (r) {
        case 0:
          return x < 8 ? a : x >= 16 && x < 24 ? b : -1;
        case 1:
          return x < 4 ? c : -1;
        case 3:
          return x >= 8 && x < 12 ? d : -1;
        case 5:
        case 6:
        case 7:
          return e;
        case 8:
          return x < 10 ? a : -1;
        default:
          return -1;
      }
    };
    ASSERT_TRUE(WriteBytes(folder.wfile(L"rle.bmp"),
                           testing::MakeBmpRle(32, 12, table(k.colours), s, k.header)));
    const std::vector<Image> runs = ReadTwice(platform, folder.file(L"rle.bmp"));
    if (runs.size() != 2u || runs[0].width != 32 || runs[0].height != 12) {
      ADD_FAILURE() << name << ": not read, or not at its size";
      continue;
    }
    const auto want = [&](int x, int y) {
      const int i = index(x, 11 - y);
      return i < 0 || size_t(i) >= k.colours ? 0u : full[size_t(i)];
    };
    EXPECT_EQ(WrongPixels(runs[0], want, name), 0) << name;
    EXPECT_EQ(WrongPixels(runs[1], want, name + ", in bands"), 0) << name;
  }
}

// Colour indices in a form this program does not read go to no decoder:
// the picture does not load.
TEST_F(Win32PicturesFromOtherPrograms, ColourIndicesInOtherFormsAreRefused) {
  const std::vector<uint32_t> two = {0x102030, 0xFF0000};
  const auto index = [](int x, int y) { return (x + y) % 2; };
  // Made as a plain bitmap of 1 or 8 bits, then a header field changed.
  struct Case {
    const char* name;
    uint32_t header;
    int bits;
    size_t at;  // a field of the bitmap's header, from its start
    uint32_t value;
  } cases[] = {
      {"OS/2 Huffman 1-D", 64, 1, 16, 3},
      {"OS/2, a compression past those known", 64, 8, 16, 6},
      {"8-bit bit fields", 40, 8, 16, 3},
      {"8 bits of an unknown compression", 40, 8, 16, 9},
      {"3 bits a pixel", 40, 8, 14, 3},
      {"a header of 100 bytes", 100, 8, 0, 100},
      {"OS/2 ending inside a field", 41, 8, 0, 41},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = testing::MakeBmpIndexed(8, 4, c.bits, two, index, false, c.header);
    for (int i = 0; i < (c.at == 14 ? 2 : 4); ++i)
      bytes[14 + c.at + size_t(i)] = uint8_t(c.value >> 8 * i);
    ASSERT_TRUE(WriteBytes(folder.wfile(L"other.bmp"), bytes));
    Image image;
    EXPECT_FALSE(LoadWholePicture(platform, folder.file(L"other.bmp"), image)) << c.name;
    EXPECT_TRUE(image.empty()) << c.name;
  }
}

// JPEGs with junk before a marker or a segment length that is off: every
// decoder reads them, so the header reader must too.
TEST_F(Win32PicturesFromOtherPrograms, JpegsWithUntidyHeadersDecode) {
  for (testing::UntidyJpeg kind :
       {testing::UntidyJpeg::JunkBeforeAMarker, testing::UntidyJpeg::App13LengthTooShort,
        testing::UntidyJpeg::App14CutShort}) {
    const Image image = Load(L"untidy.jpg", testing::MakeUntidyJpeg(kind));
    ASSERT_EQ(image.width, 16) << int(kind);
    ASSERT_EQ(image.height, 8) << int(kind);
    EXPECT_TRUE(Near(image.at(2, 1), 255, 0, 0)) << int(kind);
    EXPECT_TRUE(Near(image.at(13, 1), 0, 255, 0)) << int(kind);
    EXPECT_TRUE(Near(image.at(2, 6), 0, 0, 255)) << int(kind);
    EXPECT_TRUE(Near(image.at(13, 6), 255, 255, 255)) << int(kind);
  }
}

TEST(Win32PlatformTextures, ModuleWithoutTexturesGivesFalse) {
  Win32Platform platform;
  for (int n = 0; n <= 10; ++n) {
    Image image;
    EXPECT_FALSE(platform.LoadTexture(n, image)) << n;
  }
}

// A copy of this program with texture resources added, loaded as data.
class TextureModule {
 public:
  explicit TextureModule(const TempFolder& folder) : path_(folder.wfile(L"textures.dll")) {
    wchar_t self[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (!CopyFileW(self, path_.c_str(), FALSE)) return;
    HANDLE update = BeginUpdateResourceW(path_.c_str(), FALSE);
    if (!update) return;
    const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    static const char kJunk[] = "not a picture";
    const bool added =
        UpdateResourceW(update, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(IDR_TEXTURE_FIRST + 2),
                        neutral, const_cast<unsigned char*>(testing::kQuadJpeg),
                        sizeof testing::kQuadJpeg) &&
        UpdateResourceW(update, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(IDR_TEXTURE_FIRST + 3),
                        neutral, const_cast<char*>(kJunk), sizeof kJunk);
    if (!EndUpdateResourceW(update, !added) || !added) return;
    module_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  ~TextureModule() {
    if (module_) FreeLibrary(module_);
  }
  HMODULE get() const { return module_; }

 private:
  std::wstring path_;
  HMODULE module_ = nullptr;
};

TEST(Win32PlatformTextures, TextureIsTheJpegResourceOfItsNumber) {
  TempFolder folder;
  TextureModule module(folder);
  ASSERT_NE(module.get(), nullptr);
  Win32Platform platform;
  platform.SetResourceModule(module.get());
  Image image;
  ASSERT_TRUE(platform.LoadTexture(3, image));
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 8);
  EXPECT_TRUE(Near(image.at(2, 1), 255, 0, 0));
  EXPECT_TRUE(Near(image.at(13, 6), 255, 255, 255));
  EXPECT_TRUE(TopBytesClear(image));

  Image other;
  EXPECT_FALSE(platform.LoadTexture(4, other));  // damaged
  EXPECT_FALSE(platform.LoadTexture(1, other));  // missing
  EXPECT_TRUE(other.empty());
}

}  // namespace
}  // namespace vistrel
