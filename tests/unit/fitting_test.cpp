/*
 * Tests the wallpaper fitting rules and SetWallPaper's decision between a plain and a composed
 * bitmap. Sizes are in twips: MeasurePicture turns pixels into a measured size, IsLargePicture and
 * ComparePictureShape classify it against the screen, and FitToHeight and FitToWidth place it in a
 * centred box. SetWallPaper runs against a FakePlatform and a ScriptedRandom. Each test checks the
 * returned outcome, the ordered log of picture load, bitmap commit, two desktop registry values
 * and wallpaper change, and the bitmap decoded back from the data folder.
 */
#include "wallpaper/fitting.h"
#include "tests/support/whole_image.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_platform.h"
#include "tests/unit/scripted_random.h"
#include "wallpaper/bmp.h"

namespace vistrel {
namespace {

using testing::FakePlatform;
using testing::ScriptedRandom;

// At 15 twips per pixel, 1024 x 15 = 15360 and 768 x 15 = 11520.
constexpr int32_t kSW = 15360, kSH = 11520;  // 1024 x 768 pixels
const char kFolder[] = "C:\\Users\\ana\\Documents\\";
const char kBitmap[] = "C:\\Users\\ana\\Documents\\VL_temp.bmp";
const char kPicked[] = "D:\\Fotos\\ferias.jpg";

// MeasuredSize lists height before width, so this helper takes width first and swaps the two to
// keep the cases in width-height order.
MeasuredSize Measured(float width, float height) { return MeasuredSize{height, width}; }

// Each side is pixels x 15 plus 60 twips of border: 1024 gives 15360 + 60 = 15420, 768 gives
// 11580, and one pixel gives 75.
TEST(MeasurePictureTest, AddsTheBorderInTwips) {
  const MeasuredSize m = MeasurePicture(Image(1024, 768));
  EXPECT_EQ(m.width, 15420.0f);
  EXPECT_EQ(m.height, 11580.0f);
  EXPECT_EQ(MeasurePicture(Image(1, 1)).width, 75.0f);
}

// w and h are measured sizes: 15420 x 11580 is a 1024 x 768 picture, 12060 x 9060 is 800 x 600,
// 45060 x 15060 is 3000 x 1000 and 19260 x 15420 is 1280 x 1024.
struct ShapeCase {
  float w, h;  // measured, twips
  int32_t sw, sh;
  bool large;
  PictureShape shape;
};

class FittingTestsTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FittingTestsTest, LargeAndShape) {
  const ShapeCase& c = GetParam();
  EXPECT_EQ(IsLargePicture(Measured(c.w, c.h), c.sw, c.sh), c.large);
  EXPECT_EQ(ComparePictureShape(Measured(c.w, c.h), c.sw, c.sh), c.shape);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FittingTestsTest,
    ::testing::Values(
        ShapeCase{15420, 11580, kSW, kSH, true, PictureShape::ScreenShape},
        ShapeCase{12060, 9060, kSW, kSH, false, PictureShape::ScreenShape},
        ShapeCase{45060, 15060, kSW, kSH, true, PictureShape::Wider},
        ShapeCase{9060, 12060, kSW, kSH, false, PictureShape::Taller},
        ShapeCase{19260, 15420, kSW, kSH, true, PictureShape::ScreenShape},
        // 1200 x 1.1 is exactly 1320 in double: equality counts as large.
        ShapeCase{1200, 1200, 1320, 1320, true, PictureShape::ScreenShape},
        ShapeCase{1185, 1200, 1320, 1320, false, PictureShape::ScreenShape},
        ShapeCase{1200, 1185, 1320, 1320, false, PictureShape::ScreenShape},
        // rH x 1.1 equals rW exactly (621 x 546 pixels on 640 x 512): not another shape.
        ShapeCase{9375, 8250, 9600, 7680, true, PictureShape::ScreenShape},
        ShapeCase{9375, 8265, 9600, 7680, true, PictureShape::Taller},
        ShapeCase{8250, 9375, 7680, 9600, true, PictureShape::ScreenShape},
        ShapeCase{8265, 9375, 7680, 9600, true, PictureShape::Wider}));

// Scaled to the full screen height, the width is 9060 x 11520 / 12060 = 8654.33, and a left of
// (15360 - 8654.33) / 2 = 3352.84 centres it.
TEST(FitTest, FitToHeightCentresAcross) {
  const ClipBox box = FitToHeight(Measured(9060, 12060), kSW, kSH);
  EXPECT_EQ(box.Height, 11520.0f);
  EXPECT_EQ(box.Width, 8654.328125f);
  EXPECT_EQ(box.Top, 0.0f);
  EXPECT_EQ(box.Left, 3352.8359375f);
}

// Scaled to the full screen width, the height is 15060 x 15360 / 45060 = 5133.64, and a top of
// (11520 - 5133.64) / 2 = 3193.18 centres it.
TEST(FitTest, FitToWidthCentresDown) {
  const ClipBox box = FitToWidth(Measured(45060, 15060), kSW, kSH);
  EXPECT_EQ(box.Width, 15360.0f);
  EXPECT_EQ(box.Height, 5133.63525390625f);
  EXPECT_EQ(box.Left, 0.0f);
  EXPECT_EQ(box.Top, 3193.182373046875f);
}

// Pixels vary with position, so a plain result can be compared pixel for pixel and any rescaling
// shows up as a difference.
Image Pattern(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.at(x, y) = MakePixel(x & 255, y & 255, (x + y) & 255);
  return image;
}

class SetWallPaperTest : public ::testing::Test {
 protected:
  // borda sets both the border and backgroundOn flags, and all nine textures are enabled, so no
  // texture is excluded from the draw.
  WallpaperInputs Inputs(bool borda, bool proporcao) const {
    WallpaperInputs in;
    in.screenWidth = kSW;
    in.screenHeight = kSH;
    in.dataFolder = kFolder;
    in.borda = in.backgroundOn = borda;
    in.proporcao = proporcao;
    in.texturesEnabled.fill(true);
    return in;
  }
  // The full log of a successful run, in order: picture load, bitmap commit, tile and style values
  // under HKCU, then the wallpaper change.
  std::vector<std::string> AppliedLog(const char* tile, const char* style) const {
    return {std::string("load ") + kPicked, std::string("file ") + kBitmap,
            std::string("reg HKCU\\Control Panel\\Desktop\\TileWallPaper=") + tile,
            std::string("reg HKCU\\Control Panel\\Desktop\\WallPaperStyle=") + style,
            std::string("wallpaper ") + kBitmap};
  }
  // Decodes the bitmap the fake kept under kBitmap. A failed decode fails the test but still
  // returns the empty image.
  Image Written() {
    Image image;
    EXPECT_TRUE(DecodeBmp(fake.files[kBitmap], image));
    return image;
  }
  FakePlatform fake;
  ScriptedRandom random{{0.5f}};  // texture 5 when the background is drawn
};

// One row of the decision table: wTipo is the position (1 centred, 2 tiled, 3 stretched in the
// rows below), then the two options, the picture's pixel size, the expected outcome and the
// TileWallPaper and WallPaperStyle values.
struct Road {
  int16_t wTipo;
  bool borda, proporcao;
  int pictureW, pictureH;
  WallpaperOutcome outcome;
  const char* tile;
  const char* style;
};

class DecisionTableTest : public SetWallPaperTest, public ::testing::WithParamInterface<Road> {};

TEST_P(DecisionTableTest, AppliesInOrderWithTheDesktopValues) {
  const Road& road = GetParam();
  const Image picture = Pattern(road.pictureW, road.pictureH);
  fake.pictures[kPicked] = picture;
  EXPECT_EQ(SetWallPaper(fake, random, Inputs(road.borda, road.proporcao), kPicked, road.wTipo), road.outcome);
  EXPECT_EQ(fake.log, AppliedLog(road.tile, road.style));
  const Image written = Written();
  // A plain outcome writes the picture unchanged. A composed outcome writes a screen-sized bitmap
  // that differs from the source.
  if (road.outcome == WallpaperOutcome::AppliedPlain) {
    EXPECT_EQ(written.width, road.pictureW);  // the picture itself, at its natural size
    EXPECT_EQ(written.pixels, picture.pixels);
  } else {
    EXPECT_EQ(written.width, 1024);
    EXPECT_EQ(written.height, 768);
    EXPECT_NE(written.pixels, picture.pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, DecisionTableTest,
    ::testing::Values(
        // Centred without background, whatever the size.
        Road{1, false, true, 3000, 1000, WallpaperOutcome::AppliedPlain, "0", "1"},
        Road{1, false, false, 100, 80, WallpaperOutcome::AppliedPlain, "0", "1"},
        // Centred with background: nearly the screen in its shape is stretched plainly.
        Road{1, true, false, 1024, 768, WallpaperOutcome::AppliedPlain, "0", "2"},
        Road{1, true, false, 800, 600, WallpaperOutcome::AppliedComposed, "0", "2"},
        Road{1, true, true, 3000, 1000, WallpaperOutcome::AppliedComposed, "0", "2"},
        // Tiled ignores both options.
        Road{2, true, true, 600, 800, WallpaperOutcome::AppliedPlain, "1", "2"},
        Road{2, false, false, 3000, 1000, WallpaperOutcome::AppliedPlain, "1", "2"},
        // Stretched.
        Road{3, true, false, 600, 800, WallpaperOutcome::AppliedPlain, "0", "2"},
        Road{3, true, true, 1280, 1024, WallpaperOutcome::AppliedPlain, "0", "2"},
        Road{3, true, true, 600, 800, WallpaperOutcome::AppliedComposed, "0", "2"},
        Road{3, false, true, 3000, 1000, WallpaperOutcome::AppliedComposed, "0", "2"}));

// Repeats the size and shape limits through SetWallPaper with pixel sizes. A 76-pixel side
// measures 1200 twips, and 1200 x 1.1 = 1320 just meets the screen, while 75 pixels measure 1185
// and fall short. A 621 x 546 picture on 9600 x 7680 gives ratios exactly 1.1 apart.
TEST_F(SetWallPaperTest, BoundariesOfLargeAndShapeDecideTheRoad) {
  struct Case {
    int16_t wTipo;
    int32_t sw, sh;
    int pictureW, pictureH;
    WallpaperOutcome outcome;
  } cases[] = {
      {1, 1320, 1320, 76, 76, WallpaperOutcome::AppliedPlain},     // measured x 1.1 == screen
      {1, 1320, 1320, 75, 76, WallpaperOutcome::AppliedComposed},  // just short of large
      {3, 9600, 7680, 621, 546, WallpaperOutcome::AppliedPlain},   // ratios exactly 1.1 apart
      {3, 9600, 7680, 621, 547, WallpaperOutcome::AppliedComposed},
      {3, 7680, 9600, 546, 621, WallpaperOutcome::AppliedPlain},
      {3, 7680, 9600, 547, 621, WallpaperOutcome::AppliedComposed},
  };
  for (const Case& c : cases) {
    // A fresh platform per case keeps logs and files apart; the random source is shared across
    // cases.
    FakePlatform fresh;
    fresh.pictures[kPicked] = Image(c.pictureW, c.pictureH, MakePixel(1, 2, 3));
    WallpaperInputs in = Inputs(true, true);
    in.screenWidth = c.sw;
    in.screenHeight = c.sh;
    EXPECT_EQ(SetWallPaper(fresh, random, in, kPicked, c.wTipo), c.outcome)
        << c.pictureW << "x" << c.pictureH << " on " << c.sw << "x" << c.sh;
  }
}

// Where the fitted picture lands on the composition, in whole pixels.
TEST_F(SetWallPaperTest, FittedPictureFillsItsBoxOverTheTexture) {
  const uint32_t colour = MakePixel(7, 8, 9);
  const uint32_t texture = FakePlatform::TextureColour(5);
  // FitToHeight places the box 3352.84 twips from the left and 8654.33 wide, about 223.5 to 800.5
  // pixels at 15 twips each. The test expects columns 224 through 799 to be filled.
  fake.pictures[kPicked] = Image(600, 800, colour);  // fit to height: columns 224 to 799
  ASSERT_EQ(SetWallPaper(fake, random, Inputs(true, true), kPicked, 3), WallpaperOutcome::AppliedComposed);
  Image written = Written();
  for (int y : {0, 400, 767}) {
    // Just outside the box the texture chosen by the 0.5 draw shows through, which is texture 5.
    EXPECT_EQ(written.at(223, y), texture);
    EXPECT_EQ(written.at(224, y), colour);
    EXPECT_EQ(written.at(799, y), colour);
    EXPECT_EQ(written.at(800, y), texture);
  }

  FakePlatform wide;
  ScriptedRandom again{{0.5f}};
  // FitToWidth gives a top of 3193.18 and a height of 5133.64 twips, about rows 212.9 to 555.1.
  // The test expects rows 213 through 554 to be filled.
  wide.pictures[kPicked] = Image(3000, 1000, colour);  // fit to width: rows 213 to 554
  ASSERT_EQ(SetWallPaper(wide, again, Inputs(true, true), kPicked, 3), WallpaperOutcome::AppliedComposed);
  ASSERT_TRUE(DecodeBmp(wide.files[kBitmap], written));
  for (int x : {0, 500, 1023}) {
    EXPECT_EQ(written.at(x, 212), texture);
    EXPECT_EQ(written.at(x, 213), colour);
    EXPECT_EQ(written.at(x, 554), colour);
    EXPECT_EQ(written.at(x, 555), texture);
  }
}

// Without the background option the fitted picture still becomes the
// wallpaper, on black, rather than the run changing nothing.
TEST_F(SetWallPaperTest, FittedStretchWithoutBackgroundStandsOnBlack) {
  const uint32_t colour = MakePixel(7, 8, 9);
  fake.pictures[kPicked] = Image(600, 800, colour);
  ASSERT_EQ(SetWallPaper(fake, random, Inputs(false, true), kPicked, 3), WallpaperOutcome::AppliedComposed);
  EXPECT_EQ(fake.log, AppliedLog("0", "2"));
  // Without the background option nothing is drawn from random, and the area outside the box keeps
  // pixel value 0.
  EXPECT_EQ(random.draws, 0);  // no texture tried
  const Image written = Written();
  EXPECT_EQ(written.at(0, 0), 0u);
  EXPECT_EQ(written.at(1023, 767), 0u);
  EXPECT_EQ(written.at(500, 300), colour);
}

TEST_F(SetWallPaperTest, PictureThatDoesNotLoadWritesNothing) {
  for (int16_t wTipo : {1, 2, 3}) {
    FakePlatform fresh;
    EXPECT_EQ(SetWallPaper(fresh, random, Inputs(true, true), kPicked, wTipo),
              WallpaperOutcome::PictureNotLoaded);
    // Only the load is logged for every position: no bitmap, registry or wallpaper call follows.
    EXPECT_EQ(fresh.log, std::vector<std::string>{std::string("load ") + kPicked});
  }
  // A picture that decodes to an empty image gives the same outcome as a missing one.
  fake.pictures[kPicked] = Image();  // decoded to nothing
  EXPECT_EQ(SetWallPaper(fake, random, Inputs(true, true), kPicked, 1), WallpaperOutcome::PictureNotLoaded);
  EXPECT_TRUE(fake.files.empty());
}

// A bitmap that cannot be written must not become the wallpaper: nothing
// after the failed write runs, plain or composed.
TEST_F(SetWallPaperTest, UnwrittenBitmapStopsTheSequence) {
  // 1024 x 768 takes the plain road and 800 x 600 the composed one. Both must stop after the
  // failed commit and leave the registry empty.
  for (const int pictureW : {1024, 800}) {  // centred with background: plain, then composed
    FakePlatform fresh;
    fresh.pictures[kPicked] = Image(pictureW, pictureW * 3 / 4, MakePixel(1, 2, 3));
    fresh.unwritablePaths.insert(kBitmap);
    EXPECT_EQ(SetWallPaper(fresh, random, Inputs(true, false), kPicked, 1), WallpaperOutcome::BitmapNotWritten);
    const std::vector<std::string> expected = {std::string("load ") + kPicked, std::string("file ") + kBitmap};
    EXPECT_EQ(fresh.log, expected) << pictureW;
    EXPECT_TRUE(fresh.registry.empty());
  }
}

TEST_F(SetWallPaperTest, UnknownPositionWritesNothing) {
  fake.pictures[kPicked] = Image(10, 10);
  // Only positions 1 to 3 are known. Other values return PositionUnknown with no file or registry
  // write, even though the picture exists.
  for (int16_t wTipo : {0, 4, -1}) {
    EXPECT_EQ(SetWallPaper(fake, random, Inputs(true, true), kPicked, wTipo), WallpaperOutcome::PositionUnknown);
  }
  EXPECT_TRUE(fake.files.empty());
  EXPECT_TRUE(fake.registry.empty());
}

}  // namespace
}  // namespace vistrel
