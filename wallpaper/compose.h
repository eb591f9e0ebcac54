// Composing the wallpaper off-screen: a random enabled texture stretched over
// the screen, the picture on top in its box, shaded where asked, then applied.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/image.h"
#include "platform/platform.h"
#include "wallpaper/random.h"
#include "wallpaper/resample.h"
#include "wallpaper/wallpaper_types.h"

namespace vistrel {

inline constexpr int kTextureTries = 30;
inline constexpr int kShadowDepth = 20;
inline constexpr int32_t kShadowColour = 0;

// A centred picture at its measured size; one less tall than the screen is
// raised by 2.5 % of its own height.
ClipBox CentredClipBox(int32_t screenWidth, int32_t screenHeight, const MeasuredSize& m);

// The first enabled texture number (1 to 9) that up to 30 draws find; 0 when all miss.
int PickTexture(RandomGenerator& random, const std::array<bool, 9>& enabled);

// The screen's size in pixels; 0 by 0 when it gives no image.
void ScreenPixels(const WallpaperInputs& inputs, int& width, int& height);

enum class ComposeResult { Done, NoScreen, PictureUnreadable, Refused };

// The screen-sized composition, made band by band from the top and handed
// to sink band by band; sink's false stops it (Refused). clipBox is the
// fitted box of a stretch; a centred picture gets CentredClipBox instead.
// The picture is read once, in rising bands, and never held whole.
ComposeResult ComposeInBands(Platform& platform, RandomGenerator& random, const WallpaperInputs& inputs,
                             PictureReader& picture, const MeasuredSize& measured, const ClipBox& clipBox,
                             const std::function<bool(const Band&)>& sink);

// Composes and applies the result as a stretched wallpaper, writing the
// bitmap as the bands are made.
WallpaperOutcome SetWallPapperComBorda(Platform& platform, RandomGenerator& random,
                                       const WallpaperInputs& inputs, PictureReader& picture,
                                       const MeasuredSize& measured, const ClipBox& clipBox);

}  // namespace vistrel
