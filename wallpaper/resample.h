// Drawing a picture stretched into a rectangle of another image: area
// average where it shrinks, bilinear where it grows, each axis on its own,
// clipped to the target. Deterministic, in whole-number arithmetic.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"
#include "platform/platform.h"
#include "wallpaper/geometry.h"

namespace vistrel {

// For each target index of one axis: the source indices it reads and their weights.
struct AxisTaps {
  std::vector<int32_t> first;    // first source index of each target index
  std::vector<int32_t> offset;   // into weights; one more entry than targets
  std::vector<uint32_t> weights;
  int32_t sourceBegin = 0;       // the source indices used by any target index
  int32_t sourceEnd = 0;
};

// Draws a picture, read in bands of rows, scaled into a rectangle of a
// targetWidth x targetHeight image that is made band by band, top to bottom.
// Each band reads only the picture's rows that its own rows need, and the
// picture's rows are asked for in rising order. The rows of a band are split
// among the cores.
class StretchDrawer {
 public:
  StretchDrawer(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, float left,
                float top, float width, float height);
  // False when the picture could not be read; the band may then be half drawn.
  bool Draw(PictureReader& source, const Band& band);
  // The target pixels that Draw fills: every one of them, whatever the picture.
  PixelRect Drawn() const { return PixelRect{x0_, y0_, x1_, y1_}; }
  // Leaves out the target pixels of covered, which something opaque drawn
  // afterwards will fill: what shows in the end is the same.
  void Skip(const PixelRect& covered) { skip_ = covered; }

 private:
  bool Window(PictureReader& source, int first, int end);
  void DrawRows(int begin, int end, const Band& band) const;

  int sourceWidth_ = 0, sourceHeight_ = 0;
  int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;  // the target pixels drawn
  PixelRect skip_;
  AxisTaps across_, down_;
  // Where no target pixel reads more than two source pixels across: the
  // first one's lane in the summed row and both weights.
  struct Pair {
    uint32_t lane, w0, w1;
  };
  std::vector<Pair> pairs_;
  // The picture's rows windowFirst_ .. windowEnd_ - 1, all columns.
  std::vector<uint32_t> window_;
  int windowFirst_ = 0, windowEnd_ = 0;
};

// Draws source scaled into the rectangle of target; what falls outside the
// target is cut off. An empty source or rectangle draws nothing. False when
// the drawing failed part-way (the picture could not be read, a row got no
// memory): the rectangle may then be half drawn.
[[nodiscard]] bool DrawStretched(const Image& source, Image& target, float left, float top,
                                 float width, float height);
[[nodiscard]] bool DrawStretched(PictureReader& source, Image& target, float left, float top,
                                 float width, float height);

}  // namespace vistrel
