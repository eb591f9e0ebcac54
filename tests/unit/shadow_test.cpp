#include "wallpaper/shadow.h"
#include "tests/support/whole_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

namespace vistrel {
namespace {

uint32_t Grey(int v) { return MakePixel(v, v, v); }

// Distance of (x, y) to the nearest edge of a w x h surface: its ring.
int Ring(int x, int y, int w, int h) { return std::min({x, y, w - 1 - x, h - 1 - y}); }

TEST(SeparaRGBTest, SplitsTruncatingTowardZero) {
  struct Case {
    int32_t colour;
    int32_t red, green, blue;
  } cases[] = {
      {-1, 255, 0, 0},
      {-256, 0, 255, 0},
      {0, 0, 0, 0},
      {0x00984E00, 0, 78, 152},
      {0x7F123456, 0x56, 0x34, 0x12},  // the top byte is ignored
  };
  for (const Case& c : cases) {
    int32_t r = -7, g = -7, b = -7;
    SeparaRGB(c.colour, r, g, b);
    EXPECT_EQ(r, c.red) << c.colour;
    EXPECT_EQ(g, c.green) << c.colour;
    EXPECT_EQ(b, c.blue) << c.colour;
  }
}

struct RingCase {
  int ring;
  int before;
  int after;
};

class RingValueTest : public ::testing::TestWithParam<RingCase> {};

// A surface wide enough that the rings never meet: every pixel of a ring,
// corners included, must come out with the ring's value, once blended.
TEST_P(RingValueTest, EveryPixelOfTheRingTakesTheValue) {
  const RingCase c = GetParam();
  constexpr int kW = 47, kH = 44;
  Image surface(kW, kH, Grey(c.before));
  SombraInterna(surface, 20, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (Ring(x, y, kW, kH) != c.ring) continue;
      ASSERT_EQ(surface.at(x, y), Grey(c.after)) << "x " << x << " y " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    DepthTwenty, RingValueTest,
    ::testing::Values(RingCase{0, 200, 0}, RingCase{1, 10, 0}, RingCase{1, 30, 2}, RingCase{1, 50, 2},
                      RingCase{1, 70, 4}, RingCase{1, 200, 10}, RingCase{5, 128, 32}, RingCase{10, 1, 1},
                      RingCase{10, 3, 2}, RingCase{19, 255, 242}, RingCase{20, 255, 255},
                      RingCase{20, 1, 1}, RingCase{21, 77, 77}));

TEST(SombraInternaTest, OuterRingTakesTheColourChannelByChannel) {
  Image surface(50, 50, MakePixel(11, 22, 33));
  SombraInterna(surface, 20, 0x00984E00);
  EXPECT_EQ(surface.at(0, 0), MakePixel(0, 78, 152));
  EXPECT_EQ(surface.at(49, 13), MakePixel(0, 78, 152));
  EXPECT_EQ(surface.at(25, 25), MakePixel(11, 22, 33));
  // Ring 1, weight about 0.95: each channel pulled toward its own target.
  const uint32_t p = surface.at(1, 10);
  EXPECT_EQ(PixelRed(p), 1);     // 11 toward 0
  EXPECT_EQ(PixelGreen(p), 75);  // 22 toward 78: 22 - 20.9 + 74.1
  EXPECT_EQ(PixelBlue(p), 146);  // 33 toward 152
}

TEST(SombraInternaTest, FiveByFiveMeetsInTheMiddle) {
  Image surface(5, 5, Grey(100));
  SombraInterna(surface, 20, 0);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      const int ring = Ring(x, y, 5, 5);
      const int expected = ring == 0 ? 0 : ring == 1 ? 5 : 1;  // the centre is blended twice
      EXPECT_EQ(surface.at(x, y), Grey(expected)) << "x " << x << " y " << y;
    }
  }
}

TEST(SombraInternaTest, NarrowSurfacesEndInTheColour) {
  const uint32_t colour = MakePixel(0, 78, 152);
  const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {2, 7}, {7, 2}, {1, 2}, {2, 1}};
  for (const auto& size : sizes) {
    for (int depth : {1, 3, 20}) {
      Image surface(size[0], size[1], Grey(200));
      SombraInterna(surface, depth, 0x00984E00);
      for (uint32_t p : surface.pixels) {
        ASSERT_EQ(p, colour) << size[0] << "x" << size[1] << " depth " << depth;
      }
    }
  }
}

TEST(SombraInternaTest, ShallowAndNegativeDepths) {
  for (int depth : {1, 0}) {
    Image surface(6, 5, Grey(90));
    SombraInterna(surface, depth, 0);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(surface.at(x, y), Grey(Ring(x, y, 6, 5) == 0 ? 0 : 90)) << "depth " << depth;
      }
    }
  }
  Image surface(6, 5, Grey(90));
  SombraInterna(surface, -3, 0);
  EXPECT_EQ(surface.pixels, Image(6, 5, Grey(90)).pixels);
}

TEST(SombraInternaTest, HugeDepthOnASmallSurfaceEnds) {
  Image surface(4, 3, Grey(90));
  SombraInterna(surface, 2147483647, 0);
  // Every ring of so deep a shadow is pulled all the way.
  EXPECT_EQ(surface.pixels, Image(4, 3, Grey(0)).pixels);
}

// A view shades the same pixels as a surface of its own would, wherever it
// lies on the image; what lies beyond the image, or outside the view, stays.
TEST(SombraInternaTest, ViewMatchesASeparateSurface) {
  constexpr int kW = 40, kH = 30;
  Image picture(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) picture.at(x, y) = MakePixel(x * 6, y * 8, 255 - x - y);
  }
  Image shaded = picture;
  SombraInterna(shaded, 20, 0x00102030);

  const int offsets[][2] = {{10, 7}, {-13, -5}, {35, 20}, {-2, 18}};
  for (const auto& offset : offsets) {
    const int ox = offset[0], oy = offset[1];
    Image screen(64, 48, MakePixel(9, 9, 9));
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (x + ox >= 0 && x + ox < 64 && y + oy >= 0 && y + oy < 48) screen.at(x + ox, y + oy) = picture.at(x, y);
      }
    }
    SombraInterna(screen, SurfaceView{ox, oy, kW, kH}, 20, 0x00102030);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const int px = x - ox, py = y - oy;
        const bool inside = px >= 0 && px < kW && py >= 0 && py < kH;
        ASSERT_EQ(screen.at(x, y), inside ? shaded.at(px, py) : MakePixel(9, 9, 9))
            << "offset " << ox << "," << oy << " at " << x << "," << y;
      }
    }
  }
}

// Shading band by band, the view in the whole image's coordinates, leaves
// the pixels that shading the whole image at once leaves: small surfaces
// whose rings meet (pixels blended twice) and views cut by the image's edge.
TEST(SombraInternaTest, BandByBandGivesTheWholeImagesPixels) {
  const SurfaceView views[] = {{2, 3, 30, 20}, {1, 1, 5, 5}, {4, 2, 1, 9},
                               {-6, -4, 25, 40}, {10, 12, 40, 3}, {0, 0, 36, 30}};
  for (const SurfaceView& view : views) {
    Image whole(36, 30);
    for (size_t i = 0; i < whole.pixels.size(); ++i) whole.pixels[i] = MakePixel(int(i * 7), int(i * 3), 200);
    Image banded = whole;
    SombraInterna(whole, view, 20, 0x00984E00);
    for (int rows : {1, 4, 7}) {
      Image image = banded;
      for (int top = 0; top < image.height; top += rows) {
        const Band band{&image.pixels[size_t(top) * size_t(image.width)], image.width, top,
                        std::min(rows, image.height - top)};
        SombraInterna(band, view, 20, 0x00984E00);
      }
      EXPECT_EQ(image.pixels, whole.pixels) << view.left << "," << view.top << " " << view.width << "x"
                                            << view.height << " in bands of " << rows;
    }
  }
}

// Every channel value in every ring, against the blend worked out with the
// library's rounding: exact halves go to the even neighbour.
TEST(SombraInternaTest, EveryValueInEveryRingRoundsAsTheLibraryDoes) {
  const int32_t colours[] = {0, 0x00984E00, 0x00FFFFFF};
  for (int32_t colour : colours) {
    int32_t target[3];
    SeparaRGB(colour, target[0], target[1], target[2]);
    for (int v = 0; v < 256; ++v) {
      Image image(44, 44, MakePixel(v, v, v));
      SombraInterna(image, 20, colour);
      double weight = 1.0;
      for (int k = 0; k <= 20; ++k) {
        const uint32_t got = image.at(k, 22);
        const int channels[3] = {PixelRed(got), PixelGreen(got), PixelBlue(got)};
        for (int c = 0; c < 3; ++c) {
          const double p = v * weight, q = v - p, expected = std::nearbyint(q + target[c] * weight);
          ASSERT_EQ(channels[c], int(expected)) << "value " << v << " ring " << k << " colour " << colour;
        }
        weight -= 1.0 / 20;
      }
    }
  }
}

}  // namespace
}  // namespace vistrel
