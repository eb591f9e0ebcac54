// Composing the previews' screen area and drawing sprites.
#include "window/form1_preview.h"

#include <algorithm>

#include "wallpaper/resample.h"
#include "window/form1_layout.h"

namespace vistrel {

namespace {

constexpr uint32_t kButtonFace = 0x00F0F0F0;

// Paints the part of rect that lies in target with one pixel value.
void FillPixels(Image& target, const PixelRect& rect, uint32_t pixel) {
  // The rectangle is clipped to the image on both axes, so a rect lying wholly outside paints
  // nothing.
  const int x0 = std::max(0, rect.left), x1 = std::min(target.width, rect.right);
  for (int y = std::max(0, rect.top); y < std::min(target.height, rect.bottom); ++y) {
    if (x0 < x1) std::fill(&target.at(x0, y), &target.at(x0, y) + (x1 - x0), pixel);
  }
}

}  // namespace

uint32_t PixelOfColour(int32_t colour) {
  const uint32_t c = static_cast<uint32_t>(colour);
  // A top-bit value is a system colour; it is not looked up but always shown as the fixed
  // button-face grey.
  if (c & 0x80000000u) return kButtonFace;
  // Red is the lowest byte, then green, then blue, passed to MakePixel in that order.
  return MakePixel(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255));
}

Image RenderScreenArea(int32_t backColour, std::span<const ImageLayer* const> backToFront,
                       const PictureSource& pictures, const WindowScale& scale) {
  // Layer places are in twips, and dividing by twips per pixel gives pixels: a left of 1500 at 15
  // twips per pixel lands at pixel 100.
  const float tpp = scale.twipsPerPixel();
  const PixelRect area = scale.ToPixels({0, 0, kScreenAreaWidth, kScreenAreaHeight});
  Image out(area.width(), area.height(), PixelOfColour(backColour));
  for (const ImageLayer* layer : backToFront) {
    // Layers that are hidden, have no picture id, or whose source gives nothing or an empty image
    // are skipped, leaving what lies beneath.
    if (!layer || !layer->visible || layer->picture == PictureId::None) continue;
    const Image* picture = pictures ? pictures(layer->picture) : nullptr;
    if (!picture || picture->empty()) continue;
    const float left = layer->left / tpp, top = layer->top / tpp;
    const float width = layer->width / tpp, height = layer->height / tpp;
    if (!DrawStretched(*picture, out, left, top, width, height)) {
      // Plain rather than half drawn.
      FillPixels(out, SnapRect(left, top, width, height), PixelOfColour(kDesignedBackColour));
    }
  }
  // The top byte is cleared, so the result carries no alpha.
  for (uint32_t& p : out.pixels) p &= 0x00FFFFFFu;
  return out;
}

Image ResampleArt(const Image& picture, int width, int height) {
  if (picture.empty() || width <= 0 || height <= 0) return Image();
  // At its own size the picture is returned as it is, without resampling.
  if (width == picture.width && height == picture.height) return picture;
  // The colours and the alpha are resampled alike; premultiplied, they
  // stay consistent with each other.
  Image alpha(picture.width, picture.height);
  // The alpha is spread into a grey image, so the same stretch that resamples the colours
  // resamples it too.
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const int a = int(picture.pixels[i] >> 24);
    alpha.pixels[i] = MakePixel(a, a, a);
  }
  Image out(width, height), outAlpha(width, height);
  if (!DrawStretched(picture, out, 0, 0, float(width), float(height)) ||
      !DrawStretched(alpha, outAlpha, 0, 0, float(width), float(height))) {
    return PlainArt(width, height);
  }
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const uint32_t a = outAlpha.pixels[i] & 255u;
    const uint32_t p = out.pixels[i] & 0x00FFFFFFu;
    // Rounding may leave a colour a step above its alpha: keep it premultiplied.
    uint32_t clamped = 0;
    for (int shift = 0; shift <= 16; shift += 8)
      clamped |= std::min((p >> shift) & 255u, a) << shift;
    out.pixels[i] = (a << 24) | clamped;
  }
  return out;
}

Image PlainArt(int width, int height) {
  return Image(width, height, 0xFF000000u | PixelOfColour(kDesignedBackColour));
}

void DrawSprite(Image& target, const Image& sprite, int x, int y) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(target.width, x + sprite.width);
  const int y1 = std::min(target.height, y + sprite.height);
  for (int ty = y0; ty < y1; ++ty) {
    for (int tx = x0; tx < x1; ++tx) {
      const uint32_t s = sprite.at(tx - x, ty - y);
      // Premultiplied source-over: out = src + dst*(255-a)/255, rounded and capped at 255. With
      // src 100, a 128 and dst 200, this is 100 + (25400+127)/255 = 100 + 100 = 200. Alpha 0
      // leaves the target as it is, and alpha 255 copies the source.
      const uint32_t a = s >> 24;
      if (a == 0) continue;
      uint32_t& d = target.at(tx, ty);
      if (a == 255) {
        // The target keeps no alpha: copied and blended pixels alike have a zero top byte.
        d = s & 0x00FFFFFFu;
        continue;
      }
      uint32_t out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
        const uint32_t c = std::min<uint32_t>(255, sc + (dc * (255 - a) + 127) / 255);
        out |= c << shift;
      }
      d = out;
    }
  }
}

}  // namespace vistrel
