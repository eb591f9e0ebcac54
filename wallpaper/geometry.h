// Whole-pixel rectangles and bands of rows: the geometry that the resampler,
// the inner shadow, the bitmap file and the window's layout share.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Rows top .. top + rows - 1 of an image width pixels wide, held in pixels
// row after row: the part of a screen-sized image being made just now.
struct Band {
  uint32_t* pixels = nullptr;
  int width = 0;
  int top = 0;
  int rows = 0;
  uint32_t* row(int y) const { return pixels + size_t(y - top) * size_t(width); }
};

// The whole pixels that a drawing into (left, top, width, height) covers:
// each edge rounded to the nearest pixel boundary, so the size of a
// whole-number rectangle is kept wherever it starts.
PixelRect SnapRect(float left, float top, float width, float height);

}  // namespace vistrel
