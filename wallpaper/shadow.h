// The inner shadow: pulls the border of a picture toward one colour, fully at
// the outermost ring of pixels and a step less in each ring further in.
#pragma once

#include <cstdint>

#include "platform/image.h"
#include "wallpaper/geometry.h"

namespace vistrel {

// Splits a colour number (red in the lowest byte, then green, then blue)
// into its channels, each 0..255.
void SeparaRGB(int32_t colour, int32_t& red, int32_t& green, int32_t& blue);

// A virtual width x height surface whose pixel (0, 0) lies at (left, top) of
// an image; the parts of it beyond the image are passed over.
struct SurfaceView {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Shades the view's rings on one band of a larger image, the view placed in
// the whole image's coordinates, as if the view were a surface of its own:
// shading an image band by band gives its pixels exactly.
void SombraInterna(const Band& band, const SurfaceView& view, int32_t depth, int32_t colour);

}  // namespace vistrel
