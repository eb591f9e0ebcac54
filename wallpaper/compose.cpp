#include "wallpaper/compose.h"

#include <algorithm>
#include <cmath>

#include "wallpaper/fitting.h"
#include "wallpaper/resample.h"
#include "wallpaper/shadow.h"

namespace vistrel {

namespace {

constexpr double kRaiseFactor = 1.05;
// Beyond this the screen size is not a screen's: no image rather than a failed allocation.
constexpr int64_t kMaxScreenPixels = int64_t(1) << 27;

Image BlackScreen(int32_t screenWidth, int32_t screenHeight) {
  const int64_t w = screenWidth / kTwipsPerPixel, h = screenHeight / kTwipsPerPixel;
  if (w <= 0 || h <= 0 || w * h > kMaxScreenPixels) return Image();
  return Image(int(w), int(h), 0);
}

int TwipsToPixels(float twips) { return int(std::lround(twips / float(kTwipsPerPixel))); }

}  // namespace

ClipBox CentredClipBox(int32_t screenWidth, int32_t screenHeight, const MeasuredSize& m) {
  ClipBox box;
  box.Top = float(double(screenHeight) / 2 - double(m.height) / 2);
  box.Left = float(double(screenWidth) / 2 - double(m.width) / 2);
  if (box.Top > 0) box.Top = float(double(screenHeight) / 2 - double(m.height) * kRaiseFactor / 2);
  box.Height = m.height;
  box.Width = m.width;
  return box;
}

int PickTexture(RandomGenerator& random, const std::array<bool, 9>& enabled) {
  for (int tries = 0; tries < kTextureTries; ++tries) {
    const double r = random.Next();
    const int n = std::clamp(int(std::floor(r * 9)) + 1, 1, 9);
    if (enabled[size_t(n - 1)]) return n;
  }
  return 0;
}

Image ComposeWallpaper(Platform& platform, RandomGenerator& random, const WallpaperInputs& inputs,
                       const Image& picture, const MeasuredSize& measured, const ClipBox& clipBox) {
  Image screen = BlackScreen(inputs.screenWidth, inputs.screenHeight);
  if (screen.empty()) return screen;

  // Without the background option the picture stands on black.
  if (inputs.backgroundOn) {
    if (const int n = PickTexture(random, inputs.texturesEnabled); n != 0) {
      Image texture;
      if (platform.LoadTexture(n, texture)) {
        DrawStretched(texture, screen, 0, 0, float(screen.width), float(screen.height));
      }
    }
  }

  const ClipBox box =
      inputs.centreSelected ? CentredClipBox(inputs.screenWidth, inputs.screenHeight, measured) : clipBox;
  const float left = box.Left / kTwipsPerPixel, top = box.Top / kTwipsPerPixel;
  const float width = box.Width / kTwipsPerPixel, height = box.Height / kTwipsPerPixel;
  DrawStretched(picture, screen, left, top, width, height);

  if (inputs.innerShadow && inputs.centreSelected) {
    // Shade where the picture landed, with the rings of a surface of the
    // picture's measured size; what lies off the screen was never visible.
    const PixelRect landed = SnapRect(left, top, width, height);
    const SurfaceView view{landed.left, landed.top, TwipsToPixels(measured.width),
                           TwipsToPixels(measured.height)};
    SombraInterna(screen, view, kShadowDepth, kShadowColour);
  }
  return screen;
}

WallpaperOutcome SetWallPapperComBorda(Platform& platform, RandomGenerator& random,
                                       const WallpaperInputs& inputs, const Image& picture,
                                       const MeasuredSize& measured, const ClipBox& clipBox) {
  const Image screen = ComposeWallpaper(platform, random, inputs, picture, measured, clipBox);
  return ApplyWallpaper(platform, inputs.dataFolder, screen, "0", "2")
             ? WallpaperOutcome::AppliedComposed
             : WallpaperOutcome::BitmapNotWritten;
}

}  // namespace vistrel
