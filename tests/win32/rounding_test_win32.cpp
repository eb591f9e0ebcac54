// The wallpaper arithmetic as the Windows compiler builds it: each operation
// must round to double, or the shadow's rings and the fitting's limits move.
#include <gtest/gtest.h>

#include "wallpaper/fitting.h"
#include "tests/support/whole_image.h"
#include "wallpaper/shadow.h"

namespace vistrel {
namespace {

TEST(WindowsRoundingTest, ShadowRingsKeepTheirValues) {
  struct Case {
    int x, before, after;  // x is the ring on row 20 of a 47 x 44 surface
  } cases[] = {{1, 10, 0}, {1, 30, 2}, {1, 50, 2}, {1, 70, 4}, {1, 200, 10},
               {5, 128, 32}, {10, 1, 1}, {10, 3, 2}, {19, 255, 242}, {20, 255, 255}};
  for (const Case& c : cases) {
    Image surface(47, 44, MakePixel(c.before, c.before, c.before));
    SombraInterna(surface, 20, 0);
    EXPECT_EQ(surface.at(c.x, 20), MakePixel(c.after, c.after, c.after)) << "ring " << c.x << " " << c.before;
  }
}

TEST(WindowsRoundingTest, FittingLimitsAndBoxes) {
  EXPECT_TRUE(IsLargePicture(MeasuredSize{1200, 1200}, 1320, 1320));
  EXPECT_EQ(ComparePictureShape(MeasuredSize{8250, 9375}, 9600, 7680), PictureShape::ScreenShape);
  EXPECT_EQ(ComparePictureShape(MeasuredSize{8265, 9375}, 9600, 7680), PictureShape::Taller);
  const ClipBox box = FitToHeight(MeasuredSize{12060, 9060}, 15360, 11520);
  EXPECT_EQ(box.Width, 8654.328125f);
  EXPECT_EQ(box.Left, 3352.8359375f);
}

}  // namespace
}  // namespace vistrel
