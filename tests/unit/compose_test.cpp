#include "wallpaper/compose.h"
#include "tests/support/whole_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/fake_platform.h"
#include "tests/unit/scripted_random.h"
#include "wallpaper/bmp.h"
#include "wallpaper/fitting.h"
#include "wallpaper/resample.h"
#include "wallpaper/shadow.h"

namespace vistrel {
namespace {

using testing::FakePlatform;
using testing::ScriptedRandom;

MeasuredSize MeasuredPixels(float w, float h) { return MeasuredSize{h * 15, w * 15}; }

struct CentreCase {
  int screenW, screenH;  // pixels
  float measuredW, measuredH;
  float left, top;  // pixels
};

class CentredClipBoxTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentredClipBoxTest, CentresAndRaisesALowerPicture) {
  const CentreCase& c = GetParam();
  const MeasuredSize m = MeasuredPixels(c.measuredW, c.measuredH);
  const ClipBox box = CentredClipBox(c.screenW * 15, c.screenH * 15, m);
  EXPECT_EQ(box.Left, c.left * 15);
  EXPECT_EQ(box.Top, c.top * 15);
  EXPECT_EQ(box.Width, m.width);
  EXPECT_EQ(box.Height, m.height);
}

INSTANTIATE_TEST_SUITE_P(
    Places, CentredClipBoxTest,
    ::testing::Values(CentreCase{800, 600, 400, 300, 200, 142.5f},   // raised 2.5 % of 300
                      CentreCase{800, 600, 400, 590, 200, -9.75f},   // first 5, then raised past the top
                      CentreCase{800, 600, 400, 600, 200, 0},        // exactly as tall: not raised
                      CentreCase{800, 600, 1000, 700, -100, -50},    // larger: cut equally
                      CentreCase{1024, 768, 3004, 1004, -990, -118}));

TEST(PickTextureTest, TakesTheFirstEnabledNumberOfUpToThirtyDraws) {
  const float justBelowOne = std::nextafter(1.0f, 0.0f);
  std::array<bool, 9> all{};
  all.fill(true);
  std::array<bool, 9> onlyFive{};
  onlyFive[4] = true;
  std::array<bool, 9> onlyNine{};
  onlyNine[8] = true;

  ScriptedRandom lowest{{0.0f}};
  EXPECT_EQ(PickTexture(lowest, all), 1);
  ScriptedRandom highest{{justBelowOne}};
  EXPECT_EQ(PickTexture(highest, all), 9);
  EXPECT_EQ(highest.draws, 1);

  ScriptedRandom missThenHit{{0.0f, 0.2f, 0.5f, 0.0f}};  // 1, 2, then 5
  EXPECT_EQ(PickTexture(missThenHit, onlyFive), 5);
  EXPECT_EQ(missThenHit.draws, 3);

  // Thirty misses leave the background black, even when the next draw would hit.
  ScriptedRandom misses{std::vector<float>(30, 0.0f), justBelowOne};
  EXPECT_EQ(PickTexture(misses, onlyNine), 0);
  EXPECT_EQ(misses.draws, 30);
  ScriptedRandom lastTry{std::vector<float>(29, 0.0f), justBelowOne};
  EXPECT_EQ(PickTexture(lastTry, onlyNine), 9);

  ScriptedRandom none{{0.5f}};
  EXPECT_EQ(PickTexture(none, std::array<bool, 9>{}), 0);
  EXPECT_EQ(none.draws, 30);
}

TEST(PickTextureTest, WithTheSeededGeneratorEveryNumberTurnsUp) {
  SeededRandom random(1234.5f);
  std::array<bool, 9> all{};
  all.fill(true);
  bool seen[10] = {};
  for (int i = 0; i < 500; ++i) {
    const int n = PickTexture(random, all);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 9);
    seen[n] = true;
  }
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(seen[n]) << n;
}

Image Pattern(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.at(x, y) = MakePixel(40 + x % 200, 60 + y % 180, 200 - (x + y) % 150);
  return image;
}

WallpaperInputs CentredInputs(int screenW, int screenH, bool shadow) {
  WallpaperInputs in;
  in.screenWidth = screenW * 15;
  in.screenHeight = screenH * 15;
  in.dataFolder = "C:\\Users\\ana\\Documents\\";
  in.borda = in.backgroundOn = true;
  in.texturesEnabled[2] = true;  // texture 3 only
  in.centreSelected = true;
  in.innerShadow = shadow;
  return in;
}

// The composition as it would be built with a separate shadow surface: the
// picture drawn at its measured size, shaded, then copied to where it lands.
Image ExpectedComposition(const WallpaperInputs& in, const Image& picture, uint32_t background) {
  Image screen(in.screenWidth / 15, in.screenHeight / 15, background);
  const MeasuredSize m = MeasurePicture(picture);
  const ClipBox box = CentredClipBox(in.screenWidth, in.screenHeight, m);
  const int w = int(m.width / 15), h = int(m.height / 15);
  Image surface(w, h);
  EXPECT_TRUE(DrawStretched(picture, surface, 0, 0, float(w), float(h)));
  if (in.innerShadow) SombraInterna(surface, 20, 0);
  const PixelRect at = SnapRect(box.Left / 15, box.Top / 15, box.Width / 15, box.Height / 15);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = at.left + x, sy = at.top + y;
      if (sx >= 0 && sx < screen.width && sy >= 0 && sy < screen.height) screen.at(sx, sy) = surface.at(x, y);
    }
  }
  return screen;
}

struct ShadowCase {
  int screenW, screenH, pictureW, pictureH;
};

class ShadowInPlaceTest : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowInPlaceTest, SameScreenAsASeparateSurface) {
  const ShadowCase& c = GetParam();
  const Image picture = Pattern(c.pictureW, c.pictureH);
  for (bool shadow : {true, false}) {
    const WallpaperInputs in = CentredInputs(c.screenW, c.screenH, shadow);
    FakePlatform fake;
    ScriptedRandom random{{0.25f}};  // texture 3
    const Image screen = ComposeWallpaper(fake, random, in, picture, MeasurePicture(picture), ClipBox{});
    const Image expected = ExpectedComposition(in, picture, FakePlatform::TextureColour(3));
    ASSERT_EQ(screen.width, expected.width);
    ASSERT_EQ(screen.height, expected.height);
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        ASSERT_EQ(screen.at(x, y), expected.at(x, y)) << "shadow " << shadow << " at " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, ShadowInPlaceTest,
    ::testing::Values(ShadowCase{800, 600, 396, 296},   // top 142.5: lands on row 143
                      ShadowCase{200, 150, 96, 142},    // raised past the top: its top ring cut off
                      ShadowCase{120, 90, 300, 200},    // larger than the screen: every ring cut off
                      ShadowCase{200, 150, 10, 8},      // smaller than two depths: the rings meet
                      ShadowCase{200, 150, 196, 146})); // exactly the screen

TEST(ComposeWallpaperTest, ShadowOnlyOnACentredPicture) {
  const Image picture(120, 80, MakePixel(200, 200, 200));
  WallpaperInputs in = CentredInputs(200, 150, true);
  in.centreSelected = false;  // a fitted stretch with the box the fitting gave
  const MeasuredSize m = MeasurePicture(picture);
  const ClipBox box = FitToWidth(m, in.screenWidth, in.screenHeight);
  FakePlatform fake;
  ScriptedRandom random{{0.25f}};
  const Image screen = ComposeWallpaper(fake, random, in, picture, m, box);
  const PixelRect at = SnapRect(box.Left / 15, box.Top / 15, box.Width / 15, box.Height / 15);
  EXPECT_EQ(screen.at(at.left, at.top), MakePixel(200, 200, 200));
  EXPECT_EQ(screen.at(at.right - 1, at.bottom - 1), MakePixel(200, 200, 200));
  EXPECT_EQ(screen.at(at.left, at.top - 1), FakePlatform::TextureColour(3));
}

TEST(ComposeWallpaperTest, BackgroundIsTheDrawnTextureOrBlack) {
  const Image picture(4, 4, MakePixel(1, 1, 1));
  struct Case {
    std::vector<float> draws;
    std::array<bool, 9> enabled;
    uint32_t corner;
  } cases[] = {
      {{0.9f}, {true, true, true, true, true, true, true, true, true}, FakePlatform::TextureColour(9)},
      {{0.0f, 0.12f}, {false, true}, FakePlatform::TextureColour(2)},
      {{}, {false, false, false, false, false, false, false, false, true}, 0},  // 30 misses at r = 0
      {{0.5f}, {}, 0},
  };
  for (const Case& c : cases) {
    WallpaperInputs in = CentredInputs(64, 48, false);
    in.texturesEnabled = c.enabled;
    FakePlatform fake;
    ScriptedRandom random{c.draws};
    const Image screen = ComposeWallpaper(fake, random, in, picture, MeasurePicture(picture), ClipBox{});
    EXPECT_EQ(screen.at(0, 0), c.corner);
    EXPECT_EQ(screen.at(63, 47), c.corner);
    EXPECT_EQ(screen.at(32, 23), MakePixel(1, 1, 1));
  }
}

TEST(SetWallPapperComBordaTest, WritesTheScreenSizedBitmapThenTheStretchValues) {
  const Image picture(40, 30, MakePixel(9, 9, 9));
  WallpaperInputs in = CentredInputs(64, 48, true);
  FakePlatform fake;
  ScriptedRandom random{{0.25f}};
  EXPECT_EQ(SetWallPapperComBorda(fake, random, in, picture, MeasurePicture(picture), ClipBox{}),
            WallpaperOutcome::AppliedComposed);
  const std::string bitmap = "C:\\Users\\ana\\Documents\\VL_temp.bmp";
  const std::vector<std::string> expected = {"file " + bitmap,
                                             "reg HKCU\\Control Panel\\Desktop\\TileWallPaper=0",
                                             "reg HKCU\\Control Panel\\Desktop\\WallPaperStyle=2",
                                             "wallpaper " + bitmap};
  EXPECT_EQ(fake.log, expected);
  // The bitmap holds exactly the composition.
  Image written;
  ASSERT_TRUE(DecodeBmp(fake.files[bitmap], written));
  ScriptedRandom again{{0.25f}};
  const Image composed = ComposeWallpaper(fake, again, in, picture, MeasurePicture(picture), ClipBox{});
  EXPECT_EQ(written.pixels, composed.pixels);
  // Written band by band, the file is the one the whole image encodes to.
  EXPECT_EQ(fake.files[bitmap], EncodeBmp(composed));
}

TEST(SetWallPapperComBordaTest, ScreenTooSmallForAPixelWritesNothing) {
  WallpaperInputs in = CentredInputs(1, 1, false);
  in.screenWidth = 10;
  FakePlatform fake;
  ScriptedRandom random{{0.25f}};
  const Image picture(4, 4);
  EXPECT_EQ(SetWallPapperComBorda(fake, random, in, picture, MeasurePicture(picture), ClipBox{}),
            WallpaperOutcome::BitmapNotWritten);
  EXPECT_TRUE(fake.log.empty());
}

}  // namespace
}  // namespace vistrel
