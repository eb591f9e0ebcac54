#include "wallpaper/compose.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "wallpaper/fitting.h"
#include "wallpaper/resample.h"
#include "wallpaper/shadow.h"

namespace vistrel {

namespace {

constexpr double kRaiseFactor = 1.05;
// Beyond this the screen size is not a screen's: no image rather than a failed allocation.
constexpr int64_t kMaxScreenPixels = int64_t(1) << 27;

// The composition surface has a fixed 15 twips to the pixel, whatever the screen's scale.
int CompositionPixels(float twips) { return int(std::lround(twips / float(kTwipsPerPixel))); }

}  // namespace

void ScreenPixels(const WallpaperInputs& inputs, int& width, int& height) {
  const int64_t w = inputs.screenWidth / kTwipsPerPixel, h = inputs.screenHeight / kTwipsPerPixel;
  const bool ok = w > 0 && h > 0 && w * h <= kMaxScreenPixels;
  width = ok ? int(w) : 0;
  height = ok ? int(h) : 0;
}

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

ComposeResult ComposeInBands(Platform& platform, RandomGenerator& random, const WallpaperInputs& inputs,
                             PictureReader& picture, const MeasuredSize& measured, const ClipBox& clipBox,
                             const std::function<bool(const Band&)>& sink) {
  int screenW = 0, screenH = 0;
  ScreenPixels(inputs, screenW, screenH);
  if (screenW == 0) return ComposeResult::NoScreen;

  const ClipBox box =
      inputs.centreSelected ? CentredClipBox(inputs.screenWidth, inputs.screenHeight, measured) : clipBox;
  const float left = box.Left / kTwipsPerPixel, top = box.Top / kTwipsPerPixel;
  const float width = box.Width / kTwipsPerPixel, height = box.Height / kTwipsPerPixel;
  StretchDrawer drawer(picture.Width(), picture.Height(), screenW, screenH, left, top, width, height);
  // The picture fills every pixel of its place: the texture is not drawn
  // under it, nor even decoded when it covers the screen.
  const PixelRect covered = drawer.Drawn();
  const bool screenCovered = covered.left == 0 && covered.top == 0 && covered.right == screenW &&
                             covered.bottom == screenH;

  // Without the background option the picture stands on black.
  std::unique_ptr<PictureReader> texture;
  if (inputs.backgroundOn) {
    if (const int n = PickTexture(random, inputs.texturesEnabled); n != 0 && !screenCovered) {
      Image image;
      if (platform.LoadTexture(n, image)) texture = ReaderOver(std::move(image));
    }
  }
  std::optional<StretchDrawer> background;
  if (texture) {
    background.emplace(texture->Width(), texture->Height(), screenW, screenH, 0.0f, 0.0f, float(screenW),
                       float(screenH));
    background->Skip(covered);
  }

  // Shade where the picture lands, with the rings of a surface of the
  // picture's measured size; what lies off the screen was never visible.
  const bool shade = inputs.innerShadow && inputs.centreSelected;
  const PixelRect landed = SnapRect(left, top, width, height);
  const SurfaceView view{landed.left, landed.top, CompositionPixels(measured.width),
                         CompositionPixels(measured.height)};

  // Bands of a megabyte or so: the screen is never held whole.
  constexpr int kBandRows = 64;
  std::vector<uint32_t> pixels(size_t(screenW) * size_t(std::min(kBandRows, screenH)));
  for (int y = 0; y < screenH; y += kBandRows) {
    const Band band{pixels.data(), screenW, y, std::min(kBandRows, screenH - y)};
    std::fill(pixels.begin(), pixels.end(), 0u);
    if (background && !background->Draw(*texture, band)) return ComposeResult::PictureUnreadable;
    if (!drawer.Draw(picture, band)) return ComposeResult::PictureUnreadable;
    if (shade) SombraInterna(band, view, kShadowDepth, kShadowColour);
    if (!sink(band)) return ComposeResult::Refused;
  }
  return ComposeResult::Done;
}

WallpaperOutcome SetWallPapperComBorda(Platform& platform, RandomGenerator& random,
                                       const WallpaperInputs& inputs, PictureReader& picture,
                                       const MeasuredSize& measured, const ClipBox& clipBox) {
  int w = 0, h = 0;
  ScreenPixels(inputs, w, h);
  BitmapFileWriter bitmap(platform, inputs.dataFolder, w, h);
  if (!bitmap.started()) return WallpaperOutcome::BitmapNotWritten;
  const ComposeResult result = ComposeInBands(platform, random, inputs, picture, measured, clipBox,
                                              [&](const Band& band) { return bitmap.Put(band); });
  if (result == ComposeResult::PictureUnreadable) return WallpaperOutcome::PictureNotLoaded;
  if (result != ComposeResult::Done) return WallpaperOutcome::BitmapNotWritten;
  if (!bitmap.Commit()) return WallpaperOutcome::BitmapNotWritten;
  ApplyDesktopValues(platform, inputs.dataFolder, "0", "2");
  return WallpaperOutcome::AppliedComposed;
}

}  // namespace vistrel
