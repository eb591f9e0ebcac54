// Drawing a picture stretched into a rectangle of another image: area
// average where it shrinks, bilinear where it grows, each axis on its own,
// clipped to the target. Deterministic, in whole-number arithmetic.
#pragma once

#include "platform/image.h"

namespace vistrel {

// A rectangle of whole pixels, right and bottom exclusive.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// The whole pixels that a drawing into (left, top, width, height) covers:
// each edge rounded to the nearest pixel boundary, so the size of a
// whole-number rectangle is kept wherever it starts.
PixelRect SnapRect(float left, float top, float width, float height);

// Draws source scaled into the rectangle of target; what falls outside the
// target is cut off. An empty source or rectangle draws nothing.
void DrawStretched(const Image& source, Image& target, float left, float top, float width,
                   float height);

}  // namespace vistrel
