// Composing the wallpaper off-screen: a random enabled texture stretched over
// the screen, the picture on top in its box, shaded where asked, then applied.
#pragma once

#include <array>
#include <cstdint>

#include "platform/image.h"
#include "platform/platform.h"
#include "wallpaper/random.h"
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

// The screen-sized composition. clipBox is the fitted box of a stretch; a
// centred picture gets CentredClipBox instead. Empty when the screen size
// gives no image.
Image ComposeWallpaper(Platform& platform, RandomGenerator& random, const WallpaperInputs& inputs,
                       const Image& picture, const MeasuredSize& measured, const ClipBox& clipBox);

// Composes and applies the result as a stretched wallpaper.
WallpaperOutcome SetWallPapperComBorda(Platform& platform, RandomGenerator& random,
                                       const WallpaperInputs& inputs, const Image& picture,
                                       const MeasuredSize& measured, const ClipBox& clipBox);

}  // namespace vistrel
