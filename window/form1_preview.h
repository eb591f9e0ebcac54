// The monitor previews' screen area, composed in memory as the window shows
// it: the area's back colour, then each visible layer that has a picture,
// drawn into its place and cut at the area's edges. Also the small drawing
// steps of the window's painted parts.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/image.h"
#include "wallpaper/geometry.h"
#include "window/form1_layout.h"
#include "window/form1_model.h"

namespace vistrel {

// A colour number of the window (red in the lowest byte) as a pixel. A
// system colour (top bit set) shows as the light grey of a button face.
uint32_t PixelOfColour(int32_t colour);

// The picture behind an id at its natural size; nullptr when there is none.
using PictureSource = std::function<const Image*(PictureId)>;

// The screen area (kScreenAreaWidth x kScreenAreaHeight twips) in pixels at
// the scale, with the layers given from back to front. The pictures are
// those of the design, at 15 twips to the pixel; each layer is resampled
// to the pixels its place covers.
Image RenderScreenArea(int32_t backColour, std::span<const ImageLayer* const> backToFront,
                       const PictureSource& pictures, const WindowScale& scale = WindowScale());

// A picture of the artwork resampled to width x height, premultiplied alpha
// included; at its own size, the picture itself. Where the resampling fails,
// a plain area of the window's background colour.
Image ResampleArt(const Image& picture, int width, int height);

// An opaque area of the window's background colour, in place of a picture
// that could not be drawn.
Image PlainArt(int width, int height);

// Draws a sprite whose top byte is its premultiplied alpha over the target
// with its top-left corner at (x, y); what falls outside is cut off.
void DrawSprite(Image& target, const Image& sprite, int x, int y);

}  // namespace vistrel
