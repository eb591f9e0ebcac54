#include "wallpaper/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <cmath>
#include <limits>

#include "wallpaper/parallel.h"

namespace vistrel {
namespace {

constexpr uint32_t kPaper = 0x00ABCDEF;  // the target's colour before drawing

Image Pattern(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.at(x, y) = MakePixel(x * 37 + y, y * 53 + x * 3, (x ^ y) * 11);
  }
  return image;
}

TEST(SnapRectTest, RoundsEachEdgeToTheNearestBoundary) {
  struct Case {
    float left, top, width, height;
    PixelRect expected;
  } cases[] = {
      {0, 0, 10, 5, {0, 0, 10, 5}},
      {142.5f, 200, 400, 300, {143, 200, 543, 500}},   // whole sizes stay whole
      {-9.75f, 0.4f, 4, 590, {-10, 0, -6, 590}},
      {223.52239f, 0, 576.95526f, 768, {224, 0, 800, 768}},  // a fitted box
      {3.2f, 3.2f, 0.2f, 0.2f, {3, 3, 3, 3}},              // too small to cover a pixel
      {5, 5, -3, 2, {5, 5, 5, 7}},
  };
  for (const Case& c : cases) {
    const PixelRect r = SnapRect(c.left, c.top, c.width, c.height);
    EXPECT_EQ(r.left, c.expected.left) << c.left;
    EXPECT_EQ(r.top, c.expected.top) << c.top;
    EXPECT_EQ(r.right, c.expected.right) << c.left << "+" << c.width;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.top << "+" << c.height;
  }
  const PixelRect nan = SnapRect(std::numeric_limits<float>::quiet_NaN(), 0, 5, 5);
  EXPECT_EQ(nan.width(), 0);
}

struct Stretch {
  int sourceW, sourceH;
  float left, top, width, height;
};

class SolidColourTest : public ::testing::TestWithParam<Stretch> {};

// Shrinking, enlarging, both at once, odd sizes and fractional places: a
// solid picture covers exactly its snapped rectangle in its own colour.
TEST_P(SolidColourTest, StaysSolidAndCoversItsRectangleOnly) {
  const Stretch s = GetParam();
  const uint32_t colour = MakePixel(201, 7, 99);
  Image target(64, 48, kPaper);
  ASSERT_TRUE(DrawStretched(Image(s.sourceW, s.sourceH, colour), target, s.left, s.top, s.width,
                            s.height));
  const PixelRect r = SnapRect(s.left, s.top, s.width, s.height);
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < target.width; ++x) {
      const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      ASSERT_EQ(target.at(x, y), inside ? colour : kPaper) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SolidColourTest,
    ::testing::Values(Stretch{100, 80, 3, 4, 40, 30}, Stretch{7, 5, 0, 0, 64, 48},
                      Stretch{33, 2, 10.4f, 2.6f, 20.3f, 40.2f}, Stretch{1, 1, 5, 5, 13, 9},
                      Stretch{640, 480, -20.5f, -10.25f, 100, 70}, Stretch{3, 300, 60, 40, 17, 33},
                      Stretch{9, 9, 1, 1, 9, 9}));

TEST(DrawStretchedTest, SameSizeIsAnExactCopyWhereverItLands) {
  const Image source = Pattern(23, 17);
  const float places[][2] = {{0, 0}, {5, 9}, {142.5f, 20.5f}, {-7.25f, -3.75f}, {50.5f, 40}};
  for (const auto& place : places) {
    Image target(200, 60, kPaper);
    ASSERT_TRUE(DrawStretched(source, target, place[0], place[1], 23, 17));
    const PixelRect r = SnapRect(place[0], place[1], 23, 17);
    ASSERT_EQ(r.width(), 23);
    ASSERT_EQ(r.height(), 17);
    for (int y = 0; y < target.height; ++y) {
      for (int x = 0; x < target.width; ++x) {
        const int sx = x - r.left, sy = y - r.top;
        const bool inside = sx >= 0 && sx < 23 && sy >= 0 && sy < 17;
        ASSERT_EQ(target.at(x, y), inside ? source.at(sx, sy) : kPaper)
            << "place " << place[0] << "," << place[1] << " at " << x << "," << y;
      }
    }
  }
}

// A clipped drawing shows exactly the pixels that an unclipped one would.
TEST(DrawStretchedTest, ClippingCutsWithoutChangingTheRest) {
  const Image source = Pattern(90, 70);
  const Stretch sizes[] = {{90, 70, 0, 0, 61.3f, 37.7f}, {90, 70, 0, 0, 150.2f, 111.9f}};
  for (const Stretch& s : sizes) {
    Image whole(400, 300, kPaper);
    ASSERT_TRUE(DrawStretched(source, whole, 100, 100, s.width, s.height));
    Image cut(40, 30, kPaper);
    const float dx = -112, dy = -95;  // the small target sits at (112, 95) of the whole
    ASSERT_TRUE(DrawStretched(source, cut, 100 + dx, 100 + dy, s.width, s.height));
    for (int y = 0; y < cut.height; ++y) {
      for (int x = 0; x < cut.width; ++x) {
        ASSERT_EQ(cut.at(x, y), whole.at(x + 112, y + 95)) << x << "," << y << " width " << s.width;
      }
    }
  }
}

TEST(DrawStretchedTest, ShrinkingAveragesTheCoveredArea) {
  // 4 x 2 into 2 x 1: each target pixel is the mean of a 2 x 2 block.
  Image source(4, 2);
  const int values[2][4] = {{0, 100, 40, 40}, {200, 100, 40, 41}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) source.at(x, y) = MakePixel(values[y][x], 0, 255 - values[y][x]);
  Image target(2, 1);
  ASSERT_TRUE(DrawStretched(source, target, 0, 0, 2, 1));
  EXPECT_EQ(PixelRed(target.at(0, 0)), 100);
  EXPECT_EQ(PixelRed(target.at(1, 0)), 40);  // 40.25
  EXPECT_EQ(PixelBlue(target.at(0, 0)), 155);
  // 3 into 2: the middle source pixel is shared half and half.
  Image row(3, 1);
  row.at(0, 0) = MakePixel(0, 0, 0);
  row.at(1, 0) = MakePixel(90, 0, 0);
  row.at(2, 0) = MakePixel(180, 0, 0);
  Image two(2, 1);
  ASSERT_TRUE(DrawStretched(row, two, 0, 0, 2, 1));
  EXPECT_EQ(PixelRed(two.at(0, 0)), 30);   // (0 + 0.5 * 90) / 1.5
  EXPECT_EQ(PixelRed(two.at(1, 0)), 150);  // (0.5 * 90 + 180) / 1.5
}

TEST(DrawStretchedTest, EnlargingInterpolatesBetweenCentres) {
  Image source(2, 1);
  source.at(0, 0) = MakePixel(0, 0, 0);
  source.at(1, 0) = MakePixel(255, 255, 255);
  Image target(4, 1);
  ASSERT_TRUE(DrawStretched(source, target, 0, 0, 4, 1));
  // Target centres map to source places -0.25 (held at 0), 0.25, 0.75, 1.25 (held at 1).
  EXPECT_EQ(PixelRed(target.at(0, 0)), 0);
  EXPECT_EQ(PixelRed(target.at(1, 0)), 64);
  EXPECT_EQ(PixelRed(target.at(2, 0)), 191);
  EXPECT_EQ(PixelRed(target.at(3, 0)), 255);
}

TEST(DrawStretchedTest, NothingToDrawChangesNothing) {
  const Image source = Pattern(5, 5);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float rects[][4] = {{0, 0, 0, 5}, {0, 0, 5, 0}, {0, 0, -5, 5}, {20, 0, 5, 5},
                            {0, -9, 5, 5}, {nan, 0, 5, 5}, {0, 0, 1e30f, 5}};
  for (const auto& r : rects) {
    Image target(8, 4, kPaper);
    ASSERT_TRUE(DrawStretched(source, target, r[0], r[1], r[2], r[3]));
    if (r[2] == 1e30f) continue;  // a huge rectangle may draw, but must not fail
    EXPECT_EQ(target.pixels, Image(8, 4, kPaper).pixels) << r[0] << " " << r[1] << " " << r[2];
  }
  Image target(8, 4, kPaper);
  ASSERT_TRUE(DrawStretched(Image(), target, 0, 0, 8, 4));
  EXPECT_EQ(target.pixels, Image(8, 4, kPaper).pixels);
}

// A picture whose rows give out from one row on, as a read that got no
// memory or a file cut short.
class GivesOut final : public PictureReader {
 public:
  GivesOut(const Image& image, int failFrom) : image_(image), failFrom_(failFrom) {}
  int Width() const override { return image_.width; }
  int Height() const override { return image_.height; }
  bool ReadRows(int first, int count, uint32_t* dest) override {
    if (first + count > failFrom_) return false;
    std::copy_n(&image_.pixels[size_t(first) * size_t(image_.width)],
                size_t(count) * size_t(image_.width), dest);
    return true;
  }

 private:
  const Image& image_;
  int failFrom_;
};

TEST(DrawStretchedTest, AFailedDrawingIsReported) {
  struct Case {
    int sourceH, targetH, failFrom;
  } cases[] = {
      {600, 300, 0}, {600, 300, 299}, {600, 300, 599},  // shrinking, bands of 128 rows
      {50, 300, 1},  {50, 300, 25},   {50, 300, 49},    // enlarging
  };
  for (const Case& c : cases) {
    const Image source = Pattern(20, c.sourceH);
    GivesOut reader(source, c.failFrom);
    Image target(20, c.targetH, kPaper);
    EXPECT_FALSE(DrawStretched(reader, target, 0, 0, 20, float(c.targetH)))
        << c.sourceH << " rows into " << c.targetH << ", failing from row " << c.failFrom;
  }
  // An image whose pixels are fewer than its size says cannot be read.
  Image broken(4, 4);
  broken.pixels.resize(5);
  Image target(8, 8, kPaper);
  EXPECT_FALSE(DrawStretched(broken, target, 0, 0, 8, 8));
}

// A picture that may only be read in rising bands, and that keeps count of
// what was asked of it.
class StreamOnly final : public PictureReader {
 public:
  explicit StreamOnly(const Image& image) : image_(image) {}
  int Width() const override { return image_.width; }
  int Height() const override { return image_.height; }
  bool ReadRows(int first, int count, uint32_t* dest) override {
    EXPECT_GE(first, next) << "rows asked for again or backwards";
    EXPECT_LE(first + count, image_.height);
    next = first + count;
    largest = std::max(largest, count);
    std::copy_n(&image_.pixels[size_t(first) * size_t(image_.width)], size_t(count) * size_t(image_.width), dest);
    return true;
  }
  int next = 0, largest = 0;

 private:
  const Image& image_;
};

// The road before bands held the whole picture and made the whole target in
// one pass on one core. Band by band, from a picture read as it streams in,
// on every core, the pixels are the same.
TEST(StretchDrawerTest, BandsFromAStreamGiveTheWholeDrawingsPixels) {
  const Stretch cases[] = {
      {300, 200, 0, 0, 97, 61},             // shrinking
      {45, 30, 3.5f, -2.25f, 170.3f, 120},  // enlarging, cut at the top
      {300, 20, 10, 5, 90, 110},            // one axis each way
      {120, 90, -30.4f, 20.6f, 240, 150},   // cut at the left and the bottom
      {64, 48, 0, 0, 64, 48},               // the same size
  };
  const int bandHeights[] = {1, 7, 128};
  for (const Stretch& c : cases) {
    const Image source = Pattern(c.sourceW, c.sourceH);
    SetParallelThreads(1);
    Image whole(160, 130, kPaper);
    ASSERT_TRUE(DrawStretched(source, whole, c.left, c.top, c.width, c.height));
    SetParallelThreads(8);
    SetParallelWorkPerPart(1);  // split even the smallest band
    for (int bandRows : bandHeights) {
      StreamOnly stream(source);
      StretchDrawer drawer(c.sourceW, c.sourceH, 160, 130, c.left, c.top, c.width, c.height);
      Image banded(160, 130, kPaper);
      for (int top = 0; top < banded.height; top += bandRows) {
        const Band band{&banded.pixels[size_t(top) * 160], 160, top, std::min(bandRows, 130 - top)};
        ASSERT_TRUE(drawer.Draw(stream, band));
      }
      ASSERT_EQ(banded.pixels, whole.pixels) << c.sourceW << "x" << c.sourceH << " in bands of " << bandRows;
      // A thin band needs only a few of the picture's rows at a time.
      if (bandRows == 1) {
        EXPECT_LE(stream.largest, c.sourceH / 130 + 3);
      }
    }
  }
  SetParallelThreads(1 << 10);
  SetParallelWorkPerPart(int64_t(1) << 24);
}

TEST(ParallelRowsTest, EveryRowOnceWhateverTheSplit) {
  for (int threads : {1, 3, 64}) {
    SetParallelThreads(threads);
    EXPECT_LE(ParallelThreads(), threads);
    for (int count : {0, 1, 5, 100, 1001}) {
      std::vector<int> seen(size_t(count), 0);
      EXPECT_TRUE(ParallelRows(count, 4, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) ++seen[size_t(i)];
      }));
      EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; })) << count;
    }
  }
  SetParallelThreads(1 << 10);
}

// A part that throws, on a thread of its own or on the caller's, ends
// neither the process nor the other parts: the split says it failed. The
// split is what the machine gives (one part on one core), so the check is
// that every row outside the throwing part was still done.
TEST(ParallelRowsTest, PartThatThrowsIsReportedNotFatal) {
  for (int threads : {1, 4}) {
    SetParallelThreads(threads);
    for (int throwingAt : {0, 50, 99}) {
      std::atomic<int> done{0}, thrown{0};
      const bool ok = ParallelRows(100, 1, [&](int begin, int end) {
        if (begin <= throwingAt && throwingAt < end) {
          thrown = end - begin;
          throw std::bad_alloc();
        }
        done += end - begin;
      });
      EXPECT_FALSE(ok) << threads << " threads, row " << throwingAt;
      EXPECT_EQ(done.load(), 100 - thrown.load())
          << "the other parts still ran, " << threads << " threads";
    }
  }
  SetParallelThreads(1 << 10);
}

}  // namespace
}  // namespace vistrel
